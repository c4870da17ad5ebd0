// Reading one entry of a content file: typed fields with the class's own defaults for missing
// ones, and errors that name the file, the entry and the field. Every field an entry holds must
// be read, so a misspelt field is an error instead of a silently ignored value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rules/enum_names.h"

namespace game {

// A bad content file, entry or field; the message names where.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parsed document of one content file; an unreadable or malformed file is a ContentError.
[[nodiscard]] nlohmann::json ReadContentFile(const std::filesystem::path& path);

class EntryReader {
public:
    // `where` names the entry ("skills.json: entry 3"); `object` must outlive the reader.
    EntryReader(const nlohmann::json& object, std::string where);

    // Adds the entry's own name to the messages ("skills.json: entry 3 (PowerShot)").
    void SetName(std::string_view name);
    [[nodiscard]] const std::string& where() const { return where_; }

    [[nodiscard]] bool Has(std::string_view key) const;

    // Each Read leaves `field` as it is when the key is absent (the class's default) and fails
    // for a value of the wrong kind. The Required forms fail for an absent key too.
    void Read(std::string_view key, int& field);
    void Read(std::string_view key, std::int64_t& field);
    void Read(std::string_view key, float& field);
    void Read(std::string_view key, bool& field);
    void Read(std::string_view key, std::string& field);
    template <typename E>
    requires std::is_enum_v<E>
    void Read(std::string_view key, E& field) {
        if (const nlohmann::json* value = Take(key)) field = EnumValue<E>(key, *value);
    }
    template <typename T>
    void ReadRequired(std::string_view key, T& field) {
        Require(key);
        Read(key, field);
    }
    // A required text that may not be empty.
    void ReadName(std::string_view key, std::string& field);

    // The entries of a list field, each named by its place ("skills.json: skills[2]"); none when
    // the key is absent.
    [[nodiscard]] std::vector<EntryReader> Entries(std::string_view key);
    // Nested readers for an object field and for each object of an array field (none when the
    // key is absent). Their messages name the path ("levelEffects[1].baseValue").
    [[nodiscard]] std::vector<EntryReader> Objects(std::string_view key);
    [[nodiscard]] EntryReader Object(std::string_view key);
    // The texts, integers or enumeration names of an array field (empty when absent).
    [[nodiscard]] std::vector<std::string> Strings(std::string_view key);
    [[nodiscard]] std::vector<int> Ints(std::string_view key);
    [[nodiscard]] std::vector<float> Floats(std::string_view key);

    // Fails unless every field of the entry was read.
    void Finish() const;

    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

    template <typename E>
    requires std::is_enum_v<E>
    [[nodiscard]] E EnumValue(std::string_view key, const nlohmann::json& value) const {
        if (value.is_string()) {
            if (const auto parsed = ParseEnum<E>(value.get_ref<const std::string&>())) return *parsed;
        }
        Fail(key, "unknown name " + value.dump() + "; expected one of " + NameList(NamesOf<E>()));
    }

private:
    EntryReader(const nlohmann::json& object, std::string where, std::string path);

    void Require(std::string_view key) const;
    // The value of the key (marked as read), or null when absent.
    const nlohmann::json* Take(std::string_view key);
    [[nodiscard]] std::string FieldName(std::string_view key) const;
    static std::string NameList(std::span<const std::string_view> names);

    const nlohmann::json* object_;
    std::string where_;
    std::string path_;  // prefix of nested fields
    // The keys read, as the object's own key strings (an entry has a few dozen fields at most).
    std::vector<const std::string*> read_;
};

}  // namespace game
