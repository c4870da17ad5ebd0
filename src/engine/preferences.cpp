// Preferences in memory and in one JSON file:
//   {"format": 1, "values": {"BGMVolume": {"float": 100.0}, "chatSize": {"int": 3},
//                            "language": {"string": "en"}}}
// A float is written as the exact decimal of its value; the non-finite ones as "Infinity",
// "-Infinity" and "NaN", which JSON numbers cannot hold.
#include "engine/preferences.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/world.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr int FileFormat = 1;
// Serialize writes these tags and Load picks an entry's type by them, so renaming one makes
// entries already on disk load as Unrecognised and read as the default.
constexpr const char* IntTag = "int";
constexpr const char* FloatTag = "float";
constexpr const char* StringTag = "string";
constexpr const char* PositiveInfinity = "Infinity";
constexpr const char* NegativeInfinity = "-Infinity";
constexpr const char* NotANumber = "NaN";

// The special values go out as strings because the JSON library would dump a non-finite number as
// null, which FloatFromJson rejects.
Json FloatToJson(float value) {
    if (std::isnan(value)) return NotANumber;
    if (std::isinf(value)) return value > 0 ? PositiveInfinity : NegativeInfinity;
    return static_cast<double>(value);  // exact: every float is a double
}

std::optional<float> FloatFromJson(const Json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == PositiveInfinity) return std::numeric_limits<float>::infinity();
        if (s == NegativeInfinity) return -std::numeric_limits<float>::infinity();
        if (s == NotANumber) return std::numeric_limits<float>::quiet_NaN();
        return std::nullopt;
    }
    // Whole numbers pass too, so a hand-edited 100 reads the same as 100.0.
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    // Out of float range would be undefined to convert, and is not a float we wrote.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(d);
}

// The parser stores non-negative integers as unsigned and negative ones as signed, hence two range
// checks. 3000000000 fails the first, -3000000000 the second, and 5.0 is a floating-point number
// and fails between them.
std::optional<std::int32_t> IntFromJson(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(i);
}

// The file stays where it is until the next Save replaces it; the copy survives that Save.
void KeepDamagedCopy(const std::filesystem::path& path, std::string_view contents, const std::string& damage) {
    // The suffix is appended to the whole name: "prefs.json" gives "prefs.json.damaged". The name
    // is fixed, so a later damaged file goes to the same place.
    const std::filesystem::path copy = path.string() + ".damaged";
    std::string copyError;
    if (WriteFileAtomically(copy, contents, &copyError)) {
        Log::Error("preferences file {} is damaged ({}); starting with empty preferences, a copy is kept as {}",
                   path.string(), damage, copy.string());
    } else {
        Log::Error("preferences file {} is damaged ({}); starting with empty preferences, and no copy could be "
                   "kept: {}",
                   path.string(), damage, copyError);
    }
}

// Keys and texts are kept as valid UTF-8, so the memory and the file always agree.
std::string Clean(std::string_view text) { return text::SanitizeUtf8(text); }

}  // namespace

// Load dereferences `file`, so the member has to be set in the initializer list before the body
// runs.
Preferences::Preferences(std::filesystem::path path) : file(std::move(path)) { Load(); }

template <typename T>
const T* Preferences::Find(std::string_view key) const {
    // A valid key is looked up as the view it is, which the map's transparent comparison allows
    // without building a string. Only an invalid one is first sanitized, the way Put stored it.
    const auto it = text::IsValidUtf8(key) ? values.find(key) : values.find(Clean(key));
    // get_if gives null when the key holds another type, Unrecognised included, so the getters
    // treat a type mismatch like a missing key.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Every setter goes through here, so stored keys are valid UTF-8. Setting an equal value still
// marks a change; Save then finds the text the same and can skip the write.
void Preferences::Put(std::string_view key, Value value) {
    values.insert_or_assign(Clean(key), std::move(value));
    unsaved = true;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const std::int32_t* v = Find<std::int32_t>(key);
    return v ? *v : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, static_cast<std::int32_t>(value)); }

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) { Put(key, value); }

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, Clean(value)); }

// True for a value of any type, so a key can exist here while a getter of another type still
// returns its default.
bool Preferences::HasKey(std::string_view key) const {
    return text::IsValidUtf8(key) ? values.contains(key) : values.contains(Clean(key));
}

void Preferences::DeleteKey(std::string_view key) {
    const auto it = text::IsValidUtf8(key) ? values.find(key) : values.find(Clean(key));
    // Removing an absent key changes nothing and must not raise the unsaved flag.
    if (it == values.end()) return;
    values.erase(it);
    unsaved = true;
}

void Preferences::DeleteAll() {
    // Tested before the clear, since afterwards the map is empty either way.
    if (!values.empty()) unsaved = true;
    values.clear();
}

