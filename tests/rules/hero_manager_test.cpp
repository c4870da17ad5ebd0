// The hero catalogue: lookups with their fallbacks, duplicates, display names, default combat
// behaviour by class, combat power, the installed content and the world's single catalogue.
#include "rules/hero_manager.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "rules/game_content.h"
#include "support/language_world.h"

namespace game {
namespace {

// Sets only what the catalogue is looked up by and leaves base stats and combat behaviour unset.
// The template name is derived from the display name, so a hero called "mage" refers to the
// template "hero_mage".
HeroInfo Hero(int id, HeroClass heroClass, HeroRarity rarity, const char* name,
              ElementType element = ElementType::None) {
    HeroInfo hero;
    hero.heroUniqueId = id;
    hero.displayName = name;
    hero.heroClass = heroClass;
    hero.heroRarity = rarity;
    hero.heroElement = element;
    hero.heroPrefab = std::string("hero_") + name;
    return hero;
}

// Every test gets a fresh world through the member below. Neither helper passes a world on, so the
// catalogues belong to whichever world is current, and a test must keep the fixture's world
// current while it creates them.
class HeroManagerTest : public testing::Test {
protected:
    // A catalogue that has awoken.
    static HeroManager& Awake(std::vector<HeroInfo> heroes, std::vector<ClassIconInfo> icons = {}) {
        // The new object is active, so the component awakes as it is added and its heroes already
        // have base stats when this returns. The status bar name is fixed here; its template need
        // not exist yet.
        return engine::GameObject::Create("catalogue")
            .AddComponent<HeroManager>(std::move(heroes), std::move(icons), "hero_status_bar");
    }
    // A catalogue on an object that was never active: nothing built yet.
    static HeroManager& Dormant(std::vector<HeroInfo> heroes) {
        // The object is switched off before the component is added. In the other order the
        // catalogue would awake at once and build the base stats whose absence the callers want to
        // see.
        engine::GameObject& object = engine::GameObject::Create("catalogue");
        object.SetActive(false);
        return object.AddComponent<HeroManager>(std::move(heroes), std::vector<ClassIconInfo>{}, "");
    }

    testing_support::LanguageWorld world;
};

TEST_F(HeroManagerTest, LookupsAndTheirFallbacks) {
    // The two entries with id 7 differ in class, rarity, element and name, so a getter that picked
    // the later one would fail here. The Mage icon is doubled for the same check on icons.
    HeroManager& catalogue = Awake({Hero(7, HeroClass::Mage, HeroRarity::Rare, "first", ElementType::Fire),
                                    Hero(3, HeroClass::Warrior, HeroRarity::Common, "other"),
                                    Hero(7, HeroClass::Priest, HeroRarity::Mythic, "second")},
                                   {{HeroClass::Mage, "class_mage"}, {HeroClass::Mage, "class_mage2"}});

    ASSERT_NE(catalogue.GetHeroData(7), nullptr);
    EXPECT_EQ(catalogue.GetHeroData(7)->displayName, "first") << "the earlier of two entries with one id";
    EXPECT_EQ(catalogue.GetHeroInfo(7), catalogue.GetHeroData(7));
    EXPECT_EQ(catalogue.GetHeroClass(7), HeroClass::Mage);
    EXPECT_EQ(catalogue.GetHeroRarity(7), HeroRarity::Rare);
    EXPECT_EQ(catalogue.GetHeroElement(7), ElementType::Fire);
    EXPECT_EQ(catalogue.GetClassIcon(HeroClass::Mage), "class_mage");

    // Id 99 is in no entry. Pointer getters answer null, while the value getters answer a
    // plausible default, so a caller that must tell a missing hero from a real Hunter has to use
    // GetHeroData.
    EXPECT_EQ(catalogue.GetHeroData(99), nullptr);
    EXPECT_EQ(catalogue.GetHeroPrefab(99), nullptr);
    EXPECT_EQ(catalogue.GetHeroClass(99), HeroClass::Hunter) << "not the first class";
    EXPECT_EQ(catalogue.GetHeroRarity(99), HeroRarity::Common);
    EXPECT_EQ(catalogue.GetHeroElement(99), ElementType::None);
    EXPECT_EQ(catalogue.GetClassIcon(HeroClass::Rogue), "");
    EXPECT_EQ(catalogue.CalculateHeroCombatPower(99, 5), 0);

    // The count is the length of the list, 3, although there are only two distinct ids. Index 2
    // reaches the second hero with id 7, which lookup by id does not return.
    EXPECT_EQ(catalogue.GetHeroCount(), 3);
    EXPECT_EQ(catalogue.GetAllHeroes()[2].displayName, "second") << "the authored list, duplicates included";
}

TEST_F(HeroManagerTest, TemplatesComeFromTheWorldsLibrary) {
    // The catalogue awakes before any template is in the library, and the lookups below still
    // succeed. Names are therefore resolved when asked for, not when the catalogue awakes.
    HeroManager& catalogue = Awake(
        {Hero(1, HeroClass::Mage, HeroRarity::Rare, "mage"), Hero(2, HeroClass::Rogue, HeroRarity::Rare, "rogue")});
    auto& library = engine::TemplateLibrary::Of(world.world);
    library.Add(std::make_shared<engine::Template>(engine::Template::Parse(nlohmann::json::object(), "hero_mage", "")));
    library.Add(
        std::make_shared<engine::Template>(engine::Template::Parse(nlohmann::json::object(), "hero_status_bar", "")));
    ASSERT_NE(catalogue.GetHeroPrefab(1), nullptr);
    EXPECT_EQ(catalogue.GetHeroPrefab(1)->name(), "hero_mage");
    EXPECT_EQ(catalogue.GetHeroPrefab(2), nullptr) << "no such template";
    ASSERT_NE(catalogue.GetStatusBarPrefab(), nullptr);
    EXPECT_EQ(catalogue.GetStatusBarPrefab()->name(), "hero_status_bar");
}

TEST_F(HeroManagerTest, StatsOfAnAbsentIdOrAnEntryWithoutBaseStatsAreAllTenWithAnError) {
    // Declared before the capture that writes to it, so that it is destroyed after the capture has
    // ended.
    std::vector<engine::LogRecord> log;
    const auto capture = world.CaptureLog(log);
    // Dormant leaves hero 1 findable but without base stats, which separates the two failures
    // tested here: an id that is absent and an entry that is not ready.
    HeroManager& catalogue = Dormant({Hero(1, HeroClass::Warrior, HeroRarity::Common, "Squire")});
    EXPECT_NE(catalogue.GetHeroData(1), nullptr) << "the lookup builds itself on first use";

    EXPECT_EQ(catalogue.GetHeroStatsAtEnhanceLevel(42, 3), Stats());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, engine::LogLevel::Error);
    EXPECT_NE(log[0].message.find("42"), std::string::npos) << log[0].message;

