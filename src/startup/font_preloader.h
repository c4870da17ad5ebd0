// Picks the game's language at start (the stored choice, or the first time the device's system
// language) and selects the matching locale; when that is Japanese, fills the two dynamic
// Japanese font assets with the characters the game's texts use ahead of time, so Japanese text
// never stalls while glyphs are drawn into the atlas. One per run: it survives scene loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/task.h"

namespace platform {
class FontAsset;
struct Locale;
}

namespace game {

// The language preference: its key and the three codes it stores.
struct LanguagePreference {
    static constexpr std::string_view Key = "language";
    // The stored code for a system language: Japanese "jp", Korean the default code, any other
    // language English.
    [[nodiscard]] static std::string CodeForSystemLanguage();
    // The available locale a stored code selects: the locale of that code, or the Japanese
    // locale for the Japanese preference code; null when none is available.
    [[nodiscard]] static const platform::Locale* LocaleFor(std::string_view code);
    // The locale code is the Japanese locale's (the glyph preload's language).
    [[nodiscard]] static bool IsJapaneseLocale(std::string_view localeCode);
};

class FontPreloader final : public engine::Component {
public:
    // The registered preloader, else the first one in the loaded scenes.
    static FontPreloader* Instance();

    // Set by the scene; either may be missing.
    std::shared_ptr<platform::FontAsset> notoSansJPLight;
    std::shared_ptr<platform::FontAsset> notoSansJPBold;

    // True once a Japanese preload has completed; never false again in a run.
    [[nodiscard]] bool IsPreloaded() const { return preloaded; }

    // Starts the Japanese preload when nothing was preloaded yet and the Japanese locale is
    // selected.
    void StartPreload();
    // Called by the settings screen after it selected another locale.
    void OnLanguageChanged();

    // The Japanese characters the game's texts use: kana, punctuation, full-width forms and
    // the kanji of the game's Japanese texts. UTF-8.
    [[nodiscard]] static std::string BuildJapaneseCharacterSet();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FontStartupRoutine();
    engine::Routine LocaleSelectionRoutine();
    // Takes the fonts as they are when it starts; `self` is asked again after each wait, since
    // the preloader may be gone by then.
    static engine::Task<void> PreloadJapaneseAsync(engine::Ref<FontPreloader> self,
                                                   std::shared_ptr<platform::FontAsset> light,
                                                   std::shared_ptr<platform::FontAsset> bold);
    [[nodiscard]] static bool JapaneseSelected();

    bool preloaded = false;
    bool duplicate = false;
};

}  // namespace game
