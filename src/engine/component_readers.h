// The readers that templates build components with: one per component type that templates use,
// registered by name for each world (the game's wiring registers its readers in every world it
// makes). A reader reads the authored fields of its component; fields that are absent keep the
// component's defaults.
//
//   engine::ComponentReaders::Of(world).Register<MonsterProcessor>(
//       "MonsterProcessor", [](MonsterProcessor& m, const engine::TemplateFields& f) {
//           f.Read("monsterLevel", m.monsterLevel);
//           f.Read("attackRange", m.attackRange);
//       });
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/color.h"
#include "engine/game_object.h"
#include "engine/object_template.h"
#include "engine/ref.h"

namespace engine {

// The authored fields of one component of one instance being built. Every Read leaves the
// target as it is when the key is absent, and throws a TemplateError naming the template, the
// object, the component and the field when the value has the wrong shape.
class TemplateFields {
public:
    TemplateFields(const nlohmann::json& fields, const Template& source, std::string objectPath,
                   std::string componentType, GameObject& root, World& world);

    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] const nlohmann::json& raw() const { return fields_; }

    void Read(std::string_view key, bool& out) const;
    void Read(std::string_view key, int& out) const;
    void Read(std::string_view key, std::int64_t& out) const;
    void Read(std::string_view key, float& out) const;
    void Read(std::string_view key, double& out) const;
    void Read(std::string_view key, std::string& out) const;
    void Read(std::string_view key, Vector3& out) const;      // [x, y, z]
    void Read(std::string_view key, Quaternion& out) const;   // Euler degrees [x, y, z]
    void Read(std::string_view key, Color& out) const;        // [r, g, b] or [r, g, b, a], 0..1
    void Read(std::string_view key, std::vector<int>& out) const;
    void Read(std::string_view key, std::vector<float>& out) const;
    void Read(std::string_view key, std::vector<std::string>& out) const;
    // An enumeration stored as its number.
    template <typename E>
        requires std::is_enum_v<E>
    void Read(std::string_view key, E& out) const {
        std::int64_t v = static_cast<std::int64_t>(out);
        Read(key, v);
        out = static_cast<E>(v);
    }
    // Another template, by name, from the world's TemplateLibrary; null stays none.
    void Read(std::string_view key, TemplateRef& out) const;
    // An object of this instance by its path below the root ("" is the root; null is none).
    void Read(std::string_view key, Ref<GameObject>& out) const;
    // The first component of type T on an object of this instance, by path.
    template <typename T>
    void Read(std::string_view key, Ref<T>& out) const {
        Ref<GameObject> object;
        Read(key, object);
        if (!Has(key) || fields_.at(std::string(key)).is_null()) return;
        T* found = object->GetComponent<T>();
        if (found == nullptr) Fail(key, "the object it names has no such component");
        out = found;
    }

    [[noreturn]] void Fail(std::string_view key, std::string_view message) const;
    // Keys present in the description that no Read asked for.
    [[nodiscard]] std::vector<std::string> UnreadKeys() const;

private:
    const nlohmann::json* Value(std::string_view key) const;

    const nlohmann::json& fields_;
    const Template& source_;
    std::string objectPath_;
    std::string componentType_;
    GameObject& root_;
    World& world_;
    mutable std::set<std::string, std::less<>> read_;
};

class ComponentReaders {
public:
    using Create = std::function<Component&(GameObject&)>;
    using ReadFields = std::function<void(Component&, const TemplateFields&)>;

    // The readers of a world.
    static ComponentReaders& Of(World& world);

    // Registers (or replaces) the reader of component type T under `type`. T is built with its
    // default constructor; `read` may be empty for a component without authored fields.
    template <typename T>
    void Register(std::string type, std::function<void(T&, const TemplateFields&)> read = {}) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
        Entry entry;
        entry.create = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
        if (read) {
            entry.read = [read = std::move(read)](Component& c, const TemplateFields& f) { read(static_cast<T&>(c), f); };
        }
        readers[std::move(type)] = std::move(entry);
    }

    struct Entry {
        Create create;
        ReadFields read;
    };
    [[nodiscard]] const Entry* Find(std::string_view type) const;

private:
    std::map<std::string, Entry, std::less<>> readers;
};

}  // namespace engine
