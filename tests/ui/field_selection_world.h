// The field selection on the real hub: alice's client with an item catalogue, a field session
// that a test scripts (FakeFieldTravel), and the field screen on the field's canvas. Frames are
// 0.25 s; a test steps other times by hand.
//
// Fields: 1 Meadow (level 1, free, drops 101 and 201), 2 Forest (level 3, 1,500 gold, drops 101
// and 999, which the catalogue lacks), 3 Peak (level 10, 50,000 gold, no drops). ann is at
// level 5 on field 1.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"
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
#include "ui/field_travel.h"

namespace testing_support {

// The field session as the screen sees it: a catalogue, the current field, the moves made, and
// fields it refuses on top of the level rule.
class FakeFieldTravel final : public engine::Component, public game::IFieldTravel {
public:
    std::vector<game::BattleFieldInfo> fields;
    std::int32_t current = 1;
    std::set<std::int32_t> refused;
    std::vector<std::int32_t> changes;

    [[nodiscard]] std::int32_t CurrentFieldId() const override { return current; }
    [[nodiscard]] const game::BattleFieldInfo* CurrentField() const override { return Find(current); }
    [[nodiscard]] std::vector<const game::BattleFieldInfo*> GetAllFields() const override {
        std::vector<const game::BattleFieldInfo*> all;
        for (const game::BattleFieldInfo& field : fields) all.push_back(&field);
        return all;
    }
    [[nodiscard]] bool CanEnterField(std::int32_t fieldId) const override {
        const game::BattleFieldInfo* field = Find(fieldId);
        const game::DataManager* hub = game::DataManager::Instance();
        return field != nullptr && !refused.contains(fieldId) &&
               (hub != nullptr ? hub->AccountLevel() : 1) >= field->requiredLevel;
    }
    void ChangeField(std::int32_t fieldId) override {
        changes.push_back(fieldId);
        current = fieldId;
    }

private:
    [[nodiscard]] const game::BattleFieldInfo* Find(std::int32_t id) const {
        const auto found = std::find_if(fields.begin(), fields.end(), [id](const auto& f) { return f.fieldId == id; });
        return found != fields.end() ? &*found : nullptr;
    }
};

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

// The world of a field selection test; `withHub` false leaves the hub out (no account, no gold).
struct FieldSelectionWorld {
    Backend backend;
    HubClient client{backend, "alice", "device-a"};
    engine::WorldScope scope{*client.world};
    LogCapture log{*client.world};
    FakeFieldTravel* travel = nullptr;
    game::FieldScreen* screen = nullptr;

    explicit FieldSelectionWorld(bool withHub = true) {
        using game::EquipmentSlot;
        using game::ItemRarity;
        engine::GameObject::Create("Items").AddComponent<game::ItemManager>(
            std::vector<game::ItemData>{CatalogueItem(101, ItemRarity::Normal, EquipmentSlot::MainWeapon),
                                        CatalogueItem(201, ItemRarity::Rare, EquipmentSlot::Armor)},
            std::vector<game::ItemSetData>{}, std::vector<std::string>{});
        travel = &engine::GameObject::Create("FieldManager").AddComponent<FakeFieldTravel>();
        travel->fields = {Field(1, "Meadow", 1, 0, {101, 201}), Field(2, "Forest", 3, 1500, {101, 999}),
                          Field(3, "Peak", 10, 50000, {})};
        if (withHub) {
            client.AddHub();
            backend.Load("nicknames/ann", {{"userId", client.userId}, {"createdAt", 1}});
        }
        engine::ui::CreateEventSystem();
        screen = &game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(game::FieldScreenPaths::Canvas)));
    }

    [[nodiscard]] game::DataManager& Hub() const { return *client.hub; }
    [[nodiscard]] double Now() const { return client.Now(); }
    void Step(int frames = 1) { client.Step(frames); }
    void Load(std::int64_t gold, std::int32_t level = 5) {
        nlohmann::json node = PlayerNode({HeroJson(1)}, 0, 4, {}, gold);
        node["profile"]["level"] = level;
        client.LoadRecord(node);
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
