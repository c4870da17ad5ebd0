// Runs the independently computed reference vectors of the field: the kill reward's gold and
// drops after the re-seed (with the real user-data hub or none), the re-seed itself, the
// gold-rate meter's windows and its text, every field position helper, and the bot records.
// Floats compare exactly.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "combat/field_position_helper.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "field/bot_world.h"
#include "field/drop_world.h"
#include "field/field_drop_system.h"
#include "field/gold_rate_tracker.h"
#include "platform/localization.h"
#include "support/reference_rows.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::F;

// Replays rows of recorded input and expected output through the field code. The test at the end
// maps each operation's name to a handler, which gets the row's input, its output and the
// harness's generator. A handler sets up what its operation needs, calls the real code and
// compares the result with the row. Where an operation draws random numbers, the row's draws are
// scripted on a world's generator before the call, and the harness's generator is advanced to
// match. The small converters turn JSON arrays and numbers into the engine's types.
engine::Vector3 V(const json& j) { return {F(j[0]), F(j[1]), F(j[2])}; }

// The code under test draws from the world's generator: the row's draws are scripted there and
// must all be used; the harness's generator is spent alike.
void SpendDraws(const json& in, engine::Random& random) {
    // One call per entry, whatever its kind: the gold roll is an integer, yet it too is spent with
    // value(). The results are not needed.
    for (std::size_t i = 0; i < in.at("draws").size(); ++i) (void)random.value();
}

// ---- Kill rewards ------------------------------------------------------------------------------

void DropRow(const json& in, const json& out, engine::Random& random) {
    // The two inputs are null independently: a null table means no drop data is set, a null
    // account level means a world without a user-data hub.
    const json& table = in.at("dropTable");
    const json& level = in.at("accountLevel");
    // A catalogue holding the row's items and an inventory with room, so every add succeeds
    // wherever there is an inventory.
    std::vector<ItemData> catalogue;
    std::vector<FieldDropItem> entries;
    if (!table.is_null()) {
        for (const json& e : table.at("dropItems")) {
            // Each id goes into both lists: the entry carries its drop chance, the catalogue makes
            // the item known to the world.
            entries.push_back({e.at("itemUniqueId").get<int>(), F(e.at("dropChance"))});
            ItemData item;
            item.itemUniqueId = entries.back().itemUniqueId;
            catalogue.push_back(item);
        }
    }
    std::optional<json> node;
    if (!level.is_null()) {
        // The sample supplies the rest of the user's data; only the level and the inventory come
        // from here.
        node = testing_support::SampleUserNode();
        (*node)["profile"]["level"] = level;
        (*node)["inventory"] = {{"inventorySize", 100}};
    }
    testing_support::DropWorld w(testing_support::DropWorldOptions{.userNode = node, .items = catalogue});
    if (!table.is_null()) {
        w.drops->SetFieldDropData(testing_support::DropWorld::Table(table.at("minGold").get<int>(),
                                                                   table.at("maxGold").get<int>(), entries));
    }
    // The user may own gold already, so the payment is measured as a difference from this figure,
    // which must be read before the kill.
    const std::int64_t before = w.hub != nullptr ? w.Gold() : 0;
    const float rate = F(in.at("dropRate"));
    w.Kill(in.at("draws").get<std::vector<double>>(), rate);
    // A leftover would mean that the code drew less often than the row records, even if the gold
    // happens to agree.
    EXPECT_EQ(w.world().random().ScriptRemaining(), 0u) << "the row's draws, all of them";
    SpendDraws(in, random);

    // Without a table the kill leaves no reward entry at all, so nothing below could be compared.
    // The draws were checked and spent above, before this return.
    if (table.is_null()) {
        EXPECT_TRUE(w.rewards.empty());
        EXPECT_EQ(out.at("gold").get<int>(), 0);
        return;
    }
    ASSERT_EQ(w.rewards.size(), 1u);
    const KillReward& reward = w.rewards[0];
    // The first draw is the gold roll itself, already a whole amount.
    const std::int32_t rolled = in.at("draws").at(0).get<std::int32_t>();
    // This step covers only the roll and the rate. The final gold can hold a bonus on top, so the
    // row lists both figures and a mismatch shows which step differs.
    EXPECT_EQ(FieldDropSystem::GoldAtRate(rolled, rate), out.at("goldBeforeBonus").get<int>());
    EXPECT_EQ(reward.gold, out.at("gold").get<std::int64_t>());
    // A reward of 0 gold counts as none added.
    EXPECT_EQ(reward.gold > 0, out.at("goldAdded").get<bool>());
    if (w.hub != nullptr) {
        EXPECT_EQ(w.Gold() - before, reward.gold) << "paid into the resources";
    }
    // Checked outside the hub's condition: the meter counts the reward even when there are no
    // resources to pay it into.
    EXPECT_EQ(w.tracker->WindowGold(), static_cast<float>(reward.gold)) << "counted by the meter";
    std::vector<int> dropped;
    for (const KillRewardItem& item : reward.items) dropped.push_back(item.itemUniqueId);
    // Vectors are compared, so the order of the dropped items and any repeats count too.
    EXPECT_EQ(dropped, out.at("items").get<std::vector<int>>());
}

