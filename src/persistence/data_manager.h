// The user-data hub: the one owner of the signed-in player's data. It lives on an object kept
// across scene loads, makes the database service and the per-user sub-managers as components
// of that object, holds the user id, the sign-in provider and the loaded record, hands each
// branch of a record to its sub-manager, and announces a loaded record and a field change
// through class-wide events. It also runs the auto-save check every frame, saves on pause,
// focus loss, quit and its own destruction, and publishes the player's field-hero record.
//
// Sub-managers: each slot of SubManagerSlot holds one HubSubManager (or none). EnsureSubManagers
// fills the empty slots in slot order, each from the world's maker for that slot
// (SetSubManagerMaker) or else the built-in one (hub_sub_managers.cpp), and initialises it.
// A slot nobody can fill stays empty, and every call that needs it falls back to its default.
//
// One per world (a second hub destroys its own object). Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/task.h"
#include "persistence/date_time.h"
#include "persistence/field_hero_codec.h"
#include "persistence/field_hero_data.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/login_provider.h"
#include "persistence/login_result.h"
#include "persistence/user_data.h"
#include "persistence/user_data_hub.h"
#include "persistence/user_data_parser.h"
#include "platform/database/reference.h"

namespace platform::database {
class DatabaseClient;
}

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class DatabaseService;
class ProfileManager;
class LoginDataManager;
class ResourceManager;
class ShopDataManager;
class IPartyManager;
class IHeroRoster;
class IOfflineReward;
class HeroDataManager;
class OfflineRewardManager;
class InventoryDataManager;
class AutoSellManager;

// The hub's sub-manager slots, in the order EnsureSubManagers fills them.
enum class SubManagerSlot : std::uint8_t {
    Profile = 0,
    LoginData = 1,
    Resource = 2,
    HeroData = 3,
    Offline = 4,
    Inventory = 5,
    Party = 6,
    AutoSell = 7,
    Shop = 8,
};
inline constexpr std::size_t kSubManagerSlotCount = 9;

class DataManager final : public engine::Component, public IUserDataHub {
    struct UserDataLoadedTag;
    struct FieldChangedTag;
    struct DataErrorTag;
    struct DataSavedTag;
    using UserDataLoadedEvent = engine::ClassEvent<UserDataLoadedTag, const std::shared_ptr<UserData>&>;
    using FieldChangedEvent = engine::ClassEvent<FieldChangedTag, std::int32_t>;
    using DataErrorEvent = engine::ClassEvent<DataErrorTag, const std::string&>;
    using DataSavedEvent = engine::ClassEvent<DataSavedTag>;

public:
    // Makes (finds or adds) the sub-manager of a slot on the hub's object; null when it cannot.
    using SubManagerMaker = std::function<HubSubManager*(engine::GameObject& hubObject)>;

    static constexpr float kLoginReadyPollSeconds = 0.1f;
    static constexpr int kDatabaseServiceWaits = 10;
    static constexpr double kDatabaseServiceWaitSeconds = 0.1;
    static constexpr const char* kNoUserIdError = "no user id is set";
    static constexpr const char* kNoDatabaseServiceError = "the database service is not available";

    // The hub of the current world. When none is registered, the application is not quitting
    // and a world is running: the first hub of the loaded scenes, then registered.
    [[nodiscard]] static DataManager* Instance();

    // --- Class-wide events. ---
    // After SetUserData has handed the branches out, with the record.
    static engine::Listenable<const std::shared_ptr<UserData>&>& OnUserDataLoaded() { return UserDataLoadedEvent::Get(); }
    // After ChangeField, with the new field id.
    static engine::Listenable<std::int32_t>& OnFieldChanged() { return FieldChangedEvent::Get(); }
    // A data error for the intro to show; nothing here raises it.
    static engine::Listenable<const std::string&>& OnDataError() { return DataErrorEvent::Get(); }
    static void RaiseDataError(const std::string& message) { DataErrorEvent::Get().Raise(message); }
    // Nothing here raises it.
    static engine::Listenable<>& OnDataSaved() { return DataSavedEvent::Get(); }

