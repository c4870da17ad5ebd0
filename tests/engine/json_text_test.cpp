/*
 * Holds engine::ParseJson and engine::ParseJsonOrDiscarded to what nlohmann's own parser does,
 * which is the reference here. A text goes through both parsers by way of Run, which turns either
 * a document or an exception into an Outcome, and the two outcomes are compared value by value or
 * error by error. The texts are the .json files under HEROFIELD_CONTENT_DIR and a table of written
 * cases. Since the expected result is computed while the test runs, a new table row needs only a
 * name and a text.
 */
#include "engine/json_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.h"

namespace {

using Json = nlohmann::json;

// Equal as documents and in the kind of every value: the library's == takes 1 and 1.0 as equal,
// which a reader of whole numbers must not.
void ExpectSameDocument(const Json& got, const Json& want, const std::string& where = "") {
    // Fatal and first, so the branches below can take both sides to be of one kind. The library
    // keeps 1 as an unsigned number and 1.0 as a float, so that pair stops here.
    ASSERT_EQ(got.type(), want.type()) << "at " << where;
    if (got.is_object()) {
        ASSERT_EQ(got.size(), want.size()) << "at " << where;
        auto a = got.begin();
        // The library's default object keeps its keys sorted, so walking both sides in step pairs
        // them whatever order the text had. The size check above keeps the first iterator from
        // running past its end.
        for (auto b = want.begin(); b != want.end(); ++a, ++b) {
            ASSERT_EQ(a.key(), b.key()) << "at " << where;
            // A fatal failure in the nested call returns from that call alone, so the remaining
            // members are still compared. The path grows on the way down, as in "/items/0/name".
            ExpectSameDocument(a.value(), b.value(), where + "/" + b.key());
        }
    } else if (got.is_array()) {
        ASSERT_EQ(got.size(), want.size()) << "at " << where;
        for (std::size_t i = 0; i < got.size(); ++i) ExpectSameDocument(got[i], want[i], where + "/" + std::to_string(i));
    } else if (got.is_number_float()) {
        // Comparing the printed form also tells -0.0 from 0.0, which == takes as equal.
        EXPECT_EQ(got.dump(), want.dump()) << "at " << where;  // the same double, NaN-free
    } else {
        EXPECT_EQ(got, want) << "at " << where;
    }
}

// What the library's parser says of a text: its document or its error.
struct Outcome {
    // Empty when the parse threw; the two fields below are filled only then.
    std::optional<Json> document;
    std::string error;
    int errorId = 0;
};

template <typename Parse>
Outcome Run(Parse&& parse) {
    Outcome outcome;
    try {
        outcome.document = parse();
    } catch (const Json::exception& e) {  // a parse_error, or out_of_range for a number past a double
        outcome.error = e.what();
        outcome.errorId = e.id;
    }
    return outcome;
}

void ExpectSameAsTheLibrary(const std::string& text) {
    // The reference runs first and decides which of the two branches below applies.
    const Outcome want = Run([&] { return Json::parse(text); });
    const Outcome got = Run([&] { return engine::ParseJson(text); });
    // Must be fatal: when only one parser accepts the text, the code below would read a document
    // that is not there.
    ASSERT_EQ(got.document.has_value(), want.document.has_value()) << got.error << " / " << want.error;
    if (want.document) {
        ExpectSameDocument(*got.document, *want.document);
    } else {
        // The library's message holds the position of the fault, so a fault found at another place
        // fails even if its kind is right.
        EXPECT_EQ(got.error, want.error);
        EXPECT_EQ(got.errorId, want.errorId);
    }
    // The variant that does not throw must give the same document, or a discarded value where the
    // other one throws.
    const Json discarded = engine::ParseJsonOrDiscarded(text);
    if (want.document) {
        ExpectSameDocument(discarded, *want.document);
    } else {
        EXPECT_TRUE(discarded.is_discarded());
    }
}

}  // namespace

