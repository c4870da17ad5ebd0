// Paths of the database tree: `/`-separated keys, leading and trailing `/` ignored. A key is
// non-empty, at most kMaxKeyBytes bytes of UTF-8, and holds no `/ . # $ [ ]` and no control
// character. This check is also what keeps a nickname or user id used as a key from reaching
// another part of the tree, so every path and every key inside a written value goes through it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::database {

inline constexpr std::size_t kMaxKeyBytes = 768;
// The tree holds at most this many levels of keys: a path has at most 32 keys, and no written
// value reaches deeper. The server refuses anything more, which also keeps every walk over the
// tree shallow.
inline constexpr std::size_t kMaxDepth = 32;

// What is wrong with `key` as a database key ("contains '.'", "is empty", ...), or nothing.
[[nodiscard]] std::optional<std::string> KeyProblem(std::string_view key);

// The relative path `path` (empty: none) followed by the single key `key`:
// AppendKey("shop/generalShopCooldowns", "heroGold1"). Throws InvalidPathError naming the key
// when `key` is not one valid key (KeyProblem: a '/', another character keys may not hold, a
// control character, bad UTF-8, empty, too long), so a text from outside the program used as a
// key never reaches another node. The path form of Reference::ChildKey, for multi-path updates.
[[nodiscard]] std::string AppendKey(std::string_view path, std::string_view key);

// What is wrong with the depth of `path` (more than kMaxDepth keys), or nothing.
class Path;
[[nodiscard]] std::optional<std::string> PathDepthProblem(const Path& path);

// A key of the program's own, checked once when the program is compiled: the key texts of the
// stored records (`static constexpr ValidKey Heroes{"heroes"};`). A look-up by one needs no
// parse and no check (Path::Parse is for texts from outside). Printable ASCII only.
class ValidKey : public std::string_view {
public:
    consteval explicit ValidKey(std::string_view text) : std::string_view(text) {
        if (!IsConstantKey(text)) throw "not a database key";  // stops the compile
    }

private:
    static consteval bool IsConstantKey(std::string_view text) {
        if (text.empty() || text.size() > kMaxKeyBytes) return false;
        for (char c : text) {
            if (c < 0x20 || c > 0x7E) return false;
            if (c == '/' || c == '.' || c == '#' || c == '$' || c == '[' || c == ']') return false;
        }
        return true;
    }
};

// Child order: keys that are 32-bit integers in canonical decimal form come first, numerically
// ("9" before "10", "-1" before "0"), then every other key by byte order.
struct KeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        // Two keys that cannot be numbers (neither starts with a digit or '-') compare as bytes.
        if (!MayBeNumber(a) && !MayBeNumber(b)) return BytesLess(a, b);
        return WithNumbers(a, b);
    }

    // A key to look up, told apart once instead of at every comparison of the search
    // (map.find(KeyLess::Probe(key))).
    struct Probe {
        explicit Probe(std::string_view text)
            : key(text), natural(SmallNaturalLength(text)), mayBeNumber(MayBeNumber(text)) {}
        std::string_view key;
        std::size_t natural;
        bool mayBeNumber;
    };
    bool operator()(const Probe& a, std::string_view b) const {
        if (!a.mayBeNumber && !MayBeNumber(b)) return BytesLess(a.key, b);
        if (a.natural != 0) {
            if (const std::size_t nb = SmallNaturalLength(b); nb != 0) return a.natural != nb ? a.natural < nb : BytesLess(a.key, b);
        }
        return AnyWithNumbers(a.key, b);
    }
    bool operator()(std::string_view a, const Probe& b) const {
        if (!MayBeNumber(a) && !b.mayBeNumber) return BytesLess(a, b.key);
        if (b.natural != 0) {
            if (const std::size_t na = SmallNaturalLength(a); na != 0) return na != b.natural ? na < b.natural : BytesLess(a, b.key);
        }
        return AnyWithNumbers(a, b.key);
    }

    // The same order as one comparison: below zero when `a` comes first, zero for one key.
    static int Compare(std::string_view a, std::string_view b) {
        if (!MayBeNumber(a) && !MayBeNumber(b)) return BytesCompare(a, b);
        if (WithNumbers(a, b)) return -1;
        return WithNumbers(b, a) ? 1 : 0;
    }

    // Byte order, bytes unsigned: keys are short and mostly differ early, so a plain loop does
    // better than a call.
    static bool BytesLess(std::string_view a, std::string_view b) { return BytesCompare(a, b) < 0; }
    static int BytesCompare(std::string_view a, std::string_view b) {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
        }
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

