// The hero management screen on the real hub and the shipped catalogue: alice's client with the
// game's content installed (heroes, items, skills), the field screen on the field's canvas, and,
// when a test adds it, a field that stands in for the field session: it says whether it is
// changing the hero and counts the changes and the hero-state saves. Frames are 0.25 s.
//
// Shipped kinds used: 1 Common Warrior, 11 Rare Warrior, 21 Legendary Warrior, 31 Mythic Warrior
// (the warrior learns HPRecovery, Strike, ToughBody and PowerShot, in that order), 2 Common
// Assassin (HPRecovery, ToxicCloud, AssassinsInstinct, SmokeScreen). Items 101 (Normal), 201
// (Rare), 301 (Legendary), 401 (Mythic) main weapons, 104 a Normal armour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/arena/arena_field.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/hero_data_manager.h"
#include "persistence/inventory_data_manager.h"
#include "support/arena_world.h"
#include "support/hub_fixture.h"
#include "support/roster_fixture.h"
#include "ui/field_screen.h"
#include "ui/hero_detail_panel.h"
#include "ui/hero_list_panel.h"
#include "ui/hero_management_ui.h"
#include "ui/hero_slot.h"

namespace testing_support {

// The field session as the hero screen sees it.
class StandInField final : public game::ArenaField {
public:
    bool changing = false;
    bool busyAfterChange = false;  // a change leaves the field changing until the test says
    int changes = 0;
    void ChangeHero() override {
        ++changes;
        if (busyAfterChange) changing = true;
    }
    [[nodiscard]] bool IsChangingHero() const override { return changing; }
};

class HeroScreenTest : public HubTest {
protected:
    // The names of the detail panel's buttons, in their row's order.
    static constexpr const char* kButtons[] = {"ChangeHeroButton", "LockButton",         "EnhanceButton",    "SellButton",
                                               "LearnSkillButton", "UpgradeSkillButton", "ToggleSkillButton"};

    void SetUp() override {
        shipped = std::make_unique<ArenaWorld>(*client.world, false);
        AddHub();
        RegisterNickname("ann");
        engine::ui::CreateEventSystem();
    }

    // Loads the node into a new field screen (a screen keeps its selection across records) and
    // lets it start.
    void Load(const nlohmann::json& node) {
        if (screen != nullptr) engine::DestroyImmediate(screen->gameObject());
        client.LoadRecord(node);
        screen = &game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(game::FieldScreenPaths::Canvas)));
        Step();
    }
    StandInField& AddField() { return engine::GameObject::Create("Field").AddComponent<StandInField>(); }

    [[nodiscard]] game::HeroManagementUI& Ui() const { return *screen->heroManagement; }
    [[nodiscard]] game::HeroDetailPanel& Panel() const { return *Ui().heroDetailPanel; }
    [[nodiscard]] game::HeroListPanel& Grid() const { return *Ui().heroListPanel; }
    [[nodiscard]] game::HeroSlot& Cell(int i) const { return *Grid().Slots().at(static_cast<std::size_t>(i)).Get(); }
    [[nodiscard]] game::HeroDataManager& Roster() const { return *Hub().HeroDataManager(); }
    [[nodiscard]] game::InventoryDataManager& Inventory() const { return *Hub().InventoryDataManager(); }
    [[nodiscard]] std::int64_t Gold() const { return Hub().Gold(); }
    void Script(std::initializer_list<double> draws) const { client.world->random().Script(draws); }

    void Open() { engine::ui::UiDriver::Click(game::HeroManagementPaths::MenuButton); }
    void TapHero(int i) { engine::ui::UiDriver::Click(game::HeroManagementPaths::Slot(i)); }
    void TapSkill(int i) { engine::ui::UiDriver::Click(game::HeroManagementPaths::InDetail("SkillGrid/Skill" + std::to_string(i))); }
    void TapButton(const std::string& name) { engine::ui::UiDriver::Click(game::HeroManagementPaths::InDetail(name)); }

    // The detail panel's buttons on screen, in row order.
    [[nodiscard]] std::vector<std::string> ShownButtons() const {
        std::vector<std::string> shown;
        for (const char* name : kButtons) {
            if (engine::ui::UiDriver::IsShown(game::HeroManagementPaths::InDetail(name))) shown.emplace_back(name);
        }
        return shown;
    }
    [[nodiscard]] static std::string TextOf(std::string_view path) { return engine::ui::UiDriver::VisibleText(path); }

    std::unique_ptr<ArenaWorld> shipped;
    game::FieldScreen* screen = nullptr;
};

}  // namespace testing_support
