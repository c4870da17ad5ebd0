// GameObject: a named node of a scene with a Transform, an active flag and its components.
// Created by the world (GameObject::Create, Instantiate, a scene's builder) and owned by it;
// a component is owned by its object. Hold others through Ref<T>.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

class Scene;

namespace detail {
class Scheduler;
// Hands the object under construction to the Component constructor.
class ComponentConstruction {
public:
    explicit ComponentConstruction(GameObject& owner);
    ComponentConstruction(const ComponentConstruction&) = delete;
    ComponentConstruction& operator=(const ComponentConstruction&) = delete;
    ~ComponentConstruction();
    static GameObject* TakeOwner();

private:
    GameObject* previous;
};
}  // namespace detail

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object in the current world, a root of its active scene unless a parent is
    // given (the parent's scene then).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first object active in the hierarchy whose name is `name`, searching the loaded
    // scenes; a '/' path ("Canvas/Popup/OK") starts from a root.
    static GameObject* Find(std::string_view nameOrPath);

    [[nodiscard]] const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // A label the game finds objects by ("MainCamera"); "Untagged" by default.
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Scene& scene() const;

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes and enables (Awake, OnEnable) what becomes active in the hierarchy,
    // parents first; deactivation disables it (OnDisable) and stops its routines.
    void SetActive(bool value);

    // Adds a component constructed from `args`. When the object is active in the hierarchy its
    // Awake and OnEnable run before this returns (unless a template or scene is being built:
    // then when the build ends).
    template <typename T, typename... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        std::unique_ptr<Component> owned;
        T* typed;
        {
            detail::ComponentConstruction construction(*this);
            auto made = std::make_unique<T>(std::forward<A>(args)...);
            typed = made.get();
            typed->classIndex_ = detail::ClassIndexOf<T>();
            typed->hasUpdate_ = !Component::KeepsBaseUpdate<T>();
            typed->hasLateUpdate_ = !Component::KeepsBaseLateUpdate<T>();
            typed->classFacts_ = detail::ClassFacts<T>::value;
            owned = std::move(made);
        }
        AttachComponent(std::move(owned));
        return *typed;
    }

    // The first component of type T (or implementing interface T), or null. Components marked
    // for destruction are still found until the end of the frame.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = As<T>(*c)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (T* t = As<T>(*c)) found.push_back(t);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive objects are skipped unless
    // includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children_) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The same, appended to `found` (a lent vector keeps its room).
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        CollectInChildren(found, includeInactive);
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            const GameObject& o = t->gameObject();
            if (!includeInactive && !o.activeInHierarchy_) continue;
            if (T* found = o.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    [[nodiscard]] std::size_t componentCount() const { return components_.size(); }
    [[nodiscard]] Component& componentAt(std::size_t index) const { return *components_.at(index); }

private:
    friend class ObjectStore;
    friend class SceneManager;
    friend class detail::Scheduler;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    void EnterCall() {
#ifndef NDEBUG
        ++busy_;
#endif
    }
    void LeaveCall() {
#ifndef NDEBUG
        --busy_;
#endif
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (T* t = As<T>(*c)) found.push_back(t);
        }
        for (Transform* child : transform_.children_) child->gameObject().CollectInChildren(found, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // meaningful on roots; children belong to their root's scene
    // Lifecycle callbacks or routine steps of this object running. Only DestroyImmediate's
    // assertion reads it, so builds without assertions do not count.
    int busy_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool waitingForBatch_ = false;
    std::uint64_t wakeWalk_ = 0;  // the last batch close whose walk reached it
    bool freeing_ = false;
};

namespace detail {
// The first look-up of a (class, T) pair in a world: asked of dynamic_cast and kept. Out of
// line, so the look-ups that find the answer kept stay small enough to inline.
template <typename T>
[[gnu::noinline]] T* LearnCast(Component& component, ClassCasts& casts, std::uint32_t type, std::uint32_t target) {
    T* found = dynamic_cast<T*>(&component);
    casts.Learn(type, target,
                found == nullptr ? ClassCasts::kNone
                                 : static_cast<std::int32_t>(reinterpret_cast<char*>(found) - reinterpret_cast<char*>(&component)));
    return found;
}
}  // namespace detail

template <typename T>
T* As(Component& component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return &component;
    } else if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        // A sealed class: the component is one exactly when it is of that class.
        if (component.classIndex_ == 0) return dynamic_cast<T*>(&component);
        return component.classIndex_ == detail::ClassIndexOf<T>() ? static_cast<T*>(&component) : nullptr;
    } else {
        const std::uint32_t type = component.classIndex_;
        if (type == 0) return dynamic_cast<T*>(&component);
        const std::uint32_t target = detail::ClassIndexOf<T>();
        detail::ClassCasts& casts = component.table().casts();
        const std::int32_t offset = casts.Find(type, target);
        if (offset == detail::ClassCasts::kUnknown) [[unlikely]] {
            return detail::LearnCast<T>(component, casts, type, target);
        }
        if (offset == detail::ClassCasts::kNone) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(&component);
        } else {
            return reinterpret_cast<T*>(reinterpret_cast<char*>(&component) + offset);
        }
    }
}

template <typename T>
const T* As(const Component& component) {
    return As<T>(const_cast<Component&>(component));
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

// Keeps a root object (with its children) across scene loads: it moves to the world's
// persistent scene. A child is refused with a warning.
void DontDestroyOnLoad(GameObject& object);
void DontDestroyOnLoad(Component& component);

}  // namespace engine
