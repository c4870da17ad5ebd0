// The user-node reader.
#include "persistence/user_data_parser.h"

#include <exception>
#include <map>
#include <optional>
#include <vector>

#include "engine/log.h"
#include "engine/service.h"
#include "persistence/database_keys.h"
#include "persistence/database_value.h"
#include "persistence/user_data_hub.h"
#include "rules/game_constants.h"

namespace game {

namespace {

using platform::database::Snapshot;
using K = DatabaseKeys;
namespace V = DatabaseValue;

// The value of the child at `path`, or none when it is absent (a null value is an absent node).
std::optional<nlohmann::json> ChildValue(const Snapshot& snapshot, std::string_view path) {
    Snapshot child = snapshot.Child(path);
    if (!child.Exists()) return std::nullopt;
    return child.Value();
}

template <typename T, typename Convert>
T ReadChild(const Snapshot& snapshot, std::string_view path, T fallback, Convert convert) {
    try {
        const std::optional<nlohmann::json> value = ChildValue(snapshot, path);
        if (!value) return fallback;
        std::optional<T> converted = convert(*value);
        return converted ? std::move(*converted) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string Path(std::string_view a, std::string_view b) { return JoinPath({a, b}); }
std::string Path(std::string_view a, std::string_view b, std::string_view c) { return JoinPath({a, b, c}); }

void ReadAccount(const Snapshot& node, UserData& record) {
    auto account = std::make_shared<AccountData>();
    const auto at = [](std::string_view key) { return Path(K::Account, key); };
    account->createdAt = std::to_string(UserDataParser::GetChildTimestamp(node, at(K::CreatedAt), 0));
    account->createdAtKST = UserDataParser::GetChildString(node, at(K::CreatedAtKST), "");
    account->loginProvider = UserDataParser::GetChildString(node, at(K::LoginProvider), "");
    account->deviceId = UserDataParser::GetChildString(node, at(K::DeviceId), "");
    account->platform = UserDataParser::GetChildString(node, at(K::Platform), "");
    account->version = UserDataParser::GetChildString(node, at(K::Version), "");

    SessionData& sessions = account->sessions;
    if (node.HasChild(at(K::Sessions))) {
        const auto in = [](std::string_view key) { return Path(K::Account, K::Sessions, key); };
        sessions.lastLoginAt = std::to_string(UserDataParser::GetChildTimestamp(node, in(K::LastLoginAt), 0));
        sessions.lastActivityAt = std::to_string(UserDataParser::GetChildTimestamp(node, in(K::LastActivityAt), 0));
        sessions.totalLoginCount = UserDataParser::GetChildInt(node, in(K::TotalLoginCount), 0);
        sessions.lastLoginAtKST = UserDataParser::GetChildString(node, in(K::LastLoginAtKST), "");
        sessions.lastActivityAtKST = UserDataParser::GetChildString(node, in(K::LastActivityAtKST), "");
    } else {
        // An account written before sessions had a branch of their own keeps the two times
        // directly under account.
        sessions.lastLoginAt = std::to_string(UserDataParser::GetChildTimestamp(node, at(K::LastLoginAt), 0));
        sessions.lastActivityAt = std::to_string(UserDataParser::GetChildTimestamp(node, at(K::LastActivityAt), 0));
        sessions.totalLoginCount = 1;
    }
    record.account = std::move(account);
}

void ReadInventory(const Snapshot& node, UserData& record) {
    auto inventory = std::make_shared<InventoryData>();
    inventory->inventorySize = UserDataParser::GetChildInt(node, Path(K::Inventory, K::InventorySize), GameConstants::InventoryConstants::DEFAULT_INVENTORY_SIZE);
    for (const Snapshot& item : node.Child(Path(K::Inventory, K::Items)).Children()) {
        ItemInstanceData data;
        data.itemUniqueId = UserDataParser::GetChildInt(item, K::ItemUniqueId, 0);
        data.originalItemId = UserDataParser::GetChildInt(item, K::OriginalItemId, 0);
        data.enhanceLevel = UserDataParser::GetChildInt(item, K::EnhanceLevel, 0);
        data.isLocked = UserDataParser::GetChildBool(item, K::IsLocked, false);
        data.equippedHeroIndex = UserDataParser::GetChildInt(item, K::EquippedHeroIndex, -1);
        data.equippedSlot = UserDataParser::GetChildString(item, K::EquippedSlot, "");
        data.totalEnhanceCost = UserDataParser::GetChildLong(item, K::TotalEnhanceCost, 0);
        data.totalEnhanceAttempts = UserDataParser::GetChildInt(item, K::TotalEnhanceAttempts, 0);
        if (data.itemUniqueId < 1) continue;
        inventory->items.push_back(std::move(data));
    }
    record.inventory = std::move(inventory);
}

// The stored indexes into the roster named hero keys: they now name positions. An index whose
// hero could not be read falls back to the first hero, or takes the item off.
void FollowRenumbering(const std::map<std::int32_t, std::int32_t>& positionOfKey, UserData& record) {
    const auto current = positionOfKey.find(record.lastUsedHeroIndex);
    record.lastUsedHeroIndex = current == positionOfKey.end() ? 0 : current->second;
    if (!record.inventory) return;
    for (ItemInstanceData& item : record.inventory->items) {
        if (item.equippedHeroIndex < 0) continue;
        const auto wearer = positionOfKey.find(item.equippedHeroIndex);
        if (wearer != positionOfKey.end()) {
            item.equippedHeroIndex = wearer->second;
        } else {
            item.equippedHeroIndex = -1;
            item.equippedSlot.clear();
        }
    }
}

void ReadShop(const Snapshot& node, UserData& record) {
    auto shop = std::make_shared<ShopData>();
    for (const Snapshot& entry : node.Child(Path(K::Shop, K::GeneralShopCooldowns)).Children()) {
        const std::optional<std::string> text = V::TextOf(entry);
        const std::optional<std::int64_t> time = text ? V::ParseLong(*text) : std::nullopt;
        if (time) shop->generalShopCooldowns[entry.Key()] = *time;
    }
    record.shop = std::move(shop);
}

void HandOverAutoSellList(const Snapshot& list) {
    std::vector<std::int32_t> ids;
    for (const Snapshot& entry : list.Children()) {
        const std::optional<std::string> text = V::TextOf(entry);
        if (const std::optional<std::int32_t> id = text ? V::ParseInt(*text) : std::nullopt) ids.push_back(*id);
    }
    IUserDataHub* hub = engine::Service<IUserDataHub>::Find();
    if (IAutoSellDataLoader* loader = hub ? hub->AutoSellDataLoader() : nullptr) loader->LoadAutoSellData(ids);
}

std::shared_ptr<UserData> Parse(const Snapshot& node) {
    auto record = std::make_shared<UserData>();
    if (node.HasChild(K::Account)) ReadAccount(node, *record);
    if (node.HasChild(K::Profile)) {
        auto profile = std::make_shared<ProfileData>();
        profile->nickname = UserDataParser::GetChildString(node, Path(K::Profile, K::Nickname), "");
        profile->level = UserDataParser::GetChildInt(node, Path(K::Profile, K::Level), 1);
        profile->exp = UserDataParser::GetChildLong(node, Path(K::Profile, K::Exp), 0);
        record->profile = std::move(profile);
    }
    if (node.HasChild(K::Resources)) {
        auto resources = std::make_shared<ResourceData>();
        resources->gold = UserDataParser::GetChildLong(node, Path(K::Resources, K::Gold), 0);
        resources->cash = UserDataParser::GetChildInt(node, Path(K::Resources, K::Cash), 0);
        resources->totalCashCharged = UserDataParser::GetChildLong(node, Path(K::Resources, K::TotalCashCharged), 0);
        resources->totalCashConsumed = UserDataParser::GetChildLong(node, Path(K::Resources, K::TotalCashConsumed), 0);
        record->resources = std::move(resources);
    }
    if (node.HasChild(K::Field)) {
        auto field = std::make_shared<FieldData>();
        field->lastFieldId = UserDataParser::GetChildInt(node, Path(K::Field, K::LastFieldId), 0);
        field->pvpModeActive = UserDataParser::GetChildBool(node, Path(K::Field, K::PvpModeActive), false);
        record->field = std::move(field);
    }
    // A hero's index is its position among the readable heroes, not the number in its key.
    std::map<std::int32_t, std::int32_t> positionOfKey;
    for (const Snapshot& hero : node.Child(K::Heroes).Children()) {
        std::shared_ptr<HeroData> data = UserDataParser::ParseHeroData(hero);
        const std::optional<std::int32_t> key = V::ParseInt(hero.Key());
        const auto position = static_cast<std::int32_t>(record->heroes.size());
        if (!data || key != position) record->heroesRenumbered = true;
        if (!data) continue;
        if (key) positionOfKey[*key] = position;
        record->heroes.push_back(std::move(data));
    }
    record->lastUsedHeroIndex = UserDataParser::GetChildInt(node, K::LastUsedHeroIndex, 0);
    record->heroSlotCount = UserDataParser::GetChildInt(node, K::HeroSlotCount, GameConstants::Hero::DEFAULT_MAX_HERO_COUNT);
    if (node.HasChild(K::Inventory)) ReadInventory(node, *record);
    if (record->heroesRenumbered) FollowRenumbering(positionOfKey, *record);
    if (node.HasChild(K::Party)) {
        auto party = std::make_shared<UserPartyInfo>();
        party->currentPartyLeader = UserDataParser::GetChildString(node, Path(K::Party, K::CurrentPartyLeader), "");
        record->party = std::move(party);
    }
    if (node.HasChild(K::Shop)) ReadShop(node, *record);
    if (const Snapshot list = node.Child(K::AutoSellItemIds); list.Exists()) HandOverAutoSellList(list);
    return record;
}

// Children of `map` whose key is an int, with the key.
template <typename Visit>
void ForIntKeys(const Snapshot& map, Visit visit) {
    for (const Snapshot& child : map.Children()) {
        if (const std::optional<std::int32_t> key = V::ParseInt(child.Key())) visit(*key, child);
    }
}

std::shared_ptr<HeroData> ParseHero(const Snapshot& node) {
    auto hero = std::make_shared<HeroData>();
    hero->heroUniqueId = UserDataParser::GetChildInt(node, K::HeroUniqueId, 0);
    hero->originalHeroId = UserDataParser::GetChildInt(node, K::OriginalHeroId, 0);
    hero->isLocked = UserDataParser::GetChildBool(node, K::IsLocked, false);
    hero->enhanceLevel = UserDataParser::GetChildInt(node, K::EnhanceLevel, 0);
    hero->isSealed = UserDataParser::GetChildBool(node, K::IsSealed, false);
    hero->totalEnhanceCost = UserDataParser::GetChildLong(node, K::TotalEnhanceCost, 0);
    hero->totalEnhanceAttempts = UserDataParser::GetChildInt(node, K::TotalEnhanceAttempts, 0);
    hero->lastHP = UserDataParser::GetChildFloat(node, K::LastHP, 0.0f);
    hero->lastMP = UserDataParser::GetChildFloat(node, K::LastMP, 0.0f);
    auto& originalSkills = hero->originalSkills.emplace();
    auto& enhanceCosts = hero->skillEnhanceCosts.emplace();
    auto& enhanceAttempts = hero->skillEnhanceAttempts.emplace();

    for (const Snapshot& slot : node.Child(K::Equipments).Children()) {
        EquipmentData equipment;
        equipment.itemUniqueId = UserDataParser::GetChildInt(slot, K::ItemUniqueId, 0);
        equipment.enhanceLevel = UserDataParser::GetChildInt(slot, K::EnhanceLevel, 0);
        if (equipment.itemUniqueId >= 1) hero->equipments[slot.Key()] = equipment;
    }
    ForIntKeys(node.Child(K::Skills), [&](std::int32_t id, const Snapshot& child) {
        const std::optional<std::string> text = V::TextOf(child);
        const std::optional<std::int32_t> level = text ? V::ParseInt(*text) : std::nullopt;
        if (level && *level >= 1 && id >= 1) hero->skills[id] = *level;
    });
    ForIntKeys(node.Child(K::SkillCooldowns), [&](std::int32_t id, const Snapshot& child) {
        const std::optional<std::string> text = V::TextOf(child);
        const std::optional<float> seconds = text ? V::ParseFloat(*text) : std::nullopt;
        if (seconds && id > 0 && *seconds > 0.0f) hero->skillCooldowns[id] = *seconds;
    });
    // An entry that does not read as a flag (the number 1, say) counts as switched on.
    ForIntKeys(node.Child(K::SkillAutoUse), [&](std::int32_t id, const Snapshot& child) {
        const std::optional<std::string> text = V::TextOf(child);
        const std::optional<bool> flag = text ? V::ParseBool(*text) : std::nullopt;
        hero->skillAutoUse[id] = flag.value_or(true);
    });
    const Snapshot original = node.Child(K::OriginalSkills);
    for (const Snapshot& child : original.Children()) {
        const std::optional<std::string> text = V::TextOf(child);
        if (const std::optional<std::int32_t> id = text ? V::ParseInt(*text) : std::nullopt) originalSkills.push_back(*id);
    }
    // A hero saved before the learning order was kept has every learned skill cast on its own.
    if (!original.Exists()) {
        for (const auto& [id, level] : hero->skills) hero->skillAutoUse[id] = true;
    }
    ForIntKeys(node.Child(K::SkillEnhanceCosts), [&](std::int32_t id, const Snapshot& child) {
        const std::optional<std::string> text = V::TextOf(child);
        if (const std::optional<std::int64_t> cost = text ? V::ParseLong(*text) : std::nullopt) enhanceCosts[id] = *cost;
    });
    ForIntKeys(node.Child(K::SkillEnhanceAttempts), [&](std::int32_t id, const Snapshot& child) {
        const std::optional<std::string> text = V::TextOf(child);
        if (const std::optional<std::int32_t> count = text ? V::ParseInt(*text) : std::nullopt) enhanceAttempts[id] = *count;
    });
    return hero;
}

}  // namespace

std::shared_ptr<UserData> UserDataParser::ParseUserData(const std::optional<Snapshot>& snapshot) {
    if (!snapshot || !snapshot->Exists()) return nullptr;
    try {
        return Parse(*snapshot);
    } catch (const std::exception& e) {
        engine::Log::Error("could not read the user node {}: {}", snapshot->Key(), e.what());
        return nullptr;
    }
}

std::shared_ptr<HeroData> UserDataParser::ParseHeroData(const Snapshot& hero) {
    try {
        return ParseHero(hero);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::int32_t UserDataParser::GetChildInt(const Snapshot& snapshot, std::string_view path, std::int32_t fallback) {
    return ReadChild(snapshot, path, fallback, V::ToInt);
}

std::int64_t UserDataParser::GetChildLong(const Snapshot& snapshot, std::string_view path, std::int64_t fallback) {
    return ReadChild(snapshot, path, fallback, V::ToLong);
}

float UserDataParser::GetChildFloat(const Snapshot& snapshot, std::string_view path, float fallback) {
    return ReadChild(snapshot, path, fallback, V::ToFloat);
}

bool UserDataParser::GetChildBool(const Snapshot& snapshot, std::string_view path, bool fallback) {
    return ReadChild(snapshot, path, fallback, V::ToBool);
}

std::string UserDataParser::GetChildString(const Snapshot& snapshot, std::string_view path, std::string_view fallback) {
    return ReadChild(snapshot, path, std::string(fallback), V::ToText);
}

std::int64_t UserDataParser::GetChildTimestamp(const Snapshot& snapshot, std::string_view path, std::int64_t fallback) {
    return ReadChild(snapshot, path, fallback, V::ToTimestamp);
}

}  // namespace game
