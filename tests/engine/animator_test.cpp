// The animator over a controller shaped like a unit's: locomotion, attacks on triggers that return
// by exit time, stun and death from any state on bools, events at clip times.
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/world.h"
#include "support/log_capture.h"

namespace {

using engine::AnimationEvent;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorControllerError;
using engine::AnimatorControllerDefinition;
using engine::AnimatorParameterType;
using engine::AnimatorStateDefinition;
using engine::AnimatorTransitionDefinition;

// The order of states and transitions matters to the tests: BadDefinitionsNameThePart picks the
// parts to spoil by index and expects those indexes in the messages. The clip lengths, event times
// and blend times are also what the frame counts in the other tests are worked out from.
AnimatorControllerDefinition UnitDefinition() {
    AnimatorControllerDefinition definition;
    definition.name = "unit";
    definition.parameters = {{"MoveSpeed", AnimatorParameterType::Float},
                       {"Dead", AnimatorParameterType::Bool},
                       {"Stun", AnimatorParameterType::Bool},
                       {"Attack1", AnimatorParameterType::Trigger},
                       {"Attack2", AnimatorParameterType::Trigger}};
    definition.states = {
        AnimatorStateDefinition{"Locomotion", 1.0f, true, {}},
        AnimatorStateDefinition{"Attack1", 1.0f, false, {{0.25f, "Attack1TimingOn", 0}, {0.5f, "Attack1TimingOn", 1}}},
        AnimatorStateDefinition{"Attack2", 0.5f, false, {{0.0f, "Attack2TimingOn", 0}}},
        AnimatorStateDefinition{"Stun", 1.0f, true, {}},
        AnimatorStateDefinition{"Dead", 2.0f, false, {}},
    };
    definition.defaultState = "Locomotion";
    // An empty source name means any state. Stun also requires Dead to be unset, which keeps a
    // dead unit from being pulled out of its state. The attacks return without a condition, by
    // exit time 1.0 alone, the end of the clip.
    definition.transitions = {
        {"", "Dead", {{"Dead", AnimatorConditionMode::If}}, std::nullopt, 0.0f, false},
        {"", "Stun", {{"Stun", AnimatorConditionMode::If}, {"Dead", AnimatorConditionMode::IfNot}}, std::nullopt, 0.0f,
         false},
        {"Stun", "Locomotion", {{"Stun", AnimatorConditionMode::IfNot}}, std::nullopt, 0.0f, false},
        {"Locomotion", "Attack1", {{"Attack1", AnimatorConditionMode::If}}, std::nullopt, 0.1f, false},
        {"Locomotion", "Attack2", {{"Attack2", AnimatorConditionMode::If}}, std::nullopt, 0.0f, false},
        {"Attack1", "Locomotion", {}, 1.0f, 0.0f, false},
        {"Attack2", "Locomotion", {}, 1.0f, 0.0f, false},
    };
    return definition;
}

// Records the events it takes; takes only the functions it was told to.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
public:
    std::vector<std::string> takes{"Attack1TimingOn", "Attack2TimingOn"};
    std::vector<std::string> seen;
    std::function<void(const AnimationEvent&)> onEvent;

    // Returning false tells the animator that this receiver does not take the event. The event is
    // recorded before onEvent runs, so one whose handler rebinds or deactivates the unit is still
    // counted.
    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (std::find(takes.begin(), takes.end(), e.functionName) == takes.end()) return false;
        // An entry reads function, index and frame, for example "Attack1TimingOn(0)@6".
        seen.push_back(std::string(e.functionName) + "(" + (e.intParameter ? std::to_string(*e.intParameter) : "") + ")@" +
                       std::to_string(engine::Time::frameCount()));
        if (onEvent) onEvent(e);
        return true;
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;

    // The scope is declared after the world and before the unit, and so is entered before Create,
    // which is given no world of its own. Keep that member order.
    AnimatorTest() : scope(world), unit(engine::GameObject::Create("Unit")) {
        animator = &unit.AddComponent<engine::Animator>();
        events = &unit.AddComponent<EventLog>();
        animator->SetController(std::make_shared<AnimatorController>(UnitDefinition()));
    }

    void Frames(int n) { world.RunFrames(n, kStep); }

    engine::World world;
    engine::WorldScope scope;
    engine::GameObject& unit;
    engine::Animator* animator;
    EventLog* events;
};

