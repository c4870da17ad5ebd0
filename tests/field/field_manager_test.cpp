// The field manager in a field scene of the shipped content, with the real user-data hub: the
// entry, the field change and its table of cases, the monster spawn tick on the manual clock,
// the bot replacement tick, the local player's hero, its change and the PvP toggle.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/base_hero_motion.h"
#include "combat/hero_processor.h"
#include "combat/hero_status_bar.h"
#include "combat/monster_processor.h"
#include "engine/audio/audio_source.h"
#include "engine/awaitables.h"
#include "engine/ui/ui_driver.h"
#include "field/field_bgm_system.h"
#include "field/field_drop_system.h"
#include "persistence/hero_data_manager.h"
#include "persistence/stat_manager.h"
#include "field/field_session_world.h"
#include "support/hub_fakes.h"

namespace {

using testing_support::FieldSessionWorld;
using testing_support::FieldUserNode;

// Stands for the population of other heroes: records what the manager asks, and scripts what
// the bot replacement tick reads.
class RecordingSpawnSystem final : public engine::Component, public game::IFieldSpawnSystem {
public:
    // Owned by the test and shared with its event handlers, so that one list shows the order
    // across all of them. Null means that nothing is recorded, as in the bot replacement test.
    std::vector<std::string>* calls = nullptr;
    int bots = 0;
    // At a clock of 0 or later this is at least 100 s ago, so the 10 s interval does not hold back
    // a first replacement.
    float lastReplacement = -100.0f;
    bool replacing = false;
    bool unspawnedUsers = false;
    int replacementsStarted = 0;

    void Initialize(game::FieldManager&) override { Note("initialize"); }
    void ClearAllOtherPlayerHeroes() override { Note("clear other heroes"); }
    void StartSpawningOtherPlayers() override { Note("populate"); }
    void SetPrioritySpawnSettings(const std::vector<std::string>& nicknames, bool enabled) override {
        // Keeps the number of nicknames and the flag but not the names; an empty list switched off
        // reads "priority 0 false".
        Note(fmt::format("priority {} {}", nicknames.size(), enabled));
    }
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> OtherPlayerHeroes() const override { return {}; }
    [[nodiscard]] int CurrentBotCount() const override { return bots; }
    [[nodiscard]] float LastBotReplacementTime() const override { return lastReplacement; }
    [[nodiscard]] bool IsReplacingBot() const override { return replacing; }
    [[nodiscard]] bool HasUnspawnedUsers() const override { return unspawnedUsers; }
    [[nodiscard]] engine::Routine TryReplaceSingleBot() override { return Replace(); }
    void HandlePartyJoin() override { Note("join"); }
    void HandlePartyLeave() override { Note("leave"); }
    void SpawnSinglePartyMember(const std::string& nickname) override { Note("member joined " + nickname); }
    void RemoveSinglePartyMember(const std::string& nickname) override { Note("member left " + nickname); }
    void RestoreLocalPartyGroup(game::HeroProcessor& hero) override {
        // The hero's id is noted so that a test can see which hero the group is built around, the
        // old or the new. A hero without a record reads as 0.
        Note("restore group around " + std::to_string(hero.GetHeroData() ? hero.GetHeroData()->heroUniqueId : 0));
    }

private:
    void Note(const std::string& call) {
        if (calls != nullptr) calls->push_back(call);
    }
    // Stays busy for one frame and stamps the time at its start, so the next interval is counted
    // from the start of a replacement and not from its end. It changes neither the bots nor the
    // waiting users, so the tick's other conditions go on holding.
    engine::Routine Replace() {
        ++replacementsStarted;
        replacing = true;
        lastReplacement = engine::Time::time();
        co_await engine::NextFrame();
        replacing = false;
    }
};

class FieldManagerTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;  // outlives the world, whose end still clears the field
    FieldSessionWorld field;
    // Owned by the scene in field, and null until Start has run.
    game::FieldManager* manager = nullptr;

    // The manager with a music source of two clips; it enters its last field on the next frame.
    game::FieldManager& Start(const std::function<void(engine::GameObject&)>& before = {}) {
        manager = &field.AddManager(FieldSessionWorld::Catalogue(), [&](engine::GameObject& object) {
            // With playOnAwake off, a source found playing later was started by the field's music
            // and not by itself.
            object.AddComponent<engine::AudioSource>().playOnAwake = false;
            if (before) before(object);
        });
        // The entry happens in this frame, so a test that wants to see the entry's events has to
        // subscribe or install its recorder before it.
        field.Step();
        return *manager;
    }
    // Asks the manager each time, because ChangeHero replaces the hero and a pointer kept from
    // before would then refer to a destroyed one.
    [[nodiscard]] game::HeroProcessor* Player() const { return manager->GetPlayerHero(); }
};

