// The local key-value preferences of one world (volumes, display flags, chat size, language):
// 32-bit integers, floats and texts by key. Memory-backed by default (tests); the program
// installs a file-backed one, kept as one JSON file written atomically and readable by its
// owner only. Main thread only.
//
// Each key holds one value of one type: setting a key replaces whatever it held, and reading a
// key as another type than it holds gives the caller's default. Floats come back bit for bit
// (a NaN comes back as a NaN). Keys and texts are UTF-8; invalid bytes are stored as U+FFFD.
//
// Loading never fails the caller: a missing file is empty preferences; an unreadable or damaged
// file is logged as an error and the preferences start empty. A damaged file is copied beside
// itself as "<file>.damaged" and left in place until the next Save replaces it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    // Memory-backed: Save keeps nothing beyond this object.
    Preferences() = default;
    // File-backed: loads `file` now; Save writes it.
    explicit Preferences(std::filesystem::path file);

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file at once (nothing for memory-backed preferences). On failure
    // the error is logged, the values stay in memory and false is returned. A file that still
    // holds exactly these values, as this object last read or wrote it, is left as it is.
    bool Save();

    // True when something changed since the last load or successful Save.
    [[nodiscard]] bool HasUnsavedChanges() const { return unsaved; }
    // The backing file, or nothing when memory-backed.
    [[nodiscard]] const std::optional<std::filesystem::path>& File() const { return file; }

    // The current world's preferences, memory-backed unless the program installed a file-backed
    // one with `registry().Emplace<Preferences>(path)`, which it does before anything reads them
    // (Emplace replaces the entry; references to the old one dangle). REQUIRES: a world is current.
    static Preferences& Current();

private:
    // An entry of the file that this version does not recognise, kept as its JSON text and
    // written back unchanged so nothing is lost; reads of it give the default.
    struct Unrecognised {
        std::string json;
    };
    using Value = std::variant<std::int32_t, float, std::string, Unrecognised>;

    template <typename T>
    [[nodiscard]] const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void Load();
    [[nodiscard]] std::string Serialize() const;

    // What stat says of the file: a rewrite, replacement, removal or change of rights moves it.
    struct FileStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNanos = 0;
        std::uint32_t mode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    [[nodiscard]] static std::optional<FileStamp> StampOf(const std::filesystem::path& path);
    // The file as this object last read or wrote it.
    struct Stored {
        std::string text;
        FileStamp stamp;
    };
    void Remember(std::string text);

    std::optional<std::filesystem::path> file;
    // Set only while the file is known to hold `stored->text` (each write syncs the file and its
    // folder, so writing the same text again is not free).
    std::optional<Stored> stored;
    std::map<std::string, Value, std::less<>> values;
    bool unsaved = false;
};

}  // namespace engine
