// Parsing and loading templates.
#include "engine/object_template.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/files.h"
#include "engine/job.h"
#include "engine/json_text.h"
#include "engine/world.h"

namespace engine {

namespace {

// Turns one JSON description into a node tree, carrying the object path down the recursion for
// error messages. It keeps references to the two strings, so they must outlive the parser.
class NodeParser {
public:
    NodeParser(const std::string& name, const std::string& source) : name_(name), source_(source) {}

    // `path` is the parent's path, and empty means the root. Any fault throws through Fail, so a
    // caller never receives a half-read node.
    TemplateNode Parse(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) Fail(path, "an object description must be a JSON object");
        for (const auto& [key, value] : j.items()) {
            static const char* const known[] = {"name", "tag", "active", "position", "rotation", "scale", "components",
                                                "children"};
            // Unknown keys are refused so that a misspelt one, such as "postion", fails loudly
            // instead of leaving the default in place.
            if (std::none_of(std::begin(known), std::end(known), [&key](const char* k) { return key == k; })) {
                Fail(path, fmt::format("unknown key '{}'", key));
            }
        }
        TemplateNode node;
        // Only the root falls back to the template's name; a nameless child becomes "GameObject".
        node.name = path.empty() ? name_ : "GameObject";
        if (j.contains("name")) {
            if (!j["name"].is_string()) Fail(path, "'name' must be a text");
            node.name = j["name"].get<std::string>();
        }
        // The object's own path for later messages. With root "Goblin" and child "Arm", the root
        // gives "Goblin" and the child "Goblin/Arm". A bad 'name' is reported under the parent's
        // path, since this one isn't known yet.
        const std::string here = path.empty() ? node.name : path + "/" + node.name;
        if (j.contains("tag")) {
            if (!j["tag"].is_string() || j["tag"].get<std::string>().empty()) Fail(here, "'tag' must be a text");
            node.tag = j["tag"].get<std::string>();
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail(here, "'active' must be true or false");
            node.active = j["active"].get<bool>();
        }
        // An absent key leaves the default that TemplateNode sets. Rotation is written as Euler
        // angles but stored as a quaternion.
        if (j.contains("position")) node.position = ReadVector(j["position"], here, "position");
        if (j.contains("rotation")) node.rotation = Quaternion::Euler(ReadVector(j["rotation"], here, "rotation"));
        if (j.contains("scale")) node.scale = ReadVector(j["scale"], here, "scale");
        if (j.contains("components")) {
            const auto& list = j["components"];
            if (!list.is_array()) Fail(here, "'components' must be a list");
            for (const auto& c : list) node.components.push_back(ParseComponent(c, here));
        }
        if (j.contains("children")) {
            const auto& list = j["children"];
            if (!list.is_array()) Fail(here, "'children' must be a list");
            for (const auto& c : list) node.children.push_back(Parse(c, here));
        }
        return node;
    }

private:
    // Checks 'type' before anything else, because the later messages name the component by it.
    // Whether such a component type exists is not checked here.
    TemplateComponent ParseComponent(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            Fail(path, "a component must be an object with a 'type' text");
        }
        TemplateComponent c;
        c.type = j["type"].get<std::string>();
        for (const auto& [key, value] : j.items()) {
            if (key != "type" && key != "enabled" && key != "fields") {
                Fail(path, fmt::format("component {}: unknown key '{}'", c.type, key));
            }
        }
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) Fail(path, fmt::format("component {}: 'enabled' must be true or false", c.type));
            c.enabled = j["enabled"].get<bool>();
        }
        if (j.contains("fields")) {
            if (!j["fields"].is_object()) Fail(path, fmt::format("component {}: 'fields' must be an object", c.type));
            // Kept as raw JSON: only its being an object is verified here, not the field names or
            // values.
            c.fields = j["fields"];
        }
        return c;
    }

    Vector3 ReadVector(const nlohmann::json& j, const std::string& path, const char* key) {
        // The size is tested along with the element types, so [1, 2] and [1, 2, "3"] both fail,
        // while whole numbers such as [0, 90, 0] pass and are converted to float.
        if (!j.is_array() || j.size() != 3 || !std::all_of(j.begin(), j.end(), [](const auto& v) { return v.is_number(); })) {
            Fail(path, fmt::format("'{}' must be a list of three numbers", key));
        }
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }

    // Never returns, which is why callers read the value straight after their check without an
    // else. An empty path is shown as the template's name.
    [[noreturn]] void Fail(const std::string& path, const std::string& message) {
        throw TemplateError(fmt::format("template '{}' ({}), object '{}': {}", name_, source_,
                                        path.empty() ? name_ : path, message));
    }

    const std::string& name_;
    const std::string& source_;
};

}  // namespace

