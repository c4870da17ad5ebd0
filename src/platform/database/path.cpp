// Path parsing, key validation and child order.
#include "platform/database/path.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/text.h"
#include "platform/database/database_error.h"

namespace platform::database {

namespace {

// Takes a decoded code point, not a byte: 0x80 to 0x9F are control characters too, but in UTF-8
// they are two bytes long and show only after decoding.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// A tab in the key comes out as \x09 and a double quote as \x22, so the closing quote in a message
// is plainly the end of the key.
std::string QuoteKey(std::string_view key) {
    // Show control characters and bad bytes escaped, so the message itself stays readable.
    std::string out = "\"";
    // The byte is read as unsigned so that bytes of 0x80 and above do not turn negative and pass
    // for control characters below 0x20.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace

std::optional<std::string> KeyProblem(std::string_view key) {
    // Most keys are short printable ASCII: settled in one pass over the bytes.
    if (!key.empty() && key.size() <= kMaxKeyBytes) {
        bool plain = true;
        for (const char c : key) {
            const bool forbidden = c == '/' || c == '.' || c == '#' || c == '$' || c == '[' || c == ']';
            // Whether char is signed or not, a byte of 0x80 or above meets one of the two range
            // tests, so non-ASCII keys leave this pass for the full check below. Nothing is
            // refused here; a hit only means the slower checks decide and word the message.
            if (c < 0x20 || c > 0x7E || forbidden) {
                plain = false;
                break;
            }
        }
        if (plain) return std::nullopt;
    }
    if (key.empty()) return std::string("an empty key");
    // The limit counts bytes, not characters, and exactly kMaxKeyBytes passes. An overlong key is
    // quoted by its first 24 bytes only; the later messages may quote the whole key because its
    // length is bounded by then.
    if (key.size() > kMaxKeyBytes) {
        return fmt::format("key {}... is {} bytes long; keys hold at most {} bytes", QuoteKey(key.substr(0, 24)),
                           key.size(), kMaxKeyBytes);
    }
    // Must come before the loop, which decodes the key and relies on it being well formed.
    if (!engine::text::IsValidUtf8(key)) return fmt::format("key {} is not valid UTF-8", QuoteKey(key));
    for (std::size_t i = 0; i < key.size();) {
        // DecodeNext moves `i` on, so the start of the character is kept for the switch. Looking
        // at that one byte is enough: the forbidden characters are ASCII, and no byte of a longer
        // UTF-8 sequence equals an ASCII one.
        const std::size_t at = i;
        const char32_t cp = engine::text::DecodeNext(key, i);
        if (IsControl(cp)) return fmt::format("key {} holds a control character", QuoteKey(key));
        switch (key[at]) {
            case '/': case '.': case '#': case '$': case '[': case ']':
                return fmt::format("key {} holds '{}', which keys may not contain", QuoteKey(key), key[at]);
            default:
                break;
        }
    }
    return std::nullopt;
}

std::string AppendKey(std::string_view path, std::string_view key) {
    // Only `key` is checked; `path` is joined as it stands.
    if (auto problem = KeyProblem(key)) throw InvalidPathError(fmt::format("not one database key: {}", *problem));
    std::string joined(path);
    if (!joined.empty()) joined += '/';
    joined += key;
    return joined;
}

std::optional<std::int32_t> AsInt32Key(std::string_view key) {
    // The longest accepted text is "-2147483648", a sign and ten digits.
    if (key.empty() || key.size() > 11) return std::nullopt;
    const bool negative = key[0] == '-';
    const std::string_view digits = negative ? key.substr(1) : key;
    // Keeps one text per number: "0" passes, while "007", "-0" and a lone "-" are refused.
    if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || negative))) return std::nullopt;
    std::int64_t value = 0;  // at most 10 digits: no overflow
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    // The range is tested on the 64-bit value, which makes the cast below exact: 2147483648 is
    // refused and -2147483648 passes. Eleven digits without a sign also get this far and are
    // refused here.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

namespace {

// The sign of a key that is a 32-bit integer in canonical form (1, or -1 below zero), 0 for any
// other key; read from the text alone.
int IntKeySign(std::string_view key) {
    const bool negative = !key.empty() && key[0] == '-';
    const std::string_view digits = negative ? key.substr(1) : key;
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && (digits.size() > 1 || negative))) return 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
    }
    // Ten digits may lie beyond the range: 2147483647 at most, 2147483648 below zero.
    if (digits.size() == 10 && digits > (negative ? std::string_view("2147483648") : std::string_view("2147483647"))) {
        return 0;
    }
    return negative ? -1 : 1;
}

