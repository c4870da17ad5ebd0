// Templates (the editor's prefabs) as data: a JSON description of an object tree with its
// components and their authored fields, under content/. Immutable once parsed and shared by every
// world. Instantiate (engine/instantiate.h) builds fresh trees from them.
//
//   {
//     "name": "Goblin",                  optional: the root object's name (default: the template's)
//     "tag": "MainCamera",               optional, default "Untagged"
//     "active": true,                    optional, default true
//     "position": [0, 0, 0],             optional local values, default identity
//     "rotation": [0, 90, 0],            Euler degrees
//     "scale": [1, 1, 1],
//     "components": [
//       {"type": "MonsterProcessor", "enabled": true, "fields": {"monsterLevel": 3}}
//     ],
//     "children": [ { ...the same shape... } ]
//   }
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/quaternion.h"
#include "engine/vector3.h"

namespace engine {

class World;

// A template that cannot be read or built; the message names the template, its file, the
// object, the component and the field.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    // Parses a description named `name` (the root object's name unless it has a "name");
    // `source` (a file path) only appears in error messages. Throws TemplateError for a malformed description.
    static Template Parse(const nlohmann::json& description, std::string name, std::string source);
    // Reads and parses a file; its stem is the default name.
    static std::shared_ptr<const Template> LoadFile(const std::filesystem::path& file);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& source() const { return source_; }
    [[nodiscard]] const TemplateNode& root() const { return root_; }
    // "template 'goblin' (content/templates/goblin.json)"
    [[nodiscard]] std::string Describe() const;

private:
    std::string name_;
    std::string source_;
    TemplateNode root_;
};

using TemplateRef = std::shared_ptr<const Template>;

// The content's templates by name. Copies share the templates.
class TemplateLibrary {
public:
    // The library of a world (empty until filled), consulted by template fields that name
    // another template.
    static TemplateLibrary& Of(World& world);

    // Every *.json file of the folder (not recursive), each named by its file stem. Throws
    // TemplateError naming the first bad file.
    static TemplateLibrary LoadDirectory(const std::filesystem::path& folder);

    void Add(TemplateRef entry);
    [[nodiscard]] TemplateRef Find(std::string_view name) const;
    [[nodiscard]] std::size_t size() const { return templates.size(); }
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    std::map<std::string, TemplateRef, std::less<>> templates;
};

}  // namespace engine
