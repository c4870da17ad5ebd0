// Three clients made as the program makes them, on one database server and one chat server, all
// on field 1 with places for 4 other heroes; each case from its own start: A accepts B's
// invitation and on both fields the other's hero becomes a party member in place with one place
// refilled; C, entering later, sees the party as one foreign party; B kicks A and both fields
// follow; on C's field B's silence changes nothing while A stays, and A's leaving too replaces the
// party once at B's place; C's leaving gives way on A's field to a bot named after the bot count.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/field_run_report.h"
#include "combat/hero_processor.h"
#include "engine/text.h"
#include "engine/world.h"
#include "field/field_manager.h"
#include "field/field_spawn_system.h"
#include "field/field_subsystems.h"
#include "field/party_group_manager.h"
#include "social/party_manager.h"
#include "support/game_client.h"

namespace {

using game::HeroType;
using testing_support::GameBackend;

constexpr int kCap = 4;
// How far a hero may have walked in the two set-up frames of a spawn, as it starts to fight.
constexpr float kMoveAfterSpawn = 1.0f;

class PartyOnFieldTest : public ::testing::Test {
protected:
    GameBackend game;
    std::unique_ptr<engine::World> a = game.NewClient({.name = "a", .account = "alice", .ownsClock = false});
    std::unique_ptr<engine::World> b = game.NewClient({.name = "b", .account = "bob", .ownsClock = false});
    std::unique_ptr<engine::World> c = game.NewClient({.name = "c", .account = "carol", .ownsClock = false});
    std::vector<engine::World*> stepped;  // the worlds each round steps
    std::map<engine::World*, std::vector<game::PlaceHandover>> handovers;
    std::map<engine::World*, std::vector<std::optional<engine::Vector3>>> takenAt;  // where the newcomer stood then
    std::vector<engine::Subscription> subscriptions;
    std::ostringstream printed;  // what the runs' reports would print
    std::map<engine::World*, std::unique_ptr<app::FieldRunReport>> reports;

