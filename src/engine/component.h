// Component: behaviour attached to a game object. Game code derives from it and overrides the
// lifecycle callbacks it needs.
//
// The lifecycle, in the order the engine calls it:
//  1. Awake: once, when the component first finds itself on an object that is active in the
//     hierarchy: inside AddComponent when the object is active, else at the object's first
//     activation. Instantiate and scene loading build the whole tree with every component and
//     its authored fields first, then wake component by component in tree order (parents
//     first; an object's components in the order they were added), Awake then OnEnable for each.
//  2. OnEnable: right after Awake when the component is enabled, and again every time it becomes
//     enabled and active in the hierarchy after an OnDisable.
//  3. Start: once, at the pending-Start step of the first frame that finds the component enabled
//     and active after its OnEnable; it waits while the component is disabled or inactive.
//  4. Update: every frame after Start while enabled and active, in creation order.
//  5. LateUpdate: the same, after routines and animation.
//  6. OnDisable: when the component is disabled or its object leaves the active hierarchy, and
//     before OnDestroy if it was enabled. Deactivation also stops the routines of the object.
//  7. OnDestroy: once, when the component is destroyed (at the end of the frame of Destroy, in
//     DestroyImmediate, at the old scene's unload, at quit), only if Awake ran. A destroy batch
//     first calls OnDisable on every component of the batch, then OnDestroy on every one, then
//     frees them; parents come before children.
//  8. From Destroy until the end of the frame the component gets no Start, Update, LateUpdate,
//     routine step or delayed call; handles to it still resolve until it is freed. (A Destroy
//     inside Awake still lets OnEnable run: both belong to the wake.)
//  9. OnApplicationPause(bool), OnApplicationFocus(bool), OnApplicationQuit(): on every awake
//     component of an object active in the hierarchy, in creation order, when the world
//     simulates them. Quit then disables and destroys every object as in 7.
//
// A callback may add, enable, disable, activate or Destroy anything, including its own object.
// An exception escaping a callback is logged as an error and the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// The component as a T (its class, a base or an interface it implements), or null: what
// dynamic_cast<T*> answers, learned once per class of component and world.
template <typename T>
T* As(Component& component);
template <typename T>
const T* As(const Component& component);

namespace detail {
// What the engine's passes know of a component's class without asking it (bits of
// Component::classFacts()), decided at compile time when the component is added. 0: nothing
// known (a component not made by AddComponent), so a pass asks the component itself.
enum ClassFact : std::uint8_t {
    kClassKnown = 1,
    // The layout roles (engine/ui/layout.h): only a class that implements a layout interface has
    // any, and such a class is defined after that header, whose specialisation of ClassFacts
    // gives them.
    kLayoutElement = 2,
    kOwnLayoutInputs = 4,  // a layout element with its own CalculateLayoutInput* (else both are the empty defaults)
    kLayoutController = 8,
    kLayoutSelfController = 16,
    kLayoutIgnorer = 32,
};
template <typename T>
struct ClassFacts {
    static constexpr std::uint8_t value = kClassKnown;
};
}  // namespace detail

class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    [[nodiscard]] Transform& transform() const;
    // The object's name.
    [[nodiscard]] const std::string& name() const override;

    [[nodiscard]] bool enabled() const { return enabled_; }
    // Enabling runs OnEnable (and Awake first if needed) when the object is active; disabling
    // runs OnDisable. Routines keep running either way.
    void SetEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;
    // What the engine knows of this component's class (detail::ClassFact bits).
    [[nodiscard]] std::uint8_t classFacts() const { return classFacts_; }

    // Lookups on this component's object, as GameObject has them.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a routine owned by this component and runs it up to its first wait. Refused with a
    // warning when the object is inactive or being destroyed: the handle then is not running.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine this component started; safe from inside it.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls `call` once, on the first frame whose game time has reached now + delaySeconds, at
    // the routine step. Delayed calls survive disabling and deactivation, not destruction.
    void Invoke(std::function<void()> call, float delaySeconds);
    // Drops every delayed call of this component that has not run yet.
    void CancelInvokes();

protected:
    // Only AddComponent (and the template readers) construct components.
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class ObjectStore;
    friend class GameObject;
    friend class detail::Scheduler;
    template <typename T>
    friend T* As(Component& component);
    explicit Component(GameObject* owner);

    // Whether T keeps Component's own empty Update (LateUpdate): true only when the name finds
    // Component's member from T, so a class that declares any member of that name on the way
    // counts as having its own. The frame's Update and LateUpdate passes list only the others.
    template <typename T>
    static constexpr bool KeepsBaseUpdate() {
        if constexpr (requires { &T::Update; }) return std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        return false;
    }
    template <typename T>
    static constexpr bool KeepsBaseLateUpdate() {
        if constexpr (requires { &T::LateUpdate; }) {
            return std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        }
        return false;
    }
    static constexpr std::uint32_t kUnlisted = 0xffffffffu;

    GameObject* gameObject_;
    std::uint32_t classIndex_ = 0;  // the number of its class (0: unknown, look-ups ask dynamic_cast)
    // The flags the frame's passes read sit next to the object's header.
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and no OnDisable since
    bool started_ = false;
    bool waitingForBatch_ = false;  // built by a template or scene not yet woken
    bool hasUpdate_ = true;         // the class may have an Update of its own
    bool hasLateUpdate_ = true;
    std::uint8_t classFacts_ = 0;
    std::vector<RoutineId> routines_;
    // Places in the world's Update and LateUpdate lists, kUnlisted when not in one.
    std::uint32_t updateSlot_ = kUnlisted;
    std::uint32_t lateUpdateSlot_ = kUnlisted;
    std::uint32_t invokeEpoch_ = 0;
};

}  // namespace engine

// The Component templates above are defined after GameObject.
#include "engine/game_object.h"