// Checks the two terms before the whole seed, so that a mismatch can be traced to the position, to
// the time or to the way they are combined with the counter.
void SeedRow(const json& in, const json& out, engine::Random&) {
    const engine::Vector3 at = V(in.at("position"));
    const auto counter = in.at("rollCounter").get<std::int32_t>();
    const float seconds = F(in.at("seconds"));
    EXPECT_EQ(FieldDropSystem::PositionHash(at), out.at("positionHash").get<std::int32_t>());
    EXPECT_EQ(FieldDropSystem::TimeTerm(seconds), out.at("timeTerm").get<std::int32_t>());
    // The cast brings the seed into the signed form the row holds: the bits 0xFFFFFFFF compare as
    // -1.
    EXPECT_EQ(static_cast<std::int32_t>(FieldDropSystem::RewardSeed(at, counter, seconds)), out.at("seed").get<std::int32_t>());
}

// ---- The gold-rate meter -----------------------------------------------------------------------

void TrackerRow(const json& in, const json& out, engine::Random&) {
    engine::World world;
    engine::WorldScope scope(world);
    // One tracker lives through all steps of the row, so each expected state depends on the steps
    // before it.
    GoldRateTracker& tracker = engine::GameObject::Create("Tracker").AddComponent<GoldRateTracker>();
    const json& steps = in.at("steps");
    const json& expected = out.at("steps");
    // Both lists are walked with one index; a difference in length ends the row here instead of
    // reading past the shorter one.
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i << ": " << steps[i].dump());
        const std::string call = steps[i].at("call").get<std::string>();
        if (call == "Frame") {
            const int repeat = steps[i].value("repeat", 1);
            // The frames of a repeat are equal in length, and only the state after the last one is
            // compared.
            for (int n = 0; n < repeat; ++n) world.Step(F(steps[i].at("dt")));
        } else if (call == "AddGoldFromMonster") {
            tracker.AddGoldFromMonster(steps[i].at("amount").get<int>());
        } else if (call == "OnApplicationPause") {
            // Pause and focus go through the world, as the frames do, so the tracker's reaction to
            // the engine's events is tested rather than a direct call.
            world.SimulatePause(steps[i].at("status").get<bool>());
        } else if (call == "OnApplicationFocus") {
            world.SimulateFocus(steps[i].at("status").get<bool>());
        } else {
            // FAIL returns from the handler, so a misspelt call cannot pass as a step that changes
            // nothing.
            FAIL() << "unknown call " << call;
        }
        EXPECT_EQ(tracker.GetGoldPerMinute(), F(expected[i].at("goldPerMinute")));
        EXPECT_EQ(tracker.WindowGold(), F(expected[i].at("windowGold")));
        EXPECT_EQ(tracker.WindowElapsed(), F(expected[i].at("windowElapsed")));
        EXPECT_EQ(tracker.IsTracking(), expected[i].at("tracking").get<bool>());
    }
}

void DisplayRow(const json& in, const json& out, engine::Random&) {
    engine::World world;
    engine::WorldScope scope(world);
    // The row's language is what the user selected: "Other" is a locale that has no entry among
    // the forms below, and "None" selects no locale at all. The form expected for it is named
    // separately in the output.
    const std::map<std::string, std::optional<std::string>> codes = {
        {"English", "en"}, {"Japanese", "ja"}, {"Default", "ko"}, {"Other", "fr"}, {"None", std::nullopt}};
    platform::Localization::Current().SetSelectedLocale(codes.at(in.at("language").get<std::string>()));
    const std::map<std::string, platform::TextLanguage> forms = {{"English", platform::TextLanguage::English},
                                                                 {"Japanese", platform::TextLanguage::Japanese},
                                                                 {"Default", platform::TextLanguage::Default}};
    GoldRateTracker& tracker = engine::GameObject::Create("Tracker").AddComponent<GoldRateTracker>();
    // One full window of the row's figure.
    tracker.AddGoldFromMonster(static_cast<int>(F(in.at("goldPerMinute"))));
    tracker.Advance(GoldRateTracker::kWindowSeconds);
    // The cast above drops a fraction: a figure of 12.5 would be added as 12 and stop here, before
    // any text is compared.
    ASSERT_EQ(tracker.GetGoldPerMinute(), F(in.at("goldPerMinute")));
    const std::string& form = GoldRateTracker::GoldRateFormat(forms.at(out.at("form").get<std::string>()));
    // The form is picked at run time, so it needs fmt::runtime to get past the compile-time check
    // of format strings.
    EXPECT_EQ(tracker.GetGoldRateDisplay(), fmt::format(fmt::runtime(form), F(out.at("args").at(0))));
}

