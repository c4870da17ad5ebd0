// The floating bars over heroes on the test field, read through the UI test driver: the name and
// its colour, the health and mana fills of the local team, the cooldown icons and their countdown,
// hiding at death, following the hero, and a nickname's markup shown as typed.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_stats_controller.h"
#include "combat/hero_status_bar.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/service.h"
#include "engine/time.h"
#include "engine/ui/ui_driver.h"
#include "rules/skill_instance.h"
#include "support/arena_world.h"
#include "support/hub_fakes.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::ui::Image;
using engine::ui::UiDriver;
using testing_support::ArenaWorld;

// Puts real heroes into a small test world and checks what the bars over them show, chiefly by
// turning a bar back into one line of text and comparing strings. A test places heroes through the
// arena, sets stats, cooldowns or party state by hand, and then reads the UI tree by path,
// starting at the bar's game object. Stat changes made through the helper are pushed to the bar at
// once, while cooldown countdowns, position and hostility are read after the arena has run at
// least one frame. The naming test at the end needs no world, since it works on strings alone.
std::string BarPath(HeroProcessor& hero) { return UiDriver::PathOf(hero.StatusBar()->gameObject()); }

// Compares with the bar's own colours instead of fixed values, so a new palette does not break the
// tests. The first match wins, so two equal colours would both take the earlier name; "other"
// makes an unexpected colour show up in the failing string.
std::string ColorName(const HeroStatusBar& bar, const Color& c) {
    if (c == bar.healthColorHigh) return "green";
    if (c == bar.healthColorMid) return "yellow";
    if (c == bar.healthColorLow) return "red";
    if (c == bar.PartyColor()) return "party";
    if (c == bar.HostileColor()) return "hostile";
    if (c == bar.DefaultColor()) return "white";
    return "other";
}

// Adding 0.5 before the truncating cast rounds to the nearest percent for fills of 0 and above:
// 0.301 becomes 30.6 and prints as 30%.
std::string Percent(float fill) { return std::to_string(static_cast<int>(fill * 100.0f + 0.5f)) + "%"; }

// What a player sees on the hero's bar, as one line: the name in its colour, the health and mana
// fills while shown, the running countdowns; "hidden" for a bar that is not shown.
std::string BarText(HeroProcessor& hero) {
    const HeroStatusBar& bar = *hero.StatusBar();
    const std::string root = BarPath(hero);
    const std::string bars = root + "/Canvas/StatusBar";
    // Returns before any child is read, so the text of a dead hero's bar is exactly "hidden",
    // without an old name or fill in it.
    if (!UiDriver::IsShown(bars)) return "hidden";
    std::string line;
    // Each run adds its own text and colour, so a name split into two colours would read as two
    // parts and fail the exact comparisons.
    for (const engine::ui::ColoredRun& run : UiDriver::ColoredRuns(bars + "/Name")) {
        line += run.text + " (" + ColorName(bar, run.color) + ")";
    }
    // A fill that is not shown leaves nothing in the text; the tests rely on this to tell a hidden
    // bar from one at 0%.
    if (UiDriver::IsShown(bars + "/HeroStatus/HealthBar")) {
        const Image& hp = UiDriver::Get<Image>(bars + "/HeroStatus/HealthBar");
        line += " HP " + Percent(hp.fillAmount()) + " " + ColorName(bar, hp.color());
    }
    if (UiDriver::IsShown(bars + "/HeroStatus/ManaBar")) {
        line += " MP " + Percent(UiDriver::Get<Image>(bars + "/HeroStatus/ManaBar").fillAmount());
    }
    const engine::GameObject& icons = UiDriver::Find(bars + "/SkillCooldowns");
    for (std::size_t i = 0; i < icons.transform().childCount(); ++i) {
        const GameObject& icon = icons.transform().GetChild(i).gameObject();
        // An icon marked for destruction can still be listed as a child. Skipping it keeps a
        // finished cooldown out of the text.
        if (icon.IsBeingDestroyed()) continue;
        // The countdown is read through a path that ends in the icon's name, not through the child
        // itself, so two icons of one name could not be told apart here.
        line += " [" + UiDriver::VisibleText(bars + "/SkillCooldowns/" + icon.name()) + "]";
    }
    return line;
}

HeroStatsController& StatsOf(HeroProcessor& hero) { return *hero.StatsController(); }

