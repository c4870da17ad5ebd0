/*
 * Drives the Japanese glyph preload inside a simulated engine world, where time moves only through
 * explicitly run frames. The system language is planted through a fake environment, the component
 * gets two fonts whose glyph tables start empty, and frames are then run until the language choice
 * and the preload have had their time. The starting language, the fonts and a stored choice must
 * be in place before the first frame runs. The character set itself is checked without a world,
 * against the Japanese text found in the game's texts, content and sources.
 */
#include "startup/font_preloader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/world.h"
#include "platform/device.h"
#include "platform/font_asset.h"
#include "platform/localization.h"
#include "startup/startup_texts.h"

namespace {

using game::FontPreloader;
using game::LanguagePreference;

// A font source that covers every character of the Japanese set.
std::shared_ptr<platform::CoverageTableFontSource> JapaneseSource() {
    std::vector<platform::CoverageTableFontSource::Entry> entries;
    // Glyph numbers start at 1 because index 0 conventionally stands for the missing glyph in a
    // font.
    std::uint32_t glyph = 1;
    for (char32_t c : engine::text::ToCodePoints(FontPreloader::BuildJapaneseCharacterSet())) {
        entries.push_back({c, glyph++, 6, 6});
    }
    return std::make_shared<platform::CoverageTableFontSource>("Japanese", std::move(entries));
}

std::shared_ptr<platform::FontAsset> JapaneseFont(const char* name) {
    // Each call builds its own source and asset, so filling one font leaves the others empty.
    return std::make_shared<platform::FontAsset>(name, JapaneseSource(),
                                                 platform::FontAssetSettings{.atlasWidth = 512, .atlasHeight = 512});
}

bool HoldsTheWholeSet(platform::FontAsset& font) {
    return font.HasCharacters(FontPreloader::BuildJapaneseCharacterSet());
}

// Members are destroyed in reverse order of declaration: errors goes first, then the vector its
// sink writes to, and the world last. Keep errors at the end and scope after world when adding
// members.
class FontPreloaderTest : public ::testing::Test {
protected:
    FontPreloaderTest() {
        errors = world.log().AddSink([this](const engine::LogRecord& r) {
            if (r.level == engine::LogLevel::Error) errorLog.push_back(r.message);
        });
    }

    void SetSystemLanguage(std::string lang) {
        platform::DeviceOptions options;
        // The lambda owns a copy of lang because it outlives this call. Every variable other than
        // LANG reads as unset, so the language settings of the machine running the tests cannot
        // leak in.
        options.environment = [lang](const char* name) -> std::optional<std::string> {
            if (std::strcmp(name, "LANG") == 0) return lang;
            return std::nullopt;
        };
        world.registry().Emplace<platform::Device>(*platform::Device::Open(options));
    }

    FontPreloader& AddPreloader() {
        FontPreloader& preloader = engine::GameObject::Create("FontPreloader").AddComponent<FontPreloader>();
        // The fonts are handed over after the component exists but before a frame has run. A test
        // that wants other starting fonts must change light or bold before calling this.
        preloader.notoSansJPLight = light;
        preloader.notoSansJPBold = bold;
        return preloader;
    }

    // The default is 30 frames of 1/30 s, one simulated second, which is ample for the 100 ms wait
    // before the preload.
    void Run(int frames = 30) { world.RunFrames(frames, 1.0f / 30.0f); }

    std::optional<std::string> Selected() { return platform::Localization::Current().SelectedLocaleCode(); }

