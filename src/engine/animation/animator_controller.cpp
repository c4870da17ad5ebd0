// Checking and indexing animation controllers.
#include "engine/animation/animator_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace engine {

namespace {

// Turns an authored controller definition into index-based tables and refuses one whose parts do
// not fit together. The constructor does the work in a fixed order: parameters, then states with
// their events, then the default state, then transitions, because each later step looks names up
// in the sorted indexes built before it. Problems go through Fail, which throws, so checking stops
// at the first one and no half-checked controller can exist. Afterwards the name lookups only read
// those indexes, and the library hands finished controllers out by name.
[[noreturn]] void Fail(const AnimatorControllerDefinition& definition, const std::string& part, std::string_view problem) {
    throw AnimatorControllerError(fmt::format("animator controller '{}': {}: {}", definition.name, part, problem));
}

// Pairs sort by name and then by position, so equal names become neighbours and one pass finds
// them. For "Run", "Idle", "Run" the order is (Idle, 1), (Run, 0), (Run, 2), and the error names
// the later entry, [2].
std::vector<std::pair<std::string, int>> SortedIndex(const AnimatorControllerDefinition& definition, const char* list,
                                                     const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, int>> index;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string part = fmt::format("{}[{}].name", list, i);
        if (names[i].empty()) Fail(definition, part, "must not be empty");
        index.emplace_back(names[i], static_cast<int>(i));
    }
    std::sort(index.begin(), index.end());
    for (std::size_t i = 1; i < index.size(); ++i) {
        if (index[i].first == index[i - 1].first) {
            Fail(definition, fmt::format("{}[{}].name", list, index[i].second), fmt::format("\"{}\" is named twice", index[i].first));
        }
    }
    return index;
}

// The binary search relies on the index being sorted by name. lower_bound stops at the first entry
// not less than the name, so the equality test is needed: with "Idle" and "Run" indexed, "Jump"
// lands on "Run" and must give kNone.
int Lookup(const std::vector<std::pair<std::string, int>>& index, std::string_view name) {
    const auto it = std::lower_bound(index.begin(), index.end(), name,
                                     [](const std::pair<std::string, int>& e, std::string_view n) { return e.first < n; });
    return it != index.end() && it->first == name ? it->second : AnimatorController::kNone;
}

bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
    }
    // Reached only by a type value outside the enumerators, which then fits no mode.
    return false;
}

}  // namespace