TEST_F(AnimatorTest, ATriggerStartsOneTransitionAndIsTakenByIt) {
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
    animator->SetTrigger("Attack1");
    animator->SetTrigger("Attack1");  // setting twice is still one attack
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion") << "the source counts as current during a transition";
    EXPECT_EQ(animator->NextStateName(), "Attack1");
    EXPECT_FALSE(animator->IsTriggerSet("Attack1"));
    // The blend into Attack1 lasts 0.1 s, two frames of 0.05 s.
    Frames(2);  // 0.1 s of transition
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Attack1");
    Frames(20);  // the clip ends and returns by exit time; no second attack follows
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
    Frames(40);
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
    // One run of Attack1 fires two events, so a count of two means that setting the trigger twice
    // gave a single attack.
    EXPECT_EQ(events->seen.size(), 2u);
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionCanTakeIt) {
    animator->SetBool("Stun", true);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Stun");
    animator->SetTrigger("Attack2");
    Frames(10);
    EXPECT_EQ(animator->CurrentStateName(), "Stun");
    EXPECT_TRUE(animator->IsTriggerSet("Attack2")) << "no transition from Stun takes it";
    // One evaluation takes one transition here: the first frame leaves Stun for Locomotion, and
    // only the second lets the waiting trigger start Attack2.
    animator->SetBool("Stun", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Attack2");
    animator->SetTrigger("Attack1");
    animator->ResetTrigger("Attack1");
    // Attack2's clip of 0.5 s is over after 10 of these 30 frames, which leaves time for Attack1
    // to start if its trigger were still set.
    Frames(30);
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion") << "a reset trigger starts nothing";
}

TEST_F(AnimatorTest, DeathAndStunComeFromAnyStateAndDeathHolds) {
    struct Row {
        const char* from;
        std::function<void(engine::Animator&)> enter;
    };
    const Row rows[] = {
        {"Locomotion", [](engine::Animator&) {}},
        {"Attack1 mid-clip", [](engine::Animator& a) { a.SetTrigger("Attack1"); }},
        {"Stun", [](engine::Animator& a) { a.SetBool("Stun", true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        // The rows share the fixture's animator, so each starts by dropping the state and the Dead
        // and Stun bools left by the one before.
        animator->Rebind();
        row.enter(*animator);
        Frames(5);
        animator->SetBool("Dead", true);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), "Dead");
        Frames(100);  // the any-state transition does not restart the state it leads to
        EXPECT_EQ(animator->CurrentStateName(), "Dead");
        // The state was entered at time 0 in the frame before, so 100 frames make 5 s. That is
        // well past the 2 s clip: the time in a state goes on counting after its clip has ended,
        // and a restart would have set it back.
        EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 100 * kStep);
        animator->SetBool("Stun", true);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), "Dead") << "a dead unit is not stunned";
    }
}

