// Animator: plays an AnimatorController on its object. Game code sets parameters; each frame the
// world's animation pass (after routines, before LateUpdate) advances the playheads by the scaled
// frame time, calls the object's receivers for the events the playheads crossed, and starts the
// first transition whose conditions hold.
//
// Rules callers rely on:
//  - One layer. The current state is the state that plays; during a transition it stays the
//    source state until the transition's duration has passed (IsInTransition true, the
//    destination is NextStateName), and no other transition starts meanwhile.
//  - Transitions from any state are tried first, then the current state's, each in authored order;
//    one starts per evaluation. A transition with duration 0 switches at once.
//  - A trigger stays set until a transition whose conditions include it starts (or ResetTrigger);
//    every trigger of the transition's conditions is then unset.
//  - Both states of a transition play and fire their events. A state fires an event when its
//    playhead passes the event's time: an event at 0 fires on the first evaluation after the
//    state is entered (a zero-time one too); a looping state fires it every cycle, a clip that
//    does not loop once, and then holds at its end.
//  - Events reach every component of the object that implements AnimationEventReceiver, in
//    component order, after the evaluation's state changes. A receiver may set parameters,
//    Rebind, deactivate or destroy the object: events left of that evaluation are then dropped.
//    An event no receiver takes is warned about once per function name.
//  - Parameters by name; an unknown name or a type that does not match is warned about once per
//    name and otherwise ignored (a getter then answers the default of its type).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/component.h"

namespace engine {

struct AnimationEvent {
    std::string_view functionName;
    std::optional<int> intParameter;
    std::string_view stateName;
    float time;  // the event's time in its clip
};

// Implemented by components that take animation events.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // True when this receiver takes the event's function.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;

protected:
    AnimationEventReceiver() = default;
    AnimationEventReceiver(const AnimationEventReceiver&) = default;
    AnimationEventReceiver& operator=(const AnimationEventReceiver&) = default;
};

class Animator final : public Component {
public:
    Animator() = default;

    [[nodiscard]] const AnimatorControllerRef& controller() const { return controller_; }
    // Plays `controller` from its default state with default parameters (none: the animator
    // plays nothing and every call is ignored).
    void SetController(AnimatorControllerRef controller);

    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;

    // The state that plays (the source during a transition); empty without a controller.
    [[nodiscard]] const std::string& CurrentStateName() const;
    [[nodiscard]] bool IsCurrentState(std::string_view name) const { return CurrentStateName() == name; }
    [[nodiscard]] bool IsInTransition() const { return next_.state != AnimatorController::kNone; }
    // The destination of the running transition; empty when none runs.
    [[nodiscard]] const std::string& NextStateName() const;
    // Seconds since the current state was entered, and that over its clip's length (not wrapped).
    [[nodiscard]] float CurrentStateTime() const { return static_cast<float>(current_.time); }
    [[nodiscard]] float CurrentStateNormalizedTime() const;

    // Back to the default state at its start, every parameter at its default, no trigger set.
    void Rebind();
    // Evaluates now as the animation pass does, advancing by `deltaTime` seconds (0: a zero-time
    // evaluation, which only fires the events at the start of a state just entered and takes
    // transitions).
    void Update(float deltaTime);

protected:
    void Awake() override;

private:
    struct Playing {
        int state = AnimatorController::kNone;
        double time = 0.0;
        bool fresh = true;  // entered and not evaluated yet: events at its start are still due
    };
    struct Value {
        float number = 0.0f;
        bool flag = false;
    };
    struct FiredEvent {
        const AnimationEventDefinition* definition;
        int state;
    };

    [[nodiscard]] int Parameter(std::string_view name, AnimatorParameterType type) const;
    void Advance(Playing& playing, double deltaTime, std::vector<FiredEvent>& fired) const;
    void TryStartTransition();
    [[nodiscard]] bool ConditionsHold(const AnimatorController::Transition& transition) const;
    void Start(const AnimatorController::Transition& transition);
    void Dispatch(const std::vector<FiredEvent>& fired, std::uint64_t epoch);
    void WarnOnce(std::string_view name, std::string_view problem) const;

    AnimatorControllerRef controller_;
    std::vector<Value> values_;
    Playing current_;
    Playing next_;
    double transitionElapsed_ = 0.0;
    float transitionDuration_ = 0.0f;
    std::uint64_t epoch_ = 0;  // grows at every Rebind and controller change
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