// The argument is moved into definition_ first, so everything below must read definition_, not the
// emptied parameter.
AnimatorController::AnimatorController(AnimatorControllerDefinition definition) : definition_(std::move(definition)) {
    std::vector<std::string> names;
    for (const AnimatorParameterDefinition& p : definition_.parameters) names.push_back(p.name);
    parameterIndex_ = SortedIndex(definition_, "parameters", names);
    for (std::size_t i = 0; i < definition_.parameters.size(); ++i) {
        // Checked for each parameter whatever its type, so a bool or trigger with a non-finite
        // defaultFloat is refused too.
        if (!std::isfinite(definition_.parameters[i].defaultFloat)) {
            Fail(definition_, fmt::format("parameters[{}].default", i), "must be a finite number");
        }
    }

    names.clear();
    for (const AnimatorStateDefinition& s : definition_.states) names.push_back(s.name);
    if (names.empty()) Fail(definition_, "states", "a controller needs at least one state");
    stateIndex_ = SortedIndex(definition_, "states", names);
    events_.resize(definition_.states.size());
    for (std::size_t i = 0; i < definition_.states.size(); ++i) {
        const AnimatorStateDefinition& s = definition_.states[i];
        // Written as a negated comparison so that NaN fails as well; infinity passes the
        // comparison and is caught by isfinite.
        if (!(s.length > 0.0f) || !std::isfinite(s.length)) {
            Fail(definition_, fmt::format("states[{}].length", i), "must be a number of seconds above 0");
        }
        for (std::size_t e = 0; e < s.events.size(); ++e) {
            const AnimationEventDefinition& event = s.events[e];
            // Both ends are allowed: a 2 second clip takes events at 0 and at 2. NaN fails the
            // comparisons and is refused.
            if (!(event.time >= 0.0f && event.time <= s.length)) {
                Fail(definition_, fmt::format("states[{}].events[{}].time", i, e),
                     fmt::format("must be within the clip, 0 to {}", s.length));
            }
            if (event.functionName.empty()) Fail(definition_, fmt::format("states[{}].events[{}].function", i, e), "must not be empty");
        }
        // The sort works on a copy, so states() still shows the events in authored order. It must
        // be stable to keep that order among equal times: A at 0.5, B at 0.2, C at 0.5 becomes B,
        // A, C.
        events_[i] = s.events;
        std::stable_sort(events_[i].begin(), events_[i].end(),
                         [](const AnimationEventDefinition& a, const AnimationEventDefinition& b) { return a.time < b.time; });
    }
    // Needs stateIndex_ to be complete. Empty state names were refused above, so an empty default
    // name can never match and is reported as missing.
    defaultState_ = FindState(definition_.defaultState);
    if (defaultState_ == kNone) {
        Fail(definition_, "defaultState", definition_.defaultState.empty() ? "missing"
                                                               : fmt::format("no state is named \"{}\"", definition_.defaultState));
    }

    // One list for each state, even one without transitions, so that TransitionsFrom can index
    // with any state's number.
    fromState_.resize(definition_.states.size());
    for (std::size_t i = 0; i < definition_.transitions.size(); ++i) {
        const AnimatorTransitionDefinition& t = definition_.transitions[i];
        const std::string part = fmt::format("transitions[{}]", i);
        Transition compiled{kAnyState, kNone, {}, t.exitTime.has_value(), t.exitTime.value_or(0.0f), t.duration,
                            t.canTransitionToSelf};
        // kAnyState and kNone are both -1, so a failed lookup would look just like "from any
        // state". The kNone test therefore has to stay inside this branch, where a source was
        // actually named.
        if (!t.from.empty()) {
            compiled.from = FindState(t.from);
            if (compiled.from == kNone) Fail(definition_, part + ".from", fmt::format("no state is named \"{}\"", t.from));
        }
        compiled.to = FindState(t.to);
        if (compiled.to == kNone) Fail(definition_, part + ".to", fmt::format("no state is named \"{}\"", t.to));
        if (!(t.duration >= 0.0f) || !std::isfinite(t.duration)) Fail(definition_, part + ".duration", "must be 0 or more seconds");
        // There is no upper limit, since exit time is not wrapped: 2.5 on a looping state means
        // halfway through its third pass.
        if (compiled.hasExitTime && (!(compiled.exitTime >= 0.0f) || !std::isfinite(compiled.exitTime))) {
            Fail(definition_, part + ".exitTime", "must be 0 or more");
        }
        if (t.conditions.empty() && !compiled.hasExitTime) {
            Fail(definition_, part, "needs a condition or an exit time, or it would start every frame");
        }
        for (std::size_t c = 0; c < t.conditions.size(); ++c) {
            const AnimatorConditionDefinition& condition = t.conditions[c];
            const std::string where = fmt::format("{}.conditions[{}]", part, c);
            const int parameter = FindParameter(condition.parameter);
            if (parameter == kNone) {
                Fail(definition_, where + ".parameter", fmt::format("no parameter is named \"{}\"", condition.parameter));
            }
            // The cast needs an index of 0 or more; kNone has already thrown above.
            if (!ModeFits(definition_.parameters[static_cast<std::size_t>(parameter)].type, condition.mode)) {
                Fail(definition_, where + ".mode", fmt::format("does not apply to the parameter \"{}\"", condition.parameter));
            }
            // The threshold must be finite even for If and IfNot, which do not compare with it.
            if (!std::isfinite(condition.threshold)) Fail(definition_, where + ".threshold", "must be a finite number");
            compiled.conditions.push_back({parameter, condition.mode, condition.threshold});
        }
        // Appending in definition order keeps each list in authored order. Transitions from any
        // state need a list of their own because -1 cannot index fromState_.
        if (compiled.from == kAnyState) {
            anyState_.push_back(std::move(compiled));
        } else {
            fromState_[static_cast<std::size_t>(compiled.from)].push_back(std::move(compiled));
        }
    }
}

int AnimatorController::FindParameter(std::string_view name) const { return Lookup(parameterIndex_, name); }

int AnimatorController::FindState(std::string_view name) const { return Lookup(stateIndex_, name); }

AnimatorControllerLibrary& AnimatorControllerLibrary::Of(World& world) {
    return world.registry().GetOrCreate<AnimatorControllerLibrary>();
}

// A null controller is ignored. One with a name already present replaces the old entry, while
// holders of the old shared pointer keep that controller alive.
void AnimatorControllerLibrary::Add(AnimatorControllerRef controller) {
    if (controller) controllers_[controller->name()] = std::move(controller);
}

AnimatorControllerRef AnimatorControllerLibrary::Find(std::string_view name) const {
    const auto it = controllers_.find(name);
    return it != controllers_.end() ? it->second : nullptr;
}

// The names come out sorted, as the map is ordered by key.
std::vector<std::string> AnimatorControllerLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, controller] : controllers_) names.push_back(name);
    return names;
}

}  // namespace engine