// The recorder and both event handlers write to one list, which is what makes the order between
// them visible.
TEST_F(FieldManagerTest, ChangeFieldBuildsTheFieldInOrderAndAnnouncesItLastAfterTheImmediateWrite) {
    Start([&](engine::GameObject& object) { object.AddComponent<RecordingSpawnSystem>().calls = &calls; });
    ASSERT_EQ(manager->CurrentFieldId(), 1) << "the last field of the record";
    EXPECT_EQ(calls, (std::vector<std::string>{"initialize", "clear other heroes", "populate", "priority 0 false"}))
        << "entry: the field, the hero, then the priority list";
    ASSERT_NE(Player(), nullptr);
    // Moved off the origin first; otherwise the check that the field change puts the hero back
    // would pass without any move.
    Player()->transform().SetPosition({5.0f, 0.0f, 5.0f});
    calls.clear();

    engine::Subscription hubChanged = game::DataManager::OnFieldChanged().Subscribe([&](std::int32_t id) {
        calls.push_back(fmt::format("hub field {}", id));
    });
    // The checks inside run during ChangeField, at the moment of the announcement. They would be
    // skipped silently if the event never came; the "field changed 2" entry expected below rules
    // that out.
    engine::Subscription changed = game::FieldManager::OnFieldChanged().Subscribe([&](std::int32_t id) {
        calls.push_back(fmt::format("field changed {}", id));
        // What the field holds when it is announced.
        EXPECT_EQ(manager->CurrentField()->fieldId, 2);
        EXPECT_EQ(manager->DropSystem()->CurrentDropData(), manager->CurrentField()->dropData);
        EXPECT_EQ(manager->DropSystem()->RollCounter(), 0);
        // In a lambda ASSERT leaves only the lambda, which still spares the next checks a null
        // terrain.
        ASSERT_NE(manager->ActiveTerrain(), nullptr);
        EXPECT_EQ(manager->ActiveTerrain()->name(), "terrain_b");
        // The terrain's position is its corner: for a field 60 units wide, -60 / 2 = -30 centres
        // it on the origin.
        EXPECT_EQ(manager->ActiveTerrain()->transform().position(), engine::Vector3(-30.0f, 0.0f, -30.0f));
        EXPECT_EQ(Player()->transform().position(), engine::Vector3::zero()) << "the hero is back at the origin";
        // Compared as an angle with a tolerance, because the parts of a quaternion are rounded and
        // two opposite quaternions stand for the same rotation.
        EXPECT_LT(engine::Quaternion::Angle(Player()->transform().rotation(),
                                            engine::Quaternion::AngleAxis(180.0f, engine::Vector3::up())),
                  0.01f);
        EXPECT_EQ(manager->BGMSystem()->CurrentIndex(), 1);
        EXPECT_EQ(manager->BGMSystem()->AudioSource()->clip->name, "bgm_forest");
        EXPECT_TRUE(manager->BGMSystem()->AudioSource()->isPlaying());
        EXPECT_TRUE(manager->IsMonsterSpawningEnabled());
        // Exact equality of floats holds here because no step lies between the setting of the time
        // and this check, so both sides add 2 to the same clock reading.
        EXPECT_EQ(manager->NextMonsterSpawnTime(), FieldSessionWorld::Now() + 2.0f);
        EXPECT_EQ(field.hub.LastFieldId(), 2);
    });
    manager->ChangeField(2);
    // The hub hears of the new field before the population is rebuilt, so whatever reads the
    // record during the rebuild finds field 2 there.
    EXPECT_EQ(calls, (std::vector<std::string>{"clear other heroes", "hub field 2", "populate", "field changed 2"}));
    field.Step();
    EXPECT_EQ(field.client.Stored("field/lastFieldId"), 2) << "written at once, not queued for the next flush";
}