    // Plays a new account to field 1, entered again with places for kCap other heroes.
    void ToField(engine::World& world, const std::string& nickname) {
        ASSERT_TRUE(testing_support::PlayNewAccountToField(world, nickname));
        engine::WorldScope scope(world);
        game::FieldManager& field = *game::FieldManager::Instance();
        for (game::BattleFieldInfo& info : field.fieldDatabase) {
            if (info.fieldId == 1) info.maxOtherPlayers = kCap;
        }
        field.ChangeField(1);
        subscriptions.push_back(game::FieldSpawnSystem::OnPlaceHandedOver().Subscribe([this, &world](const game::PlaceHandover& handover) {
            handovers[&world].push_back(handover);
            const game::HeroProcessor* newcomer = On(world, handover.takenBy);
            takenAt[&world].push_back(newcomer != nullptr ? std::optional(newcomer->transform().position()) : std::nullopt);
        }));
        stepped.push_back(&world);
        reports[&world] = std::make_unique<app::FieldRunReport>(world, printed);
    }
    [[nodiscard]] std::vector<std::string> Summary(engine::World& world) const { return reports.at(&world)->SummaryLines(); }
    void Round(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            game.clock.AdvanceSeconds(GameBackend::kStep);
            for (engine::World* world : stepped) world->Step(GameBackend::kStep);
        }
    }
    bool RoundsUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds && !done(); t += GameBackend::kStep) Round();
        return done();
    }
    // Stops stepping `world` (it falls silent), or quits it.
    void Silence(engine::World& world) { std::erase(stepped, &world); }
    void Quit(std::unique_ptr<engine::World>& world) {
        Silence(*world);
        handovers.erase(world.get());
        reports.erase(world.get());
        world->SimulateQuit();
        world.reset();
    }

    // What `world`'s field shows.
    static game::HeroProcessor* On(engine::World& world, const std::string& nickname) {
        engine::WorldScope scope(world);
        const game::FieldManager* field = game::FieldManager::Instance();
        if (field == nullptr) return nullptr;
        for (const engine::Ref<engine::GameObject>& object : field->OtherPlayerHeroes()) {
            auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
            if (hero != nullptr && hero->GetNickname() == nickname) return hero;
        }
        return nullptr;
    }
    static std::optional<HeroType> TypeOn(engine::World& world, const std::string& nickname) {
        const game::HeroProcessor* hero = On(world, nickname);
        return hero != nullptr ? std::optional<HeroType>(hero->HeroType()) : std::nullopt;
    }
    static int BotsOn(engine::World& world) {
        engine::WorldScope scope(world);
        int bots = 0;
        for (const engine::Ref<engine::GameObject>& object : game::FieldManager::Instance()->OtherPlayerHeroes()) {
            const auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
            if (hero != nullptr && hero->HeroType() == HeroType::Bot) ++bots;
        }
        return bots;
    }
    static int OthersOn(engine::World& world) {
        engine::WorldScope scope(world);
        return static_cast<int>(game::FieldManager::Instance()->OtherPlayerHeroes().size());
    }
    static std::vector<std::string> GroupOn(engine::World& world, const std::string& leader) {
        engine::WorldScope scope(world);
        std::vector<std::string> nicknames;
        if (const game::PartyGroup* group = game::PartyGroupManager::Instance()->GetPartyGroup(leader)) {
            for (const game::HeroProcessor* hero : group->GetAllMembers()) nicknames.push_back(hero->GetNickname());
        }
        return nicknames;
    }

    // Runs a party operation in `world`, stepping every world until it ends; its success.
    bool Do(engine::World& world, const std::function<engine::Task<game::PartyResult>(game::PartyManager&)>& start) {
        std::optional<engine::Task<game::PartyResult>> task;
        {
            engine::WorldScope scope(world);
            task = start(*game::PartyManager::Instance());
        }
        if (!RoundsUntil([&] { return task->IsCompleted(); }, 10.0f)) return false;
        if (!task->Result().success) ADD_FAILURE() << task->Result().message;
        return task->Result().success;
    }
    // B makes a party and invites A, who accepts.
    bool FormParty() {
        return Do(*b, [](game::PartyManager& party) { return party.CreateParty(); }) &&
               Do(*b, [](game::PartyManager& party) { return party.SendInvite("Ann1"); }) &&
               Do(*a, [](game::PartyManager& party) { return party.AcceptInvite("Bob1"); });
    }
    bool PartyShownOnBoth() {
        return TypeOn(*a, "Bob1") == HeroType::LocalPartyMember && TypeOn(*b, "Ann1") == HeroType::LocalPartyMember;
    }
};

TEST_F(PartyOnFieldTest, AcceptingTurnsTheOthersHeroIntoAPartyMemberInPlaceOnBothFieldsAndRefillsOnePlace) {
    ToField(*b, "Bob1");
    ToField(*a, "Ann1");
    ASSERT_TRUE(RoundsUntil([&] { return On(*a, "Bob1") && On(*b, "Ann1") && BotsOn(*a) == 3 && BotsOn(*b) == 3; }, 60.0f));
    const engine::Ref<game::HeroProcessor> bobOnA = On(*a, "Bob1");
    const engine::Ref<game::HeroProcessor> annOnB = On(*b, "Ann1");
    ASSERT_EQ(bobOnA->HeroType(), HeroType::OtherPlayer);

    ASSERT_TRUE(FormParty());
    ASSERT_TRUE(RoundsUntil([&] { return PartyShownOnBoth() && BotsOn(*a) == 4 && BotsOn(*b) == 4; }, 20.0f))
        << "Bob1 on A: " << static_cast<int>(TypeOn(*a, "Bob1").value_or(HeroType::LocalPlayer)) << ", bots " << BotsOn(*a);
    EXPECT_EQ(On(*a, "Bob1"), bobOnA.Get()) << "the same hero, converted where it stood";
    EXPECT_EQ(On(*b, "Ann1"), annOnB.Get());
    Round(static_cast<int>(15.0f / GameBackend::kStep));
    for (engine::World* world : {a.get(), b.get()}) {
        EXPECT_EQ(BotsOn(*world), 4) << "exactly one place refilled";
        EXPECT_EQ(OthersOn(*world), kCap + 1) << "the party member takes no place";
    }
    EXPECT_EQ(GroupOn(*a, "Bob1"), (std::vector<std::string>{"Bob1", "Ann1"}));
    EXPECT_EQ(GroupOn(*b, "Bob1"), (std::vector<std::string>{"Bob1", "Ann1"}));
}

