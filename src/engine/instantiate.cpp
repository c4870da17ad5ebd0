// Building instances of templates.
#include "engine/instantiate.h"

#include <fmt/format.h>

#include <optional>

#include "engine/component_readers.h"
#include "engine/object_store.h"
#include "engine/world.h"

namespace engine {

namespace {

// Builds a template's object tree in three passes within the current world: BuildObjects creates
// the objects recursively and records them in a flat list, then Build creates all components, then
// it reads their authored fields. The list ties each object to its template node and its
// components, so the later passes need no recursion. Both Instantiate overloads go through Build
// and differ only in whether a Pose overrides the root's placement.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// The components run parallel to node->components, index for index. The node pointer refers into
// the source template, which therefore has to stay in place during the build.
struct BuiltObject {
    const TemplateNode* node;
    GameObject* object;
    std::string path;
    std::vector<Component*> components;
};

void BuildObjects(World& world, const TemplateNode& node, Transform* parent, const std::string& path,
                  std::vector<BuiltObject>& built) {
    GameObject& object = world.objects().CreateGameObject(node.name, parent);
    object.SetTag(node.tag);
    Transform& t = object.transform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    object.SetActive(node.active);
    // Recorded before the children, so parents precede their descendants and the front entry is
    // the root. The root's path is empty and its name is left out below it: a child "Arm" with a
    // child "Hand" gives "Arm" and "Arm/Hand".
    built.push_back({&node, &object, path, {}});
    for (const TemplateNode& child : node.children) {
        BuildObjects(world, child, &t, path.empty() ? child.name : path + "/" + child.name, built);
    }
}

GameObject& Build(const Template& source, Transform* parent, const std::optional<Pose>& pose) {
    World& world = World::Current();
    const ComponentReaders& readers = ComponentReaders::Of(world);
    ObjectStore& store = world.objects();
    std::vector<BuiltObject> built;
    // Declared outside the try block so that the batch is still open while the handler destroys a
    // partial tree.
    ObjectStore::Batch batch(store);
    try {
        BuildObjects(world, source.root(), parent, "", built);
        GameObject& root = *built.front().object;
        // Replaces the position and rotation copied from the template; the template's scale stays.
        if (pose) root.transform().SetPositionAndRotation(pose->position, pose->rotation);
        for (BuiltObject& b : built) {
            for (const TemplateComponent& c : b.node->components) {
                const ComponentReaders::Entry* reader = readers.Find(c.type);
                if (reader == nullptr) {
                    throw TemplateError(fmt::format("{}: object '{}': no reader is registered for component type {}",
                                                    source.Describe(), b.path.empty() ? root.name() : b.path, c.type));
                }
                Component& component = reader->create(*b.object);
                component.SetEnabled(c.enabled);
                b.components.push_back(&component);
            }
        }
        // A separate pass, so that every component of the tree exists before the first field is
        // read, including those on objects further down the list.
        for (BuiltObject& b : built) {
            const std::string shownPath = b.path.empty() ? root.name() : b.path;
            for (std::size_t i = 0; i < b.components.size(); ++i) {
                const TemplateComponent& c = b.node->components[i];
                const ComponentReaders::Entry* reader = readers.Find(c.type);
                // An entry may come without a read function; its fields are then skipped without a
                // warning. The entry itself was found in the pass before, which throws for an
                // unregistered type.
                if (!reader->read) continue;
                TemplateFields fields(c.fields, source, shownPath, c.type, root, world);
                reader->read(*b.components[i], fields);
                // Asked only after the read has run; a leftover field is logged and does not stop
                // the build.
                for (const std::string& key : fields.UnreadKeys()) {
                    world.log().Write(LogLevel::Warning, fmt::format("{}: object '{}', component {}: field '{}' is not "
                                                                     "read by the component",
                                                                     source.Describe(), shownPath, c.type, key));
                }
            }
        }
        return root;
    } catch (...) {
        // Nothing has woken yet: the partial tree goes without a callback.
        if (!built.empty()) store.DestroyNow({built.front().object->instanceId()});
        throw;
    }
}

}  // namespace

GameObject& Instantiate(const Template& source, Transform* parent) { return Build(source, parent, std::nullopt); }

GameObject& Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Build(source, parent, Pose{position, rotation});
}

}  // namespace engine
