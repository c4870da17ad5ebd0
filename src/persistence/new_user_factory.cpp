// The new-account record and its first write.
#include "persistence/new_user_factory.h"

#include <exception>

#include "engine/log.h"
#include "persistence/database_keys.h"
#include "persistence/server_time_helper.h"
#include "platform/database/database_client.h"
#include "platform/database/path.h"
#include "platform/device.h"
#include "rules/game_constants.h"

namespace game {

namespace {

using json = nlohmann::json;
using platform::database::Snapshot;
using K = DatabaseKeys;
using C = GameConstants;

std::string PlatformText(const platform::Device& device) {
    return device.IsIPhone() ? PlatformTexts::IPhone : PlatformTexts::Other;
}

// The first version of the user node, as top-level branches. Each time is taken on its own.
json CreationDocument(LoginProvider provider) {
    const platform::Device& device = platform::Device::Current();
    const auto now = [] { return ServerTimeHelper::GetCurrentServerTimestamp(); };
    const auto kst = [] { return ServerTimeHelper::GetCurrentServerTimeKSTString(); };

    json sessions = json::object();
    sessions[K::LastLoginAt] = now();
    sessions[K::LastLoginAtKST] = kst();
    sessions[K::LastActivityAt] = now();
    sessions[K::LastActivityAtKST] = kst();
    sessions[K::TotalLoginCount] = 1;

    json account = json::object();
    account[K::CreatedAt] = now();
    account[K::CreatedAtKST] = kst();
    account[K::Sessions] = std::move(sessions);
    account[K::LoginProvider] = LoginProviderKey(provider);
    account[K::DeviceId] = device.UniqueIdentifier();
    account[K::Platform] = PlatformText(device);
    account[K::Version] = device.ApplicationVersion();

    json hero = json::object();
    hero[K::HeroUniqueId] = C::Hero::DEFAULT_HERO_ID;
    hero[K::OriginalHeroId] = C::Hero::DEFAULT_HERO_ID;
    hero[K::IsLocked] = false;
    hero[K::EnhanceLevel] = C::Hero::MIN_ENHANCE_LEVEL;
    hero[K::IsSealed] = false;
    hero[K::Equipments] = json::object();
    hero[K::Skills] = json::object();
    hero[K::OriginalSkills] = json::array();

    json document = json::object();
    document[K::Account] = std::move(account);
    document[K::Profile] = {{K::Nickname, ""}, {K::Level, C::LevelConstants::STARTING_LEVEL}, {K::Exp, C::LevelConstants::STARTING_EXP}};
    document[K::Resources] = {{K::Gold, C::Resources::STARTING_GOLD},
                              {K::Cash, C::Resources::STARTING_CASH},
                              {K::TotalCashCharged, std::int64_t{0}},
                              {K::TotalCashConsumed, C::Resources::STARTING_TOTAL_CASH_CONSUMED}};
    document[K::Field] = {{K::LastFieldId, C::FieldConstants::DEFAULT_FIELD_ID}};
    document[K::Heroes] = {{"0", std::move(hero)}};
    document[K::LastUsedHeroIndex] = 0;
    document[K::HeroSlotCount] = C::Hero::DEFAULT_MAX_HERO_COUNT;
    document[K::Inventory] = {{K::InventorySize, C::InventoryConstants::DEFAULT_INVENTORY_SIZE}, {K::Items, json::object()}};
    return document;
}

}  // namespace

std::shared_ptr<HeroData> NewUserFactory::CreateStarterHero() {
    auto hero = std::make_shared<HeroData>();
    hero->heroUniqueId = C::Hero::DEFAULT_HERO_ID;
    hero->originalHeroId = C::Hero::DEFAULT_HERO_ID;
    hero->isLocked = false;
    hero->enhanceLevel = C::Hero::MIN_ENHANCE_LEVEL;
    hero->isSealed = false;
    return hero;
}

std::shared_ptr<UserData> NewUserFactory::CreateDefaultUserData(LoginProvider provider) {
    const std::string now = std::to_string(ServerTimeHelper::GetCurrentServerTimestamp());
    const std::string kst = ServerTimeHelper::GetCurrentServerTimeKSTString();
    const platform::Device& device = platform::Device::Current();

    auto record = std::make_shared<UserData>();
    auto account = std::make_shared<AccountData>();
    account->createdAt = now;
    account->createdAtKST = kst;
    account->sessions.lastLoginAt = now;
    account->sessions.lastActivityAt = now;
    account->sessions.lastLoginAtKST = kst;
    account->sessions.lastActivityAtKST = kst;
    account->sessions.totalLoginCount = 1;
    account->loginProvider = LoginProviderKey(provider);
    account->deviceId = device.UniqueIdentifier();
    account->platform = PlatformText(device);
    account->version = device.ApplicationVersion();
    record->account = std::move(account);

    auto profile = std::make_shared<ProfileData>();
    profile->nickname = "";
    profile->level = C::LevelConstants::STARTING_LEVEL;
    profile->exp = C::LevelConstants::STARTING_EXP;
    record->profile = std::move(profile);

    auto resources = std::make_shared<ResourceData>();
    resources->gold = C::Resources::STARTING_GOLD;
    resources->cash = C::Resources::STARTING_CASH;
    resources->totalCashCharged = 0;
    resources->totalCashConsumed = C::Resources::STARTING_TOTAL_CASH_CONSUMED;
    record->resources = std::move(resources);

    auto field = std::make_shared<FieldData>();
    field->lastFieldId = C::FieldConstants::DEFAULT_FIELD_ID;
    field->pvpModeActive = false;
    record->field = std::move(field);

    record->heroes.push_back(CreateStarterHero());
    record->lastUsedHeroIndex = 0;
    record->heroSlotCount = C::Hero::DEFAULT_MAX_HERO_COUNT;

    auto inventory = std::make_shared<InventoryData>();
    inventory->inventorySize = C::InventoryConstants::DEFAULT_INVENTORY_SIZE;
    record->inventory = std::move(inventory);
    return record;  // party and shop stay null
}

engine::Task<bool> NewUserFactory::CreateNewUser(std::string userId, LoginProvider provider, DatabaseService* service) {
    (void)service;
    if (userId.empty()) {
        engine::Log::Error("cannot create a new user: no user id is set");
        co_return false;
    }
    if (const auto problem = platform::database::KeyProblem(userId)) {
        engine::Log::Error("cannot create a new user under the user id \"{}\": it {}", userId, *problem);
        co_return false;
    }
    try {
        const platform::database::Reference node =
            platform::database::DatabaseClient::Current().GetReference(K::Users).ChildKey(userId);
        json document = CreationDocument(provider);

        engine::Task<Snapshot> firstRead = node.GetValue();
        const Snapshot existing = co_await firstRead;
        if (existing.Exists() &&
            (existing.HasChild(K::Account) || existing.HasChild(K::Heroes) || existing.HasChild(K::Resources))) {
            engine::Log::Error("cannot create user {}: the user already exists", userId);
            co_return false;
        }

        engine::Task<void> write = node.UpdateChildren(std::move(document));
        co_await write;

        engine::Task<Snapshot> secondRead = node.GetValue();
        const Snapshot written = co_await secondRead;
        if (!written.Exists()) {
            engine::Log::Error("creating user {} could not be verified: the user node is missing after the write", userId);
            co_return false;
        }
        for (std::string_view key : {K::Account, K::Profile, K::Resources, K::Field, K::Heroes, K::Inventory}) {
            if (!written.HasChild(key)) {
                engine::Log::Error("creating user {} could not be verified: the user node has no {}", userId, key);
                co_return false;
            }
        }
        co_return true;
    } catch (const std::exception& e) {
        engine::Log::Error("creating user {} failed: {}", userId, e.what());
        co_return false;
    }
}

}  // namespace game
