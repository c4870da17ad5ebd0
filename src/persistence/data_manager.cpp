// The user-data hub: its life, its sub-managers and the records it hands out.
#include "persistence/data_manager.h"

#include <exception>
#include <utility>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"
#include "persistence/database_service.h"
#include "persistence/field_codec.h"
#include "persistence/hero_roster.h"
#include "persistence/heroes_codec.h"
#include "persistence/login_data_manager.h"
#include "persistence/profile_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/server_time_manager.h"
#include "persistence/sign_in_service.h"
#include "persistence/user_node_codec.h"

namespace game {

namespace {

using Hub = engine::Service<DataManager>;

// Set when the application quits, so that no hub is looked up during shutdown.
struct HubShutdown {
    bool quitting = false;
};

// The flag lives in the world's registry, so each world has its own. It is created as false on
// first use, which lets Instance ask before a hub has woken.
bool& Quitting(engine::World& world) { return world.registry().GetOrCreate<HubShutdown>().quitting; }

// The slots in the order a record's branches are handed out, and in the order a clear reaches
// them. The offline reward keeps its state through a clear.
constexpr SubManagerSlot kDistributeOrder[] = {SubManagerSlot::Profile,   SubManagerSlot::LoginData,
                                               SubManagerSlot::Resource,  SubManagerSlot::HeroData,
                                               SubManagerSlot::Inventory, SubManagerSlot::Shop,
                                               SubManagerSlot::Party};
// Auto-sell is cleared here though it is absent from the hand-out order: its list is not part of
// the record and reaches the manager through its own loader.
constexpr SubManagerSlot kClearOrder[] = {SubManagerSlot::Party,    SubManagerSlot::Profile,   SubManagerSlot::LoginData,
                                          SubManagerSlot::Resource, SubManagerSlot::HeroData,  SubManagerSlot::Inventory,
                                          SubManagerSlot::AutoSell, SubManagerSlot::Shop};
constexpr SubManagerSlot kEnsureOrder[] = {SubManagerSlot::Profile,   SubManagerSlot::LoginData, SubManagerSlot::Resource,
                                           SubManagerSlot::HeroData,  SubManagerSlot::Offline,   SubManagerSlot::Inventory,
                                           SubManagerSlot::Party,     SubManagerSlot::AutoSell,  SubManagerSlot::Shop};

}  // namespace

DataManager* DataManager::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    // A registered hub is returned even while quitting, which the save in OnApplicationQuit relies
    // on. Only the scene search below, for calls made before Awake has registered the hub, is
    // refused during shutdown.
    if (DataManager* hub = Hub::Find(*world)) return hub;
    if (Quitting(*world) || world->isQuitting()) return nullptr;
    return Hub::FindInScenes();
}

// --- Life. ---

void DataManager::Awake() {
    // Leaving here keeps a second hub from touching the quit flag or the IUserDataHub registration
    // of the first.
    if (!Hub::Register(*this)) {
        engine::Destroy(gameObject());  // a second hub
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    Quitting(world()) = false;
    engine::Service<IUserDataHub>::Register(*this);
}

void DataManager::Start() {
    if (!isInitialized && !isInitializing) StartRoutine(InitializeWhenLoginReadyRoutine());
}

void DataManager::Update() {
    // ClearData turns isInitialized off, so the auto-save rests between a clear and the next
    // record.
    if (currentUserData && databaseService && isInitialized) databaseService->ProcessAutoSave(userId);
}

void DataManager::OnApplicationPause(bool paused) {
    // On mobile platforms a paused application can be ended without a quit callback, so this may
    // be the last chance to save.
    if (paused) SaveIfLoaded();
}

void DataManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveIfLoaded();
}

void DataManager::OnApplicationQuit() {
    // Set before the hub is released: from then on Instance finds no registered hub and must not
    // go searching the scenes for one.
    Quitting(world()) = true;
    // Saved while still the instance, so that the field's hero-state save, which reaches the
    // roster through the instance, stores the hero too; nothing is looked up after.
    SaveIfLoaded();
    Hub::Release(*this);
    engine::Service<IUserDataHub>::Release(*this);
}