// Writes the stats fields directly, with no damage or healing involved, then calls UpdateBars so
// the bar shows them without a frame being run. Values go in unchecked: a maximum of 0 is passed
// on purpose to see how the health and the mana bar each take it.
void SetHPMP(HeroProcessor& hero, int maxHP, int hp, int maxMP, int mp) {
    HeroStatsController& stats = StatsOf(hero);
    stats.unitStats->MaxHP = maxHP;
    stats.unitStats->MaxMP = maxMP;
    stats.currentHP = hp;
    stats.currentMP = mp;
    hero.StatusBar()->UpdateBars();
}

// Keeps the flag and the timer in step: a time of 0 or less gives a skill that is ready. Callers
// store the result in a local variable, because the bar goes on reading the instance in later
// frames.
SkillInstance Cooling(float secondsLeft) {
    SkillInstance skill(nullptr, 1);
    skill.isOnCooldown = secondsLeft > 0.0f;
    skill.cooldownTimer = secondsLeft;
    return skill;
}

// The arena is a member, so it is complete before the constructor body creates the party object.
// The manager is registered before a test adds its first hero, and `party` is a plain pointer to a
// component that its game object owns.
struct Field {
    ArenaWorld arena;
    testing_support::FakePartyManager* party = nullptr;

    Field() {
        party = &GameObject::Create("Party").AddComponent<testing_support::FakePartyManager>();
        engine::Service<IPartyManager>::Register(*party);
    }
};

TEST(StatusBar, EachHeroOfTheLocalTeamShowsItsNameHealthManaAndRunningCooldowns) {
    Field f;
    HeroProcessor& local = f.arena.Local(ArenaWorld::Record(3));
    HeroProcessor& member = f.arena.Other("Mira", HeroType::LocalPartyMember, 11, {5.0f, 0.0f, 0.0f});
    HeroProcessor& stranger = f.arena.Other("Rin", HeroType::OtherPlayer, 11, {-5.0f, 0.0f, 0.0f});
    f.arena.For(1.0f);
    SetHPMP(local, 1000, 610, 200, 100);
    SetHPMP(member, 1000, 300, 100, 100);
    // Countdowns are rounded up to whole seconds, so 2.1 reads 3 and 0.4 reads 1. The same
    // instance then serves several bars, which only read it.
    SkillInstance strike = Cooling(2.1f);
    SkillInstance heal = Cooling(0.4f);
    local.StatusBar()->AddOrUpdateSkillCooldown(1, "skill_strike", strike);
    local.StatusBar()->AddOrUpdateSkillCooldown(2, "skill_heal", heal);
    member.StatusBar()->AddOrUpdateSkillCooldown(1, "skill_strike", strike);
    stranger.StatusBar()->AddOrUpdateSkillCooldown(1, "skill_strike", strike);  // not of the local team
    f.arena.Frames(1);
    const std::string localName = local.GetHeroName();
    EXPECT_EQ(BarText(local), localName + " (white) HP 61% green MP 50% [3] [1]");
    EXPECT_EQ(BarText(member), "Mira (party) HP 30% red MP 100% [3]");
    // The bare name shows three things at once: no health fill, no mana fill, and no icon although
    // a cooldown was passed to this bar above.
    EXPECT_EQ(BarText(stranger), "Rin (white)");
    EXPECT_EQ(engine::FindObjectsOfType<HeroStatusBar>().size(), 3u) << "one bar per hero";
}

// Both thresholds are exclusive: 600 of 1000 is exactly 60% and already yellow, 300 is exactly 30%
// and already red. 301 prints as 30% too, so only its colour sets it apart from 300.
TEST(StatusBar, HealthIsGreenAboveSixtyPercentYellowAboveThirtyRedBelow) {
    struct Case {
        int hp;
        const char* shown;
    };
    Field f;
    HeroProcessor& hero = f.arena.Local(ArenaWorld::Record(3));
    f.arena.For(1.0f);
    for (const Case c : {Case{610, "HP 61% green"}, Case{600, "HP 60% yellow"}, Case{301, "HP 30% yellow"},
                         Case{300, "HP 30% red"}, Case{0, "HP 0% red"}}) {
        SCOPED_TRACE(c.hp);
        SetHPMP(hero, 1000, c.hp, 100, 100);
        EXPECT_NE(BarText(hero).find(c.shown), std::string::npos) << BarText(hero);
    }
    // No max HP: the health bar stays as it was.
    SetHPMP(hero, 1000, 700, 100, 100);
    // With a maximum of 0 there is no ratio to show. The update must leave both fill and colour at
    // the 70% green set just before, not fall to 0% red.
    SetHPMP(hero, 0, 0, 100, 100);
    EXPECT_NE(BarText(hero).find("HP 70% green"), std::string::npos) << BarText(hero);
}

