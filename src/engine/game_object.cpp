// GameObject creation, activation and lookup.
#include "engine/game_object.h"

#include <cassert>

#include "engine/object_store.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/world.h"

namespace engine {

// Implements creating, finding and activating game objects, mostly by handing over to the world.
// Creation, activation and component attachment go through its object store, while searches and
// persistence go through its scene manager. The static Create and Find use the current world; the
// other functions use the object's own. An object's own flags and component list are changed here
// before the store is told.
GameObject::GameObject(World& world, std::string name)
    : Object(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() { assert(freeing_ && "game objects are freed only by the world's destroy paths"); }

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Current().objects().CreateGameObject(std::move(name), parent);
}

namespace {
// Depth first: an object is tested before its children, and a child's whole subtree before the
// next sibling. An inactive object ends the search of its branch, as nothing below it can be
// active in the hierarchy.
GameObject* FindActiveByName(GameObject& object, std::string_view name) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name) return &object;
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        if (GameObject* found = FindActiveByName(object.transform().GetChild(i).gameObject(), name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // "Canvas/Popup/OK" splits at index 6: "Canvas" must equal a root's name and "Popup/OK" is
    // looked up below it. A name without a slash can match at any depth.
    const auto slash = nameOrPath.find('/');
    for (Scene* scene : World::Current().scenes().LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (slash == std::string_view::npos) {
                if (GameObject* found = FindActiveByName(*root, nameOrPath)) return found;
                continue;
            }
            if (root->name() != nameOrPath.substr(0, slash)) continue;
            Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
            // A missing or inactive match does not end the search, so another root of the same
            // name still gets its turn.
            if (t != nullptr && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

// Climbs to the root because scene_ is meaningful only there. The root must already have a scene,
// since the pointer is dereferenced unchecked.
Scene& GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent() != nullptr) t = t->parent();
    return *t->gameObject().scene_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Set before the refresh, which is handed only the object and so has to find the new value on
    // it.
    activeSelf_ = value;
    world().objects().RefreshTree(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // Taken before the move empties the pointer. It stays valid when the vector grows, because the
    // component itself lives on the heap.
    Component& c = *component;
    // Stored before the store is notified, so code run from that call can already find the
    // component through GetComponent.
    components_.push_back(std::move(component));
    world().objects().OnComponentAttached(c);
}

void DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent() != nullptr) {
        object.world().log().Write(LogLevel::Warning,
                                   fmt::format("DontDestroyOnLoad needs a root object; '{}' has a parent", object.name()));
        return;
    }
    object.world().scenes().MoveToPersistent(object);
}

// Applies to the component's whole object, so a component on a child object is refused in the same
// way.
void DontDestroyOnLoad(Component& component) { DontDestroyOnLoad(component.gameObject()); }

}  // namespace engine