void DataManager::OnDestroy() {
    Hub::Release(*this);
    engine::Service<IUserDataHub>::Release(*this);
    // The handlers capture this, so they must be detached before the object is gone.
    UnsubscribeEvents();
    SaveIfLoaded();
}

bool DataManager::IsQuitting() const { return Quitting(world()) || world().isQuitting(); }

void DataManager::SaveIfLoaded() {
    // Before a record has arrived there is nothing to store, so an early pause or quit writes
    // nothing.
    if (currentUserData && databaseService) SaveGameData();
}

// --- Initialisation. ---

engine::Routine DataManager::InitializeWhenLoginReadyRoutine() {
    // Set before the first wait, so that neither Start nor SetUserData begins a second
    // initialisation while this one is polling.
    isInitializing = true;
    for (;;) {
        // Looked up again on each round, since the sign-in service may register only after the hub
        // has started.
        const ISignInService* signIn = ISignInService::Instance(world());
        if (signIn != nullptr && signIn->IsReady()) break;
        co_await engine::WaitSeconds(kLoginReadyPollSeconds);
    }
    isInitialized = InitializeSubManagersAndEvents();
    isInitializing = false;
}

bool DataManager::InitializeSubManagersAndEvents() {
    // Caught here so that the routine runs on and resets isInitializing. A failure leaves
    // isInitialized false and with it the auto-save off.
    try {
        EnsureSubManagers();
        SubscribeEvents();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("the user-data hub could not initialise its sub-managers and events: {}", e.what());
        return false;
    }
}

void DataManager::EnsureSubManagers() {
    if (!databaseService) {
        game::DatabaseService* service = gameObject().GetComponent<game::DatabaseService>();
        // A service component already on the object is used as it is; one is added only when there
        // is none.
        if (service == nullptr) service = &gameObject().AddComponent<game::DatabaseService>();
        databaseService = service;
        service->Initialize();
    }
    for (const SubManagerSlot slot : kEnsureOrder) {
        if (SubManager(slot) != nullptr) continue;  // set already: left as it is
        if (HubSubManager* manager = MakeSubManager(slot)) {
            // Stored in its slot before Initialize runs, so the hub can already hand the manager
            // out during its own set-up. A slot for which nothing was made stays empty and is
            // tried again on the next call.
            SetSubManager(slot, manager);
            manager->Initialize(*this);
        }
    }
}

void DataManager::SubscribeEvents() {
    // The handles are kept in members because UnsubscribeEvents needs them to detach the handlers.
    loginCompleteSubscription =
        ISignInService::OnLoginComplete().Subscribe([this](const LoginResult& result) { OnLoginComplete(result); });
    serverTimeReadySubscription = ServerTimeManager::OnServerTimeReady().Subscribe([this] { HandleServerTimeReady(); });
    serverTimeUpdatedSubscription =
        ServerTimeManager::OnServerTimeUpdated().Subscribe([this](DateTime time) { HandleServerTimeUpdated(time); });
}

void DataManager::UnsubscribeEvents() {
    loginCompleteSubscription.Unsubscribe();
    serverTimeReadySubscription.Unsubscribe();
    serverTimeUpdatedSubscription.Unsubscribe();
}

void DataManager::OnLoginComplete(const LoginResult& result) {
    // A failed login leaves the former user id and provider in place.
    if (!result.Success) return;
    userId = result.UserId;
    loginProvider = result.Provider;
}

void DataManager::HandleServerTimeReady() {
    // The server time can be ready before the record is; there is then no sign-in time to update.
    if (!currentUserData) return;
    if (game::LoginDataManager* login = LoginDataManager()) login->UpdateLastLoginTime();
}

void DataManager::HandleServerTimeUpdated(DateTime) {}

// --- Records. ---

