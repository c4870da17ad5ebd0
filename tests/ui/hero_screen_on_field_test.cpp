// The hero screen in a field session: the field screen's hero button opens it, and its change
// button swaps the field manager's own player hero. The hero-state saving that shares the
// manager's object is a recorder here, so the test sees which hero's state is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/hero_processor.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "field/field_session_world.h"
#include "persistence/hero_data_manager.h"
#include "ui/field_screen.h"
#include "ui/hero_list_panel.h"
#include "ui/hero_management_ui.h"
#include "ui/hero_slot.h"

namespace {

using engine::ui::UiDriver;
using game::HeroManagementPaths;
using testing_support::FieldSessionWorld;

// Notes, at each save of the leaving hero's state, which roster index is current and which
// record the field's player hero carries.
class RecordingHeroStateSaves final : public engine::Component, public game::IFieldStatePersistence {
public:
    struct Save {
        int currentIndex;
        int playerHeroKind;
    };
    std::vector<Save> saves;
    int publishes = 0;

    void Initialize(game::FieldManager& field) override { manager = &field; }
    void SaveCurrentHeroState() override {
        const game::DataManager* hub = game::DataManager::Instance();  // none while the world ends
        if (hub == nullptr || hub->HeroDataManager() == nullptr) return;
        const game::HeroProcessor* hero = manager != nullptr ? manager->GetPlayerHero() : nullptr;
        saves.push_back({hub->HeroDataManager()->LastUsedHeroIndex(),
                         hero != nullptr && hero->GetHeroData() != nullptr ? hero->GetHeroData()->heroUniqueId : 0});
    }
    void SaveFieldHeroDataToDatabaseAsync() override { ++publishes; }
    void SchedulePvPModeSave() override {}
    void ForceSavePvPModeIfPending() override {}
    void UpdateTimers() override {}

private:
    game::FieldManager* manager = nullptr;
};

class HeroScreenOnField : public ::testing::Test {
protected:
    // ann's two heroes: a Squire (kind 1) current at index 0, a Novice Mage (kind 5) at index 1.
    FieldSessionWorld field;
    game::FieldScreen* screen = nullptr;
    RecordingHeroStateSaves* saves = nullptr;

    void SetUp() override {
        engine::ui::CreateEventSystem();
        screen = &game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(game::FieldScreenPaths::Canvas)));
        field.AddManager(FieldSessionWorld::Catalogue(), [this](engine::GameObject& object) {
            saves = &object.AddComponent<RecordingHeroStateSaves>();
        });
        field.Step(2);  // the manager enters field 1 with the player's hero
    }

    [[nodiscard]] game::HeroProcessor* PlayerHero() const { return field.manager->GetPlayerHero(); }
    [[nodiscard]] game::HeroDataManager& Roster() const { return *field.hub.HeroDataManager(); }
    [[nodiscard]] game::HeroSlot& Cell(int i) const {
        return *screen->heroManagement->heroListPanel->Slots().at(static_cast<std::size_t>(i)).Get();
    }
    static void TapChange() { UiDriver::Click(HeroManagementPaths::InDetail("ChangeHeroButton")); }
};

TEST_F(HeroScreenOnField, TheChangeSavesTheLeavingHeroThenTheFieldPlaysTheSelectedOne) {
    ASSERT_NE(PlayerHero(), nullptr);
    ASSERT_EQ(PlayerHero()->GetHeroData()->heroUniqueId, 1);
    const int publishedAtEntry = saves->publishes;
    saves->saves.clear();

    UiDriver::Click(HeroManagementPaths::MenuButton);
    ASSERT_TRUE(screen->heroManagement->IsOpen());
    UiDriver::Click(HeroManagementPaths::Slot(1));
    TapChange();

    ASSERT_EQ(saves->saves.size(), 1u) << "one save, before anything moves";
    EXPECT_EQ(saves->saves[0].currentIndex, 0) << "the leaving hero is still the current one";
    EXPECT_EQ(saves->saves[0].playerHeroKind, 1);
    ASSERT_NE(PlayerHero(), nullptr);
    EXPECT_EQ(PlayerHero()->GetHeroData(), Roster().HeroAt(1)) << "the field plays the roster's own record";
    EXPECT_EQ(PlayerHero()->GetHeroDataIndex(), 1);
    EXPECT_EQ(Roster().LastUsedHeroIndex(), 1);
    EXPECT_EQ(saves->publishes, publishedAtEntry + 1) << "the new hero's record is published";
    EXPECT_FALSE(field.manager->IsChangingHero());
    EXPECT_TRUE(Cell(1).currentHeroIndicator->activeSelf()) << "the field's change ends at once: the grid follows";
    EXPECT_FALSE(Cell(0).currentHeroIndicator->activeSelf());
    EXPECT_FALSE(UiDriver::IsShown(HeroManagementPaths::InDetail("ChangeHeroButton"))) << "now the current hero";
    field.Step();
    EXPECT_EQ(field.manager->GetAliveHeroes().size(), 1u) << "the Squire left the field";
}

TEST_F(HeroScreenOnField, WhileThePlayersHeroIsDeadTheChangeIsOnlyLogged) {
    game::HeroProcessor* squire = PlayerHero();
    ASSERT_NE(squire, nullptr);
    squire->ApplyDamage(squire->GetMaxHP() * 10);
    ASSERT_TRUE(squire->IsDead());
    saves->saves.clear();

    UiDriver::Click(HeroManagementPaths::MenuButton);
    UiDriver::Click(HeroManagementPaths::Slot(1));
    TapChange();

    EXPECT_EQ(field.log.Count(engine::LogLevel::Warning, "dead"), 1);
    EXPECT_TRUE(saves->saves.empty());
    EXPECT_EQ(Roster().LastUsedHeroIndex(), 0);
    EXPECT_EQ(PlayerHero(), squire);
    EXPECT_EQ(screen->heroManagement->SelectedHeroIndex(), 1) << "the selection stays";
    EXPECT_TRUE(UiDriver::IsShown(HeroManagementPaths::InDetail("ChangeHeroButton")));
}

}  // namespace
