// The field's party groups: groups built by table (a rebuild with one hero fewer, a hero listed
// twice, groups without members, the leader first, a destroyed member), a hero moved to a second
// group and the first one removed, heroes added to a registered group, the local group, and the
// single instance.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "combat/hero_processor.h"
#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/world.h"
#include "field/party_group_manager.h"
#include "support/log_capture.h"

namespace {

using game::HeroProcessor;
using game::PartyGroupManager;

// A world with the registry and heroes made by nickname.
struct Groups {
    engine::World world;
    engine::WorldScope scope{world};
    testing_support::LogCapture log{world};  // heroes without a field say so
    Groups() { world.log().SetConsoleLevel(engine::LogLevel::Error); }
    PartyGroupManager& groups = engine::GameObject::Create("Groups").AddComponent<PartyGroupManager>();
    std::map<std::string, engine::Ref<HeroProcessor>> heroes;

    // The hero of `nickname`, made on first use.
    HeroProcessor* H(const std::string& nickname) {
        engine::Ref<HeroProcessor>& hero = heroes[nickname];
        if (!hero) {
            hero = &engine::GameObject::Create("Hero_" + nickname).AddComponent<HeroProcessor>();
            hero->SetNickname(nickname);
        }
        return hero.Get();
    }
    void Group(const std::string& leader, std::initializer_list<const char*> nicknames, bool local = false) {
        std::vector<HeroProcessor*> list;
        for (const char* nickname : nicknames) list.push_back(H(nickname));
        groups.CreateOrUpdatePartyGroup(leader, list, local);
    }
    // The nicknames `GetAllMembers` lists for the group of `leader`; {"<none>"} without a group.
    std::vector<std::string> Members(const std::string& leader) {
        const game::PartyGroup* group = groups.GetPartyGroup(leader);
        if (group == nullptr) return {"<none>"};
        std::vector<std::string> nicknames;
        for (const HeroProcessor* hero : group->GetAllMembers()) nicknames.push_back(hero->GetNickname());
        return nicknames;
    }
    // The leader nickname of `nickname`'s group, "" when it has none.
    std::string GroupOf(const std::string& nickname) {
        const game::PartyGroup* group = groups.GetHeroPartyGroup(H(nickname));
        return group != nullptr ? group->partyLeaderNickname : "";
    }
};

class PartyGroupManagerTest : public ::testing::Test, protected Groups {};

TEST_F(PartyGroupManagerTest, GroupsAsTheyAreBuilt) {
    const struct {
        const char* name;
        std::function<void(Groups&)> build;
        std::vector<std::string> lee;             // GetAllMembers of Lee's group
        std::map<std::string, std::string> groupOf;  // hero -> its group's leader ("" none)
        std::string leader;                       // the leader hero's nickname ("" none)
    } rows[] = {
        {"a rebuild with one hero fewer",
         [](auto& t) {
             t.Group("Lee", {"Lee", "Mo", "Kim"});
             t.Group("Lee", {"Lee", "Mo"});
         },
         {"Lee", "Mo"}, {{"Lee", "Lee"}, {"Mo", "Lee"}, {"Kim", ""}}, "Lee"},
        {"a hero listed twice", [](auto& t) { t.Group("Lee", {"Lee", "Mo", "Mo", "Lee"}); }, {"Lee", "Mo"},
         {{"Mo", "Lee"}}, "Lee"},
        {"the leader listed after the members", [](auto& t) { t.Group("Lee", {"Mo", "Kim", "Lee"}); },
         {"Lee", "Mo", "Kim"}, {{"Kim", "Lee"}}, "Lee"},
        {"a leader that is not on the field", [](auto& t) { t.Group("Lee", {"Mo", "Kim"}); }, {"Mo", "Kim"},
         {{"Mo", "Lee"}}, ""},
        {"a destroyed member",
         [](auto& t) {
             t.Group("Lee", {"Lee", "Mo", "Kim"});
             engine::DestroyImmediate(t.H("Mo")->gameObject());
         },
         {"Lee", "Kim"}, {{"Kim", "Lee"}}, "Lee"},
        {"a destroyed leader",
         [](auto& t) {
             t.Group("Lee", {"Lee", "Mo"});
             engine::DestroyImmediate(t.H("Lee")->gameObject());
         },
         {"Mo"}, {{"Mo", "Lee"}}, ""},
        {"an empty list or nickname builds nothing",
         [](auto& t) {
             t.Group("Lee", {});
             t.Group("", {"Lee"});
         },
         {"<none>"}, {{"Lee", ""}}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Groups t;
        row.build(t);
        EXPECT_EQ(t.Members("Lee"), row.lee);
        for (const auto& [nickname, leader] : row.groupOf) EXPECT_EQ(t.GroupOf(nickname), leader) << nickname;
        if (const game::PartyGroup* group = t.groups.GetPartyGroup("Lee")) {
            const HeroProcessor* leader = group->leader.Get();
            EXPECT_EQ(leader != nullptr ? leader->GetNickname() : "", row.leader);
        }
    }
}

TEST_F(PartyGroupManagerTest, HeroesOfTwoGroupsAreApartWhateverTheirMemberLists) {
    Group("Ann", {"Ann"});  // leaders alone: empty member lists
    Group("Bo", {"Bo"});
    EXPECT_FALSE(groups.AreInSameParty(H("Ann"), H("Bo")));
    EXPECT_TRUE(groups.AreInSameParty(H("Ann"), H("Ann"))) << "a grouped hero is in its own party";
    EXPECT_FALSE(groups.AreInSameParty(H("Cy"), H("Cy"))) << "one in no group is in none";
    EXPECT_FALSE(groups.AreInSameParty(H("Ann"), nullptr));
    EXPECT_EQ(groups.GetHeroPartyGroup(nullptr), nullptr);

    Group("Ann", {"Ann", "Cy"});
    EXPECT_TRUE(groups.AreInSameParty(H("Ann"), H("Cy")));
    EXPECT_FALSE(groups.AreInSameParty(H("Cy"), H("Bo")));
}

// A hero put into a second group is found only there; removing the first group leaves it there,
// and removing the second takes it out.
TEST_F(PartyGroupManagerTest, AHeroMovedToASecondGroupKeepsItWhenTheFirstIsRemoved) {
    Group("Lee", {"Lee", "Mo"});
    Group("Kim", {"Kim", "Mo"});
    EXPECT_EQ(GroupOf("Mo"), "Kim");
    EXPECT_EQ(Members("Lee"), (std::vector<std::string>{"Lee", "Mo"})) << "still listed until rebuilt";
    groups.RemovePartyGroup("Lee");
    EXPECT_EQ(GroupOf("Lee"), "");
    EXPECT_EQ(GroupOf("Mo"), "Kim");
    EXPECT_TRUE(groups.AreInSameParty(H("Mo"), H("Kim")));
    groups.RemovePartyGroup("Kim");
    EXPECT_EQ(GroupOf("Mo"), "");
    groups.RemovePartyGroup("Nobody");
    EXPECT_EQ(groups.GroupCount(), 0u);
}

TEST_F(PartyGroupManagerTest, TheLocalGroupAndHeroesAddedToARegisteredGroup) {
    groups.RemoveLocalParty();  // none: nothing changes
    Group("Bo", {"Bo", "Cy"});
    EXPECT_EQ(groups.GetLocalPartyGroup(), nullptr);
    Group("Lee", {"ann"}, true);
    ASSERT_NE(groups.GetLocalPartyGroup(), nullptr);
    EXPECT_EQ(groups.GetLocalPartyGroup()->partyId(), "Lee");

    // An added hero is found through its group at once, and the leader leads it.
    ASSERT_TRUE(groups.AddToPartyGroup("Lee", *H("Mo")));
    ASSERT_TRUE(groups.AddToPartyGroup("Lee", *H("Lee")));
    EXPECT_TRUE(groups.AreInSameParty(H("ann"), H("Mo")));
    EXPECT_EQ(Members("Lee"), (std::vector<std::string>{"Lee", "ann", "Mo"}));
    EXPECT_FALSE(groups.AddToPartyGroup("Nobody", *H("Kim")));
    EXPECT_EQ(GroupOf("Kim"), "");

    groups.RemoveLocalParty();
    EXPECT_EQ(groups.GetLocalPartyGroup(), nullptr);
    EXPECT_EQ(GroupOf("Mo"), "");
    EXPECT_EQ(Members("Bo"), (std::vector<std::string>{"Bo", "Cy"})) << "another party's group stays";
}

TEST_F(PartyGroupManagerTest, OneInstanceIsTheWorldsRegistryOfGroups) {
    EXPECT_EQ(PartyGroupManager::Instance(), &groups);
    EXPECT_EQ(game::IPartyGroupManager::Instance(), &groups);
    const engine::Ref<engine::GameObject> second = &engine::GameObject::Create("Second");
    second->AddComponent<PartyGroupManager>();
    world.Step(0.1f);
    EXPECT_FALSE(second) << "a second destroys its own object";
    EXPECT_EQ(PartyGroupManager::Instance(), &groups);
    engine::Destroy(groups.gameObject());
    world.Step(0.1f);
    EXPECT_EQ(game::IPartyGroupManager::Instance(), nullptr);
}

}  // namespace
