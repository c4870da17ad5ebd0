// The localisation system of one world: the available locales, the selected one (or none) and
// the rule every language-dependent text follows: the selected locale's code, or the default
// code without one; the English code means English, the Japanese code Japanese, anything else
// the default language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"

namespace platform {

enum class TextLanguage : std::uint8_t { Default, English, Japanese };

struct LocaleCodes {
    static constexpr std::string_view Default = "ko";
    static constexpr std::string_view English = "en";
    static constexpr std::string_view Japanese = "ja";
    // What the language preference stores for a Japanese device; selects the Japanese locale.
    static constexpr std::string_view JapaneseStored = "jp";
};

struct Locale {
    std::string code;
    std::string name;
};

[[nodiscard]] TextLanguage LanguageOfCode(std::string_view code);

// Picks the text of a language from the three variants.
template <typename T>
const T& PickByLanguage(TextLanguage language, const T& defaultText, const T& english,
                        const T& japanese) {
    switch (language) {
        case TextLanguage::English: return english;
        case TextLanguage::Japanese: return japanese;
        case TextLanguage::Default: break;
    }
    return defaultText;
}

class Localization {
public:
    Localization();

    // The localisation of the current world (created with the default locales on first use).
    static Localization& Current();

    [[nodiscard]] const std::vector<Locale>& AvailableLocales() const { return locales; }
    void SetAvailableLocales(std::vector<Locale> available) { locales = std::move(available); }

    [[nodiscard]] const std::optional<std::string>& SelectedLocaleCode() const { return selected; }
    // Selects a locale by code (none clears); raises the change event only on a real change.
    void SetSelectedLocale(std::optional<std::string> code);

    // The selected code, or the default code when none is selected.
    [[nodiscard]] std::string CurrentCode() const;
    [[nodiscard]] TextLanguage CurrentLanguage() const { return LanguageOfCode(CurrentCode()); }

    engine::Listenable<>& OnSelectedLocaleChanged() { return selectedLocaleChanged; }

private:
    std::vector<Locale> locales;
    std::optional<std::string> selected;
    engine::Event<> selectedLocaleChanged;
};

// Shorthand for the current world's language.
[[nodiscard]] inline TextLanguage CurrentLanguage() { return Localization::Current().CurrentLanguage(); }

}  // namespace platform