TEST_F(AnimatorTest, ExitTimesWaitForTheNormalizedTime) {
    animator->SetTrigger("Attack2");  // a 0.5 s clip, no blend, exit at 1.0
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Attack2");
    // The first frame only enters the state, at time 0. Nine more give 0.45 of 0.5 s, a normalized
    // time of 0.9, and the tenth reaches the exit time of 1.0.
    Frames(9);  // 0.45 s in the state
    EXPECT_EQ(animator->CurrentStateName(), "Attack2");
    EXPECT_NEAR(animator->CurrentStateNormalizedTime(), 0.9f, 1e-5f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
}

// The target clip plays from the frame in which the transition starts, not from the end of the
// blend. Five steps of 0.05 s after frame 1 give 0.25 s on frame 6; counted from the end of the
// blend on frame 3, the events would come on frames 8 and 13.
TEST_F(AnimatorTest, AClipFiresItsEventsWithTheirIndexesAtTheirTimes) {
    animator->SetTrigger("Attack1");
    Frames(1);  // frame 1: the transition starts; Attack1 plays from 0
    Frames(20);
    // Attack1's playhead reaches 0.25 s on frame 6 and 0.5 s on frame 11.
    EXPECT_EQ(events->seen, (std::vector<std::string>{"Attack1TimingOn(0)@6", "Attack1TimingOn(1)@11"}));
}

// An event at time 0 has no earlier playhead position to be crossed from, so the first evaluation
// in the state has to include the start itself, and later ones must leave it out.
TEST_F(AnimatorTest, AnEventAtTheStartFiresOnTheFirstEvaluationAndOnce) {
    animator->SetTrigger("Attack2");
    Frames(1);  // switched at once: the state is entered at the end of this evaluation
    EXPECT_TRUE(events->seen.empty());
    animator->Update(0.0f);  // a zero-time evaluation plays the start
    ASSERT_EQ(events->seen.size(), 1u);
    // These 0.25 s stay within the 0.5 s clip, so a second event could only be the same one fired
    // again.
    Frames(5);
    EXPECT_EQ(events->seen.size(), 1u);
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateWithDefaultParameters) {
    animator->SetFloat("MoveSpeed", 1.0f);
    animator->SetBool("Dead", true);
    animator->SetTrigger("Attack1");
    Frames(3);
    ASSERT_EQ(animator->CurrentStateName(), "Dead");
    animator->Rebind();
    animator->Update(0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Dead"));
    EXPECT_FALSE(animator->IsTriggerSet("Attack1"));
    // Ten more frames would show any bool or trigger that had survived the Rebind, since each of
    // them leads out of Locomotion.
    Frames(10);
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
}

// Both handlers act on the animator while it is still evaluating and calling them. It must not go
// on afterwards with the state or events it was working through.
TEST_F(AnimatorTest, AReceiverThatRebindsOrDeactivatesDropsTheRestOfTheEvaluation) {
    events->onEvent = [this](const AnimationEvent&) { unit.SetActive(false); };
    animator->SetTrigger("Attack1");
    // Twelve frames reach past both event times, frames 6 and 11, so a single entry shows that the
    // second event was dropped.
    Frames(12);
    EXPECT_EQ(events->seen.size(), 1u);
    unit.SetActive(true);
    events->onEvent = [this](const AnimationEvent& e) {
        if (*e.intParameter == 0) animator->Rebind();
    };
    animator->Rebind();
    animator->SetTrigger("Attack1");
    Frames(12);
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
    // One event from each half. After the Rebind the trigger, already taken by its transition,
    // does not start the attack again.
    EXPECT_EQ(events->seen.size(), 2u);
}

TEST_F(AnimatorTest, UnknownNamesAndUntakenEventsAreWarnedAboutOnce) {
    testing_support::LogCapture log(world);
    // Attack2TimingOn is left out, so the log returns false for it and the animator finds no
    // receiver.
    events->takes = {"Attack1TimingOn"};
    animator->SetFloat("Speed", 1.0f);
    animator->SetFloat("Speed", 2.0f);
    animator->SetFloat("Dead", 1.0f);
    // Reading an unknown bool gives false. Together with the two writes above that makes three
    // uses of the name "Speed", but one warning.
    EXPECT_FALSE(animator->GetBool("Speed"));
    animator->SetTrigger("Attack2");
    Frames(30);
    // The second attack reaches the same event again, 1.5 s later, and must not repeat the
    // warning.
    animator->SetTrigger("Attack2");
    Frames(30);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Speed\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "another type is named \"Dead\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no receiver takes the animation event \"Attack2TimingOn\""), 1);
}

TEST_F(AnimatorTest, OnlyActiveEnabledAnimatorsPlayInThePass) {
    animator->SetEnabled(false);
    animator->SetTrigger("Attack2");
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
    // The trigger set while the animator was disabled is kept, and the first frame after enabling
    // takes it.
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Attack2");
}

TEST(AnimatorController, BadDefinitionsNameThePart) {
    struct Row {
        const char* inMessage;
        std::function<void(AnimatorControllerDefinition&)> spoil;
    };
    // Each row breaks one part of a valid definition. Transition 5 is Attack1's return, which has
    // no conditions, so without its exit time nothing could start it. State 2's clip lasts 0.5 s,
    // so an event at 0.6 s lies past its end. Renaming state 3 is reported at state 4, where the
    // name appears the second time.
    const Row rows[] = {
        {"transitions[3].to: no state is named \"Atack1\"", [](auto& s) { s.transitions[3].to = "Atack1"; }},
        {"transitions[5]: needs a condition or an exit time", [](auto& s) { s.transitions[5].exitTime.reset(); }},
        {"transitions[0].conditions[0].mode", [](auto& s) { s.transitions[0].conditions[0].mode = AnimatorConditionMode::Greater; }},
        {"conditions[0].parameter: no parameter is named \"Death\"", [](auto& s) { s.transitions[0].conditions[0].parameter = "Death"; }},
        {"states[2].events[0].time", [](auto& s) { s.states[2].events[0].time = 0.6f; }},
        {"states[1].length", [](auto& s) { s.states[1].length = 0.0f; }},
        {"states[4].name: \"Dead\" is named twice", [](auto& s) { s.states[3].name = "Dead"; }},
        {"defaultState: no state is named \"Idle\"", [](auto& s) { s.defaultState = "Idle"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inMessage);
        // A new copy for each row, so the message can only come from that row's change.
        AnimatorControllerDefinition definition = UnitDefinition();
        row.spoil(definition);
        try {
            AnimatorController controller(definition);
            ADD_FAILURE() << "no error";
        } catch (const AnimatorControllerError& e) {
            EXPECT_NE(std::string(e.what()).find(row.inMessage), std::string::npos) << e.what();
            // The message also has to name the controller, so a bad definition can be found among
            // several.
            EXPECT_NE(std::string(e.what()).find("'unit'"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