engine::Task<UserDataLoadResult> DataManager::LoadUserData() {
    UserDataLoadResult result;
    // Copied because the hub's userId can change or be cleared during the waits below; the whole
    // load stays with one user.
    const std::string user = userId;
    if (user.empty()) {
        result.Error = kNoUserIdError;
        co_return result;
    }
    // The hub may be destroyed while this is suspended, so after the first wait it is reached only
    // through this reference, and the rest works on locals.
    const engine::Ref<DataManager> self(this);
    engine::Ref<game::DatabaseService> service = databaseService;
    // Waits for a service that has not been created yet, in kDatabaseServiceWaits rounds at most.
    // If the hub disappears meanwhile, service stays null and the load ends with the error below.
    for (int wait = 0; !service && wait < kDatabaseServiceWaits; ++wait) {
        co_await engine::Delay(kDatabaseServiceWaitSeconds);
        if (const DataManager* hub = self.Get()) service = hub->databaseService;
    }
    if (!service) {
        result.Error = kNoDatabaseServiceError;
        co_return result;
    }
    try {
        engine::Task<std::optional<platform::database::Snapshot>> read = service->LoadUserData(user);
        std::optional<platform::database::Snapshot> snapshot = co_await read;
        // Success means only that the read finished. A user without a stored node gives Success
        // true and DataExists false, so callers must look at both to tell a new user from a failed
        // load.
        result.Success = true;
        result.DataExists = snapshot && snapshot->Exists();
        result.Snapshot = std::move(snapshot);
    } catch (const std::exception& e) {
        engine::Log::Error("loading the user node of {} failed: {}", user, e.what());
        // Starts from a blank result, so a failure never carries a Success flag or snapshot set
        // before the exception.
        result = UserDataLoadResult{};
        result.Error = e.what();
    }
    co_return result;
}

void DataManager::SetUserData(std::shared_ptr<UserData> record) {
    if (reinitializeOnNextRecord && !isInitialized && !isInitializing) {
        // The next signed-in user after a clear: the sub-managers and subscriptions are kept,
        // so initialising again only fills what is missing and turns the auto-save back on.
        reinitializeOnNextRecord = false;
        isInitialized = InitializeSubManagersAndEvents();
    }
    currentUserData = std::move(record);
    // Comes before the hand-out: hero changes that sub-managers queue on receiving the record then
    // follow the discard and are not thrown away with the old ones.
    if (currentUserData && currentUserData->heroesRenumbered) RewriteRenumberedRoster(*currentUserData);
    DistributeUserData();
    // A copy: a handler may replace the record.
    const std::shared_ptr<UserData> loaded = currentUserData;
    // Raised for a null record too, although the hand-out skips it, so handlers must accept a null
    // pointer.
    UserDataLoadedEvent::Get().Raise(loaded);
}

void DataManager::DistributeUserData() {
    if (!currentUserData) return;
    // Held locally, so that the sub-managers all get the same record even if one of them causes it
    // to be replaced during the loop.
    const std::shared_ptr<UserData> record = currentUserData;
    for (const SubManagerSlot slot : kDistributeOrder) {
        if (HubSubManager* manager = SubManager(slot)) manager->ReceiveUserData(record);
    }
}

void DataManager::RewriteRenumberedRoster(UserData& record) {
    if (!databaseService || userId.empty()) return;
    // Cleared so that setting the same record again does not rewrite it. Without a service or user
    // id the method returns earlier and the flag stays for a later attempt.
    record.heroesRenumbered = false;
    // Queued hero updates still use the old numbers. If heroes 0, 2 and 5 became 0, 1 and 2, a
    // waiting change to old hero 2 would land on the former hero 5, so these are dropped before
    // the roster is written whole.
    databaseService->DiscardPendingUpdates(userId, HeroesCodec::Key());
    databaseService->UpdateMultipleData(userId, UserNodeCodec::RenumberedRoster(record), true);
    engine::Log::Info("the stored heroes of user {} were not numbered from 0 without gaps; all {} are written again in order",
                      userId, record.heroes.size());
}

