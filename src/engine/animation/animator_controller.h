// An animation controller as data: its parameters (float, bool, trigger), its states (a clip
// length, a loop flag and the events of the clip at their times) and the transitions between
// them (from one state or from any state, on conditions, after an exit time, over a duration).
// Built once from an AnimatorControllerDefinition, checked and indexed, then shared read-only by every
// Animator that plays it, in every world.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A controller whose parts do not fit together; the message names the part
// ("transitions[2].to: no state is named \"Atack1\"").
class AnimatorControllerError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class AnimatorParameterType : std::uint8_t { Float, Bool, Trigger };

struct AnimatorParameterDefinition {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;  // bools only; a trigger always starts unset
};

// A named moment of a clip: the Animator calls its object's receivers with the function name and
// the optional int when the playhead crosses `time` (seconds from the clip's start).
struct AnimationEventDefinition {
    float time = 0.0f;
    std::string functionName;
    std::optional<int> intParameter;
};

struct AnimatorStateDefinition {
    std::string name;
    float length = 1.0f;  // the clip's length in seconds, above 0
    bool loop = false;
    std::vector<AnimationEventDefinition> events;
};

// If: a bool is true or a trigger is set; IfNot: a bool is false; Greater, Less: a float
// compared with the threshold (strictly).
enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less };

struct AnimatorConditionDefinition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDefinition {
    // The source state's name; empty for a transition from any state.
    std::string from;
    std::string to;
    std::vector<AnimatorConditionDefinition> conditions;
    // The source's normalized time (its time in the state / its length, not wrapped) the
    // transition waits for; none: it may start at any time.
    std::optional<float> exitTime;
    float duration = 0.0f;  // seconds during which both states play
    // From any state only: whether it may start while its destination is already playing.
    bool canTransitionToSelf = false;
};

struct AnimatorControllerDefinition {
    std::string name;
    std::vector<AnimatorParameterDefinition> parameters;
    std::vector<AnimatorStateDefinition> states;
    std::string defaultState;
    std::vector<AnimatorTransitionDefinition> transitions;
};

class AnimatorController {
public:
    // Checks the definition: unique names, a known default state, clip lengths above 0, events within
    // their clip, transitions between known states with a condition or an exit time, conditions
    // on known parameters in a mode their type has. Throws AnimatorControllerError naming the part.
    explicit AnimatorController(AnimatorControllerDefinition definition);

    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // kAnyState for a transition from any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };
    static constexpr int kAnyState = -1;
    static constexpr int kNone = -1;

    [[nodiscard]] const AnimatorControllerDefinition& definition() const { return definition_; }
    [[nodiscard]] const std::string& name() const { return definition_.name; }
    [[nodiscard]] const std::vector<AnimatorParameterDefinition>& parameters() const { return definition_.parameters; }
    [[nodiscard]] const std::vector<AnimatorStateDefinition>& states() const { return definition_.states; }
    [[nodiscard]] int defaultState() const { return defaultState_; }

    // Indexes by name, or kNone.
    [[nodiscard]] int FindParameter(std::string_view name) const;
    [[nodiscard]] int FindState(std::string_view name) const;

    // Transitions from any state, in authored order.
    [[nodiscard]] const std::vector<Transition>& anyStateTransitions() const { return anyState_; }
    // The transitions of one state, in authored order.
    [[nodiscard]] const std::vector<Transition>& TransitionsFrom(int state) const {
        return fromState_[static_cast<std::size_t>(state)];
    }
    // The events of a state by time (authored order among equal times).
    [[nodiscard]] const std::vector<AnimationEventDefinition>& EventsOf(int state) const {
        return events_[static_cast<std::size_t>(state)];
    }

private:
    AnimatorControllerDefinition definition_;
    int defaultState_ = kNone;
    std::vector<std::pair<std::string, int>> parameterIndex_;  // sorted by name
    std::vector<std::pair<std::string, int>> stateIndex_;      // sorted by name
    std::vector<Transition> anyState_;
    std::vector<std::vector<Transition>> fromState_;
    std::vector<std::vector<AnimationEventDefinition>> events_;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

class World;

// The controllers of the content by name, shared by every world; an Animator's template field
// names its controller here.
class AnimatorControllerLibrary {
public:
    static AnimatorControllerLibrary& Of(World& world);

    void Add(AnimatorControllerRef controller);
    [[nodiscard]] AnimatorControllerRef Find(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    std::map<std::string, AnimatorControllerRef, std::less<>> controllers_;
};

}  // namespace engine