    // A present entry without base stats gets the same default stats as an absent id, but its
    // message carries the display name. The record count shows that each call logs exactly once.
    EXPECT_EQ(catalogue.GetHeroStatsAtEnhanceLevel(1, 0), Stats());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].message.find("Squire"), std::string::npos) << log[1].message;
    EXPECT_EQ(catalogue.CalculateHeroCombatPower(1, 0), 500) << "a Common hero without element, all 10s";

    // Builds by hand what a catalogue otherwise builds on awaking. The log is cleared afterwards,
    // so the final check covers only the two calls that follow.
    catalogue.InitializeAllRuntimeStats();
    log.clear();
    // Built directly from the same five identity values. Equal results at level 6 show that the
    // catalogue passes id and level through and adds nothing of its own.
    const HeroBaseStats expected(1, "Squire", HeroClass::Warrior, HeroRarity::Common, ElementType::None);
    EXPECT_EQ(catalogue.GetHeroStatsAtEnhanceLevel(1, 6), expected.CalculateStatsForEnhanceLevel(6));
    EXPECT_EQ(catalogue.CalculateHeroCombatPower(1, 6), expected.CalculateCombatPower(6));
    EXPECT_TRUE(log.empty());
}

TEST_F(HeroManagerTest, DefaultCombatBehaviourByClassUnlessAuthored) {
    // The last row passes a bare number in place of a named class and gets 5, the same range as
    // Barbarian and Paladin, so an unfamiliar class still ends up with a usable behaviour.
    const std::pair<HeroClass, float> ranges[] = {
        {HeroClass::Assassin, 4.0f},        {HeroClass::Rogue, 4.0f},     {HeroClass::Warrior, 4.0f},
        {HeroClass::Hunter, 10.0f},         {HeroClass::Mage, 8.0f},      {HeroClass::Necro, 8.0f},
        {HeroClass::Priest, 7.0f},          {HeroClass::Barbarian, 5.0f}, {HeroClass::Paladin, 5.0f},
        {static_cast<HeroClass>(12), 5.0f},
    };
    for (const auto& [heroClass, range] : ranges) {
        SCOPED_TRACE(static_cast<int>(heroClass));
        HeroInfo hero = Hero(1, heroClass, HeroRarity::Common, "hero");
        hero.InitializeRuntimeStats();
        // Stops the test before the next line would dereference a null behaviour.
        ASSERT_NE(hero.CombatBehavior(), nullptr);
        EXPECT_EQ(hero.CombatBehavior()->soloAttackRange, range);
    }
    HeroInfo authored = Hero(1, HeroClass::Hunter, HeroRarity::Common, "hero");
    // Set before the initialisation, which must fill in a default only where none is authored. 12
    // differs from the Hunter default of 10, so an overwrite would show.
    authored.combatBehavior = HeroCombatBehavior{12.0f};
    authored.InitializeRuntimeStats();
    EXPECT_EQ(authored.CombatBehavior()->soloAttackRange, 12.0f);
}