// The cases share one manager and build on each other, so their order matters: the last check
// reads the announcements gathered over all of them.
TEST_F(FieldManagerTest, ChangeFieldCases) {
    Start();
    ASSERT_EQ(manager->CurrentFieldId(), 1);
    // Monsters start to appear 2 s after the entry. Without any, neither "unchanged after a
    // refusal" nor "cleared by a change" would show anything.
    field.StepTo(FieldSessionWorld::Now() + 4.0f);
    ASSERT_GT(field.Monsters(), 0);
    engine::GameObject* firstTerrain = manager->ActiveTerrain();
    ASSERT_NE(firstTerrain, nullptr);

    std::vector<std::int32_t> announced;
    // Subscribed after the entry, so the entry's own announcement of field 1 is not in the list.
    engine::Subscription changed =
        game::FieldManager::OnFieldChanged().Subscribe([&](std::int32_t id) { announced.push_back(id); });

    // An unknown id and too low a level change nothing at all.
    for (const int refused : {99, 3}) {
        SCOPED_TRACE(refused);
        const int monsters = field.Monsters();
        manager->ChangeField(refused);
        EXPECT_EQ(manager->CurrentFieldId(), 1);
        EXPECT_EQ(field.Monsters(), monsters);
        EXPECT_EQ(manager->ActiveTerrain(), firstTerrain);
        EXPECT_EQ(field.hub.LastFieldId(), 1);
        EXPECT_TRUE(announced.empty());
    }
    EXPECT_FALSE(manager->CanEnterField(3));
    // The catalogue has five fields, and the one refused above for its level is left out: 5 - 1 =
    // 4.
    EXPECT_EQ(manager->GetAvailableFields().size(), 4u) << "every field but the level-5 one";

    // The current field again: cleared and rebuilt, on the same terrain, and announced.
    manager->ChangeField(1);
    // Read without a step in between: the old monsters go within the call, and new ones are not
    // due for another 2 s.
    EXPECT_EQ(field.Monsters(), 0);
    EXPECT_EQ(manager->ActiveTerrain(), firstTerrain);
    EXPECT_EQ(announced, (std::vector<std::int32_t>{1}));

    // A field left and visited again reuses its terrain; the one left is only hidden.
    manager->ChangeField(2);
    // The terrains are compared by address, so equality below means that the same object is shown
    // again and not a second copy of the template.
    engine::GameObject* secondTerrain = manager->ActiveTerrain();
    EXPECT_NE(secondTerrain, firstTerrain);
    EXPECT_FALSE(firstTerrain->activeSelf());
    manager->ChangeField(1);
    EXPECT_EQ(manager->ActiveTerrain(), firstTerrain);
    EXPECT_TRUE(firstTerrain->activeSelf());
    EXPECT_FALSE(secondTerrain->activeSelf());

    // A bad terrain index and an empty template: warned, the field runs without terrain.
    field.log.Clear();
    manager->ChangeField(5);
    EXPECT_EQ(manager->ActiveTerrain(), nullptr);
    EXPECT_EQ(field.log.Count(engine::LogLevel::Warning, "terrain index 7 of field field-5 is outside the 3 terrain templates"), 1);
    // Index 2 is inside the range of 0 to 2, unlike the 7 before it, but its template is empty.
    // The two cases take different paths to a field without terrain, each with its own warning.
    manager->ChangeField(4);
    EXPECT_EQ(manager->ActiveTerrain(), nullptr);
    EXPECT_EQ(field.log.Count(engine::LogLevel::Warning, "terrain template 2 is empty"), 1);
    // The refused ids 99 and 3 are missing, while the fields without terrain are announced like
    // any other.
    EXPECT_EQ(announced, (std::vector<std::int32_t>{1, 2, 1, 5, 4}));
}