// The order of two canonical decimal magnitudes: fewer digits is less, then digit by digit.
bool MagnitudeLess(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return KeyLess::BytesLess(a, b);
}

}  // namespace

// The full rule behind the shortcuts in the header, which must give the same answers. Equal keys
// give false both ways, as an ordered container requires.
bool KeyLess::AnyWithNumbers(std::string_view a, std::string_view b) {
    const int sa = IntKeySign(a);
    const int sb = IntKeySign(b);
    if (sa != 0 && sb != 0) {
        if (sa != sb) return sa < sb;
        if (sa > 0) return MagnitudeLess(a, b);
        // For "-10" and "-9" this asks whether "9" is less than "10", so "-10" comes first.
        return MagnitudeLess(b.substr(1), a.substr(1));  // below zero the larger magnitude is less
    }
    // Exactly one key is an integer, and it goes first: "10" comes before "007", which is ordinary
    // text here.
    if (sa != 0 || sb != 0) return sa != 0;
    return BytesLess(a, b);
}

namespace {

// Writes the keys of `text` from `keys[count]` on (into the room those already have, appending
// past the end), `count` ending as the number of keys; false, with the message in `error` when
// given, on an invalid key.
bool ParseKeysAt(std::string_view text, std::vector<std::string>& keys, std::size_t& count, std::string* error) {
    // Only the outer slashes are dropped: "//a/b/" reads as "a/b", but "a//b" still holds an empty
    // key and is refused. Text that is empty or all slashes adds no key and succeeds.
    std::size_t start = 0;
    while (start < text.size() && text[start] == '/') ++start;
    std::size_t end = text.size();
    while (end > start && text[end - 1] == '/') --end;
    const std::string_view body = text.substr(start, end - start);
    if (!body.empty()) keys.reserve(count + static_cast<std::size_t>(std::count(body.begin(), body.end(), '/')) + 1);
    std::size_t pos = 0;
    while (!body.empty()) {
        const std::size_t slash = body.find('/', pos);
        const std::string_view key = body.substr(pos, slash == std::string_view::npos ? body.size() - pos : slash - pos);
        if (auto problem = KeyProblem(key)) {
            // The message quotes the whole text as given, outer slashes included. Keys before the
            // bad one are already written by then, so callers must not use the list after a
            // failure.
            if (error) *error = fmt::format("invalid path {}: {}", QuoteKey(text), *problem);
            return false;
        }
        // Assigning over an old string can reuse its buffer.
        if (count < keys.size()) {
            keys[count].assign(key);
        } else {
            keys.emplace_back(key);
        }
        ++count;
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return true;
}

// Appends the keys of `text` to `keys`.
bool ParseKeys(std::string_view text, std::vector<std::string>& keys, std::string* error) {
    // Starting at the list's end means nothing already in it is overwritten.
    std::size_t count = keys.size();
    return ParseKeysAt(text, keys, count, error);
}

}  // namespace

std::optional<Path> Path::TryParse(std::string_view text, std::string* error) {
    std::vector<std::string> keys;
    if (!ParseKeys(text, keys, error)) return std::nullopt;
    return Path(std::move(keys));
}

std::optional<Path> Path::TryParseChild(std::string_view relative, std::string* error) const {
    std::vector<std::string> keys;
    // Outer slashes are counted too, so this may reserve a little more than needed, never less.
    keys.reserve(keys_.size() + static_cast<std::size_t>(std::count(relative.begin(), relative.end(), '/')) + 1);
    keys.insert(keys.end(), keys_.begin(), keys_.end());
    if (!ParseKeys(relative, keys, error)) return std::nullopt;
    return Path(std::move(keys));
}

// `relative` must not view text held in this path's own keys, since they are overwritten before it
// is parsed.
bool Path::AssignChild(const Path& base, std::string_view relative, std::string* error) {
    keys_.reserve(base.keys_.size() + static_cast<std::size_t>(std::count(relative.begin(), relative.end(), '/')) + 1);
    // When the path extends itself, its keys are already in place and the new ones are appended.
    if (this != &base) {
        for (std::size_t i = 0; i < base.keys_.size(); ++i) {
            if (i < keys_.size()) {
                keys_[i] = base.keys_[i];
            } else {
                keys_.push_back(base.keys_[i]);
            }
        }
    }
    std::size_t count = base.keys_.size();
    if (!ParseKeysAt(relative, keys_, count, error)) return false;
    // Drops keys left from a longer earlier path: with five keys held, a base of two and one
    // relative key, `count` is 3 and the last two go.
    keys_.resize(count);
    return true;
}

Path Path::Parse(std::string_view text) {
    std::string error;
    auto path = TryParse(text, &error);
    if (!path) throw InvalidPathError(error);
    return *std::move(path);
}

// Nothing is checked here, so the caller must vouch for every key.
Path Path::FromValidKeys(std::vector<std::string> keys) { return Path(std::move(keys)); }

// The view points into this path's last key and lasts only while that key is unchanged.
std::string_view Path::Key() const { return keys_.empty() ? std::string_view() : std::string_view(keys_.back()); }

// Valid keys hold no '/', so parsing the result gives the same path back.
std::string Path::ToString() const {
    std::string out;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (i > 0) out += '/';
        out += keys_[i];
    }
    return out;
}

