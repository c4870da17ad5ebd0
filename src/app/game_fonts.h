// The font assets the game's scenes use: the nickname font (Hangul, authored with the common
// syllables) and the two dynamic Japanese fonts the preload fills. A font whose file is missing
// is left out, and the reason kept for the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/font_asset.h"

namespace app {

struct GameFonts {
    std::shared_ptr<platform::FontAsset> nickname;
    std::shared_ptr<platform::FontAsset> japaneseLight;
    std::shared_ptr<platform::FontAsset> japaneseBold;
    std::vector<std::string> problems;

    // Reads the system's font files; never fails (missing fonts are left out).
    static GameFonts Load();
};

}  // namespace app
