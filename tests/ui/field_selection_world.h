// The field selection on the real hub and the real field session: alice's client with an item
// catalogue, the field scene's FieldManager over a small catalogue, on field 1, and the field
// screen on the field's canvas; a test loads ann's record (on field 1) when it needs her gold
// and level. Frames are 0.25 s; a test steps other times by hand.
//
// Fields: 1 Meadow (level 1, free, drops 101 and 201), 2 Forest (level 3, 1,500 gold, drops 101
// and 999, which the catalogue lacks), 3 Peak (level 10, 50,000 gold, no drops). ann is at
// level 5 on field 1.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/profile_manager.h"
#include "support/backend_fixture.h"
#include "support/hub_client.h"
#include "support/log_capture.h"
#include "support/roster_fixture.h"
#include "ui/field_screen.h"
#include "ui/field_selection_ui.h"
#include "ui/screen_world.h"

namespace testing_support {

inline game::BattleFieldInfo Field(std::int32_t id, const char* name, std::int32_t level, std::int64_t cost,
                                   std::vector<std::int32_t> drops) {
    game::BattleFieldInfo field;
    field.fieldId = id;
    field.fieldName = std::string(name) + " (ko)";
    field.fieldNameEn = name;
    field.requiredLevel = level;
    field.movementCost = cost;
    auto table = std::make_shared<game::FieldDropData>();
    for (std::int32_t item : drops) table->dropItems.push_back({item, 0.1f});
    field.dropData = std::move(table);
    return field;
}

// The catalogue above.
inline std::vector<game::BattleFieldInfo> SelectionCatalogue() {
    return {Field(1, "Meadow", 1, 0, {101, 201}), Field(2, "Forest", 3, 1500, {101, 999}), Field(3, "Peak", 10, 50000, {})};
}

// The user node of ann at `level` with `gold` on field 1.
inline nlohmann::json SelectionUserNode(std::int64_t gold, std::int32_t level) {
    nlohmann::json node = PlayerNode({HeroJson(1)}, 0, 4, {}, gold);
    node["profile"]["level"] = level;
    node["field"]["lastFieldId"] = 1;
    return node;
}

// The world of a field selection test, half a second old: field 1 entered, no record yet.
struct FieldSelectionWorld {
    Backend backend;
    HubClient client{backend, "alice", "device-a"};
    engine::WorldScope scope{*client.world};
    LogCapture log{*client.world};
    game::FieldManager* manager = nullptr;
    game::FieldScreen* screen = nullptr;
    std::vector<std::int32_t> changes;  // each field entered after the first, in order
    engine::Subscription fieldChanged;

    FieldSelectionWorld() {
        using game::EquipmentSlot;
        using game::ItemRarity;
        engine::GameObject::Create("Items").AddComponent<game::ItemManager>(
            std::vector<game::ItemData>{CatalogueItem(101, ItemRarity::Normal, EquipmentSlot::MainWeapon),
                                        CatalogueItem(201, ItemRarity::Rare, EquipmentSlot::Armor)},
            std::vector<game::ItemSetData>{}, std::vector<std::string>{});
        client.AddHub();
        backend.Load("nicknames/ann", {{"userId", client.userId}, {"createdAt", 1}});
        manager = &AddFieldManager(SelectionCatalogue());
        engine::ui::CreateEventSystem();
        screen = &game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(game::FieldScreenPaths::Canvas)));
        // The manager starts before any record is loaded and enters no field itself; field 1 is
        // entered here, as ann's record has it, which keeps the world half a second old for the
        // re-entry tests (a record load takes a second).
        Step();
        manager->ChangeField(1);
        EXPECT_EQ(manager->CurrentFieldId(), 1);
        fieldChanged = game::FieldManager::OnFieldChanged().Subscribe([this](std::int32_t id) { changes.push_back(id); });
    }

    [[nodiscard]] game::DataManager& Hub() const { return *client.hub; }
    [[nodiscard]] double Now() const { return client.Now(); }
    void Step(int frames = 1) { client.Step(frames); }
    void Load(std::int64_t gold, std::int32_t level = 5) {
        client.LoadRecord(SelectionUserNode(gold, level));
        Step();
    }
    void SetLevel(std::int32_t level) {
        Hub().ProfileManager()->SetProfileData(std::make_shared<game::ProfileData>(game::ProfileData{"ann", level, 0}));
    }
    [[nodiscard]] game::FieldSelectionUI& Ui() const { return *screen->fieldSelection; }
    [[nodiscard]] game::FieldItemUI& Row(int i) const { return *Ui().Rows().at(static_cast<std::size_t>(i)).Get(); }
    [[nodiscard]] std::int64_t Gold() const { return Hub().Gold(); }
    void Open() { engine::ui::UiDriver::Click(game::FieldScreenPaths::FieldsButton); }
    // Steps in frames of at most 0.25 s until game time `seconds` exactly.
    void StepTo(double seconds) {
        while (Now() < seconds) client.world->Step(static_cast<float>(std::min(0.25, seconds - Now())));
    }
    // The move request a tap on the row's button makes, also while the button is disabled.
    void Request(int row) { Row(row).moveButton->onClick().Raise(); }
    // Re-enters the current field (row 0) at game time `seconds`, through the popup.
    void ReenterAt(double seconds) {
        StepTo(seconds);
        Open();
        Request(0);
        engine::ui::UiDriver::Click(game::FieldScreenPaths::SimplePopupConfirm);
    }
};

class FieldSelectionTest : public ::testing::Test, public FieldSelectionWorld {};

}  // namespace testing_support