TEST_F(PartyOnFieldTest, AThirdPlayerEnteringLaterSeesThePartyAsOneForeignPartyInOnePlace) {
    ToField(*b, "Bob1");
    ToField(*a, "Ann1");
    ASSERT_TRUE(FormParty());
    ToField(*c, "Cyd1");
    ASSERT_TRUE(RoundsUntil([&] { return On(*c, "Bob1") && On(*c, "Ann1") && OthersOn(*c) == kCap + 1; }, 60.0f));
    EXPECT_EQ(TypeOn(*c, "Bob1"), HeroType::OtherPlayer);
    EXPECT_EQ(TypeOn(*c, "Ann1"), HeroType::OtherPartyMember);
    EXPECT_EQ(BotsOn(*c), kCap - 1) << "the party takes one place";
    EXPECT_EQ(GroupOn(*c, "Bob1"), (std::vector<std::string>{"Bob1", "Ann1"}));
    engine::WorldScope scope(*c);
    EXPECT_FALSE(game::PartyGroupManager::Instance()->GetPartyGroup("Bob1")->isLocalParty);
}

TEST_F(PartyOnFieldTest, AKickIsFollowedOnBothFields) {
    ToField(*b, "Bob1");
    ToField(*a, "Ann1");
    ASSERT_TRUE(FormParty());
    ASSERT_TRUE(RoundsUntil([&] { return PartyShownOnBoth() && BotsOn(*a) == kCap && BotsOn(*b) == kCap; }, 30.0f));

    ASSERT_TRUE(Do(*b, [](game::PartyManager& party) { return party.KickMember("Ann1"); }));
    ASSERT_TRUE(RoundsUntil([&] { return !On(*a, "Bob1") && !On(*b, "Ann1"); }, 5.0f)) << "each party member's hero goes";
    {
        engine::WorldScope scope(*a);
        EXPECT_EQ(game::PartyGroupManager::Instance()->GetLocalPartyGroup(), nullptr);
    }
    // Still on the channel, each comes back to the other's field as another player.
    ASSERT_TRUE(RoundsUntil([&] { return TypeOn(*a, "Bob1") == HeroType::OtherPlayer && TypeOn(*b, "Ann1") == HeroType::OtherPlayer; },
                            40.0f));
    {
        engine::WorldScope scope(*a);
        const game::HeroProcessor* player = game::FieldManager::Instance()->GetPlayerHero();
        EXPECT_FALSE(game::PartyGroupManager::Instance()->AreInSameParty(player, On(*a, "Bob1")));
    }
    // Each came back in a bot's place: A alone, B as the leader of what is left of its party.
    const std::string onA = engine::text::Join(Summary(*a), "\n");
    const std::string onB = engine::text::Join(Summary(*b), "\n");
    EXPECT_NE(onA.find(" by Bob1's party"), std::string::npos) << onA;
    EXPECT_NE(onB.find(" by Ann1\n"), std::string::npos) << onB;
}