TEST(StatusBar, AHeroWithoutManaLosesItsManaBarUntilItIsBoundAgain) {
    Field f;
    HeroProcessor& hero = f.arena.Local(ArenaWorld::Record(3));
    f.arena.For(1.0f);
    SetHPMP(hero, 1000, 1000, 0, 0);
    EXPECT_EQ(BarText(hero).find("MP"), std::string::npos) << BarText(hero);
    // A maximum that comes back does not bring the bar back: the stats now hold 50 of 100, yet the
    // text still has no MP part.
    SetHPMP(hero, 1000, 1000, 100, 50);
    EXPECT_EQ(BarText(hero).find("MP"), std::string::npos) << "hidden for good: " << BarText(hero);
    // Binding the same hero again clears the hidden state and takes the fill from the current
    // stats, so 50 of 100 shows without another SetHPMP or a frame.
    hero.StatusBar()->Initialize(&hero, true);
    EXPECT_NE(BarText(hero).find("MP 50%"), std::string::npos) << BarText(hero);
}

TEST(StatusBar, TheNameColourTellsPartyFromStrangerAndHostile) {
    Field f;
    HeroProcessor& local = f.arena.Local(ArenaWorld::Record(3));
    HeroProcessor& bot = f.arena.Other("Botty", HeroType::Bot, 11, {-20.0f, 0.0f, 0.0f});
    f.arena.For(1.0f);
    const std::string name = local.GetHeroName();
    HeroStatusBar& bar = *local.StatusBar();
    EXPECT_EQ(UiDriver::ColoredRuns(BarPath(local) + "/Canvas/StatusBar/Name")[0].color, bar.DefaultColor());

    f.party->leader = "Lead";  // the player joins a party
    // Takes the colour from the party state at once, so the text can be read without running a
    // frame.
    bar.UpdateNickname();
    // " (party)" and " (white)" are both 8 characters long, so the cut keeps the name with its
    // colour and drops the fills after it.
    EXPECT_EQ(BarText(local).substr(0, name.size() + 8), name + " (party)");
    // The forced value wins over the party state: the leader is still set, yet false turns the
    // name white.
    bar.ForceUpdatePartyColor(false);
    EXPECT_EQ(BarText(local).substr(0, name.size() + 8), name + " (white)");
    bar.ForceUpdatePartyColor(true);
    EXPECT_EQ(BarText(local).substr(0, name.size() + 8), name + " (party)");
    bot.StatusBar()->ForceUpdatePartyColor(true);  // only the local player's hero
    EXPECT_EQ(BarText(bot), "Botty (white)");

    bot.StatusBar()->SetHostile(true);
    EXPECT_EQ(BarText(bot), "Botty (hostile)");
    // The bot returns to white and not to the party colour, so the forced call it ignored above
    // was not stored for later either.
    bot.StatusBar()->SetHostile(false);
    EXPECT_EQ(BarText(bot), "Botty (white)");

    // The level is accepted but not displayed; the text is the name alone.
    bar.SetNameWithLevel("Aki", 12);
    EXPECT_EQ(UiDriver::VisibleText(BarPath(local) + "/Canvas/StatusBar/Name"), "Aki");
}

TEST(StatusBar, AnotherPlayersHeroIsHostileWhileItFightsAHeroAndForOneSecondAfter) {
    Field f;
    // Both settings are made before the heroes are placed, so they hold from the rival's first
    // frame.
    f.arena.field->pvpMode = true;
    f.arena.field->SetPartyGroupsKnown(true);
    HeroProcessor& local = f.arena.Local(ArenaWorld::Record(3));
    HeroProcessor& rival = f.arena.Other("Rin", HeroType::OtherPlayer, 11, {2.0f, 0.0f, 0.0f});
    // With its combat controller off the local hero does not fight back, so the rival's hostile
    // state comes from the rival's own fighting.
    local.CombatController()->SetEnabled(false);
    f.arena.Frames(1);
    float since = 0.0f;
    // Waits for the state itself, since the time the rival needs to begin is not under test. The
    // limit of 10 s turns an endless wait into a failure.
    while (!rival.StatusBar()->IsHostile()) {
        f.arena.Frames(1);
        ASSERT_LT(engine::Time::time(), 10.0f) << "the rival never fought";
    }
    EXPECT_EQ(BarText(rival), "Rin (hostile)");
    // The rival's hero target leaves the field: it stays hostile for 1 s.
    f.arena.field->pvpMode = false;
    since = engine::Time::time();  // the last frame it fought a hero
    engine::Destroy(local.gameObject());
    f.arena.Frames(1);
    while (rival.StatusBar()->IsHostile()) {
        f.arena.Frames(1);
        ASSERT_LT(engine::Time::time() - since, 3.0f);
    }
    // The end of the hostile state can only be seen on a frame boundary, so the measured second
    // may be off by one step; the extra 1e-4 covers rounding in the summed time.
    EXPECT_NEAR(engine::Time::time() - since, 1.0f, ArenaWorld::kStep + 1e-4f);
    EXPECT_EQ(BarText(rival), "Rin (white)");
}

