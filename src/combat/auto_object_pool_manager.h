// The scene's single pool of reusable objects. A caller hands it a template (a monster, a skill
// or hit effect, an item pouch) and gets back an active instance placed where it asked; given
// back, the instance waits inactive for the next request of the same template, the longest-idle
// first. Instances live under one container per template below the manager's own object, idle
// or not, and are never destroyed by the pool while it can tell their template.
//
// A template's first request makes its container and `defaultInitialSize` idle instances. With
// `defaultAutoExpand` (the default) a template's pool grows by one whenever a request finds no
// idle instance and never shrinks; without it at most `defaultMaxSize` instances of a template
// exist at once and a request beyond that gets none, with a warning. Every caller accepts none.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/object_template.h"
#include "engine/quaternion.h"
#include "engine/ref.h"
#include "engine/vector3.h"

namespace game {

struct PoolSettings {
    int defaultInitialSize = 10;  // instances made when a template's pool is created
    int defaultMaxSize = 50;      // cap per template when auto-expand is off
    bool defaultAutoExpand = true;
};

class AutoObjectPoolManager : public engine::Component {
public:
    static constexpr const char* kManagerObjectName = "AutoObjectPoolManager";
    static constexpr const char* kPoolRootName = "PoolRoot";
    static constexpr const char* kContainerPrefix = "Pool_";

    AutoObjectPoolManager() = default;

    PoolSettings poolSettings;
    bool debugMode = false;  // warns about dropped idle instances and ignored returns

    // The registered pool of the current world; failing that one found in the scene (then
    // registered); failing that a new object with the component. Never none.
    [[nodiscard]] static AutoObjectPoolManager& Instance();

    // An active instance of `prefab` at the place, or none (no template, or the cap reached).
    engine::GameObject* Spawn(const engine::TemplateRef& prefab, const engine::Vector3& position,
                              const engine::Quaternion& rotation);
    // Gives an instance back. One the pool did not hand out (or already has back) is ignored;
    // one whose template it cannot tell is destroyed.
    void Despawn(engine::GameObject* instance);

    // What the pool holds of a template (0 for a template it has no pool for).
    [[nodiscard]] int IdleCount(const engine::TemplateRef& prefab) const;
    [[nodiscard]] int CreatedCount(const engine::TemplateRef& prefab) const;
    [[nodiscard]] engine::GameObject* ContainerOf(const engine::TemplateRef& prefab) const;
    [[nodiscard]] bool IsSpawned(const engine::GameObject& instance) const;
    [[nodiscard]] engine::GameObject* poolRoot() const { return poolRoot_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The idle instances, longest-idle first: taken from the front, returned at the back, in one
    // vector whose room is kept (the front's used slots are reclaimed when the back runs out).
    class IdleQueue {
    public:
        [[nodiscard]] bool empty() const { return front_ == items_.size(); }
        [[nodiscard]] std::size_t size() const { return items_.size() - front_; }
        void push_back(engine::GameObject* instance) {
            if (front_ > 0 && items_.size() == items_.capacity()) {
                items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(front_));
                front_ = 0;
            }
            items_.emplace_back(instance);
        }
        engine::Ref<engine::GameObject> pop_front() {
            engine::Ref<engine::GameObject> oldest = items_[front_++];
            if (empty()) {
                items_.clear();
                front_ = 0;
            }
            return oldest;
        }

    private:
        std::vector<engine::Ref<engine::GameObject>> items_;
        std::size_t front_ = 0;
    };

    struct Pool {
        engine::TemplateRef prefab;
        IdleQueue idle;
        engine::Ref<engine::GameObject> container;
        int createdCount = 0;
        int maxSize = 0;
    };

    Pool& CreatePool(const engine::TemplateRef& prefab);
    engine::GameObject* CreatePooledObject(Pool& pool);
    engine::GameObject* TakeFromPool(Pool& pool);
    [[nodiscard]] Pool* FindTemplateOf(const engine::GameObject& instance);
    [[nodiscard]] const Pool* PoolOf(const engine::TemplateRef& prefab) const;

    // What the pool knows of an instance it made, kept for the instance's life (a spawn and its
    // return flip `spawned`, so handing an instance out and back touches no node).
    struct Member {
        const engine::Template* prefab = nullptr;
        bool spawned = false;
    };
    [[nodiscard]] const Member* MemberOf(engine::ObjectId id) const;

    std::map<const engine::Template*, Pool> pools_;
    std::unordered_map<engine::ObjectId, Member> members_;
    engine::Ref<engine::GameObject> poolRoot_;
};

}  // namespace game
