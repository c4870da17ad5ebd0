// Component state changes, routines and delayed calls.
#include "engine/component.h"

#include <algorithm>
#include <cassert>

#include "engine/object_store.h"
#include "engine/scheduler.h"
#include "engine/world.h"

namespace engine {

namespace detail {

namespace {
thread_local GameObject* constructingOwner = nullptr;
}  // namespace

ComponentConstruction::ComponentConstruction(GameObject& owner) : previous(constructingOwner) {
    constructingOwner = &owner;
}

ComponentConstruction::~ComponentConstruction() { constructingOwner = previous; }

GameObject* ComponentConstruction::TakeOwner() {
    GameObject* owner = constructingOwner;
    assert(owner && "components are created by GameObject::AddComponent");
    constructingOwner = nullptr;
    return owner;
}

}  // namespace detail

Component::Component() : Component(detail::ComponentConstruction::TakeOwner()) {}

Component::Component(GameObject* owner) : Object(owner->world()), gameObject_(owner) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    world().objects().NoteHierarchyChange();
    world().objects().RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (std::find(routines_.begin(), routines_.end(), handle.id()) == routines_.end()) return;
    world().scheduler().Stop(handle.id());
}

void Component::StopAllRoutines() {
    if (routines_.capacity() == 0) return;
    std::vector<RoutineId> started;
    started.swap(routines_);
    for (const RoutineId& id : started) world().scheduler().Stop(id);
    // The list's room goes to the next component to start a routine (a pooled object stops its
    // routines as it goes back to its pool, and the next one out starts them), unless a stopped
    // routine's end started one here meanwhile.
    if (routines_.empty()) {
        routines_.swap(started);
        detail::Scheduler::GiveRoutineListRoom(routines_);
    } else {
        detail::Scheduler::GiveRoutineListRoom(started);
    }
}

void Component::Invoke(std::function<void()> call, float delaySeconds) {
    world().scheduler().ScheduleCall(*this, invokeEpoch_, delaySeconds, std::move(call));
}

void Component::CancelInvokes() { ++invokeEpoch_; }

}  // namespace engine