void DataManager::ClearData() {
    // Remembered only if the hub was initialised. A clear during the first login wait needs no
    // restart, because the waiting routine still finishes the job.
    if (isInitialized) reinitializeOnNextRecord = true;
    isInitialized = false;
    // The hub drops the record without saving it, so a caller that wants the last changes stored
    // must save before clearing. The user id goes too, and LoadUserData fails until the next login
    // sets one.
    currentUserData.reset();
    userId.clear();
    for (const SubManagerSlot slot : kClearOrder) {
        if (HubSubManager* manager = SubManager(slot)) manager->ForgetUserData();
    }
}

void DataManager::ChangeField(std::int32_t fieldId) {
    if (!currentUserData || !currentUserData->field) return;
    // The record changes even without a database service. Memory comes first, then the write, then
    // the event, so a handler reading LastFieldId gets the new field. An unchanged id is written
    // and announced as well.
    currentUserData->field->lastFieldId = fieldId;
    if (databaseService) databaseService->UpdateMultipleData(userId, FieldCodec::LastFieldId(fieldId), true);
    FieldChangedEvent::Get().Raise(fieldId);
}

// --- Forwarding to the sub-managers. ---

std::string DataManager::Nickname() const {
    const game::ProfileManager* profile = ProfileManager();
    return profile ? profile->Nickname() : std::string();
}

std::int32_t DataManager::AccountLevel() const {
    const game::ProfileManager* profile = ProfileManager();
    // Without a profile manager the account counts as level 1, not 0; experience, gold and cash
    // fall back to 0.
    return profile ? profile->Level() : 1;
}

std::int64_t DataManager::AccountExp() const {
    const game::ProfileManager* profile = ProfileManager();
    return profile ? profile->Experience() : 0;
}

std::int64_t DataManager::Gold() const {
    const game::ResourceManager* resources = ResourceManager();
    return resources ? resources->Gold() : 0;
}

std::int32_t DataManager::Cash() const {
    const game::ResourceManager* resources = ResourceManager();
    return resources ? resources->Cash() : 0;
}

std::int32_t DataManager::LastFieldId() const {
    // 0 stands for no record or a record without a field branch.
    return currentUserData && currentUserData->field ? currentUserData->field->lastFieldId : 0;
}

bool DataManager::IsLoginDataLoaded() const {
    const game::LoginDataManager* login = LoginDataManager();
    // False also when there is no login manager, so it does not prove that a load is under way.
    return login != nullptr && login->IsLoginDataLoaded();
}

std::shared_ptr<HeroData> DataManager::GetCurrentHero() const {
    const IHeroRoster* roster = HeroRoster();
    return roster ? roster->CurrentHero() : nullptr;
}

void DataManager::LoadLoginData() {
    game::LoginDataManager* login = LoginDataManager();
    if (login == nullptr) {
        engine::Log::Error("the sign-in record cannot be read: the hub has no login data manager");
        return;
    }
    // Not awaited here, so returning from this call does not mean the sign-in record has arrived;
    // IsLoginDataLoaded tells that.
    engine::Task<void> load = login->LoadLoginData();
}

bool DataManager::CheckNestedLogin() {
    game::LoginDataManager* login = LoginDataManager();
    return login != nullptr && login->CheckNestedLogin();
}

void DataManager::UpdateLoginInfo() {
    if (game::LoginDataManager* login = LoginDataManager()) login->UpdateLoginInfo();
}

engine::Task<bool> DataManager::SetNickname(std::string nickname) {
    game::ProfileManager* profile = ProfileManager();
    // An already finished task, so the caller can await the result the same way with or without a
    // profile manager.
    if (profile == nullptr) return engine::Task<bool>::FromResult(false);
    return profile->SetNickname(std::move(nickname));
}

void DataManager::AddExperience(std::int64_t exp) {
    // Experience gained while there is no profile manager is dropped, not kept for later.
    if (game::ProfileManager* profile = ProfileManager()) profile->AddExperience(exp);
}

}  // namespace game