TEST_F(PartyOnFieldTest, OnAThirdFieldThePartyStaysWhileOneOfItStaysAndIsReplacedOnceWhenBothWent) {
    ToField(*b, "Bob1");
    ToField(*a, "Ann1");
    ASSERT_TRUE(FormParty());
    ToField(*c, "Cyd1");
    ASSERT_TRUE(RoundsUntil([&] { return On(*c, "Bob1") && On(*c, "Ann1") && OthersOn(*c) == kCap + 1; }, 60.0f));

    // B falls silent: C drops B from the field's users after 15 s, and the party stays.
    Silence(*b);
    Round(static_cast<int>(25.0f / GameBackend::kStep));
    ASSERT_NE(On(*c, "Bob1"), nullptr);
    EXPECT_NE(On(*c, "Ann1"), nullptr);
    EXPECT_TRUE(handovers[c.get()].empty());

    // A leaves too: the whole party goes, and one bot takes the place where B's hero stood.
    std::optional<engine::Vector3> bobAt;
    engine::Subscription departures;
    {
        engine::WorldScope scope(*c);
        const engine::Ref<game::HeroProcessor> bob = On(*c, "Bob1");
        departures = game::FieldSpawnSystem::OnFieldUserLeft().Subscribe([&bobAt, bob](const std::string& nickname) {
            // The field's own answer came first; the hero it removed is still readable this frame.
            if (nickname == "Ann1" && bob) bobAt = bob->transform().position();
        });
    }
    Quit(a);
    ASSERT_TRUE(RoundsUntil([&] { return !handovers[c.get()].empty(); }, 10.0f));
    Round(static_cast<int>(15.0f / GameBackend::kStep));
    ASSERT_EQ(handovers[c.get()].size(), 1u) << "replaced once";
    const game::PlaceHandover& handover = handovers[c.get()].front();
    EXPECT_EQ(handover.gone, (std::vector<std::string>{"Bob1", "Ann1"}));
    ASSERT_TRUE(handover.takenByBot);
    ASSERT_TRUE(bobAt.has_value());
    ASSERT_NE(On(*c, handover.takenBy), nullptr);
    ASSERT_TRUE(takenAt[c.get()].front().has_value());
    EXPECT_LT(engine::Vector3::Distance(*takenAt[c.get()].front(), *bobAt), kMoveAfterSpawn) << "at B's place";
    EXPECT_EQ(On(*c, "Bob1"), nullptr);
    EXPECT_EQ(On(*c, "Ann1"), nullptr);
    EXPECT_EQ(BotsOn(*c), kCap);
    EXPECT_EQ(OthersOn(*c), kCap);
    const std::vector<std::string> summary = Summary(*c);
    EXPECT_NE(std::find(summary.begin(), summary.end(), "field: departures: Bob1 and Ann1 for " + handover.takenBy + " (a bot)"),
              summary.end())
        << engine::text::Join(summary, "\n");
}

TEST_F(PartyOnFieldTest, APlayerLeavingGivesWayToABotNamedAfterTheBotCount) {
    ToField(*b, "Bob1");
    ToField(*a, "Ann1");
    ASSERT_TRUE(FormParty());
    ToField(*c, "Cyd1");
    ASSERT_TRUE(RoundsUntil([&] { return PartyShownOnBoth() && TypeOn(*a, "Cyd1") == HeroType::OtherPlayer && BotsOn(*a) == kCap - 1; },
                            60.0f));

    // What the field should name the bot, worked out as the departure is answered.
    std::string expected;
    engine::Vector3 cydAt;
    engine::Subscription departures;
    {
        engine::WorldScope scope(*a);
        game::FieldManager* field = game::FieldManager::Instance();
        auto* spawn = field->GetComponent<game::FieldSpawnSystem>();
        auto* bots = field->GetComponent<game::IBotSpawnSystem>();
        const engine::Ref<game::HeroProcessor> cyd = On(*a, "Cyd1");
        departures = game::FieldSpawnSystem::OnFieldUserLeft().Subscribe([&, spawn, bots, cyd](const std::string& nickname) {
            if (nickname != "Cyd1") return;
            expected = bots->GenerateBotNickname(spawn->CurrentBotCount());
            if (cyd) cydAt = cyd->transform().position();
        });
    }
    Quit(c);
    ASSERT_TRUE(RoundsUntil([&] { return !handovers[a.get()].empty(); }, 25.0f));
    const game::PlaceHandover& handover = handovers[a.get()].front();
    EXPECT_EQ(handover.reason, game::PlaceHandover::Reason::Departure);
    EXPECT_EQ(handover.gone, std::vector<std::string>{"Cyd1"});
    EXPECT_TRUE(handover.takenByBot) << "nobody else waits on the channel";
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(handover.takenBy, expected) << "named after the " << kCap - 1 << " bots on the field";
    ASSERT_TRUE(takenAt[a.get()].front().has_value());
    EXPECT_LT(engine::Vector3::Distance(*takenAt[a.get()].front(), cydAt), kMoveAfterSpawn) << "at C's place";
    EXPECT_EQ(BotsOn(*a), kCap);
    EXPECT_EQ(TypeOn(*a, "Bob1"), HeroType::LocalPartyMember);
    const std::vector<std::string> summary = Summary(*a);
    const std::string all = engine::text::Join(summary, "\n");
    EXPECT_NE(all.find("\nfield: departures: Cyd1 for " + expected + " (a bot)"), std::string::npos) << all;
    EXPECT_NE(all.find("\nfield: other heroes: Bob1 (LocalPartyMember), 4 bots"), std::string::npos) << all;
}

}  // namespace
