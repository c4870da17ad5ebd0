/*
 * Drives the localization service of a world: initialisation that completes when the world steps,
 * selection of a locale by code, and the text language that follows from it. The fixture enters a
 * world's scope before it asks for the current service, so each of its tests starts with nothing
 * selected. The last test covers the functions that pick a text by code or language, which need no
 * world.
 */
#include "platform/localization.h"

#include <gtest/gtest.h>

#include "support/auth_fixture.h"

namespace {

using platform::Localization;
using platform::LocaleCodes;
using platform::TextLanguage;

class LocalizationTest : public ::testing::Test {
protected:
    testing_support::AuthBackend backend;
    std::unique_ptr<engine::World> world = backend.NewWorld();
    engine::WorldScope scope{*world};
    // Members are built in declaration order, and this one must come last: the backend makes the
    // world, the scope makes it current, and only then does Current() find this world's service.
    Localization& localization = Localization::Current();
};

TEST_F(LocalizationTest, InitialisationCompletesFromTheFrameAndCanBeHeld) {
    engine::Task<void> init = localization.InitializationOperation();
    EXPECT_FALSE(init.IsCompleted());
    EXPECT_FALSE(localization.IsInitialized());
    world->Step(0.02f);
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_TRUE(localization.IsInitialized());
    EXPECT_TRUE(localization.InitializationOperation().IsCompletedSuccessfully());  // the same operation

    // A second world has its own service, so the finished initialisation above does not carry over
    // to it.
    auto other = backend.NewWorld("held");
    engine::WorldScope otherScope(*other);
    Localization& held = Localization::Current();
    held.HoldInitialization(true);
    engine::Task<void> waiting = held.InitializationOperation();
    // One step was enough without the hold, so five frames without completion show that the hold
    // is what stops it.
    other->RunFrames(5, 0.02f);
    EXPECT_FALSE(waiting.IsCompleted());
    held.HoldInitialization(false);
    other->Step(0.02f);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(LocalizationTest, SelectingALocaleRaisesTheEventOnlyOnAChange) {
    ASSERT_EQ(localization.AvailableLocales().size(), 3u);
    EXPECT_EQ(localization.AvailableLocales()[0].code, "ko");
    EXPECT_EQ(localization.AvailableLocales()[1].code, "en");
    EXPECT_EQ(localization.AvailableLocales()[2].code, "ja");
    EXPECT_EQ(localization.SelectedLocale(), nullptr);
    EXPECT_EQ(localization.CurrentCode(), LocaleCodes::Default);

    int changes = 0;
    engine::Subscription watch = localization.OnSelectedLocaleChanged().Subscribe([&] { ++changes; });
    struct Step {
        std::optional<std::string> code;
        int changesAfter;
        TextLanguage language;
    } steps[] = {
        {"en", 1, TextLanguage::English},
        {"en", 1, TextLanguage::English},  // no change, no event
        {"jp", 2, TextLanguage::Default},  // the stored Japanese code is not the Japanese locale's
        {"ja", 3, TextLanguage::Japanese},
        {std::nullopt, 4, TextLanguage::Default},
        {"ko", 5, TextLanguage::Default},
    };
    // The rows depend on their order, since each starts from the selection the previous one left
    // and the count accumulates. Going from none to "ko" keeps the Default language yet raises the
    // event: the code is compared, not the language.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code.value_or("none"));
        localization.SetSelectedLocale(step.code);
        EXPECT_EQ(changes, step.changesAfter);
        EXPECT_EQ(localization.CurrentLanguage(), step.language);
    }
    ASSERT_NE(localization.SelectedLocale(), nullptr);
    EXPECT_EQ(localization.SelectedLocale()->name, "한국어");
    localization.SetSelectedLocale("fr");
    EXPECT_EQ(localization.SelectedLocale(), nullptr);  // no available locale has that code
    EXPECT_EQ(localization.CurrentLanguage(), TextLanguage::Default);
}

TEST(LocalizationTexts, CodesPickTheirLanguageAndEmptyNamesFallBack) {
    // Codes match exactly, so "EN" falls to the default text just as "jp" and the empty code do.
    struct Case {
        const char* code;
        const char* picked;
    } cases[] = {{"en", "english"}, {"ja", "japanese"}, {"ko", "default"}, {"jp", "default"}, {"", "default"},
                 {"EN", "default"}};
    const std::string d = "default", e = "english", j = "japanese";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(platform::PickByCode(c.code, d, e, j), c.picked);
    }
    // An empty English name gives the default name, not a blank.
    EXPECT_EQ(platform::PickNameByLanguage(TextLanguage::English, d, "", j), "default");
    EXPECT_EQ(platform::PickNameByLanguage(TextLanguage::Japanese, d, e, j), "japanese");
}

}  // namespace