// ---- Field positions ---------------------------------------------------------------------------

// Runs `make` with the row's draws scripted on a world's generator.
template <typename Make>
auto WithDraws(const json& in, engine::Random& random, Make make) {
    // The world ends with this function, so `make` has to return a value that does not point into
    // it.
    engine::World world;
    engine::WorldScope scope(world);
    // Rows without draws leave the generator unscripted, and then nothing is spent on the
    // harness's side either.
    if (in.contains("draws")) world.random().Script(in.at("draws").get<std::vector<double>>());
    auto result = make();
    // Checked after the call, since only then is it known how many draws the helper took.
    EXPECT_EQ(world.random().ScriptRemaining(), 0u);
    if (in.contains("draws")) SpendDraws(in, random);
    return result;
}

void RandomFieldPositionRow(const json& in, const json& out, engine::Random& random) {
    const engine::Vector3 p = WithDraws(in, random, [&] {
        return FieldPositionHelper::GetRandomFieldPosition(F(in.at("terrainSize")), F(in.at("spawnMargin")));
    });
    EXPECT_EQ(p, V(out.at("result")));
}

void NearbyPositionRow(const json& in, const json& out, engine::Random& random) {
    const engine::Vector3 p = WithDraws(in, random, [&] {
        return FieldPositionHelper::GetNearbyPosition(V(in.at("basePosition")), F(in.at("minRadius")), F(in.at("maxRadius")));
    });
    EXPECT_EQ(p, V(out.at("result")));
}

void ValidPositionRow(const json& in, const json& out, engine::Random&) {
    const engine::Vector3 at = V(in.at("position"));
    const float size = F(in.at("terrainSize"));
    const float margin = F(in.at("margin"));
    // The same position, size and margin go through the check and the clamp, so a row covers both
    // sides of one boundary.
    EXPECT_EQ(FieldPositionHelper::IsValidFieldPosition(at, size, margin), out.at("IsValidFieldPosition").get<bool>());
    EXPECT_EQ(FieldPositionHelper::ClampToFieldBounds(at, size, margin), V(out.at("ClampToFieldBounds")));
}

void CircularFormationRow(const json& in, const json& out, engine::Random&) {
    const std::vector<engine::Vector3> ring =
        FieldPositionHelper::GetCircularFormation(V(in.at("center")), in.at("count").get<int>(), F(in.at("radius")));
    std::vector<engine::Vector3> expected;
    for (const json& p : out.at("result")) expected.push_back(V(p));
    // Exact equality of the vectors fixes the count, the order round the ring and every
    // coordinate.
    EXPECT_EQ(ring, expected);
}

void PartyMemberPositionRow(const json& in, const json& out, engine::Random& random) {
    const engine::Vector3 leader = V(in.at("leaderPosition"));
    const engine::Vector3 p = WithDraws(in, random, [&] {
        return FieldPositionHelper::GetPartyMemberPosition(leader, in.at("memberIndex").get<int>(),
                                                           in.at("totalMembers").get<int>());
    });
    EXPECT_EQ(p, V(out.at("result")));
    if (out.contains("distance")) {
        // The leader's height is taken out first, because the distance is meant from the point on
        // the ground below the leader. With the height left in, a leader at height 1 would make
        // 4.5 read as about 4.61.
        const engine::Vector3 d = p - engine::Vector3(leader.x, 0.0f, leader.z);
        // The position was compared exactly above; this length is computed anew from it and so
        // gets a tolerance.
        EXPECT_NEAR(d.magnitude(), F(out.at("distance")), 1e-5f);
    }
}

// ---- Bots --------------------------------------------------------------------------------------

