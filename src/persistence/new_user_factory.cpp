// The new-account record and its first write.
#include "persistence/new_user_factory.h"

#include <exception>

#include "engine/log.h"
#include "persistence/server_time_helper.h"
#include "persistence/user_node_codec.h"
#include "platform/database/database_client.h"
#include "platform/database/path.h"
#include "platform/device.h"
#include "rules/game_constants.h"

namespace game {

namespace {

using platform::database::Snapshot;
using C = GameConstants;

std::string PlatformText(const platform::Device& device) {
    return device.IsIPhone() ? PlatformTexts::IPhone : PlatformTexts::Other;
}

// A new account's record, each time taken from `now` and each KST text from `kst`.
template <typename Now, typename Kst>
std::shared_ptr<UserData> NewAccount(LoginProvider provider, Now now, Kst kst) {
    const platform::Device& device = platform::Device::Current();
    auto record = std::make_shared<UserData>();
    auto account = std::make_shared<AccountData>();
    account->createdAt = std::to_string(now());
    account->createdAtKST = kst();
    account->sessions.lastLoginAt = std::to_string(now());
    account->sessions.lastLoginAtKST = kst();
    account->sessions.lastActivityAt = std::to_string(now());
    account->sessions.lastActivityAtKST = kst();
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

    record->heroes.push_back(NewUserFactory::CreateStarterHero());
    record->lastUsedHeroIndex = 0;
    record->heroSlotCount = C::Hero::DEFAULT_MAX_HERO_COUNT;

    auto inventory = std::make_shared<InventoryData>();
    inventory->inventorySize = C::InventoryConstants::DEFAULT_INVENTORY_SIZE;
    record->inventory = std::move(inventory);
    return record;  // party and shop stay null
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
    // One moment for the whole record.
    const std::int64_t now = ServerTimeHelper::GetCurrentServerTimestamp();
    const std::string kst = ServerTimeHelper::GetCurrentServerTimeKSTString();
    return NewAccount(provider, [now] { return now; }, [&kst] { return kst; });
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
            UserNodeCodec::NodeOf(platform::database::DatabaseClient::Current().RootReference(), userId);
        engine::Task<Snapshot> firstRead = node.GetValue();
        const Snapshot existing = co_await firstRead;
        // The intro takes a node without game branches for a new account: so does the factory.
        // An account branch alone (the sign-in's writes of a first run, say) is kept.
        if (existing.Exists() && UserNodeCodec::HasGameBranches(existing)) {
            engine::Log::Error("cannot create user {}: the user already exists", userId);
            co_return false;
        }
        // The same record as CreateDefaultUserData's, each time taken on its own.
        nlohmann::json document = UserNodeCodec::CreationDocument(
            *NewAccount(provider, [] { return ServerTimeHelper::GetCurrentServerTimestamp(); },
                        [] { return ServerTimeHelper::GetCurrentServerTimeKSTString(); }),
            existing);

        engine::Task<void> write = node.UpdateChildren(std::move(document));
        co_await write;

        engine::Task<Snapshot> secondRead = node.GetValue();
        const Snapshot written = co_await secondRead;
        if (!written.Exists()) {
            engine::Log::Error("creating user {} could not be verified: the user node is missing after the write", userId);
            co_return false;
        }
        for (std::string_view key : UserNodeCodec::CreatedBranches()) {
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