std::optional<Preferences::FileStamp> Preferences::StampOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // The modification time is folded into one count of nanoseconds: 2 s and 5 ns become
    // 2000000005.
    return FileStamp{static_cast<std::uint64_t>(st.st_dev),
                     static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                     static_cast<std::uint32_t>(st.st_mode)};
}

// Call this only once the file holds `text`. If stat fails, `stored` stays empty and the next Save
// simply writes.
void Preferences::Remember(std::string text) {
    stored.reset();
    if (const std::optional<FileStamp> stamp = StampOf(*file)) stored = Stored{std::move(text), *stamp};
}

bool Preferences::Save() {
    if (!file) {
        unsaved = false;
        return true;
    }
    std::string text = Serialize();
    // The same text in the same file, untouched since (its identity, size, time and rights as
    // then), would be written byte for byte as it stands.
    if (stored && stored->text == text && StampOf(*file) == stored->stamp) {
        unsaved = false;
        return true;
    }
    // Dropped before the write, so a failed attempt leaves no claim about what the file holds. The
    // failure return also leaves `unsaved` as it was, and a later Save tries again.
    stored.reset();
    std::string error;
    if (!WriteFileAtomically(*file, text, &error)) {
        Log::Error("cannot save the preferences: {}", error);
        return false;
    }
    Remember(std::move(text));
    unsaved = false;
    return true;
}

Preferences& Preferences::Current() { return World::Current().registry().GetOrCreate<Preferences>(); }

// The output depends only on the values, because the map and the JSON object both keep their keys
// sorted; Save and Load rely on that when they compare texts. Dumping throws on invalid UTF-8,
// which is why keys and texts are sanitized on the way in.
std::string Preferences::Serialize() const {
    Json entries = Json::object();
    for (const auto& [key, value] : values) {
        Json& entry = entries[key];
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            entry[IntTag] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry[FloatTag] = FloatToJson(*f);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            entry[StringTag] = *s;
        } else {
            // This text came from dump() in Load, so it parses again. It is inserted as JSON, not
            // as a string, to keep the entry's shape.
            entry = Json::parse(std::get<Unrecognised>(value).json);
        }
    }
    return Json{{"format", FileFormat}, {"values", std::move(entries)}}.dump(2) + "\n";
}

void Preferences::Load() {
    const std::filesystem::path& path = *file;
    std::error_code ec;
    // A missing file leaves `ec` clear. Any other failure sets it and falls through to the read,
    // which reports the error.
    if (!std::filesystem::exists(path, ec) && !ec) return;  // first run: nothing stored yet

    std::string error;
    const std::optional<std::string> contents = ReadWholeFile(path, &error);
    if (!contents) {
        Log::Error("{}; starting with empty preferences", error);
        return;
    }

    std::string damage;
    Json root;
    try {
        root = Json::parse(*contents);
    } catch (const Json::parse_error& e) {
        damage = e.what();
    }
    if (damage.empty() && !root.is_object()) damage = "the top level is not an object";
    // Each check runs only while no damage is found, so the first cause is the one logged, and
    // `root["values"]` is touched only on an object that has it.
    if (damage.empty() && !(root.contains("values") && root["values"].is_object())) {
        damage = "\"values\" is missing or not an object";
    }
    if (!damage.empty()) {
        KeepDamagedCopy(path, *contents, damage);
        return;
    }

    for (const auto& [key, entry] : root["values"].items()) {
        std::optional<Value> value;
        // An entry must have exactly one member, its type tag. {"int": 3} is read; {"int": 3,
        // "note": 1} is kept as Unrecognised.
        if (entry.is_object() && entry.size() == 1) {
            const auto only = entry.begin();
            const std::string& tag = only.key();
            const Json& stored = only.value();
            if (tag == IntTag) {
                // An integer out of range leaves `value` empty, so it too is preserved as text
                // below.
                if (auto i = IntFromJson(stored)) value = *i;
            } else if (tag == FloatTag) {
                if (auto f = FloatFromJson(stored)) value = *f;
            } else if (tag == StringTag && stored.is_string()) {
                value = stored.get<std::string>();
            }
        }
        if (!value) {
            Log::Warning("preferences file {}: entry \"{}\" is not understood and is kept as it is", path.string(),
                         key);
            value = Unrecognised{entry.dump()};
        }
        // Stored directly and not through Put, so loading does not count as an unsaved change.
        values.insert_or_assign(key, std::move(*value));
    }
    // Remembered only if the file is byte for byte what Serialize would write. A file with other
    // spacing or extra top-level members is not, so the next Save rewrites it.
    if (std::string text = Serialize(); text == *contents) Remember(std::move(text));
}

}  // namespace engine
