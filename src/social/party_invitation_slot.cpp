// An invitation row of the party screen.
#include "social/party_invitation_slot.h"

#include <fmt/format.h>

#include "engine/awaitables.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/server_time_helper.h"
#include "rules/localized_text.h"
#include "social/party_screen_texts.h"

namespace game {

namespace {

// Drives one invitation row from creation to the player's answer. Build assembles the row and
// wakes it, SetData stores the invitation and starts a routine, and the routine redraws the time
// left until the row is disabled or destroyed. Each redraw subtracts the server clock from the
// stored expiry instead of counting down, so a late tick causes no drift. Both buttons end in
// Respond, which passes the answer to the action given to SetData.
constexpr std::int64_t kMillisPerSecond = 1000;
constexpr std::int64_t kMillisPerMinute = 60 * kMillisPerSecond;
constexpr std::int64_t kMillisPerHour = 60 * kMillisPerMinute;
constexpr std::int64_t kMillisPerDay = 24 * kMillisPerHour;

// The format string is picked by language at run time, hence fmt::runtime: a text whose
// placeholders do not fit the arguments throws fmt::format_error instead of failing to compile.
std::string Fill(const LocalizedText& format, platform::TextLanguage language, std::int64_t first) {
    return fmt::format(fmt::runtime(format.Get(language)), first);
}
std::string Fill(const LocalizedText& format, platform::TextLanguage language, std::int64_t first, std::int64_t second) {
    return fmt::format(fmt::runtime(format.Get(language)), first, second);
}

}  // namespace

PartyInvitationSlot& PartyInvitationSlot::Build(engine::Transform& parent) {
    using namespace engine::ui;
    const platform::TextLanguage language = DisplayLanguage();
    engine::GameObject& object = CreateRow("PartyInvitationSlot", parent, {kRowWidth, kRowHeight}, 10.0f).gameObject();
    object.SetActive(false);  // every reference set before the row wakes
    auto& self = object.AddComponent<PartyInvitationSlot>();
    self.fromText = &CreateText("FromText", object.transform(), "", 28, {280.0f, kRowHeight});
    self.timeLeftText = &CreateText("TimeLeftText", object.transform(), "", 24, {240.0f, kRowHeight});
    self.acceptButton =
        &CreateButton("AcceptButton", object.transform(), PartyInvitationSlotTexts::AcceptLabel.Get(language), {100.0f, 50.0f});
    self.rejectButton =
        &CreateButton("RejectButton", object.transform(), PartyInvitationSlotTexts::RejectLabel.Get(language), {100.0f, 50.0f});
    object.SetActive(true);
    return self;
}

// Picks the largest unit that fits and cuts the rest without rounding. 90,061,000 ms is 1 day, 1
// hour, 1 minute and 1 second and shows days 1, hours 1; 5,430,000 ms shows hours 1, minutes 30;
// 999 ms shows seconds 0, not yet the expired text.
std::string PartyInvitationSlot::FormatRemainingTime(std::int64_t remaining, platform::TextLanguage language) {
    using Texts = PartyInvitationSlotTexts;
    if (remaining <= 0) return std::string(Texts::Expired.Get(language));
    const std::int64_t days = remaining / kMillisPerDay;
    const std::int64_t hours = remaining % kMillisPerDay / kMillisPerHour;
    const std::int64_t minutes = remaining % kMillisPerHour / kMillisPerMinute;
    const std::int64_t seconds = remaining % kMillisPerMinute / kMillisPerSecond;
    if (days >= 1) return Fill(Texts::Days, language, days, hours);
    if (remaining >= kMillisPerHour) return Fill(Texts::Hours, language, remaining / kMillisPerHour, minutes);
    if (remaining >= kMillisPerMinute) return Fill(Texts::Minutes, language, remaining / kMillisPerMinute, seconds);
    return Fill(Texts::Seconds, language, seconds);
}

// Looks at the button references once, so they must be set before the row first becomes active.
// The handlers capture this, and their subscriptions are held in clicks until OnDestroy.
void PartyInvitationSlot::Awake() {
    if (engine::ui::Button* accept = acceptButton.Get()) clicks.push_back(accept->onClick().Subscribe([this] { OnAcceptClicked(); }));
    if (engine::ui::Button* reject = rejectButton.Get()) clicks.push_back(reject->onClick().Subscribe([this] { OnRejectClicked(); }));
}

void PartyInvitationSlot::OnEnable() {
    // A row that has not been filled has no leader and starts nothing, as when Build activates it.
    // The running check prevents a second routine beside the first.
    if (!fromLeaderNickname.empty() && !countdown.IsRunning()) countdown = StartRoutine(RemainingTimeRoutine());
}

void PartyInvitationSlot::OnDisable() { StopCountdown(); }

void PartyInvitationSlot::OnDestroy() {
    StopCountdown();
    clicks.clear();
}

void PartyInvitationSlot::StopCountdown() {
    if (countdown.IsRunning()) StopRoutine(countdown);
    countdown.Reset();
}

void PartyInvitationSlot::SetData(const std::string& fromLeader, std::int64_t expiration, const std::string& partyName,
                                  ResponseAction action) {
    fromLeaderNickname = fromLeader;
    expirationTimestamp = expiration;
    responseAction = std::move(action);
    if (engine::ui::Text* text = fromText.Get()) text->SetText(partyName);
    // Ends the countdown of the previous invitation, so a row filled twice still has one routine.
    StopCountdown();
    if (gameObject().activeInHierarchy()) {
        countdown = StartRoutine(RemainingTimeRoutine());
    } else {
        // Drawn once here; OnEnable starts the countdown when the row is activated, since the
        // leader is already stored.
        UpdateRemainingTime();
    }
}

void PartyInvitationSlot::UpdateRemainingTime() {
    engine::ui::Text* text = timeLeftText.Get();
    const platform::TextLanguage language = DisplayLanguage();
    if (!ServerTimeHelper::IsServerTimeReady()) {
        if (text != nullptr) text->SetText(std::string(PartyInvitationSlotTexts::WaitingForServerTime.Get(language)));
        // Accept stays as it was while the server clock is not ready; the next tick tries again.
        return;
    }
    const std::int64_t remaining = expirationTimestamp - ServerTimeHelper::GetCurrentServerTimestamp();
    if (text != nullptr) text->SetText(FormatRemainingTime(remaining, language));
    if (remaining <= 0) {
        // Reject is left alone, so an expired invitation can still be turned down.
        if (engine::ui::Button* accept = acceptButton.Get()) accept->SetInteractable(false);
    }
}

engine::Routine PartyInvitationSlot::RemainingTimeRoutine() {
    while (gameObject().activeInHierarchy()) {
        // Redraws before the first wait, so the row does not stay blank for a second.
        UpdateRemainingTime();
        co_await engine::WaitSeconds(kRefreshSeconds);
    }
}

void PartyInvitationSlot::OnAcceptClicked() { Respond(true); }
void PartyInvitationSlot::OnRejectClicked() { Respond(false); }

void PartyInvitationSlot::Respond(bool accept) {
    if (fromLeaderNickname.empty()) return;
    for (engine::ui::Button* button : {acceptButton.Get(), rejectButton.Get()}) {
        // Disabled before the action runs, so a second click cannot send a second answer.
        if (button != nullptr) button->SetInteractable(false);
    }
    // Copies: the action may replace the list, this row with it.
    const ResponseAction action = responseAction;
    const std::string leader = fromLeaderNickname;
    if (action) action(leader, accept);
}

}  // namespace game
