// The direct JSON reader and its hand-over to the library's parser.
#include "engine/json_text.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/text.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads one document. Every method returns false where the text is not one it reads exactly as
// the library would; the caller then asks the library, which decides.
class DirectReader {
public:
    // Keeps pointers into the caller's bytes and copies nothing, so the text must outlive the
    // reader.
    explicit DirectReader(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    // True only if one value, with optional space around it, takes up the whole text: `1 2` reads
    // 1 and then fails, because p is not at the end.
    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p == end;
    }

private:
    // Deeper documents are the library's (its parser keeps its own stack, not the call stack).
    static constexpr int kMaxDepth = 200;

    // May stop at the end of the text, so callers compare p with end before they look at *p.
    void SkipSpace() {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    // Picks the reader by the first character. `depth` counts the containers already open around
    // this value: the outermost array sees 0 and the 200th nested one sees 199 and is read, while
    // the 201st sees 200 and makes the whole read fail. Both container readers recurse through
    // here, so this one test bounds the call stack.
    bool Value(Json& out, int depth) {
        if (p == end) return false;
        switch (*p) {
            case '{': return depth < kMaxDepth && Object(out, depth + 1);
            case '[': return depth < kMaxDepth && Array(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't': return Literal("true", out, Json(true));
            case 'f': return Literal("false", out, Json(false));
            case 'n': return Literal("null", out, Json(nullptr));
            // Also takes each character that can start no value, such as `]` or `x`; Number
            // refuses whatever is not a minus sign or a digit.
            default: return Number(out);
        }
    }

    // Matches the word alone and does not look at what follows it. In `trueish` the literal
    // succeeds, and the caller then fails on the `i`, which is neither a separator nor the end.
    bool Literal(std::string_view word, Json& out, Json value) {
        // The length is compared first, so the view never reaches past the end of the text.
        if (static_cast<std::size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) return false;
        p += word.size();
        out = std::move(value);
        return true;
    }

    // Expects p on the opening brace. Values are read straight into their place in `out`, so a
    // false return leaves it partly filled; ReadDirectly then drops the document.
    bool Object(Json& out, int depth) {
        ++p;  // '{'
        out = Json::object();
        // A reference into the storage `out` owns: assigning `out` again would leave it dangling.
        auto& members = *out.get_ptr<Json::object_t*>();
        SkipSpace();
        if (p != end && *p == '}') {
            ++p;
            return true;
        }
        while (true) {
            // Each turn must begin on a key's quote. After a comma a closing brace is therefore
            // refused, so `{"a":1,}` is not read here.
            if (p == end || *p != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (p == end || *p != ':') return false;
            ++p;
            SkipSpace();
            // The library keeps the last of equal keys; such a text is left to it.
            auto [member, added] = members.try_emplace(std::move(key));
            if (!added || !Value(member->second, depth)) return false;
            SkipSpace();
            if (p == end) return false;
            if (*p == '}') {
                ++p;
                return true;
            }
            if (*p != ',') return false;
            ++p;
            SkipSpace();
        }
    }

    // Expects p on the opening bracket, and like Object fills `out` in place.
    bool Array(Json& out, int depth) {
        ++p;  // '['
        out = Json::array();
        auto& items = *out.get_ptr<Json::array_t*>();
        SkipSpace();
        if (p != end && *p == ']') {
            ++p;
            return true;
        }
        while (true) {
            // The new element starts as null and Value overwrites it. The reference stays good
            // during the nested read, because `items` grows again only after Value has returned. A
            // trailing comma, as in `[1,]`, fails here: Value meets the bracket and passes it to
            // Number.
            if (!Value(items.emplace_back(), depth)) return false;
            SkipSpace();
            if (p == end) return false;
            if (*p == ']') {
                ++p;
                return true;
            }
            if (*p != ',') return false;
            ++p;
            SkipSpace();
        }
    }

    // The default bounds fit an ordinary continuation byte; Utf8Length narrows them for the second
    // byte after certain lead bytes.
    static bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return c >= low && c <= high;
    }

    // The length of the well-formed UTF-8 sequence at `s` (the same table the library checks), or
    // 0 for a malformed one.
    std::size_t Utf8Length(const char* s) const {
        // `s` must be before the end, since the lead byte is read unchecked. The later bytes are
        // read only once `left` shows that they exist.
        const auto left = static_cast<std::size_t>(end - s);
        const auto b = [s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
        const unsigned char c = b(0);
        // C0 and C1 are left out because they could only start overlong forms of ASCII. They and
        // stray continuation bytes fall through to the final 0.
        if (c >= 0xC2 && c <= 0xDF) return left >= 2 && Continuation(b(1)) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (left < 3) return 0;
            // After E0 a second byte below A0 would be an overlong form of a code point under
            // U+0800. After ED one above 9F would encode a surrogate: ED A0 80 would be U+D800.
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = c == 0xED ? 0x9F : 0xBF;
            return Continuation(b(1), low, high) && Continuation(b(2)) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (left < 4) return 0;
            // After F0 a second byte below 90 would be overlong, for a code point under U+10000;
            // after F4 one above 8F would pass U+10FFFF, the last code point.
            const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
            return Continuation(b(1), low, high) && Continuation(b(2)) && Continuation(b(3)) ? 4 : 0;
        }
        return 0;
    }

    // Shifts in four bits per digit, in either case: `00e9` gives 0, 0, 0xE, then 0xE9. On a bad
    // digit p has already moved, which does no harm as the whole read then fails.
    std::optional<std::uint32_t> Hex4() {
        if (end - p < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p++;
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return value;
    }

    // Entered with p just past the backslash; appends the decoded character and leaves p after the
    // escape.
    bool Escape(std::string& out) {
        if (p == end) return false;
        switch (*p++) {
            case '"': out.push_back('"'); return true;
            case '\\': out.push_back('\\'); return true;
            case '/': out.push_back('/'); return true;
            case 'b': out.push_back('\b'); return true;
            case 'f': out.push_back('\f'); return true;
            case 'n': out.push_back('\n'); return true;
            case 'r': out.push_back('\r'); return true;
            case 't': out.push_back('\t'); return true;
            case 'u': break;
            default: return false;
        }
        std::optional<std::uint32_t> code = Hex4();
        // A low surrogate may only follow a high one, so it cannot come first.
        if (!code || (*code >= 0xDC00 && *code <= 0xDFFF)) return false;
        if (*code >= 0xD800 && *code <= 0xDBFF) {
            if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
            p += 2;
            const std::optional<std::uint32_t> low = Hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        }
        text::AppendUtf8(out, static_cast<char32_t>(*code));  // never a surrogate here
        return true;
    }

    // Expects p on the opening quote. `run` marks the first byte not yet copied, so plain
    // stretches are appended whole: `a\nb` appends `a` at the backslash, a newline from Escape,
    // and `b` at the closing quote.
    bool String(std::string& out) {
        ++p;  // '"'
        const char* run = p;
        while (p != end) {
            // Unsigned, because where char is signed a byte from 0x80 up would be negative and
            // pass for a control character below.
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                out.append(run, p);
                ++p;
                return true;
            }
            if (c == '\\') {
                out.append(run, p);
                ++p;
                if (!Escape(out)) return false;
                // The next stretch starts after the escape; otherwise its raw characters would be
                // copied as well.
                run = p;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++p;
            } else {
                const std::size_t length = Utf8Length(p);
                if (length == 0) return false;
                p += length;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // The library's grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?; a whole number is
    // unsigned unless negative, and one beyond 64 bits becomes a double (left to the library).
    bool Number(Json& out) {
        const char* start = p;
        if (p != end && *p == '-') ++p;
        if (p == end || !Digit(*p)) return false;
        // Nothing more is taken after a leading zero. In `01` the number ends at the 0, and the
        // caller fails on the 1.
        if (*p == '0') {
            ++p;
        } else {
            while (p != end && Digit(*p)) ++p;
        }
        // The spelling, not the value, picks the type: `100` is an integer, while `100.0` and
        // `1e2` are doubles.
        bool whole = true;
        if (p != end && *p == '.') {
            whole = false;
            ++p;
            if (p == end || !Digit(*p)) return false;
            while (p != end && Digit(*p)) ++p;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            whole = false;
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !Digit(*p)) return false;
            while (p != end && Digit(*p)) ++p;
        }
        // The sign alone picks the signed type, so `-0` becomes a signed integer zero.
        if (whole && *start == '-') {
            std::int64_t value = 0;
            const auto [last, error] = std::from_chars(start, p, value);
            if (error != std::errc() || last != p) return false;
            out = value;
        } else if (whole) {
            std::uint64_t value = 0;
            const auto [last, error] = std::from_chars(start, p, value);
            // 18446744073709551615 still fits; one more gives an out-of-range error and a false
            // return. The comparison with p demands that the conversion used every character the
            // scan accepted.
            if (error != std::errc() || last != p) return false;
            out = value;
        } else {
            // from_chars ignores the locale, so the decimal point is a dot everywhere. A value
            // such as `1e999` comes back as out of range and is refused.
            double value = 0.0;
            const auto [last, error] = std::from_chars(start, p, value);
            if (error != std::errc() || last != p) return false;
            out = value;
        }
        return true;
    }

    // The next unread character. No method moves it back, so a reader that has returned false
    // cannot be used to try again.
    const char* p;
    const char* end;
};

// An empty result means only that the text was not read here, not that it is malformed. The text
// `null` gives a filled optional holding a null value, so callers must test the optional and not
// the document.
std::optional<Json> ReadDirectly(std::string_view text) {
    Json document;
    if (!DirectReader(text).Document(document)) return std::nullopt;
    return document;
}

}  // namespace

Json ParseJson(std::string_view text) {
    if (std::optional<Json> document = ReadDirectly(text)) return std::move(*document);
    // Starts again from the first character; nothing of the direct attempt is carried over.
    return Json::parse(text.begin(), text.end());
}

Json ParseJsonOrDiscarded(std::string_view text) {
    if (std::optional<Json> document = ReadDirectly(text)) return std::move(*document);
    // The null pointer means no parser callback, and false turns the exceptions off.
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace engine