// The row's hero kinds, items by slot (none: no item manager) and bot level; every draw of the
// record is the row's. The nickname is not the row's concern.
void BotRecordRow(const json& in, const json& out, engine::Random& random) {
    std::vector<HeroInfo> heroes;
    for (const json& h : in.at("heroCatalogue")) {
        std::vector<std::pair<int, int>> skills;
        for (const json& s : h.at("learnableSkills")) skills.emplace_back(s.at("skillId").get<int>(), s.at("maxSkillLevel").get<int>());
        heroes.push_back(testing_support::BotHeroKind(h.at("heroUniqueId").get<int>(),
                                                      testing_support::EnumOf<HeroRarity>(h.at("heroRarity")), skills));
    }
    // Empty optional and empty list differ: a null in the row leaves no item manager, while an
    // empty object gives a manager without items.
    std::optional<std::vector<ItemData>> items;
    if (!in.at("itemsBySlot").is_null()) {
        items.emplace();
        // The library's default JSON object iterates its keys in sorted order, so the items enter
        // the catalogue slot by slot in that order, whatever the order in the file.
        for (const auto& [slot, ids] : in.at("itemsBySlot").items()) {
            for (const json& id : ids) {
                ItemData item;
                item.itemUniqueId = id.get<int>();
                // EnumOf reads a JSON value, so the slot's key is wrapped in one.
                item.equipmentSlot = testing_support::EnumOf<EquipmentSlot>(json(slot));
                items->push_back(item);
            }
        }
    }
    testing_support::BotWorld w({.heroes = heroes, .items = items, .botLevel = in.at("botLevel").get<int>()});
    // Has to come before the record is made, whose choices take the draws.
    w.ReplayDraws(random);
    const std::optional<FieldHeroData> record = w.bots->CreateBotFieldHeroData("Bot123");
    // A null record is an expected failure: no value comes back, and exactly one error names the
    // cause, either a catalogue without heroes or none of the wanted rarity.
    if (out.at("record").is_null()) {
        EXPECT_FALSE(record.has_value());
        const std::string error = out.at("error").get<std::string>();
        EXPECT_EQ(w.log.Count(engine::LogLevel::Error, error == "emptyCatalogue" ? "offers no hero" : "no hero kind of rarity"), 1);
        return;
    }
    ASSERT_TRUE(record.has_value());
    const json& r = out.at("record");
    EXPECT_EQ(record->heroUniqueId, r.at("heroUniqueId").get<int>());
    EXPECT_EQ(record->enhanceLevel, r.at("enhanceLevel").get<int>());
    // JSON keys are strings, so the numeric ids are converted. Comparing whole objects also
    // catches a skill too many or one missing, and does not depend on the order of the record's
    // containers.
    json skills = json::object();
    json autoUse = json::object();
    for (const auto& [id, level] : record->skills) skills[std::to_string(id)] = level;
    for (const auto& [id, on] : record->skillAutoUse) autoUse[std::to_string(id)] = on;
    EXPECT_EQ(skills, r.at("skills"));
    EXPECT_EQ(autoUse, r.at("skillAutoUse"));
    json equipment = json::object();
    // Only the id and the enhance level are copied over, as the row holds just these two for a
    // slot.
    for (const auto& [slot, item] : record->equipment) {
        equipment[slot] = {{"itemUniqueId", item.itemUniqueId}, {"enhanceLevel", item.enhanceLevel}};
    }
    EXPECT_EQ(equipment, r.at("equipment"));
    EXPECT_EQ(record->accountLevel, r.at("accountLevel").get<int>());
    EXPECT_EQ(record->isBot, r.at("isBot").get<bool>());
    EXPECT_EQ(record->isPvPModeActive, r.at("isPvPModeActive").get<bool>());
    EXPECT_EQ(record->isSealed, r.at("isSealed").get<bool>());
    // Both figures come from the row: its list must be as long as the number of draws it says are
    // used.
    EXPECT_EQ(static_cast<int>(in.at("draws").size()), out.at("drawsUsed").get<int>());
}

TEST(ReferenceVectors, EveryRowOfTheKillRewardGoldRateAndFieldPositionOperationsMatches) {
    // The keys are the operation names used by the rows. The reward's seed has a name of its own,
    // which lets it be checked apart from the kill.
    std::map<std::string, testing_support::RowHandler> h;
    h["FieldDropSystem.ProcessMonsterDropWithRate"] = DropRow;
    h["FieldDropSystem.ProcessMonsterDropWithRate.Seed"] = SeedRow;
    h["GoldRateTracker"] = TrackerRow;
    h["GoldRateTracker.GetGoldRateDisplay"] = DisplayRow;
    h["FieldPositionHelper.GetRandomFieldPosition"] = RandomFieldPositionRow;
    h["FieldPositionHelper.GetNearbyPosition"] = NearbyPositionRow;
    h["FieldPositionHelper.IsValidFieldPosition"] = ValidPositionRow;
    h["FieldPositionHelper.GetCircularFormation"] = CircularFormationRow;
    h["FieldPositionHelper.GetPartyMemberPosition"] = PartyMemberPositionRow;
    h["BotSpawnSystem.CreateBotFieldHeroData"] = BotRecordRow;
    // Both data files run against the one map, so a handler is found by its operation's name and
    // not by the file the row is in.
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/combat_field",
                                      {"kill_rewards_and_monster.jsonl", "bots_positions_and_formation.jsonl"}, h);
}

}  // namespace
}  // namespace game
