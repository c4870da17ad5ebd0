// Reading authored fields, with errors that say exactly where.
#include "engine/component_readers.h"

#include <fmt/format.h>

#include <limits>

#include "engine/world.h"

namespace engine {

namespace {
// Turns the authored JSON fields of one component into typed values. The Read overloads look their
// key up through Value, directly or through one another, and Value also notes the key as asked
// for. An absent key leaves the caller's default in place, while a value of the wrong kind ends in
// Fail, which throws with the place of the field. UnreadKeys reports the fields that were never
// asked for, so it means something only after the component's reads are done.
std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    // Keeps the quoted value to 60 bytes at most, 57 of its own and three dots, so a long list
    // does not swamp the message.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}
}  // namespace

TemplateFields::TemplateFields(const nlohmann::json& fields, const Template& source, std::string objectPath,
                               std::string componentType, GameObject& root, World& world)
    : fields_(fields),
      source_(source),
      objectPath_(std::move(objectPath)),
      componentType_(std::move(componentType)),
      root_(root),
      world_(world) {}

// Does not note the key as read: a field that is only tested here still turns up in UnreadKeys.
bool TemplateFields::Has(std::string_view key) const { return fields_.contains(std::string(key)); }

// The pointer leads into the JSON itself and is null only for an absent key. A field authored as
// null gives a pointer to a JSON null, which the two reference readers take as "none" and the
// others refuse.
const nlohmann::json* TemplateFields::Value(std::string_view key) const {
    read_.emplace(key);
    auto it = fields_.find(std::string(key));
    return it == fields_.end() ? nullptr : &*it;
}

// Always throws, and the readers rely on it: the code after a failed check uses the value without
// testing again.
void TemplateFields::Fail(std::string_view key, std::string_view message) const {
    throw TemplateError(fmt::format("{}: object '{}', component {}, field '{}': {}", source_.Describe(), objectPath_,
                                    componentType_, key, message));
}

std::vector<std::string> TemplateFields::UnreadKeys() const {
    std::vector<std::string> unread;
    for (const auto& [key, value] : fields_.items()) {
        if (!read_.contains(key)) unread.push_back(key);
    }
    return unread;
}

void TemplateFields::Read(std::string_view key, bool& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    if (!v->is_boolean()) Fail(key, fmt::format("expected true or false, got {}", Shown(*v)));
    out = v->get<bool>();
}

void TemplateFields::Read(std::string_view key, std::int64_t& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    // The test is on how the number is stored, so 2.0 is refused although its value is whole.
    if (!v->is_number_integer()) Fail(key, fmt::format("expected a whole number, got {}", Shown(*v)));
    // A value above the signed range is stored unsigned, and get would wrap it:
    // 9223372036854775808 would come out negative.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        Fail(key, fmt::format("{} is too large", Shown(*v)));
    }
    out = v->get<std::int64_t>();
}

void TemplateFields::Read(std::string_view key, int& out) const {
    // Starting from the caller's value lets an absent key pass the range check and be written back
    // unchanged.
    std::int64_t wide = out;
    Read(key, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        Fail(key, fmt::format("{} is out of range", wide));
    }
    out = static_cast<int>(wide);
}

void TemplateFields::Read(std::string_view key, double& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    if (!v->is_number()) Fail(key, fmt::format("expected a number, got {}", Shown(*v)));
    out = v->get<double>();
}

void TemplateFields::Read(std::string_view key, float& out) const {
    // A float widened to double and narrowed again is the same float, so an absent key keeps the
    // default exactly.
    double wide = out;
    Read(key, wide);
    out = static_cast<float>(wide);
}

void TemplateFields::Read(std::string_view key, std::string& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    if (!v->is_string()) Fail(key, fmt::format("expected a text, got {}", Shown(*v)));
    out = v->get<std::string>();
}

void TemplateFields::Read(std::string_view key, std::vector<float>& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    if (!v->is_array()) Fail(key, fmt::format("expected a list of numbers, got {}", Shown(*v)));
    // Collected apart and moved over only once every item has passed, so a failure halfway leaves
    // the caller's list as it was.
    std::vector<float> values;
    for (const auto& item : *v) {
        if (!item.is_number()) Fail(key, fmt::format("expected a list of numbers, got {}", Shown(*v)));
        values.push_back(item.get<float>());
    }
    out = std::move(values);
}

