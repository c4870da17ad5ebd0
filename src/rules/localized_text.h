// A text shown to players in the three display languages, and the language to show it in.
#pragma once

#include <string_view>

#include "platform/localization.h"

namespace game {

struct LocalizedText {
    std::string_view defaultText;
    std::string_view english;
    std::string_view japanese;

    [[nodiscard]] std::string_view Get(platform::TextLanguage language) const {
        return platform::PickByLanguage(language, defaultText, english, japanese);
    }
};

// The current world's display language; the default language when no world is current.
[[nodiscard]] platform::TextLanguage DisplayLanguage();

}  // namespace game
