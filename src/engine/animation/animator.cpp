// Evaluating animators, and the world's animation pass over them.
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/log.h"
#include "engine/object_store.h"
#include "engine/scratch_vector.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

namespace {

// The state name getters return a reference, so they need a string that outlives the call when
// there is no state to name.
const std::string kNoState;

// The animators of a world in the order they awoke, evaluated by one animation pass.
class AnimationSystem {
public:
    static AnimationSystem& Of(World& world) {
        if (AnimationSystem* found = world.registry().Find<AnimationSystem>()) return *found;
        return world.registry().Emplace<AnimationSystem>(world);
    }
    // The callback captures this, so the system has to stay at one address for as long as the pass
    // can run.
    explicit AnimationSystem(World& world) : pass_(world.AddAnimationPass([this] { Evaluate(); })) {}

    void Add(Animator& animator) { animators_.emplace_back(&animator); }

private:
    void Evaluate() {
        const float deltaTime = Time::deltaTime();
        // An event receiver may wake new animators during the pass. The count taken here leaves
        // them for the next pass, and indexing still works when the vector reallocates.
        const std::size_t count = animators_.size();
        bool gone = false;
        for (std::size_t i = 0; i < count; ++i) {
            Animator* animator = animators_[i].Get();
            if (animator == nullptr) {
                gone = true;
                continue;
            }
            if (animator->IsBeingDestroyed() || !animator->isActiveAndEnabled()) continue;
            animator->Update(deltaTime);
        }
        // Dead entries go only after the loop, so the indices above stay valid; the others keep
        // their awake order.
        if (gone) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    }

    std::vector<Ref<Animator>> animators_;
    Subscription pass_;
};

}  // namespace

// Rebinding here means that parameters set before Awake fall back to their defaults, even if a
// controller was already assigned.
void Animator::Awake() {
    AnimationSystem::Of(world()).Add(*this);
    Rebind();
}

void Animator::SetController(AnimatorControllerRef controller) {
    controller_ = std::move(controller);
    warned_.clear();
    Rebind();
}

void Animator::Rebind() {
    // Raised even without a controller, since Dispatch compares it to notice that a receiver has
    // rebound the animator and the remaining events are stale.
    ++epoch_;
    values_.clear();
    current_ = Playing{};
    next_ = Playing{};
    transitionElapsed_ = 0.0;
    if (!controller_) return;
    for (const AnimatorParameterDefinition& p : controller_->parameters()) {
        // Values are pushed in the controller's parameter order, so one index serves both lists. A
        // trigger shares the flag field with bools but starts unset whatever its definition's
        // default says.
        values_.push_back({p.defaultFloat, p.type == AnimatorParameterType::Bool && p.defaultBool});
    }
    current_.state = controller_->defaultState();
}

void Animator::WarnOnce(std::string_view name, std::string_view problem) const {
    // The key joins the problem and the name, so one name can still be reported once for each
    // different problem. The set is mutable because the const getters warn too.
    if (!warned_.emplace(fmt::format("{}\n{}", problem, name)).second) return;
    Log::Warning("animator on '{}': {} \"{}\"", gameObject().name(), problem, name);
}

// Resolves a name to an index into values_ for the setters and getters. A missing controller, an
// unknown name and a wrong type all give kNone, which callers must test before indexing; only the
// missing controller is silent.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) return AnimatorController::kNone;
    const int index = controller_->FindParameter(name);
    if (index == AnimatorController::kNone) {
        WarnOnce(name, "the controller has no parameter");
        return index;
    }
    if (controller_->parameters()[static_cast<std::size_t>(index)].type != type) {
        WarnOnce(name, "a parameter of another type is named");
        return AnimatorController::kNone;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = Parameter(name, AnimatorParameterType::Float);
    if (i != AnimatorController::kNone) values_[static_cast<std::size_t>(i)].number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i != AnimatorController::kNone ? values_[static_cast<std::size_t>(i)].number : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    if (i != AnimatorController::kNone) values_[static_cast<std::size_t>(i)].flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i != AnimatorController::kNone && values_[static_cast<std::size_t>(i)].flag;
}

void Animator::SetTrigger(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i != AnimatorController::kNone) values_[static_cast<std::size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i != AnimatorController::kNone) values_[static_cast<std::size_t>(i)].flag = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    return i != AnimatorController::kNone && values_[static_cast<std::size_t>(i)].flag;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) != AnimatorController::kNone;
}

const std::string& Animator::CurrentStateName() const {
    if (!controller_ || current_.state == AnimatorController::kNone) return kNoState;
    return controller_->states()[static_cast<std::size_t>(current_.state)].name;
}

const std::string& Animator::NextStateName() const {
    if (!controller_ || next_.state == AnimatorController::kNone) return kNoState;
    return controller_->states()[static_cast<std::size_t>(next_.state)].name;
}

float Animator::CurrentStateNormalizedTime() const {
    if (!controller_ || current_.state == AnimatorController::kNone) return 0.0f;
    // The playhead is not wrapped for loops, so 3 seconds into a 2 second clip gives 1.5.
    // ConditionsHold compares exit times with this value.
    return static_cast<float>(current_.time /
                              static_cast<double>(controller_->states()[static_cast<std::size_t>(current_.state)].length));
}

