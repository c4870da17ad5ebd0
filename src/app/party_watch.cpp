// The printed party of a headless run.
#include "app/party_watch.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <ostream>

#include "engine/text.h"
#include "engine/ui/text.h"
#include "social/party_management_ui.h"
#include "social/party_manager.h"
#include "social/party_screen_texts.h"

namespace app {

// Prints a world's party as text: its state once, its events as they come, and its party screen on
// request. Check is polled because the party service may not exist yet; it subscribes on the first
// call that finds one and prints the state on the first call that finds the party info loaded.
// Events may therefore be printed before the state line. DescribePartyScreen keeps no state and
// reads what the UI holds at that moment.
PartyWatch::PartyWatch(engine::World& world, std::ostream& out, std::string prefix)
    : world(world), out(out), prefix(std::move(prefix)) {}

std::string PartyWatch::Describe(const game::IPartyManager& party) {
    if (!party.IsInParty()) return "party: none";
    const std::vector<std::string> members = party.CurrentPartyMembers();
    return fmt::format("party: led by {}, {}", party.CurrentPartyLeader(),
                       members.empty() ? std::string("no members") : "members " + engine::text::Join(members, ", "));
}

void PartyWatch::Check() {
    game::PartyManager* party = game::PartyManager::Instance(world);
    if (party == nullptr) return;
    // One subscription lasts for the life of the watch; a second would print each event twice.
    if (!listening) {
        listening = true;
        events = party->OnPartyEvent().Subscribe([this](game::PartyEventType type, const std::string& nickname) {
            fmt::print(out, "{}party event: {}{}{}\n", prefix, game::ToString(type), nickname.empty() ? "" : " ", nickname);
        });
    }
    // Set once and not cleared, so later changes show up as event lines only, unless PrintState is
    // called directly.
    if (!settled && party->IsPartyInfoLoaded()) {
        settled = true;
        PrintState();
    }
}

void PartyWatch::PrintState() {
    const game::PartyManager* party = game::PartyManager::Instance(world);
    fmt::print(out, "{}{}\n", prefix, party != nullptr ? Describe(*party) : std::string("party: no party service"));
}

std::vector<std::string> DescribePartyScreen(engine::World& world) {
    engine::WorldScope scope(world);
    std::vector<std::string> lines;
    const game::PartyManagementUI* screen = game::PartyManagementUI::Instance();
    if (screen == nullptr) return lines;
    const engine::ui::Text* title = screen->titleText.Get();
    lines.push_back(fmt::format("party screen: {}", title != nullptr ? title->visibleText() : std::string()));
    // A missing reference and an inactive object both count as not shown. Only the object's own
    // active flag is tested, not its parents'.
    auto shown = [](const auto& element) {
        const auto* part = element.Get();
        return part != nullptr && part->gameObject().activeSelf();
    };
    for (const game::PartyMemberSlot* row : screen->MemberRows()) {
        const engine::ui::Text* nickname = row->nicknameText.Get();
        std::string line = fmt::format("party screen row: {}", nickname != nullptr ? nickname->visibleText() : "");
        if (const engine::GameObject* icon = row->leaderIcon.Get(); icon != nullptr && icon->activeSelf()) {
            line += " " + std::string(game::PartyMemberSlotTexts::LeaderMark);
        }
        // A hidden text drops out together with its separator: with only the hero info shown,
        // Kim's row reads "party screen row: Kim | Aria +0".
        for (const auto& text : {row->heroInfoText, row->combatPowerText}) {
            if (shown(text)) line += " | " + text->visibleText();
        }
        if (shown(row->kickButton)) {
            const auto* label = row->kickButton.Get()->GetComponentInChildren<engine::ui::Text>(true);
            if (label != nullptr) line += " | " + label->visibleText();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace app
