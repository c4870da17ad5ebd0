// Reading bots.json.
#include "field/bot_names.h"

#include <fmt/format.h>

#include "rules/content_reader.h"

namespace game {

// Loads and checks the bots' word lists and nickname format, and builds nicknames from them.
// LoadBotNames parses the file and hands it to ReadBotNames, which takes both lists through
// ReadWords and then runs Format once on a sample. The trial matters because the format is a
// runtime string: fmt reports a bad one by throwing format_error only when it is used.
std::string BotNames::Format(const std::string& word, std::int32_t number) const {
    return fmt::format(fmt::runtime(nicknameFormat), fmt::arg("word", word), fmt::arg("number", number));
}

namespace {

// Nickname generation draws its index from kWordCount, not from the list's own size, so a shorter
// list must not pass.
std::vector<std::string> ReadWords(EntryReader& root, std::string_view key) {
    std::vector<std::string> words = root.Strings(key);
    if (words.size() != BotNames::kWordCount) {
        root.Fail(key, fmt::format("must hold {} words, holds {}", BotNames::kWordCount, words.size()));
    }
    for (const std::string& word : words) {
        if (word.empty()) root.Fail(key, "holds an empty word");
    }
    return words;
}

}  // namespace

BotNames ReadBotNames(const nlohmann::json& document) {
    EntryReader root(document, BotNames::kBotsFile);
    BotNames names;
    names.defaultLanguageWords = ReadWords(root, "defaultLanguageWords");
    names.otherLanguageWords = ReadWords(root, "otherLanguageWords");
    root.ReadName("nicknameFormat", names.nicknameFormat);
    root.Finish();
    // A sample shows the format takes both, the word first; the marker is no text a format holds.
    const std::string marker = "\x1F";
    std::string sample;
    try {
        sample = names.Format(marker, BotNames::kMinNumber);
    } catch (const fmt::format_error& e) {
        root.Fail("nicknameFormat", fmt::format("is not a format with {{word}} and {{number}}: {}", e.what()));
    }
    // "{word}{number}" gives the marker and then 100, found at 0 and 1; the reverse order gives 3
    // and 0 and is refused, as is a missing placeholder (npos).
    const std::size_t word = sample.find(marker);
    const std::size_t number = sample.find(std::to_string(BotNames::kMinNumber));
    if (word == std::string::npos || number == std::string::npos || word > number) {
        root.Fail("nicknameFormat", "must place {word} and then {number}");
    }
    return names;
}

BotNames LoadBotNames(const std::filesystem::path& directory) {
    return ReadBotNames(ReadContentFile(directory / BotNames::kBotsFile));
}

}  // namespace game
