// The localisation system of one world: the available locales, the selected one (or none) and
// the rule every language-dependent text follows: the selected locale's code, or the default
// code without one; the English code means English, the Japanese code Japanese, anything else
// the default language.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"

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

// Picks the text for a language code (the English code English, the Japanese code Japanese,
// any other code the default language).
template <typename T>
const T& PickByCode(std::string_view code, const T& defaultText, const T& english, const T& japanese) {
    return PickByLanguage(LanguageOfCode(code), defaultText, english, japanese);
}

// Picks a content name: the English or Japanese one when it is not empty, else the default.
[[nodiscard]] inline const std::string& PickNameByLanguage(TextLanguage language, const std::string& defaultName,
                                                           const std::string& english, const std::string& japanese) {
    const std::string& picked = PickByLanguage(language, defaultName, english, japanese);
    return picked.empty() ? defaultName : picked;
}

class Localization {
public:
    Localization();

    // The localisation of the current world (created with the default locales on first use).
    static Localization& Current();

    [[nodiscard]] const std::vector<Locale>& AvailableLocales() const { return locales; }
    void SetAvailableLocales(std::vector<Locale> available) { locales = std::move(available); }

    // Starts the initialisation on the first call; it completes at the world's next service
    // delivery (or, while held, at the first one after the hold is released). Every call
    // returns the same operation. REQUIRES: a world is current.
    engine::Task<void> InitializationOperation();
    [[nodiscard]] bool IsInitialized() const { return initialized; }
    // Tests: keeps the initialisation from completing until released.
    void HoldInitialization(bool hold) { initializationHeld = hold; }

    [[nodiscard]] const std::optional<std::string>& SelectedLocaleCode() const { return selected; }
    // The available locale with the selected code, or null (none selected, or a code that no
    // available locale has).
    [[nodiscard]] const Locale* SelectedLocale() const;
    // Selects a locale by code (none clears); raises the change event only on a real change.
    // Callers that pick from AvailableLocales() refuse unknown codes themselves.
    void SetSelectedLocale(std::optional<std::string> code);

    // The selected code, or the default code when none is selected.
    [[nodiscard]] std::string CurrentCode() const;
    [[nodiscard]] TextLanguage CurrentLanguage() const { return LanguageOfCode(CurrentCode()); }

    engine::Listenable<>& OnSelectedLocaleChanged() { return selectedLocaleChanged; }

private:
    void CompleteInitialization();

    std::vector<Locale> locales;
    std::optional<std::string> selected;
    engine::Event<> selectedLocaleChanged;
    std::shared_ptr<engine::TaskCompletionSource<void>> initialization;
    std::optional<engine::Task<void>> initializationTask;
    engine::Subscription initializationPump;
    bool initializationHeld = false;
    bool initialized = false;
};

// Shorthand for the current world's language.
[[nodiscard]] inline TextLanguage CurrentLanguage() { return Localization::Current().CurrentLanguage(); }

}  // namespace platform