TEST(JsonText, EveryContentFileReadsAsTheLibraryReadsIt) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(HEROFIELD_CONTENT_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        const std::optional<std::string> text = engine::ReadWholeFile(entry.path());
        ASSERT_TRUE(text.has_value());
        ExpectSameAsTheLibrary(*text);
        ++files;
    }
    // Without this a wrong or empty folder would pass, as the loop would compare nothing.
    EXPECT_GT(files, 17u);  // the catalogues, the field and combat files and the templates
}

TEST(JsonText, EachKindOfValueAndEachFaultAsTheLibrary) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        // Read directly.
        {"nested", R"({"b": [1, -2, 3.5, true, false, null, {"c": {}}, []], "a": "x"})"},
        {"whitespace everywhere", " \t\r\n{ \"a\" :\n[ 1 , 2 ]\t} \n"},
        {"a lone text", R"("text")"},
        {"a lone number", "42"},
        {"escapes", R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u4e00", "\ud83d\ude00", "\u0000"])"},
        {"UTF-8 of every length", "[\"a\xC3\xA9\xE4\xB8\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"]"},
        {"Hangul and kana", "{\"name\": \"\xEA\xB8\xB0\xEC\x82\xAC \xE3\x81\x82\"}"},
        {"whole numbers at their ends",
         "[0, -0, 9223372036854775807, -9223372036854775808, 18446744073709551615]"},
        {"fractions and exponents", "[0.1, -0.0, 1e5, 1E-5, 2.5e+3, 123456789.123456789, 5e-324, 1.7976931348623157e308]"},
        {"keys in any order", R"({"z": 1, "10": 2, "2": 3, "a": 4, "": 5})"},
        // Left to the library, which decides.
        {"a duplicate key", R"({"a": 1, "a": 2})"},
        {"a duplicate key in a nested object", R"([{"k": [1], "k": {"x": 0}}])"},
        {"beyond 64 bits", "[18446744073709551616, -9223372036854775809]"},
        {"beyond a double", "[1e999, -1e999, 1e-999]"},
        {"a byte order mark", "\xEF\xBB\xBF{\"a\": 1}"},
        {"deep nesting", std::string(300, '[') + std::string(300, ']')},
        // Faults.
        {"empty", ""},
        {"only space", "  \n"},
        {"cut off", R"({"items": [)"},
        {"cut off in a text", R"({"a": "abc)"},
        {"a trailing comma", R"({"a": 1,})"},
        {"a trailing comma in a list", "[1, 2,]"},
        {"a missing colon", R"({"a" 1})"},
        {"a key not a text", "{1: 2}"},
        {"text after the document", R"({"a": 1} x)"},
        {"two documents", "1 2"},
        {"a leading zero", "[01]"},
        {"a leading plus", "[+1]"},
        {"a bare point", "[.5]"},
        {"a point without digits", "[1.]"},
        {"an exponent without digits", "[1e]"},
        {"a minus alone", "[-]"},
        {"NaN", "[NaN]"},
        {"a misspelt word", "[tru]"},
        {"a word run on", "[truex]"},
        {"a comment", "// no\n{}"},
        {"single quotes", "{'a': 1}"},
        {"a control character in a text", "[\"a\tb\"]"},
        {"an unknown escape", R"(["\x41"])"},
        {"a short unicode escape", R"(["\u00G1"])"},
        {"a lone high surrogate", R"(["\ud83d"])"},
        {"a high surrogate and no low one", R"(["\ud83d\u0041"])"},
        {"a lone low surrogate", R"(["\ude00"])"},
        {"an invalid byte", "[\"\xFF\"]"},
        {"an overlong form", "[\"\xC0\x80\"]"},
        {"an encoded surrogate", "[\"\xED\xA0\x80\"]"},
        {"past the last code point", "[\"\xF4\x90\x80\x80\"]"},
        {"a cut-off sequence", "[\"\xE4\xB8\"]"},
        {"a NUL outside a text", std::string("[1,\0 2]", 7)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ExpectSameAsTheLibrary(row.text);
    }
}