TEST(FieldManagerEntry, WithoutTheLastFieldNoFieldIsEnteredButTheHeroIsThere) {
    const struct {
        const char* name;
        int lastFieldId;
        int level;
        bool signedIn;
        bool heroSpawned;
    } cases[] = {
        {"a field the catalogue lacks", 42, 1, true, true},
        {"a field above the account's level", 3, 1, true, true},
        {"not signed in", 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldSessionWorld field(FieldUserNode(c.lastFieldId, c.level));
        // Set before the manager is added, because the entry reads the sign-in state on its first
        // frame.
        field.client.signIn->loggedIn = c.signedIn;
        game::FieldManager& manager = field.AddManager();
        // Well past the 2 s after which a first monster would appear, so an empty field means that
        // spawning never started.
        field.StepTo(FieldSessionWorld::Now() + 5.0f);
        // Tells an entry that ran and found no field to enter from one that has not run yet; both
        // would leave the current field null.
        EXPECT_TRUE(manager.EntryRan());
        EXPECT_EQ(manager.CurrentField(), nullptr);
        EXPECT_EQ(manager.ActiveTerrain(), nullptr);
        EXPECT_EQ(field.Monsters(), 0);
        // The hero depends on the sign-in and not on the field: the first two rows have a hero
        // standing at the origin with no field around it.
        EXPECT_EQ(manager.GetPlayerHero() != nullptr, c.heroSpawned);
        if (c.heroSpawned) {
            EXPECT_EQ(manager.GetPlayerHero()->transform().position(), engine::Vector3::zero());
        }
    }
}

TEST(FieldManagerSpawnTick, OneMonsterPerIntervalBelowTheCapFromTwoSecondsAfterEntry) {
    // No signed-in player: no hero, so nothing kills the monsters but the test.
    FieldSessionWorld field;
    field.client.signIn->loggedIn = false;
    game::FieldManager& manager = field.AddManager();
    field.Step();
    // Read before ChangeField, but no step separates the two, so this is also the moment field 2
    // is entered.
    const float entered = FieldSessionWorld::Now();
    manager.ChangeField(2);
    field.StepTo(entered + 1.75f);
    EXPECT_EQ(field.Monsters(), 0) << "nothing before 2 s";
    field.StepTo(entered + 2.0f);
    EXPECT_EQ(field.Monsters(), 1) << "the first monster 2 s after entry";
    field.StepTo(entered + 2.75f);
    EXPECT_EQ(field.Monsters(), 1);
    // The interval is 1 s: monsters come at 2, 3 and 4 s after entry, which fills the cap of 3.
    field.StepTo(entered + 4.0f);
    EXPECT_EQ(field.Monsters(), 3) << "one per interval up to the cap";
    field.StepTo(entered + 6.5f);
    EXPECT_EQ(field.Monsters(), 3) << "the cap holds";
    for (const auto& entry : manager.GetAliveMonsters().Entries()) {
        const engine::Vector3 at = entry->transform().position();
        // Half of 60 is 30, and a margin of 10 on each side leaves positions from -20 to 20.
        EXPECT_LE(std::abs(at.x), 20.0f);
        EXPECT_LE(std::abs(at.z), 20.0f) << "inside the spawn margin of the 60-unit field";
    }

    // A death frees a place at the next tick, not before.
    game::MonsterProcessor& victim = *manager.GetAliveMonsters().Entries().front();
    // The reference is to the monster itself and not to its place in the registry, so it stays
    // usable while the hit removes the entry.
    victim.ApplyDamage(1000000, nullptr, false, game::DamageType::Normal, false);
    EXPECT_EQ(field.Monsters(), 2) << "a dying monster leaves the registry at once";
    field.StepTo(entered + 6.75f);
    EXPECT_EQ(field.Monsters(), 2);
    // The ticks keep their rhythm while the cap is full. The death at 6.5 s is made good at the
    // tick due at 7 s, neither at once nor a whole interval later.
    field.StepTo(entered + 7.0f);
    EXPECT_EQ(field.Monsters(), 3);

    // After ClearField nothing spawns until the next ChangeField.
    manager.ClearField();
    EXPECT_EQ(field.Monsters(), 0);
    EXPECT_FALSE(manager.IsMonsterSpawningEnabled());
    // 5.5 s after the clearing, which is longer than the first delay and several intervals
    // together.
    field.StepTo(entered + 12.0f);
    EXPECT_EQ(field.Monsters(), 0);

    // A field without monster templates never spawns.
    manager.ChangeField(4);
    EXPECT_FALSE(manager.IsMonsterSpawningEnabled());
    field.StepTo(entered + 20.0f);
    EXPECT_EQ(field.Monsters(), 0);
}

TEST(FieldManagerBotReplacement, StartsOnlyWithBotsAWaitingUserAndTenSecondsSinceTheLast) {
    // Each refused row breaks one condition and meets the others, so it shows that this condition
    // alone is enough to hold the replacement back.
    const struct {
        const char* name;
        int bots;
        float sinceLast;
        bool replacing;
        bool waitingUser;
        bool started;
    } cases[] = {
        {"all hold", 1, 10.0f, false, true, true},
        {"no bots", 0, 60.0f, false, true, false},
        {"9.75 s since the last", 2, 9.75f, false, true, false},
        {"one under way", 1, 60.0f, true, true, false},
        {"nobody waiting", 1, 60.0f, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldSessionWorld field;
        RecordingSpawnSystem* spawn = nullptr;
        field.AddManager(FieldSessionWorld::Catalogue(),
                         [&](engine::GameObject& object) { spawn = &object.AddComponent<RecordingSpawnSystem>(); });
        // Nothing starts during these 20 s, because the recorder reports no bots and no waiting
        // users until the row is set. The count is therefore still 0 when the case begins.
        field.StepTo(FieldSessionWorld::Now() + 20.0f);
        spawn->bots = c.bots;
        spawn->replacing = c.replacing;
        spawn->unspawnedUsers = c.waitingUser;
        // The tick runs in the next step, when the clock reads one kStep more. Adding kStep here
        // makes the gap seen by the tick exactly sinceLast: 10 starts a replacement, so the limit
        // is inclusive, and 9.75 does not.
        spawn->lastReplacement = FieldSessionWorld::Now() + FieldSessionWorld::kStep - c.sinceLast;
        field.Step();
        EXPECT_EQ(spawn->replacementsStarted, c.started ? 1 : 0);
        if (!c.started) continue;
        // Cleared by hand so that only the interval can hold back the second replacement. It is
        // counted from the time stamped by the first: nothing at 9.75 s, a start at 10 s.
        spawn->replacing = false;
        field.StepTo(FieldSessionWorld::Now() + 9.75f);
        EXPECT_EQ(spawn->replacementsStarted, 1) << "not again within 10 s";
        field.StepTo(FieldSessionWorld::Now() + 0.25f);
        EXPECT_EQ(spawn->replacementsStarted, 2);
    }
}

TEST_F(FieldManagerTest, ThePlayersHeroIsMadeFromTheCurrentHeroRecord) {
    Start();
    game::HeroProcessor* hero = Player();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(manager->PlayerHeroObject(), &hero->gameObject());
    // The pointers are compared, not the contents: the unit shares the roster's object, so a
    // change made there is seen by the unit.
    EXPECT_EQ(hero->GetHeroData(), field.hub.GetCurrentHero()) << "the roster's own record";
    EXPECT_EQ(hero->GetHeroDataIndex(), 0);
    EXPECT_EQ(hero->HeroType(), game::HeroType::LocalPlayer);
    ASSERT_NE(hero->Motion(), nullptr);
    EXPECT_TRUE(hero->Motion()->MotionConfig().has_value()) << "the kind's motions";
    EXPECT_TRUE(hero->HasSkill(game::SkillId::HPRecovery));
    EXPECT_TRUE(hero->HasSkill(game::SkillId::Strike));
    EXPECT_FALSE(hero->HasSkill(game::SkillId::ToxicCloud)) << "a Squire cannot learn it";
    EXPECT_GT(hero->GetMaxHP(), 100) << "its stats are worked out";
    EXPECT_GT(hero->CombatPower(), 0);
    const game::StatManager& stats = *game::StatManager::Instance();
    // The stat manager follows the same hero. The id 1 names the kind of hero and the index 0 its
    // place in the roster, and the two must not be mixed up.
    EXPECT_EQ(stats.CurrentHeroId(), 1);
    EXPECT_EQ(stats.CurrentHeroIndex(), 0);
    EXPECT_EQ(stats.CurrentHeroClass(), game::HeroClass::Warrior);
    field.Step();
    EXPECT_TRUE(manager->GetAliveHeroes().Contains(hero)) << "it joined the registry";

    // ClearField keeps it registered and the player's hero.
    manager->ClearField();
    // Clearing removes the monsters but not the player's hero, which is how a field change can go
    // on with the same unit.
    EXPECT_TRUE(manager->GetAliveHeroes().Contains(hero));
    EXPECT_EQ(Player(), hero);
}

TEST(FieldManagerPvP, TheSavedModeIsTakenAtSpawnAndTheToggleAnnouncesAndKeepsIt) {
    FieldSessionWorld field(FieldUserNode(1, 1, true));
    std::vector<bool> announced;
    // Subscribed before the manager exists, because the saved mode is announced during the entry
    // and would be missed afterwards.
    engine::Subscription changed = game::FieldManager::OnPvPModeChanged().Subscribe([&](bool on) { announced.push_back(on); });
    game::FieldManager& manager = field.AddManager();
    field.Step();
    EXPECT_TRUE(manager.IsPvPModeActive()) << "from the record's field branch";
    EXPECT_EQ(announced, (std::vector<bool>{true}));

    manager.TogglePvPMode();
    manager.TogglePvPMode();
    // An odd number of toggles, so the mode ends opposite to the saved one: on, then off, on, off.
    manager.TogglePvPMode();
    EXPECT_EQ(announced, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(manager.IsPvPModeActive());
    EXPECT_FALSE(field.hub.CurrentUserData()->field->pvpModeActive) << "kept in the record in memory";
}

TEST_F(FieldManagerTest, ChangeHeroPutsTheNewHeroWhereTheOldOneStoodAndIsRefusedWhileItIsDead) {
    Start();
    field.Step();
    game::HeroProcessor* old = Player();
    ASSERT_NE(old, nullptr);
    // Neither the origin nor the half turn that a field entry gives, so a new hero placed by the
    // entry's rule would be noticed.
    const engine::Vector3 at{4.0f, 0.0f, -3.0f};
    const engine::Quaternion facing = engine::Quaternion::AngleAxis(30.0f, engine::Vector3::up());
    old->transform().SetPositionAndRotation(at, facing);
    // Held before the change: a pointer alone cannot be asked about a destroyed object.
    const engine::Ref<engine::GameObject> oldObject(manager->PlayerHeroObject());

    // This only chooses the hero in the roster; the unit on the field stays until ChangeHero is
    // called.
    field.hub.HeroDataManager()->SetLastUsedHero(1);
    manager->ChangeHero();
    game::HeroProcessor* mage = Player();
    ASSERT_NE(mage, nullptr);
    // Here the old pointer is only compared as an address and not followed.
    ASSERT_NE(mage, old);
    EXPECT_FALSE(manager->IsChangingHero());
    EXPECT_EQ(mage->GetHeroData()->heroUniqueId, 5);
    EXPECT_EQ(mage->GetHeroDataIndex(), 1);
    EXPECT_EQ(mage->transform().position(), at);
    EXPECT_LT(engine::Quaternion::Angle(mage->transform().rotation(), facing), 0.01f);
    EXPECT_TRUE(mage->HasSkill(game::SkillId::MPRecovery));
    field.Step();
    EXPECT_EQ(oldObject.Get(), nullptr) << "the old hero is gone";
    EXPECT_TRUE(manager->GetAliveHeroes().Contains(mage));
    // Exactly one: the old hero has left the registry, and the new one has not joined twice.
    EXPECT_EQ(manager->GetAliveHeroes().size(), 1u);

    // A dead hero is not changed.
    mage->ApplyDamage(mage->GetMaxHP() * 10);
    ASSERT_TRUE(mage->IsDead());
    // Another hero is chosen first, so that the change has something to do and its refusal comes
    // from the dead hero. The roster's choice moves on while the unit on the field stays.
    field.hub.HeroDataManager()->SetLastUsedHero(0);
    manager->ChangeHero();
    EXPECT_EQ(Player(), mage);
}

// The party service's events reach the population as the routing table says, with the player's
// party colour and the PvP announcement where the table asks for them; a hero change in a party
// rebuilds the local group around the new hero.
TEST_F(FieldManagerTest, PartyEventsAreRoutedToThePopulation) {
    using game::PartyEventType;
    auto& party = engine::GameObject::Create("Party").AddComponent<testing_support::FakePartyManager>();
    party.Initialize(field.hub);
    Start([&](engine::GameObject& object) { object.AddComponent<RecordingSpawnSystem>().calls = &calls; });
    field.Step();
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Player()->StatusBar(), nullptr);
    int pvpAnnounced = 0;
    engine::Subscription pvp = game::FieldManager::OnPvPModeChanged().Subscribe([&](bool) { ++pvpAnnounced; });
    // Reads the name as it is drawn and takes the colour of its first run. A name with no coloured
    // run counts as not being in the party colour.
    const auto nameInPartyColour = [&] {
        const game::HeroStatusBar& bar = *Player()->StatusBar();
        const auto runs = engine::ui::UiDriver::ColoredRuns(engine::ui::UiDriver::PathOf(bar.gameObject()) + "/Canvas/StatusBar/Name");
        return !runs.empty() && runs.front().color == bar.PartyColor();
    };

    const struct {
        PartyEventType type;
        const char* leader;  // the service's state as the event comes
        std::vector<std::string> calls;
        bool pvpAnnounced;
        bool partyColour;
    } rows[] = {
        {PartyEventType::Created, "ann", {}, false, true},
        {PartyEventType::Joined, "Lee", {"join"}, true, true},
        {PartyEventType::MemberJoined, "Lee", {"member joined Mo"}, false, true},
        {PartyEventType::MemberLeft, "Lee", {"member left Mo"}, false, true},
        {PartyEventType::MemberKicked, "Lee", {"member left Mo"}, false, true},
        {PartyEventType::Left, "", {"leave"}, true, false},
        {PartyEventType::Kicked, "", {"leave"}, true, false},
        {PartyEventType::Disbanded, "", {"leave"}, true, false},
        {PartyEventType::InviteSent, "", {}, false, false},
        {PartyEventType::InviteReceived, "", {}, false, false},
        {PartyEventType::InviteAccepted, "", {}, false, false},
        {PartyEventType::InviteRejected, "", {}, false, false},
        {PartyEventType::InviteExpired, "", {}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(game::ToString(row.type));
        calls.clear();
        pvpAnnounced = 0;
        // Set before the event is raised, because the colour depends on the service's state at
        // that moment and not on the event alone.
        party.leader = row.leader;
        party.Raise(row.type, "Mo");
        EXPECT_EQ(calls, row.calls);
        EXPECT_EQ(pvpAnnounced, row.pvpAnnounced ? 1 : 0);
        // Relies on the order of the enumerators: the colour is checked for types up to Kicked and
        // skipped for later ones. Moving or inserting a type changes which rows are checked.
        if (row.type <= PartyEventType::Kicked) {
            EXPECT_EQ(nameInPartyColour(), row.partyColour);
        }
    }

    // A hero change: in a party the group is rebuilt around the new hero; in none, nothing.
    party.leader = "Lee";
    calls.clear();
    field.hub.HeroDataManager()->SetLastUsedHero(1);
    manager->ChangeHero();
    // No event was raised after the leader was set, so ChangeHero asks the service itself. The 5
    // is the new hero's id: the group is rebuilt after the swap.
    EXPECT_EQ(calls, (std::vector<std::string>{"restore group around 5"}));
    field.Step();
    party.leader.clear();
    calls.clear();
    field.hub.HeroDataManager()->SetLastUsedHero(0);
    manager->ChangeHero();
    EXPECT_TRUE(calls.empty());

    // Destroyed with the scene, the manager hears no more.
    engine::Destroy(manager->gameObject());
    field.Step();
    // Destroying the manager may itself add calls while the field is cleared, so the list is
    // emptied before the event that must go unheard.
    calls.clear();
    party.Raise(PartyEventType::Joined, "Lee");
    EXPECT_TRUE(calls.empty());
}

// The leader's PvP toggle reaches the heroes of its party members; a member's toggle does not.
TEST_F(FieldManagerTest, TheLeadersPvPToggleReachesItsPartyMembersHeroes) {
    auto& party = engine::GameObject::Create("Party").AddComponent<testing_support::FakePartyManager>();
    party.Initialize(field.hub);
    Start();
    field.Step();
    // Makes a bare hero without a record. The type is set before the registration, so the manager
    // meets the hero with its final type.
    const auto heroOfType = [&](game::HeroType type) -> game::HeroProcessor& {
        auto& hero = engine::GameObject::Create("Hero").AddComponent<game::HeroProcessor>();
        hero.SetHeroType(type);
        manager->RegisterHero(hero);
        return hero;
    };
    game::HeroProcessor& member = heroOfType(game::HeroType::LocalPartyMember);
    game::HeroProcessor& stranger = heroOfType(game::HeroType::OtherPlayer);

    party.leader = "Lee";  // a member
    manager->TogglePvPMode();
    // The member's own mode does change, so the member hero being still off means that the toggle
    // was not passed on, not that it failed.
    ASSERT_TRUE(manager->IsPvPModeActive());
    EXPECT_FALSE(member.IsPvPModeActive());

    party.leader = "ann";  // the leader
    manager->TogglePvPMode();
    // Two toggles because the mode is already on: the first turns it off and the second on again.
    // After a single one the member hero would be off, which looks the same as never having been
    // reached.
    manager->TogglePvPMode();
    EXPECT_TRUE(member.IsPvPModeActive());
    EXPECT_FALSE(stranger.IsPvPModeActive());
}

}  // namespace