std::string Path::Describe() const { return keys_.empty() ? std::string("/") : ToString(); }

std::string Path::Abbreviated() const {
    constexpr std::size_t kShown = 100;
    if (keys_.empty()) return "/";
    std::string out;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (i > 0) out += '/';
        // The first key is shown whole whatever its length. With keys of 60 and 50 bytes, `out`
        // holds 61 with the slash, 111 would pass the limit, and the text ends in "/...".
        if (out.size() + keys_[i].size() > kShown && i > 0) return out + "...";
        out += keys_[i];
    }
    return out;
}

std::optional<std::string> PathDepthProblem(const Path& path) {
    // Parsing does not limit depth, so this is a separate check: 32 keys pass, 33 do not.
    if (path.size() <= kMaxDepth) return std::nullopt;
    return fmt::format("invalid path \"{}\": it is {} levels deep, and the database holds at most {} levels", path.Abbreviated(),
                       path.size(), kMaxDepth);
}

Path Path::Parent() const {
    // The root is its own parent; the test also keeps end() - 1 below from stepping before the
    // beginning.
    if (keys_.empty()) return *this;
    return Path(std::vector<std::string>(keys_.begin(), keys_.end() - 1));
}

Path Path::Child(const Path& relative) const {
    std::vector<std::string> keys;
    keys.reserve(keys_.size() + relative.keys_.size());
    keys.insert(keys.end(), keys_.begin(), keys_.end());
    keys.insert(keys.end(), relative.keys_.begin(), relative.keys_.end());
    return Path(std::move(keys));
}

Path Path::Child(Path&& relative) const {
    std::vector<std::string> keys;
    keys.reserve(keys_.size() + relative.keys_.size());
    keys.insert(keys.end(), keys_.begin(), keys_.end());
    // Moves the strings one by one, leaving `relative` with the same number of keys but
    // unspecified texts.
    keys.insert(keys.end(), std::make_move_iterator(relative.keys_.begin()), std::make_move_iterator(relative.keys_.end()));
    return Path(std::move(keys));
}

Path Path::ChildKey(std::string key) const {
    std::vector<std::string> keys;
    keys.reserve(keys_.size() + 1);
    keys.insert(keys.end(), keys_.begin(), keys_.end());
    keys.push_back(std::move(key));
    return Path(std::move(keys));
}

Path Path::Suffix(std::size_t count) const {
    // Asking for as many keys as there are, or more, gives the root; "a/b/c" with a count of 1
    // gives "b/c".
    if (count >= keys_.size()) return Path();
    return Path(std::vector<std::string>(keys_.begin() + static_cast<std::ptrdiff_t>(count), keys_.end()));
}

bool Path::IsAncestorOrSelfOf(const Path& other) const {
    // Also keeps the loop within the other path's keys.
    if (keys_.size() > other.keys_.size()) return false;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // Whole keys are compared, so "a/b" is not an ancestor of "a/bc". The root has no keys to
        // compare and is an ancestor of every path.
        if (keys_[i] != other.keys_[i]) return false;
    }
    return true;
}

}  // namespace platform::database
