// Typed, checked reading of content entries.
#include "rules/content_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <limits>
#include <utility>

#include "engine/json_text.h"

namespace game {

// Loads a content document and hands out its fields with type checks, turning bad input into a
// ContentError that names the place. The typed reads and the list and object readers all go
// through Take, which looks a key up and records it; Finish then compares that record with the
// object's keys, so it has to come after the last read. Nested readers keep records of their own:
// the parent's Finish covers the container field, and each child needs its own Finish. Readers
// point into the parsed document, which must stay alive and unchanged while they are used.
nlohmann::json ReadContentFile(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    if (!input) throw ContentError(fmt::format("{}: cannot be read", path.string()));
    std::stringstream text;
    text << input.rdbuf();
    try {
        return engine::ParseJson(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // Only the JSON library's parse_error is translated here; any other exception leaves the
        // function as it is.
        throw ContentError(fmt::format("{}: not valid JSON: {}", path.string(), e.what()));
    }
}

EntryReader::EntryReader(const nlohmann::json& object, std::string where)
    : EntryReader(object, std::move(where), std::string()) {}

// The message uses the members because the parameters have already been moved from. Rejecting a
// non-object here means the key lookups in the other methods can rely on having an object,
// including for items of Entries and Objects.
EntryReader::EntryReader(const nlohmann::json& object, std::string where, std::string path)
    : object_(&object), where_(std::move(where)), path_(std::move(path)) {
    if (!object.is_object()) {
        throw ContentError(fmt::format("{}{}: expected an object, got {}", where_,
                                       path_.empty() ? std::string() : ": field \"" + path_ + "\"",
                                       object.type_name()));
    }
}

// Appends to the current label, so a second call adds a second name. Nested readers copy the label
// when they are created, so name the entry before making them.
void EntryReader::SetName(std::string_view name) { where_ = fmt::format("{} ({})", where_, name); }

// Does not mark the key as read: a field that is only tested still fails Finish. A key whose value
// is null counts as present.
bool EntryReader::Has(std::string_view key) const { return object_->contains(key); }

// The prefix already ends in its dot, so "levelEffects[1]." and "baseValue" join without a
// separator.
std::string EntryReader::FieldName(std::string_view key) const { return path_ + std::string(key); }

// Never returns, which is why callers use the value right after a failed check without an else
// branch.
void EntryReader::Fail(std::string_view key, std::string_view problem) const {
    throw ContentError(fmt::format("{}: field \"{}\": {}", where_, FieldName(key), problem));
}

void EntryReader::Require(std::string_view key) const {
    if (!Has(key)) Fail(key, "missing");
}

const nlohmann::json* EntryReader::Take(std::string_view key) {
    const auto it = object_->find(key);
    if (it == object_->end()) return nullptr;
    // Stores the address of the key inside the document, not a copy, so Finish can compare by
    // identity. The key is recorded before its type is checked; reading it twice only adds a
    // harmless duplicate.
    read_.push_back(&it.key());
    return &*it;
}

std::string EntryReader::NameList(std::span<const std::string_view> names) {
    std::string list;
    for (std::string_view name : names) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

void EntryReader::Read(std::string_view key, int& field) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return;
    // A number written as 5.0 is parsed as floating point, so it fails here instead of being
    // truncated.
    if (!value->is_number_integer()) Fail(key, "expected a whole number, got " + value->dump());
    const auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        Fail(key, "the number " + value->dump() + " is out of range");
    }
    field = static_cast<int>(number);
}

void EntryReader::Read(std::string_view key, std::int64_t& field) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return;
    if (!value->is_number_integer()) Fail(key, "expected a whole number, got " + value->dump());
    // The parser keeps non-negative integers as unsigned. Without this test 9223372036854775808,
    // one above the signed maximum, would wrap to a negative number.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        Fail(key, "the number " + value->dump() + " is out of range");
    }
    field = value->get<std::int64_t>();
}