void TemplateFields::Read(std::string_view key, std::vector<int>& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    std::vector<int> values;
    const bool ok = v->is_array() && std::all_of(v->begin(), v->end(), [](const nlohmann::json& item) {
                        return item.is_number_integer() && item.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                               item.get<std::int64_t>() <= std::numeric_limits<int>::max();
                    });
    if (!ok) Fail(key, fmt::format("expected a list of whole numbers, got {}", Shown(*v)));
    for (const auto& item : *v) values.push_back(item.get<int>());
    out = std::move(values);
}

void TemplateFields::Read(std::string_view key, std::vector<std::string>& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    const bool ok = v->is_array() && std::all_of(v->begin(), v->end(), [](const nlohmann::json& i) { return i.is_string(); });
    if (!ok) Fail(key, fmt::format("expected a list of texts, got {}", Shown(*v)));
    out = v->get<std::vector<std::string>>();
}

void TemplateFields::Read(std::string_view key, Vector3& out) const {
    std::vector<float> values;
    // An absent key has to be settled here, or the list would stay empty and fail the length check
    // below instead of keeping the default. Has does not note the key, so that is done by hand.
    if (!Has(key)) {
        read_.emplace(key);
        return;
    }
    Read(key, values);
    if (values.size() != 3) Fail(key, "expected a list of three numbers");
    out = {values[0], values[1], values[2]};
}

void TemplateFields::Read(std::string_view key, Quaternion& out) const {
    Vector3 euler;
    // Without this early return an absent key would replace the caller's rotation with one made
    // from a default Vector3.
    if (!Has(key)) {
        read_.emplace(key);
        return;
    }
    Read(key, euler);
    out = Quaternion::Euler(euler);
}

void TemplateFields::Read(std::string_view key, Color& out) const {
    std::vector<float> values;
    if (!Has(key)) {
        read_.emplace(key);
        return;
    }
    Read(key, values);
    if (values.size() != 3 && values.size() != 4) Fail(key, "expected [r, g, b] or [r, g, b, a]");
    // Three numbers give an opaque colour. Components are fractions and are stored unclamped:
    // [255, 0, 0] means a red of 255, not of 1.
    out = {values[0], values[1], values[2], values.size() == 4 ? values[3] : 1.0f};
}

void TemplateFields::Read(std::string_view key, TemplateRef& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    // An authored null clears the reference, whereas an absent key keeps what it held.
    if (v->is_null()) {
        out = nullptr;
        return;
    }
    if (!v->is_string()) Fail(key, fmt::format("expected the name of a template, got {}", Shown(*v)));
    TemplateRef found = TemplateLibrary::Of(world_).Find(v->get<std::string>());
    if (!found) Fail(key, fmt::format("no template is named {}", Shown(*v)));
    out = std::move(found);
}

void TemplateFields::Read(std::string_view key, Ref<GameObject>& out) const {
    const nlohmann::json* v = Value(key);
    if (v == nullptr) return;
    if (v->is_null()) {
        out.Reset();
        return;
    }
    if (!v->is_string()) Fail(key, fmt::format("expected the path of an object of this template, got {}", Shown(*v)));
    const std::string path = v->get<std::string>();
    // The path starts at the template's root, not at the object that carries the component; an
    // empty path means the root itself.
    Transform* target = path.empty() ? &root_.transform() : root_.transform().Find(path);
    if (target == nullptr) Fail(key, fmt::format("no object of this template is at {}", Shown(*v)));
    out = &target->gameObject();
}

ComponentReaders& ComponentReaders::Of(World& world) { return world.registry().GetOrCreate<ComponentReaders>(); }

// Null when the type has no reader. Otherwise the pointer leads to the entry inside the map, not
// to a copy, and is good only while that entry stays there.
const ComponentReaders::Entry* ComponentReaders::Find(std::string_view type) const {
    auto it = readers.find(type);
    return it == readers.end() ? nullptr : &it->second;
}

}  // namespace engine
