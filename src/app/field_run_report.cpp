// The printed field of a headless run.
#include "app/field_run_report.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <map>
#include <ostream>

#include "combat/hero_processor.h"
#include "engine/mathf.h"
#include "engine/time.h"
#include "engine/world.h"
#include "combat/hero_processor.h"
#include "field/field_drop_system.h"
#include "field/field_manager.h"
#include "field/field_names.h"
#include "field/field_spawn_system.h"
#include "field/field_state_persistence_system.h"
#include "field/gold_rate_tracker.h"
#include "persistence/data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/sign_in_service.h"
#include "platform/localization.h"
#include "rules/enum_names.h"
#include "rules/hero_manager.h"

namespace app {

namespace {

// SummaryLines pairs entry i with `items[i]`, which the kill handler fills by the enum's numeric
// value. The order and length here must therefore match both the enum's numbering and the size of
// `items`.
constexpr std::array<game::ItemRarity, 4> kRarities{game::ItemRarity::Normal, game::ItemRarity::Rare,
                                                    game::ItemRarity::Legendary, game::ItemRarity::Mythic};

// "Lee", "Lee and Park", "Lee, Park and Choi".
std::string Names(const std::vector<std::string>& nicknames) {
    // The empty and single cases must return first: the code below takes the last element off the
    // list and needs at least one name before it.
    if (nicknames.empty()) return "nobody";
    if (nicknames.size() == 1) return nicknames.front();
    const std::vector<std::string> head(nicknames.begin(), nicknames.end() - 1);
    return fmt::format("{} and {}", fmt::join(head, ", "), nicknames.back());
}

// What took a place: "Lee", "Kim's party", "Bot7 (a bot)", "nobody".
std::string Newcomer(const game::PlaceHandover& handover) {
    // The order matters: a bot is named as a bot whatever its replacement type, and only then is a
    // party told from a single player.
    if (handover.takenBy.empty()) return "nobody";
    if (handover.takenByBot) return handover.takenBy + " (a bot)";
    if (handover.takenByType == game::ReplacementType::Party) return handover.takenBy + "'s party";
    return handover.takenBy;
}

}  // namespace

// The handlers capture `this`, so the report has to stay at one address for as long as its
// subscriptions live. The scope makes `world` the current one while the static event accessors are
// called.
FieldRunReport::FieldRunReport(engine::World& world, std::ostream& out) : world(world), out(out) {
    engine::WorldScope scope(world);
    rewarded = game::FieldDropSystem::OnKillRewarded().Subscribe([this](const game::KillReward& reward) {
        ++kills;
        gold += reward.gold;
        for (const game::KillRewardItem& item : reward.items) {
            const auto index = static_cast<std::size_t>(item.rarity);
            // The kill and its gold are already counted at this point. An item with a rarity
            // outside the table is left out of the item counts only.
            if (index >= this->items.size()) continue;
            ItemCounts& counts = this->items[index];
            // `won` counts an item whatever became of it, and the other two counters are subsets
            // of it. Three items of one rarity, one sold at once and one refused, read as "3 (1
            // sold at once, 1 refused)".
            ++counts.won;
            if (item.outcome == game::KillRewardItemOutcome::SoldAtOnce) ++counts.soldAtOnce;
            if (item.outcome == game::KillRewardItemOutcome::RefusedFull) ++counts.refused;
        }
    });
    handedOver = game::FieldSpawnSystem::OnPlaceHandedOver().Subscribe([this](const game::PlaceHandover& handover) {
        // Both lists take finished text at the moment of the event, so the summary needs nothing
        // from the heroes that have left.
        if (handover.reason == game::PlaceHandover::Reason::BotReplaced) {
            botsReplaced.push_back(fmt::format("{} by {}", Names(handover.gone), Newcomer(handover)));
        } else {
            departures.push_back(fmt::format("{} for {}", Names(handover.gone), Newcomer(handover)));
        }
    });
    fieldChanged = game::FieldManager::OnFieldChanged().Subscribe([this](std::int32_t fieldId) {
        const game::FieldManager* field = game::FieldManager::Instance();
        // Named in the player's language, as the HUD names it.
        const std::string name = game::GetLocalizedFieldName(field != nullptr ? field->CurrentField() : nullptr, "");
        fmt::print(this->out, "entered field {} ({})\n", fieldId, name);
        // Only the first field change sets the starting level and experience. It also sets the
        // flag that keeps Check from taking the start again or printing a "no field" line.
        if (!entryReported) {
            entryReported = true;
            start = ReadAccount();
        }
    });
}

FieldRunReport::Account FieldRunReport::ReadAccount() const {
    engine::WorldScope scope(world);
    const game::DataManager* hub = game::DataManager::Instance();
    // Without a data manager the account reads as level 1 with 0 experience, the defaults of the
    // struct.
    if (hub == nullptr) return {};
    return {hub->AccountLevel(), hub->AccountExp()};
}

void FieldRunReport::Check() {
    engine::WorldScope scope(world);
    // Looked up once a frame: until the field scene's manager exists every look-up searches the
    // scenes.
    game::FieldManager* field = game::FieldManager::Instance();
    // Deaths are watched before the returns below, because they must be counted for the whole run
    // while the entry and the hero's line are each reported once.
    WatchPlayerHero(field);
    if (entryReported && heroReported) return;
    if (field == nullptr || !field->EntryRan()) return;
    // Reached when the entry has run but no field change was heard. The reason is printed only if
    // there really is no current field; the start is taken in both cases.
    if (!entryReported) {
        entryReported = true;
        start = ReadAccount();
        if (field->CurrentField() == nullptr) fmt::print(out, "no field entered: {}\n", NoFieldReason());
    }
    ReportPlayerHero(*field);
}

void FieldRunReport::ReportPlayerHero(game::FieldManager& field) {
    // A frame after the hero appeared: its components start on the frame after it is made, and
    // its skills, with the cool-downs it resumed, are built then.
    game::HeroProcessor* hero = field.GetPlayerHero();
    if (heroReported || hero == nullptr) return;
    const std::int64_t frame = engine::Time::frameCount();
    // A different hero restarts the wait. One first seen on frame 100 is printed on frame 101 at
    // the earliest; a second look within frame 100 prints nothing.
    if (heroSeen != hero) {
        heroSeen = hero;
        heroSeenFrame = frame;
    } else if (frame > heroSeenFrame) {
        heroReported = true;
        fmt::print(out, "{}\n", HeroLine(*hero));
    }
}

std::string FieldRunReport::HeroLine(const game::HeroProcessor& hero) {
    const game::HeroManager* catalogue = game::HeroManager::Instance();
    const std::shared_ptr<game::HeroData>& record = hero.GetHeroData();
    // The kind is looked up only when both the catalogue and the hero's record exist. If either is
    // missing, or the id is unknown, the line still prints with "without a kind" as the name.
    const game::HeroInfo* kind = catalogue != nullptr && record != nullptr ? catalogue->GetHeroInfo(record->heroUniqueId) : nullptr;
    const std::string name = kind != nullptr ? platform::PickNameByLanguage(platform::TextLanguage::English, kind->displayName,
                                                                           kind->displayNameEn, kind->displayNameJp)
                                             : std::string("without a kind");
    const auto percent = [](int current, int maximum) {
        // A maximum of 0, as for a hero without MP, reads as 100 % and avoids a division by zero.
        // Otherwise 41 of 60 gives 68.3, printed as 68.
        return maximum > 0 ? engine::Mathf::RoundToInt(static_cast<float>(current) * 100.0f / static_cast<float>(maximum)) : 100;
    };
    const std::size_t cooling = game::FieldStatePersistenceSystem::RunningCooldowns(hero).size();
    return fmt::format("hero {}: HP {} %, MP {} %, {} skill{} cooling down", name, percent(hero.GetCurrentHP(), hero.GetMaxHP()),
                       percent(hero.GetCurrentMP(), hero.GetMaxMP()), cooling, cooling == 1 ? "" : "s");
}

void FieldRunReport::WatchPlayerHero(game::FieldManager* field) {
    const game::HeroProcessor* hero = field != nullptr ? field->GetPlayerHero() : nullptr;
    const bool dead = hero != nullptr && hero->IsDead();
    // Only the change from alive to dead counts, so a hero lying dead for many frames adds one.
    // Alive, dead, dead, alive, dead makes two deaths. A missing hero reads as not dead.
    if (dead && !heroWasDead) ++heroDeaths;
    heroWasDead = dead;
}

// The checks run from the general to the particular, and the first that fits is the answer. Later
// ones rely on earlier ones: the level is compared only once the field is known to be in the
// catalogue.
std::string FieldRunReport::NoFieldReason() const {
    engine::WorldScope scope(world);
    const game::FieldManager* field = game::FieldManager::Instance();
    if (field == nullptr) return "there is no field manager";
    const game::ISignInService* signIn = game::ISignInService::Instance();
    if (signIn == nullptr || !signIn->IsLoggedIn()) return "no player is signed in";
    if (field->GetAllFields().empty()) return "the field catalogue is empty";
    const game::DataManager* hub = game::DataManager::Instance();
    // Without a data manager the last field is taken as 0 and, further down, the level as 1, so a
    // reason can still be given.
    const std::int32_t lastFieldId = hub != nullptr ? hub->LastFieldId() : 0;
    const game::BattleFieldInfo* last = field->GetBattleFieldInfo(lastFieldId);
    if (last == nullptr) return fmt::format("the last field {} is not in the catalogue", lastFieldId);
    const std::int32_t level = hub != nullptr ? hub->AccountLevel() : 1;
    if (level < last->requiredLevel) {
        return fmt::format("the last field {} ({}) needs account level {}; the account is level {}", lastFieldId,
                           game::GetLocalizedFieldName(last, ""), last->requiredLevel, level);
    }
    // None of the known causes applies, so the line states just the fact.
    return fmt::format("the last field {} was not entered", lastFieldId);
}

std::vector<std::string> FieldRunReport::SummaryLines() const {
    engine::WorldScope scope(world);
    const game::GoldRateTracker* tracker = game::GoldRateTracker::Instance();
    const float perMinute = tracker != nullptr ? tracker->GetGoldPerMinute() : 0.0f;
    const Account now = ReadAccount();
    std::vector<std::string> lines;
    lines.push_back(fmt::format("field: {} kills rewarded, {} gold from kills, last gold per minute {:.0f}", kills, gold,
                                perMinute));
    // From level 3 to level 5 makes 2 level-ups. A level below the starting one gives 0 instead of
    // a negative count.
    const std::int32_t levelUps = std::max(0, now.level - start.level);
    lines.push_back(fmt::format("field: level {} with {} experience before, level {} with {} experience after ({} level-up{})",
                                start.level, start.exp, now.level, now.exp, levelUps, levelUps == 1 ? "" : "s"));
    lines.push_back(fmt::format("field: the hero died {} {}", heroDeaths, heroDeaths == 1 ? "time" : "times"));
    std::string won = "field: items won";
    for (std::size_t i = 0; i < kRarities.size(); ++i) {
        const ItemCounts& counts = items[i];
        // The first rarity gets an empty prefix, so only the space separates it from "items won";
        // each later one starts with a comma.
        won += fmt::format("{} {} {} ({} sold at once, {} refused)", i == 0 ? "" : ",", game::ToString(kRarities[i]),
                           counts.won, counts.soldAtOnce, counts.refused);
    }
    // The fill is read when the summary is made, not tracked during the run, and the part is left
    // out when there is no inventory.
    if (const game::ItemManager* inventory = game::ItemManager::Instance()) {
        won += fmt::format("; inventory {} of {} slots used", inventory->UsedSlots(), inventory->CurrentInventorySize());
    }
    lines.push_back(std::move(won));
    lines.push_back(OtherHeroesLine());
    lines.push_back(BotsReplacedLine());
    lines.push_back(DeparturesLine());
    return lines;
}

std::string FieldRunReport::BotsReplacedLine() const {
    return "field: bots replaced: " + (botsReplaced.empty() ? std::string("none") : fmt::format("{}", fmt::join(botsReplaced, ", ")));
}

std::string FieldRunReport::DeparturesLine() const {
    return "field: departures: " + (departures.empty() ? std::string("none") : fmt::format("{}", fmt::join(departures, ", ")));
}

std::string FieldRunReport::OtherHeroesLine() const {
    engine::WorldScope scope(world);
    const game::FieldManager* field = game::FieldManager::Instance();
    std::vector<std::pair<game::HeroType, std::string>> players;
    // The map keeps its keys sorted, which gives the bot levels in ascending order without a
    // separate sort.
    std::map<int, int> botsByLevel;  // enhancement level -> bots
    int bots = 0;
    if (field != nullptr) {
        for (const engine::Ref<engine::GameObject>& object : field->OtherPlayerHeroes()) {
            // An entry may refer to an object that is gone or has no hero component; such entries
            // are counted neither as players nor as bots.
            const auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
            if (hero == nullptr) continue;
            if (hero->HeroType() == game::HeroType::Bot) {
                ++botsByLevel[hero->GetEnhanceLevel()];
                ++bots;
            } else {
                players.emplace_back(hero->HeroType(), fmt::format("{} ({})", hero->GetNickname(), game::ToString(hero->HeroType())));
            }
        }
    }
    // By type (the player's party first), in the field's order within a type.
    std::stable_sort(players.begin(), players.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> shown;
    for (auto& [type, text] : players) shown.push_back(std::move(text));
    std::string line = "field: other heroes: ";
    line += shown.empty() ? std::string("no players") : fmt::format("{}", fmt::join(shown, ", "));
    // The bracketed list of levels would be empty without bots, so this case ends the line early.
    if (bots == 0) return line + ", no bots";
    std::vector<std::string> levels;
    // Four bots at level 0 and five at level 1 become "+0 x4, +1 x5", and their sum is the 9
    // printed before the bracket.
    for (const auto& [level, count] : botsByLevel) levels.push_back(fmt::format("+{} x{}", level, count));
    return line + fmt::format(", {} bot{} ({})", bots, bots == 1 ? "" : "s", fmt::join(levels, ", "));
}

std::string FieldRunReport::PaceLine(double gameSeconds, double wallSeconds) {
    // A wall time of zero has no pace and prints "-". 90 game seconds in 2 wall seconds print as
    // "45.0".
    const std::string pace = wallSeconds > 0.0 ? fmt::format("{:.1f}", gameSeconds / wallSeconds) : std::string("-");
    return fmt::format("field: {:.2f} s of game time in {:.2f} s of wall time, {} game seconds per wall second",
                       gameSeconds, wallSeconds, pace);
}

void FieldRunReport::PrintSummary(double gameSeconds, double wallSeconds) const {
    // The pace is printed apart from the other lines because the two durations come from the
    // caller, not from the world.
    for (const std::string& line : SummaryLines()) fmt::print(out, "{}\n", line);
    fmt::print(out, "{}\n", PaceLine(gameSeconds, wallSeconds));
}

}  // namespace app