Template Template::Parse(const nlohmann::json& description, std::string name, std::string source) {
    Template t;
    t.name_ = std::move(name);
    t.source_ = std::move(source);
    // The parser is given the members, not the parameters, which have been moved from by now.
    t.root_ = NodeParser(t.name_, t.source_).Parse(description, "");
    return t;
}

// Read and syntax failures become TemplateError with the file's path; faults in the content are
// thrown by Parse.
std::shared_ptr<const Template> Template::LoadFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = ReadWholeFile(file, &error);
    if (!text) throw TemplateError(fmt::format("template file {} cannot be read: {}", file.string(), error));
    nlohmann::json description = ParseJsonOrDiscarded(*text);
    if (description.is_discarded()) {
        throw TemplateError(fmt::format("template file {} is not valid JSON", file.string()));
    }
    // The stem becomes the name, so goblin.json yields "goblin".
    return std::make_shared<const Template>(Parse(description, file.stem().string(), file.string()));
}

std::string Template::Describe() const { return fmt::format("template '{}' ({})", name_, source_); }

TemplateLibrary& TemplateLibrary::Of(World& world) { return world.registry().GetOrCreate<TemplateLibrary>(); }

TemplateLibrary TemplateLibrary::LoadDirectory(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error code overload, a folder that can't be examined counts as missing and gets the
    // same TemplateError.
    if (!std::filesystem::is_directory(folder, ec)) {
        throw TemplateError(fmt::format("template folder {} does not exist", folder.string()));
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting fixes how files fall into runs and which failure is
    // reported first.
    std::sort(files.begin(), files.end());
    // The files are parsed in a few runs of neighbours side by side, the last on this thread (it
    // would only wait); a failure is still the first failing file's in name order (each run stops
    // at its first, and runs are taken in order).
    constexpr std::size_t kRuns = 4;
    // Rounded up: 10 files give 3 per run, so jobs take 0-2, 3-5 and 6-8 and this thread takes
    // file 9. With no files it is 0, and the loop below starts nothing.
    const std::size_t perRun = (files.size() + kRuns - 1) / kRuns;
    const auto loadRun = [&files](std::size_t first, std::size_t last) {
        std::vector<TemplateRef> loaded;
        loaded.reserve(last - first);
        for (std::size_t i = first; i < last; ++i) loaded.push_back(Template::LoadFile(files[i]));
        return loaded;
    };
    std::vector<Job<std::vector<TemplateRef>>> runs;
    std::size_t first = 0;
    // The strict comparison leaves at least one file for this thread whenever there are any.
    for (; first + perRun < files.size(); first += perRun) {
        // The bounds are copied because `first` moves on with the loop. loadRun and, through it,
        // `files` are used by reference, so both must stay alive and unchanged while jobs run.
        runs.push_back(StartJob([&loadRun, first, last = first + perRun] { return loadRun(first, last); }));
    }
    std::vector<TemplateRef> lastRun;
    std::exception_ptr lastFailure;
    try {
        lastRun = loadRun(first, files.size());
    } catch (...) {
        // Held back rather than thrown, since an earlier run may have failed too and its file
        // comes first in name order.
        lastFailure = std::current_exception();
    }
    TemplateLibrary library;
    for (auto& run : runs) {
        for (TemplateRef& entry : run.get()) library.Add(std::move(entry));
    }
    // Reached only after the earlier runs have all been taken, so a failure in file 1 is reported
    // ahead of one in file 9.
    if (lastFailure) std::rethrow_exception(lastFailure);
    for (TemplateRef& entry : lastRun) library.Add(std::move(entry));
    return library;
}

// The entry must not be null. An existing template of the same name is replaced, though anyone
// holding its TemplateRef keeps the old one alive. The key is copied before the entry is moved
// from.
void TemplateLibrary::Add(TemplateRef entry) {
    const std::string key = entry->name();
    templates[key] = std::move(entry);
}

// Returns null for an unknown name. The map's transparent comparison lets a string_view be looked
// up without building a string.
TemplateRef TemplateLibrary::Find(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
}

// Names come out sorted, as the map is ordered by key.
std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, t] : templates) names.push_back(name);
    return names;
}

}  // namespace engine
