// A scene: the root objects of one loaded level. Children belong to their root's scene. Build
// index 0 is the intro, 1 the field; the world also has a persistent scene for objects kept
// across loads, and starts with an empty untitled scene (build index -1).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    // The roots in order; the pointers are valid until a callback runs.
    [[nodiscard]] const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    [[nodiscard]] std::size_t rootCount() const { return roots_.size(); }

private:
    friend class ObjectStore;
    friend class SceneManager;
    friend class Transform;
    int buildIndex_;
    std::string name_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