    engine::World world;
    engine::WorldScope scope{world};
    std::shared_ptr<platform::FontAsset> light = JapaneseFont("light");
    std::shared_ptr<platform::FontAsset> bold = JapaneseFont("bold");
    std::vector<std::string> errorLog;
    engine::Subscription errors;
};

TEST_F(FontPreloaderTest, TheLanguageComesFromTheStoredChoiceElseTheSystemLanguage) {
    // Only Japanese has two spellings: "ja_JP.UTF-8" is stored as "jp" but selects the locale
    // "ja". Korean and English use the same code for both.
    struct Case {
        const char* name;
        const char* stored;  // null: nothing stored yet
        const char* system;
        const char* expectedStored;
        std::optional<std::string> expectedLocale;
    } cases[] = {
        {"first start on a Korean device", nullptr, "ko_KR.UTF-8", "ko", "ko"},
        {"first start on a Japanese device", nullptr, "ja_JP.UTF-8", "jp", "ja"},
        {"first start on any other device", nullptr, "fr_FR.UTF-8", "en", "en"},
        {"a stored choice wins over the system language", "en", "ja_JP.UTF-8", "en", "en"},
        {"the stored Japanese code", "jp", "ko_KR.UTF-8", "jp", "ja"},
        {"an unknown stored code leaves the selection alone", "xx", "ko_KR.UTF-8", "xx", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own, so a preference stored by one case cannot reach the
        // next. The nested scope makes the Current() calls below resolve to this world instead of
        // the fixture's.
        engine::World caseWorld;
        engine::WorldScope caseScope(caseWorld);
        platform::DeviceOptions options;
        const std::string system = c.system;
        options.environment = [system](const char* name) -> std::optional<std::string> {
            if (std::strcmp(name, "LANG") == 0) return system;
            return std::nullopt;
        };
        caseWorld.registry().Emplace<platform::Device>(*platform::Device::Open(options));
        if (c.stored != nullptr) engine::Preferences::Current().SetString(LanguagePreference::Key, c.stored);

        engine::GameObject::Create("FontPreloader").AddComponent<FontPreloader>();
        // Three frames of 20 ms are enough for the language choice and end before the 100 ms
        // preload wait, so the missing fonts play no part.
        caseWorld.RunFrames(3, 0.02f);

        EXPECT_EQ(engine::Preferences::Current().GetString(LanguagePreference::Key), c.expectedStored);
        EXPECT_EQ(platform::Localization::Current().SelectedLocaleCode(), c.expectedLocale);
    }
}

TEST_F(FontPreloaderTest, TheSelectionWaitsForTheLocalisationToInitialise) {
    SetSystemLanguage("ko_KR.UTF-8");
    // The hold must be in place before the component is added, or the first frames would already
    // select a locale.
    platform::Localization::Current().HoldInitialization(true);
    AddPreloader();
    Run(5);
    EXPECT_EQ(Selected(), std::nullopt);
    // The preference must stay unwritten too: a choice is stored only once the localisation can
    // take it.
    EXPECT_FALSE(engine::Preferences::Current().HasKey(LanguagePreference::Key));

    platform::Localization::Current().HoldInitialization(false);
    Run(2);
    EXPECT_EQ(Selected(), "ko");
}

TEST_F(FontPreloaderTest, AJapaneseStartFillsBothFontsOnce) {
    SetSystemLanguage("ja_JP.UTF-8");
    FontPreloader& preloader = AddPreloader();
    // Short frames keep this at 60 ms. Three frames of Run would last about 100 ms and could reach
    // the preload.
    world.RunFrames(3, 0.02f);
    EXPECT_EQ(Selected(), "ja");
    EXPECT_FALSE(preloader.IsPreloaded());  // 100 ms and a frame later
    EXPECT_FALSE(HoldsTheWholeSet(*light));

    // Ten frames of 1/30 s add about 333 ms, well past the wait.
    Run(10);
    EXPECT_TRUE(preloader.IsPreloaded());
    EXPECT_TRUE(HoldsTheWholeSet(*light));
    EXPECT_TRUE(HoldsTheWholeSet(*bold));
    EXPECT_TRUE(errorLog.empty());
}

TEST_F(FontPreloaderTest, JapaneseChosenLaterPreloadsOnceAndNeverAgain) {
    SetSystemLanguage("en_US.UTF-8");
    FontPreloader& preloader = AddPreloader();
    Run();
    EXPECT_EQ(Selected(), "en");
    EXPECT_FALSE(preloader.IsPreloaded());
    // An English start must not draw a single glyph, which is stricter than lacking the whole set.
    EXPECT_TRUE(light->glyphLookupTable().empty());

    platform::Localization::Current().SetSelectedLocale("ja");
    // The locale is switched first because the handler is called by hand and has to find the new
    // selection.
    preloader.OnLanguageChanged();
    Run();
    EXPECT_TRUE(preloader.IsPreloaded());
    EXPECT_TRUE(HoldsTheWholeSet(*light));

    // Away and back again: nothing more is drawn, even into a font that lacks the set.
    auto fresh = JapaneseFont("fresh");
    // The light font is already full, so a second preload into it would go unnoticed. An empty
    // font in its place would show it.
    preloader.notoSansJPLight = fresh;
    platform::Localization::Current().SetSelectedLocale("en");
    preloader.OnLanguageChanged();
    platform::Localization::Current().SetSelectedLocale("ja");
    preloader.OnLanguageChanged();
    Run();
    EXPECT_TRUE(fresh->glyphLookupTable().empty());
}

TEST_F(FontPreloaderTest, AFontThatHoldsTheSetIsLeftAsItIs) {
    SetSystemLanguage("ja_JP.UTF-8");
    // Filling the font beforehand leaves the preload nothing to draw, yet it must still end up
    // counted as preloaded.
    ASSERT_TRUE(light->TryAddCharacters(FontPreloader::BuildJapaneseCharacterSet()));
    const auto glyphsBefore = light->glyphLookupTable().size();
    // Taken by value, not by reference, so that the comparison below is against the state before
    // the preload.
    const auto pixelsBefore = light->atlasPages();
    FontPreloader& preloader = AddPreloader();
    Run();
    EXPECT_TRUE(preloader.IsPreloaded());
    EXPECT_EQ(light->glyphLookupTable().size(), glyphsBefore);
    ASSERT_EQ(light->atlasPages().size(), pixelsBefore.size());
    EXPECT_EQ(light->atlasPages()[0].pixels, pixelsBefore[0].pixels);
}

TEST_F(FontPreloaderTest, WithoutEitherFontTheFailureIsLoggedAndNothingCountsAsPreloaded) {
    SetSystemLanguage("ja_JP.UTF-8");
    // Both pointers are cleared before AddPreloader copies them into the component.
    light.reset();
    bold.reset();
    FontPreloader& preloader = AddPreloader();
    Run();
    EXPECT_FALSE(preloader.IsPreloaded());
    // One error covers both absent fonts. The assertion stops the test before errorLog[0] is read
    // from an empty vector.
    ASSERT_EQ(errorLog.size(), 1u);
    EXPECT_NE(errorLog[0].find("Japanese font"), std::string::npos);
}

TEST_F(FontPreloaderTest, ASecondPreloaderDestroysItselfAndTheFirstStays) {
    SetSystemLanguage("ko_KR.UTF-8");
    FontPreloader& first = AddPreloader();
    // The returned reference is dropped on purpose, since this component does not survive the
    // frames that follow.
    AddPreloader();
    Run(2);
    EXPECT_EQ(FontPreloader::Instance(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<FontPreloader>().size(), 1u);
}

bool IsJapaneseScript(char32_t c) {
    // The ranges hold CJK punctuation with both kana blocks, the unified ideographs, and the
    // half-width and full-width forms. Hangul syllables start at U+AC00 and fall outside, so
    // Korean text in the scanned files is never reported; a full-width letter such as U+FF21 is
    // checked, a plain "A" is not.
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Every kana, kanji or full-width character of `text` that the set lacks.
std::u32string NotInSet(std::string_view text, const std::u32string& set) {
    std::u32string missing;
    for (char32_t c : engine::text::ToCodePoints(text)) {
        // The last condition lists a missing character once, however often the text repeats it.
        if (IsJapaneseScript(c) && set.find(c) == std::u32string::npos && missing.find(c) == std::u32string::npos) {
            missing.push_back(c);
        }
    }
    return missing;
}

TEST(JapaneseCharacterSet, HoldsEveryCharacterOfTheGamesTexts) {
    const std::u32string set = engine::text::ToCodePoints(FontPreloader::BuildJapaneseCharacterSet());
    for (const game::LocalizedText& text : game::texts::All()) {
        // Comparing the missing characters as text, not as a count, makes a failure print exactly
        // what to add.
        EXPECT_EQ(engine::text::FromCodePoints(NotInSet(text.japanese, set)), "") << text.japanese;
    }
    // The content's names and the texts written in the sources of every subsystem. A character
    // reported here belongs in the preload's fixed texts.
    std::vector<std::filesystem::path> files;
    for (const char* root : {HEROFIELD_CONTENT_DIR, HEROFIELD_SOURCE_DIR "/src"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            // Whole files are scanned, so a Japanese character in a source comment has to be in
            // the set as well.
            if (entry.is_regular_file() && (extension == ".json" || extension == ".h" || extension == ".cpp")) {
                files.push_back(entry.path());
            }
        }
    }
    // Without this, a wrong directory that yields no files would let the loop below pass without
    // checking anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(engine::text::FromCodePoints(NotInSet(content, set)), "")
            << file << ": add these characters to the fixed texts of src/startup/font_preloader.cpp";
    }
}

}  // namespace