    // Makes `world`'s sub-manager of `slot` with `maker` from now on (a later subsystem's
    // manager, or a test's); an empty maker restores the built-in one.
    static void SetSubManagerMaker(engine::World& world, SubManagerSlot slot, SubManagerMaker maker);

    // --- State. ---
    [[nodiscard]] bool IsDataLoaded() const { return currentUserData != nullptr; }
    [[nodiscard]] const std::shared_ptr<UserData>& CurrentUserData() const { return currentUserData; }
    [[nodiscard]] LoginProvider CurrentLoginProvider() const { return loginProvider; }
    [[nodiscard]] std::string UserId() const override { return userId; }
    // The same without a copy, for the per-kill writes; it changes with SetUserId.
    [[nodiscard]] const std::string& CurrentUserId() const { return userId; }
    [[nodiscard]] bool IsInitialized() const { return isInitialized; }
    [[nodiscard]] bool IsInitializing() const { return isInitializing; }

    // --- Read through the sub-managers; their defaults without one. ---
    [[nodiscard]] std::string Nickname() const override;     // empty
    [[nodiscard]] std::int32_t AccountLevel() const;         // 1
    [[nodiscard]] std::int64_t AccountExp() const;           // 0
    [[nodiscard]] std::int64_t Gold() const;                 // 0
    [[nodiscard]] std::int32_t Cash() const;                 // 0
    [[nodiscard]] std::int32_t LastFieldId() const;          // 0 without a record or field branch
    [[nodiscard]] bool IsLoginDataLoaded() const;            // false
    [[nodiscard]] std::shared_ptr<HeroData> GetCurrentHero() const;  // null

    // --- Operations. ---
    void SetUserId(std::string uid) { userId = std::move(uid); }
    // The provider of a sign-in the hub did not see complete (one kept from an earlier run).
    void SetLoginProvider(LoginProvider provider) { loginProvider = provider; }
    // Reads the user node of the stored user id (waiting up to 10 x 100 ms for a database
    // service). Never fails: every failure is in the result.
    [[nodiscard]] engine::Task<UserDataLoadResult> LoadUserData();
    // Attaches a record (null detaches it), hands its branches to the sub-managers, then raises
    // OnUserDataLoaded. After a ClearData the hub initialises again first, so the auto-save
    // works for the next signed-in user too.
    void SetUserData(std::shared_ptr<UserData> record);
    // Forgets the signed-in user: the record, the user id and every sub-manager's user state.
    // The sub-managers, the database service and the event subscriptions stay.
    void ClearData();
    // Records a move to another field: stored at once and announced. Nothing without a record
    // or without its field branch.
    void ChangeField(std::int32_t fieldId);
    void LoadLoginData();
    [[nodiscard]] bool CheckNestedLogin();
    void UpdateLoginInfo();
    // The profile manager's SetNickname; false without one.
    [[nodiscard]] engine::Task<bool> SetNickname(std::string nickname);
    void AddExperience(std::int64_t exp);

    // --- Saves (hub_saves.cpp). ---
    // The full save: the hero state, level, experience, gold and cash, the activity time and
    // the field id at once, then the queue, then the field-hero record. Nothing without a
    // record, a database service or a signed-in sign-in service.
    void SaveGameData();
    // Builds and writes the player's field-hero record under its nickname; failures are logged.
    engine::Task<void> SaveFieldHeroData() override;

