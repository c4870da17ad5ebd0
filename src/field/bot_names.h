// The words bots are named from (content/bots.json): 25 for the default language, 25 for every
// other language, and the nickname format, whose two placeholders take a word and then a
// three-digit number ("{word}{number}"). Fixed texts of the game, read once at start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

struct BotNames {
    static constexpr const char* kBotsFile = "bots.json";
    static constexpr std::size_t kWordCount = 25;
    static constexpr std::int32_t kMinNumber = 100;
    static constexpr std::int32_t kMaxNumber = 999;

    std::vector<std::string> defaultLanguageWords;
    std::vector<std::string> otherLanguageWords;
    std::string nicknameFormat;  // named placeholders {word} and {number}

    // The nickname of a word and a number.
    [[nodiscard]] std::string Format(const std::string& word, std::int32_t number) const;
};

// Reads the parsed bots.json: exactly 25 non-empty words in each list, and a format that takes
// the word and then the number. Anything wrong is a ContentError naming the file and the field.
[[nodiscard]] BotNames ReadBotNames(const nlohmann::json& document);
// Reads bots.json from the content folder.
[[nodiscard]] BotNames LoadBotNames(const std::filesystem::path& directory);

}  // namespace game
