// A stand-in for the user-data hub: a component that registers itself as its world's hub, with
// a user id and nickname the test sets, a count of field-hero publications, an optional
// auto-sell receiver, and (when given a database service) the per-frame auto-save check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/service.h"
#include "persistence/database_service.h"
#include "persistence/user_data_hub.h"

namespace testing_support {

// Records every auto-sell list it is handed.
class RecordingAutoSellLoader final : public game::IAutoSellDataLoader {
public:
    std::vector<std::vector<std::int32_t>> loads;
    void LoadAutoSellData(const std::vector<std::int32_t>& autoSellList) override { loads.push_back(autoSellList); }
};

class FakeUserDataHub final : public engine::Component, public game::IUserDataHub {
public:
    std::string userId;
    std::string nickname;
    int fieldHeroSaves = 0;
    game::IAutoSellDataLoader* autoSell = nullptr;
    // When set, ProcessAutoSave(userId) runs every frame, as the hub does with a loaded record.
    game::DatabaseService* autoSaveService = nullptr;

    [[nodiscard]] std::string UserId() const override { return userId; }
    [[nodiscard]] std::string Nickname() const override { return nickname; }
    engine::Task<void> SaveFieldHeroData() override {
        ++fieldHeroSaves;
        return engine::Task<void>::CompletedTask();
    }
    [[nodiscard]] game::IAutoSellDataLoader* AutoSellDataLoader() const override { return autoSell; }

protected:
    void Awake() override { engine::Service<game::IUserDataHub>::Register(*this); }
    void OnDestroy() override { engine::Service<game::IUserDataHub>::Release(*this); }
    void Update() override {
        if (autoSaveService) autoSaveService->ProcessAutoSave(userId);
    }
};

// The hub's object as the game makes it: a fake hub and an initialised database service, on
// an object of the current world, with the hub's user id set. The object lives in the world.
struct HubObject {
    FakeUserDataHub* hub = nullptr;
    game::DatabaseService* service = nullptr;
};
inline HubObject AddHub(const std::string& userId) {
    engine::GameObject& object = engine::GameObject::Create("DataManager");
    HubObject made;
    made.hub = &object.AddComponent<FakeUserDataHub>();
    made.hub->userId = userId;
    made.service = &object.AddComponent<game::DatabaseService>();
    made.service->Initialize();
    return made;
}

}  // namespace testing_support