private:
    static bool MayBeNumber(std::string_view key) {
        return !key.empty() && ((key[0] >= '0' && key[0] <= '9') || key[0] == '-');
    }
    // The length of a key that is a whole number of at most nine digits in canonical form (so
    // surely a 32-bit integer), else 0: most number keys, told apart at once.
    static std::size_t SmallNaturalLength(std::string_view key) {
        if (key.empty() || key.size() > 9 || (key[0] == '0' && key.size() > 1)) return 0;
        for (const char c : key) {
            if (static_cast<unsigned char>(c - '0') > 9) return 0;
        }
        return key.size();
    }
    static bool WithNumbers(std::string_view a, std::string_view b) {
        const std::size_t na = SmallNaturalLength(a);
        const std::size_t nb = na != 0 ? SmallNaturalLength(b) : 0;
        if (nb != 0) return na != nb ? na < nb : BytesLess(a, b);
        return AnyWithNumbers(a, b);
    }
    static bool AnyWithNumbers(std::string_view a, std::string_view b);
};

// A key that is the canonical decimal text of a 32-bit signed integer ("0", "42", "-7"; not
// "007", "+1" or "-0").
[[nodiscard]] std::optional<std::int32_t> AsInt32Key(std::string_view key);

class Path {
public:
    Path() = default;  // the root

    // Parses and validates. On failure returns nothing and, when given, fills `error` with a
    // message naming the offending key and the whole path.
    [[nodiscard]] static std::optional<Path> TryParse(std::string_view text, std::string* error = nullptr);
    // This path followed by the keys of `relative`, parsed and validated as TryParse does (the
    // message names `relative`), in one list of keys.
    [[nodiscard]] std::optional<Path> TryParseChild(std::string_view relative, std::string* error = nullptr) const;
    // Becomes `base` followed by the keys of `relative`, as TryParseChild gives, written into the
    // room this path's keys already have. False on failure (with `error` filled as TryParseChild
    // fills it), the path then being unspecified.
    [[nodiscard]] bool AssignChild(const Path& base, std::string_view relative, std::string* error = nullptr);
    // Parses and validates; throws InvalidPathError naming the key on failure.
    [[nodiscard]] static Path Parse(std::string_view text);
    // A path from keys already known to be valid (read from storage or the tree).
    [[nodiscard]] static Path FromValidKeys(std::vector<std::string> keys);

    [[nodiscard]] const std::vector<std::string>& keys() const { return keys_; }
    [[nodiscard]] bool IsRoot() const { return keys_.empty(); }
    [[nodiscard]] std::size_t size() const { return keys_.size(); }
    // The last key; the empty text for the root.
    [[nodiscard]] std::string_view Key() const;
    // "a/b/c"; the empty text for the root.
    [[nodiscard]] std::string ToString() const;
    // The path for messages: "/" for the root, otherwise as ToString.
    [[nodiscard]] std::string Describe() const;
    // As Describe, cut after its first keys of about 100 bytes ("a/b/c/...") for a path that
    // may be very long.
    [[nodiscard]] std::string Abbreviated() const;

    [[nodiscard]] Path Parent() const;
    [[nodiscard]] Path Child(const Path& relative) const;
    [[nodiscard]] Path Child(Path&& relative) const;  // takes the relative path's keys
    [[nodiscard]] Path ChildKey(std::string key) const;  // REQUIRES: a valid key
    // The keys of this path after its first `count` keys.
    [[nodiscard]] Path Suffix(std::size_t count) const;

    // This path is `other` or one of its ancestors.
    [[nodiscard]] bool IsAncestorOrSelfOf(const Path& other) const;
    // One of the two is the other or an ancestor of it: a change at one can change what is
    // seen at the other.
    [[nodiscard]] bool Overlaps(const Path& other) const {
        return IsAncestorOrSelfOf(other) || other.IsAncestorOrSelfOf(*this);
    }

    friend bool operator==(const Path&, const Path&) = default;
    // Lexicographic over the keys: an ancestor sorts before its descendants, and the
    // descendants of a path follow it contiguously.
    friend std::strong_ordering operator<=>(const Path& a, const Path& b) { return a.keys_ <=> b.keys_; }

private:
    explicit Path(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    std::vector<std::string> keys_;
};

}  // namespace platform::database