TEST_F(HeroManagerTest, DisplayNameFollowsTheSelectedLocale) {
    // The same hero is read again after each change of locale, so the name must be chosen on each
    // call and not kept. The Korean displayName is the fallback when no locale is selected, for a
    // locale without its own name such as "fr", and for an empty English name.
    HeroInfo hero = Hero(1, HeroClass::Warrior, HeroRarity::Common, "견습 전사");
    hero.displayNameEn = "Squire";
    hero.displayNameJp = "見習い戦士";
    EXPECT_EQ(hero.DisplayName(), "견습 전사") << "no locale selected";
    world.Select("en");
    EXPECT_EQ(hero.DisplayName(), "Squire");
    world.Select("ja");
    EXPECT_EQ(hero.DisplayName(), "見習い戦士");
    world.Select("fr");
    EXPECT_EQ(hero.DisplayName(), "견습 전사");
    hero.displayNameEn.clear();
    world.Select("en");
    EXPECT_EQ(hero.DisplayName(), "견습 전사") << "an empty English name";
}

TEST_F(HeroManagerTest, TheFirstCatalogueIsTheWorldsAndADuplicateDestroysItself) {
    // Instance answers null until a catalogue has awoken, so callers have to allow for a world
    // without one.
    EXPECT_EQ(HeroManager::Instance(), nullptr);
    HeroManager& first = Awake({Hero(1, HeroClass::Mage, HeroRarity::Legendary, "mage")});
    EXPECT_EQ(HeroManager::Instance(), &first);
    ASSERT_NE(first.GetHeroData(1)->BaseStats(), nullptr) << "base stats built when it awoke";
    ASSERT_NE(first.GetHeroData(1)->CombatBehavior(), nullptr);

    // The Ref turns false once its component is destroyed, which a plain reference could not
    // report. It is checked only after a step of the world, and the first catalogue must still be
    // the registered one.
    engine::Ref<HeroManager> second = &Awake({});
    world.world.Step(0.1f);
    EXPECT_FALSE(second) << "the duplicate is gone";
    EXPECT_EQ(HeroManager::Instance(), &first);
    {
        // Instance takes no argument and answers for the current world, so creating a second world
        // hides the first catalogue. The inner block ends that world before the test goes on.
        testing_support::LanguageWorld other;
        EXPECT_EQ(HeroManager::Instance(), nullptr) << "another world has its own";
    }

    // Destroying the owning object also gives up the world's place for a catalogue; Instance must
    // not keep pointing at the destroyed one.
    engine::Destroy(first.gameObject());
    world.world.Step(0.1f);
    EXPECT_EQ(HeroManager::Instance(), nullptr);
}

TEST_F(HeroManagerTest, ACatalogueOnAnInactiveObjectCountsOnceItAwakes) {
    engine::GameObject& object = engine::GameObject::Create("catalogue");
    object.SetActive(false);
    HeroManager& dormant = object.AddComponent<HeroManager>();
    EXPECT_EQ(HeroManager::Instance(), nullptr) << "not on an active object";
    // Activation alone awakes the component and registers it; no step of the world is needed in
    // between.
    object.SetActive(true);
    EXPECT_EQ(HeroManager::Instance(), &dormant);
}

TEST_F(HeroManagerTest, ACatalogueWithoutEntriesTakesTheInstalledContent) {
    // The content has to be installed before the catalogue is instantiated, because an empty
    // catalogue takes its heroes, icons and status bar name from there when it awakes.
    auto content = std::make_shared<GameContent>();
    content->heroes = {Hero(5, HeroClass::Priest, HeroRarity::Mythic, "priest")};
    content->classIcons = {{HeroClass::Priest, "class_priest"}};
    content->heroStatusBarPrefab = "bar";
    GameContent::Install(world.world, content);
    EXPECT_EQ(GameContent::Of(world.world), content.get());

    // Registered before the template is parsed and instantiated, so that the type name
    // "HeroManager" in the JSON can be turned into a component. The JSON gives no entries, which
    // is what makes the catalogue fall back to the content.
    HeroManager::RegisterTemplateReader(world.world);
    const auto holder = engine::Template::Parse(nlohmann::json::parse(R"({"components": [{"type": "HeroManager"}]})"),
                                                "catalogue", "test");
    HeroManager* catalogue = engine::Instantiate(holder).GetComponent<HeroManager>();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(HeroManager::Instance(), catalogue);
    EXPECT_EQ(catalogue->GetHeroCount(), 1);
    EXPECT_EQ(catalogue->GetHeroClass(5), HeroClass::Priest);
    EXPECT_NE(catalogue->GetHeroData(5)->BaseStats(), nullptr);
    EXPECT_EQ(catalogue->GetClassIcon(HeroClass::Priest), "class_priest");
    EXPECT_EQ(catalogue->heroStatusBarPrefab, "bar");
    // Base stats were built in the catalogue's own copies of the heroes. Building them in the
    // content would leak one catalogue's runtime state into every other user of it.
    EXPECT_TRUE(content->heroes[0].BaseStats() == nullptr) << "the shared content is not changed";
}

}  // namespace
}  // namespace game