void EntryReader::Read(std::string_view key, float& field) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return;
    if (!value->is_number()) Fail(key, "expected a number, got " + value->dump());
    const auto number = static_cast<float>(value->get<double>());
    // The check must follow the narrowing: 1e39 is finite as a double but becomes infinite as a
    // float. Whole numbers such as 3 are accepted too.
    if (!std::isfinite(number)) Fail(key, "the number " + value->dump() + " is out of range");
    field = number;
}

void EntryReader::Read(std::string_view key, bool& field) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return;
    if (!value->is_boolean()) Fail(key, "expected true or false, got " + value->dump());
    field = value->get<bool>();
}

void EntryReader::Read(std::string_view key, std::string& field) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return;
    if (!value->is_string()) Fail(key, "expected a text, got " + value->dump());
    field = value->get<std::string>();
}

// The emptiness test runs after the assignment, so on failure the field already holds the empty
// text. Text made of spaces passes.
void EntryReader::ReadName(std::string_view key, std::string& field) {
    ReadRequired(key, field);
    if (field.empty()) Fail(key, "must not be empty");
}

std::vector<EntryReader> EntryReader::Entries(std::string_view key) {
    std::vector<EntryReader> readers;
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return readers;
    if (!value->is_array()) Fail(key, "expected a list, got " + value->dump());
    for (std::size_t i = 0; i < value->size(); ++i) {
        // The item's place goes into the label and its path starts empty, so each item reports as
        // a separate entry and can be given its own name with SetName.
        readers.push_back(EntryReader((*value)[i], fmt::format("{}: {}[{}]", where_, FieldName(key), i)));
    }
    return readers;
}

std::vector<EntryReader> EntryReader::Objects(std::string_view key) {
    std::vector<EntryReader> readers;
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return readers;
    if (!value->is_array()) Fail(key, "expected a list, got " + value->dump());
    for (std::size_t i = 0; i < value->size(); ++i) {
        // Unlike Entries, the label stays that of the enclosing entry and the place goes into the
        // path, so field 1 of a list reads as part of the same entry.
        readers.push_back(EntryReader((*value)[i], where_, fmt::format("{}[{}].", FieldName(key), i)));
    }
    return readers;
}

EntryReader EntryReader::Object(std::string_view key) {
    Require(key);
    // Require has already thrown for an absent key, so Take cannot return null here.
    return EntryReader(*Take(key), where_, FieldName(key) + ".");
}

std::vector<std::string> EntryReader::Strings(std::string_view key) {
    std::vector<std::string> texts;
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return texts;
    if (!value->is_array()) Fail(key, "expected a list, got " + value->dump());
    for (const nlohmann::json& item : *value) {
        if (!item.is_string()) Fail(key, "expected a list of texts, found " + item.dump());
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

std::vector<int> EntryReader::Ints(std::string_view key) {
    std::vector<int> numbers;
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return numbers;
    if (!value->is_array()) Fail(key, "expected a list, got " + value->dump());
    for (const nlohmann::json& item : *value) {
        // The type test comes first because converting a text or an object would throw the
        // library's own exception instead of a ContentError.
        if (!item.is_number_integer() || item.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            item.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            Fail(key, "expected a list of whole numbers, found " + item.dump());
        }
        numbers.push_back(item.get<int>());
    }
    return numbers;
}

std::vector<float> EntryReader::Floats(std::string_view key) {
    std::vector<float> numbers;
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return numbers;
    if (!value->is_array()) Fail(key, "expected a list, got " + value->dump());
    for (const nlohmann::json& item : *value) {
        // Uses the same narrowing test as the single float, so one item too large for a float
        // rejects the whole list.
        if (!item.is_number() || !std::isfinite(static_cast<float>(item.get<double>()))) {
            Fail(key, "expected a list of numbers, found " + item.dump());
        }
        numbers.push_back(static_cast<float>(item.get<double>()));
    }
    return numbers;
}

// Stops at the first key whose address was not recorded. A correctly spelt field is reported as
// unknown too if the code skipped reading it, for instance behind a condition. An empty object
// passes.
void EntryReader::Finish() const {
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        if (std::find(read_.begin(), read_.end(), &it.key()) == read_.end()) Fail(it.key(), "unknown field");
    }
}

}  // namespace game