TEST(StatusBar, ANicknameWithMarkupShowsAsTypedInTheNameColour) {
    Field f;
    // Has closed colour and size tags around the name and a bold tag left open, so balanced and
    // unbalanced markup are both tried.
    const std::string typed = "<color=#00FF00><size=80>Rin</size></color><b>";
    HeroProcessor& rival = f.arena.Other(typed, HeroType::OtherPlayer, 11, {2.0f, 0.0f, 0.0f});
    f.arena.For(1.0f);
    const std::string name = BarPath(rival) + "/Canvas/StatusBar/Name";
    EXPECT_EQ(UiDriver::VisibleText(name), typed);
    const std::vector<engine::ui::ColoredRun> runs = UiDriver::ColoredRuns(name);
    // A single run holding the whole typed text in the default colour shows that no tag was
    // obeyed: an obeyed colour tag would turn `Rin` green and vanish from the text.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, typed);
    EXPECT_EQ(runs[0].color, rival.StatusBar()->DefaultColor());
    EXPECT_TRUE(UiDriver::IsShown(name)) << "markup cannot hide the bar";
}

TEST(StatusBar, HiddenAtDeathShownAtRevive) {
    Field f;
    HeroProcessor& hero = f.arena.Local(ArenaWorld::Record(3));
    f.arena.For(1.0f);
    // Ten times the maximum, so the blow still kills if part of it is taken off on the way.
    hero.ApplyDamage(StatsOf(hero).MaxHP() * 10);
    f.arena.Frames(1);
    ASSERT_TRUE(hero.IsDead());
    EXPECT_EQ(BarText(hero), "hidden");
    // The revive comes from the running world and not from the test, so the loop waits for it, for
    // 20 s at the longest.
    while (hero.IsDead()) {
        f.arena.Frames(1);
        ASSERT_LT(engine::Time::time(), 20.0f);
    }
    EXPECT_NE(BarText(hero).find("HP 100% green"), std::string::npos) << BarText(hero);
}

TEST(StatusBar, TheBarFollowsItsHeroTiltedAndRefreshesEverySixtiethFrame) {
    Field f;
    HeroProcessor& hero = f.arena.Local(ArenaWorld::Record(3));
    f.arena.For(1.0f);
    HeroStatusBar& bar = *hero.StatusBar();
    hero.transform().SetPosition({3.0f, 0.0f, -2.0f});
    f.arena.Frames(1);
    // The hero stands at y 0, so the bar's y is barHeight alone, while x and z are the hero's own.
    // One frame is enough for the bar to catch up.
    EXPECT_EQ(bar.transform().position(), Vector3(3.0f, bar.barHeight, -2.0f));

    SetHPMP(hero, 1000, 1000, 100, 100);
    hero.ApplyStatusEffect(StatusEffectType::Stun, 100.0f, nullptr);  // no regeneration to refresh the bar
    // A change the stats do not announce shows at the next frame count that is a multiple of 60.
    StatsOf(hero).currentHP = 500;
    // Held by reference across frames, so each check in the loop reads the live fill.
    const Image& hp = UiDriver::Get<Image>(BarPath(hero) + "/Canvas/StatusBar/HeroStatus/HealthBar");
    // Stops one frame short of the multiple. From a count of 70 it runs 49 frames up to 119, each
    // still showing a full bar; the next frame is 120 and shows 500 of 1000.
    while ((engine::Time::frameCount() + 1) % 60 != 0) {
        f.arena.Frames(1);
        ASSERT_EQ(hp.fillAmount(), 1.0f) << "frame " << engine::Time::frameCount();
    }
    f.arena.Frames(1);
    EXPECT_EQ(hp.fillAmount(), 0.5f);
}