    // --- Sub-manager properties. ---
    [[nodiscard]] game::DatabaseService* DatabaseService() const;
    void SetDatabaseService(game::DatabaseService* service);
    [[nodiscard]] HubSubManager* SubManager(SubManagerSlot slot) const;
    // Sets a slot directly; EnsureSubManagers leaves a filled slot as it is (uninitialised).
    void SetSubManager(SubManagerSlot slot, HubSubManager* manager);
    // A slot's manager as `T`, or null. REQUIRES: T is complete where this is used.
    template <typename T>
    [[nodiscard]] T* SubManagerAs(SubManagerSlot slot) const {
        return dynamic_cast<T*>(SubManager(slot));
    }
    [[nodiscard]] game::ProfileManager* ProfileManager() const;
    [[nodiscard]] game::LoginDataManager* LoginDataManager() const;
    [[nodiscard]] game::ResourceManager* ResourceManager() const;
    [[nodiscard]] game::ShopDataManager* ShopDataManager() const;
    [[nodiscard]] IPartyManager* PartyManager() const;
    [[nodiscard]] game::HeroDataManager* HeroDataManager() const;
    [[nodiscard]] game::OfflineRewardManager* OfflineManager() const;
    [[nodiscard]] game::InventoryDataManager* InventoryDataManager() const;
    [[nodiscard]] game::AutoSellManager* AutoSellManager() const;
    // The roster and offline-reward slots as the hub uses them.
    [[nodiscard]] IHeroRoster* HeroRoster() const;
    [[nodiscard]] IOfflineReward* OfflineRewards() const;
    [[nodiscard]] IAutoSellDataLoader* AutoSellDataLoader() const override;

    // The entries of `skills` whose skill the current hero's kind can learn (every entry without
    // a hero catalogue, or when the kind's learnable list is empty); a warning names each entry
    // left out.
    [[nodiscard]] std::map<std::int32_t, std::int32_t> FilterLearnableSkillLevels(
        const std::map<std::int32_t, std::int32_t>& skills) const;
    // The same entries written into `into`, whose entries take them in place.
    void FilterLearnableSkillLevels(const std::map<std::int32_t, std::int32_t>& skills,
                                    std::map<std::int32_t, std::int32_t>& into) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;  // the auto-save check
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Routine InitializeWhenLoginReadyRoutine();
    // EnsureSubManagers and SubscribeEvents; false (logged) on a failure.
    bool InitializeSubManagersAndEvents();
    void EnsureSubManagers();
    [[nodiscard]] HubSubManager* MakeSubManager(SubManagerSlot slot);
    void SubscribeEvents();
    void UnsubscribeEvents();
    void DistributeUserData();
    // Writes the roster again when the record renumbered it, before any write by hero index.
    void RewriteRenumberedRoster(UserData& record);
    void OnLoginComplete(const LoginResult& result);
    void HandleServerTimeReady();
    void HandleServerTimeUpdated(DateTime time);
    void SaveCurrentFieldId();
    // The field-hero record of `nickname` through `client`; stays valid until the next call.
    [[nodiscard]] const platform::database::Reference& FieldHeroRecord(platform::database::DatabaseClient& client,
                                                                       const std::string& nickname);
    // SaveGameData unless there is no record or no database service.
    void SaveIfLoaded();
    // The application is quitting (no hub is looked up any more).
    [[nodiscard]] bool IsQuitting() const;

    std::shared_ptr<UserData> currentUserData;
    std::string userId;
    LoginProvider loginProvider = LoginProvider::Google;
    bool isInitializing = false;
    bool isInitialized = false;
    // Set by ClearData after a successful initialisation: the next record initialises again.
    bool reinitializeOnNextRecord = false;

    engine::Ref<game::DatabaseService> databaseService;
    std::array<engine::Ref<HubSubManager>, kSubManagerSlotCount> subManagers;

    // The last field-hero record published, kept: each publication goes to the same one.
    struct KeptRecord {
        platform::database::DatabaseClient* client = nullptr;
        std::string nickname;
        platform::database::Reference reference;
    } fieldHeroRecord;
    // The record last published and its update, kept: each publication writes its values into
    // them in place.
    FieldHeroData publishedFieldHero;
    FieldHeroCodec::KeptUpdate fieldHeroUpdate;

    engine::Subscription loginCompleteSubscription;
    engine::Subscription serverTimeReadySubscription;
    engine::Subscription serverTimeUpdatedSubscription;
};

}  // namespace game
