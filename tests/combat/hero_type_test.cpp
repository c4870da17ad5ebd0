// The hero kinds and the predicates the combat runtime decides by.
#include "combat/hero_type.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Walks a table with one row per hero kind and checks the predicates, the name and the parse back
// from that name against it.
TEST(HeroType, PredicatesAndNames) {
    struct Row {
        HeroType type;
        const char* name;
        bool localPlayer, localTeam, localPartyMember, otherPartyMember, anyPartyMember, bot;
    };
    // The local player is on the local team without being a party member, a local party member is
    // both, and a party member of others counts as a party member but not as local team.
    const Row rows[] = {
        {HeroType::LocalPlayer, "LocalPlayer", true, true, false, false, false, false},
        {HeroType::LocalPartyMember, "LocalPartyMember", false, true, true, false, true, false},
        {HeroType::OtherPlayer, "OtherPlayer", false, false, false, false, false, false},
        {HeroType::OtherPartyMember, "OtherPartyMember", false, false, false, true, true, false},
        {HeroType::Bot, "Bot", false, false, false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(IsLocalPlayer(r.type), r.localPlayer);
        EXPECT_EQ(IsLocalTeam(r.type), r.localTeam);
        EXPECT_EQ(IsLocalPartyMember(r.type), r.localPartyMember);
        EXPECT_EQ(IsOtherPartyMember(r.type), r.otherPartyMember);
        EXPECT_EQ(IsAnyPartyMember(r.type), r.anyPartyMember);
        EXPECT_EQ(IsBot(r.type), r.bot);
        EXPECT_EQ(ToString(r.type), r.name);
        EXPECT_EQ(ParseEnum<HeroType>(r.name), r.type);
    }
    // Pins the number behind Bot, which the table does not check: a kind inserted before it would
    // fail here.
    EXPECT_EQ(static_cast<int>(HeroType::Bot), 4);
}

}  // namespace
}  // namespace game