TEST(StatusBar, OneCooldownIconPerSkillCountingWholeSecondsUpAndGoneTheFrameTheSkillIsReady) {
    Field f;
    HeroProcessor& hero = f.arena.Local(ArenaWorld::Record(3));
    f.arena.For(1.0f);
    HeroStatusBar& bar = *hero.StatusBar();
    SkillInstance first = Cooling(2.1f);
    SkillInstance second = Cooling(2.1f);
    bar.AddOrUpdateSkillCooldown(7, "skill_strike", first);
    bar.AddOrUpdateSkillCooldown(7, "skill_strike", second);  // used again: the same icon, rebound
    bar.AddOrUpdateSkillCooldown(7, "skill_strike", second);
    f.arena.Frames(1);
    ASSERT_EQ(bar.CooldownIcons().size(), 1u);
    // The entry points at the caller's instance, not at a copy. This is why changing the timer of
    // `second` below reaches the icon, and why `first` no longer matters to it.
    EXPECT_EQ(bar.CooldownIcons().at(7).skillInstance, &second);
    const Image& icon = *bar.CooldownIcons().at(7).skillIcon.Get();
    EXPECT_EQ(icon.sprite(), "skill_strike");
    EXPECT_EQ(icon.color(), Color::white());
    EXPECT_NE(BarText(hero).find("[3]"), std::string::npos) << BarText(hero);
    struct Step {
        float left;
        const char* shown;
    };
    // The values lie on both sides of a whole second: 1.01 still reads 2, while exactly 1.0 reads
    // 1. At 0.01 the icon reads 1, not 0, because the skill is still cooling down.
    for (const Step s : {Step{2.0f, "[2]"}, Step{1.01f, "[2]"}, Step{1.0f, "[1]"}, Step{0.01f, "[1]"}}) {
        // The test moves the timer itself, and the frame after it makes the icon read the new
        // value.
        second.cooldownTimer = s.left;
        f.arena.Frames(1);
        EXPECT_NE(BarText(hero).find(s.shown), std::string::npos) << s.left << ": " << BarText(hero);
    }
    second.isOnCooldown = false;
    second.cooldownTimer = 0.0f;
    f.arena.Frames(1);
    EXPECT_TRUE(bar.CooldownIcons().empty()) << "gone in the frame the skill is ready";
    EXPECT_EQ(BarText(hero).find('['), std::string::npos) << BarText(hero);
    EXPECT_EQ(SkillCooldownUI::SecondsShown(2.1f), 3);
    // Rounding up leaves a whole number as it is: 3.0 gives 3, not 4.
    EXPECT_EQ(SkillCooldownUI::SecondsShown(3.0f), 3);
}

// A bar keeps its name while its hero's name stays (a revive names it again): it is renamed
// exactly when the name it would get differs from the one it has.
TEST(HeroStatusBarName, ABarIsRenamedOnlyWhenItsHerosNameChanged) {
    // The names are picked to trip a shortcut comparison: `a/b` and `a|b` lead to the same object
    // name, `StatusBar(x)` looks like an object name itself, `Bench1` and `bench1` differ in case
    // alone, and others are empty, long, outside ASCII or hold a lone parenthesis.
    const std::vector<std::string> names = {"",       "ann",       "a/b",       "a|b",        "StatusBar(x)",
                                            "Bench1", "bench1",    "ann)",      "(ann",       std::string(40, 'n'),
                                            "용사",   "용사/전사", "a/b/c"};
    for (const std::string& hero : names) {
        const std::string objectName = HeroStatusBar::ObjectNameFor(hero);
        // The expected name is built the plain way, by wrapping and then replacing, so `a/b/c`
        // gives `StatusBar(a|b|c)`. A slash left in would act as a separator in the UI paths used
        // above.
        EXPECT_EQ(objectName, [&] {
            std::string fresh = "StatusBar(" + hero + ")";
            std::replace(fresh.begin(), fresh.end(), '/', '|');
            return fresh;
        }()) << hero;
        for (const std::string& other : names) {
            // For each pair the quick check must agree with building the name and comparing it.
            // The object of `a/b` therefore also counts as named for `a|b`, and no rename happens
            // between those two.
            EXPECT_EQ(HeroStatusBar::IsObjectNameFor(objectName, other), HeroStatusBar::ObjectNameFor(other) == objectName)
                << hero << " / " << other;
        }
    }
}

}  // namespace
}  // namespace game