void Animator::Advance(Playing& playing, double deltaTime, std::vector<FiredEvent>& fired) const {
    const AnimatorStateDefinition& state = controller_->states()[static_cast<std::size_t>(playing.state)];
    const std::vector<AnimationEventDefinition>& events = controller_->EventsOf(playing.state);
    const double from = playing.time;
    const double to = from + deltaTime;
    const bool inclusive = playing.fresh;  // an event exactly at the start is still due
    // The playhead moves before the early return below, because exit times depend on it even in a
    // state without events.
    playing.time = to;
    playing.fresh = false;
    if (events.empty()) return;
    // The start is excluded and the end included, so an event on the border of two frames fires
    // once: with steps 0.5 to 0.6 and 0.6 to 0.7, an event at 0.6 belongs to the first.
    const auto crossed = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
    const double length = static_cast<double>(state.length);
    if (!state.loop) {
        for (const AnimationEventDefinition& e : events) {
            if (crossed(static_cast<double>(e.time))) fired.push_back({&e, playing.state});
        }
        return;
    }
    // A long step may span several cycles; each cycle fires its events in order.
    const double firstCycle = std::floor(from / length);
    const double lastCycle = std::floor(to / length);
    // With a length of 2 and an event at 0.5, a step from 1.8 to 4.6 visits cycles 0, 1 and 2. The
    // event's times are 0.5, 2.5 and 4.5, and the last two fire.
    for (double cycle = firstCycle; cycle <= lastCycle; cycle += 1.0) {
        for (const AnimationEventDefinition& e : events) {
            if (crossed(cycle * length + static_cast<double>(e.time))) fired.push_back({&e, playing.state});
        }
    }
}

// All conditions must hold, and a transition with neither conditions nor an exit time holds at
// once. The exit time is measured on the current state, also for transitions from any state.
bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
    if (transition.hasExitTime && CurrentStateNormalizedTime() < transition.exitTime) return false;
    for (const AnimatorController::Condition& c : transition.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!v.flag) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v.flag) return false;
                break;
            case AnimatorConditionMode::Greater:
                // Written as a negated comparison so that a NaN parameter fails the condition, as
                // a value equal to the threshold does.
                if (!(v.number > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v.number < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::Start(const AnimatorController::Transition& transition) {
    for (const AnimatorController::Condition& c : transition.conditions) {
        // Only triggers are used up; a bool keeps its value and can satisfy further transitions.
        if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(c.parameter)].flag = false;
        }
    }
    // The new state is marked fresh because this evaluation's Advance has already run: its event
    // at time 0 comes with the next Update.
    Playing entered{transition.to, 0.0, true};
    if (transition.duration <= 0.0f) {
        // next_ stays empty on this path, so IsInTransition never becomes true for an instant
        // switch.
        current_ = entered;
        return;
    }
    next_ = entered;
    transitionElapsed_ = 0.0;
    transitionDuration_ = transition.duration;
}

void Animator::TryStartTransition() {
    for (const AnimatorController::Transition& t : controller_->anyStateTransitions()) {
        // Without this check a condition that stays true, such as a held bool, would restart the
        // state at every evaluation.
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) return Start(t);
    }
    for (const AnimatorController::Transition& t : controller_->TransitionsFrom(current_.state)) {
        if (ConditionsHold(t)) return Start(t);
    }
}

void Animator::Update(float deltaTime) {
    if (!controller_ || current_.state == AnimatorController::kNone) return;
    // Negative, NaN and infinite steps become a zero-time evaluation; an infinite one would never
    // leave the cycle loop in Advance.
    const double dt = deltaTime > 0.0f && std::isfinite(deltaTime) ? static_cast<double>(deltaTime) : 0.0;
    ScratchVector<FiredEvent> fired;
    Advance(current_, dt, *fired);
    if (IsInTransition()) {
        Advance(next_, dt, *fired);
        transitionElapsed_ += dt;
        if (transitionElapsed_ >= static_cast<double>(transitionDuration_)) {
            // The destination keeps the time it gained while blending. With a duration of 0.25 and
            // steps of 0.1, the third evaluation completes the transition and the playhead stands
            // at 0.3.
            current_ = next_;
            next_ = Playing{};
        }
    }
    // Tested again rather than as an else, so a transition that has just finished can be followed
    // by another in the same evaluation.
    if (!IsInTransition()) TryStartTransition();
    // Dispatch comes last because receivers may rebind or destroy the object, and nothing after it
    // relies on the playheads.
    if (!fired->empty()) Dispatch(*fired, epoch_);
}

void Animator::Dispatch(const std::vector<FiredEvent>& fired, std::uint64_t epoch) {
    const AnimatorControllerRef playing = controller_;  // kept alive while receivers run
    ObjectStore& store = world().objects();
    for (const FiredEvent& f : fired) {
        // Checked between events, not between receivers: after a Rebind, the remaining receivers
        // still get the current event, but no later one.
        if (epoch != epoch_ || IsBeingDestroyed() || !isActiveAndEnabled()) return;
        // The names are views into the controller's data, so the reference held above has to
        // outlast the calls, even if a receiver sets another controller.
        const AnimationEvent event{f.definition->functionName, f.definition->intParameter,
                                   playing->states()[static_cast<std::size_t>(f.state)].name, f.definition->time};
        // Receivers are gathered before the first call, since a call may add or remove components
        // and shift the indices; the refs reveal those that are gone.
        ScratchVector<Ref<Component>> receivers;
        for (std::size_t i = 0; i < gameObject().componentCount(); ++i) {
            Component& c = gameObject().componentAt(i);
            if (As<AnimationEventReceiver>(c) != nullptr) receivers->emplace_back(&c);
        }
        bool taken = false;
        for (const Ref<Component>& r : *receivers) {
            Component* c = r.Get();
            if (c == nullptr || c->IsBeingDestroyed()) continue;
            // The call stands before the "or", so later receivers still get an event that an
            // earlier one took.
            store.Call(*c, "OnAnimationEvent", [&] { taken = As<AnimationEventReceiver>(*c)->OnAnimationEvent(event) || taken; });
        }
        if (!taken) WarnOnce(event.functionName, "no receiver takes the animation event");
    }
}

}  // namespace engine
