// The key texts of the player's records in the database: the user node (users/<user id>), the
// published field-hero record (fieldHeroes/<nickname>), the nickname registry entries and the
// acquisition log entries. One text per value, shared where the records share a value
// (`enhanceLevel` of a hero, an item and a field-hero record alike).
//
// For the codecs only (the *_codec sources, the registry and the acquisition log): every other
// reader and writer of these records goes through a codec, so no key text stands anywhere else.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/database/access_rules.h"

namespace game {

struct RecordKeys {
    // --- Branches of the user node. ---
    static constexpr std::string_view Account = "account";
    static constexpr std::string_view Profile = "profile";
    static constexpr std::string_view Resources = "resources";
    static constexpr std::string_view Field = "field";
    static constexpr std::string_view Heroes = "heroes";
    static constexpr std::string_view LastUsedHeroIndex = "lastUsedHeroIndex";
    static constexpr std::string_view HeroSlotCount = "heroSlotCount";
    static constexpr std::string_view Inventory = "inventory";
    static constexpr std::string_view Party = "party";
    static constexpr std::string_view Shop = "shop";
    static constexpr std::string_view AutoSellItemIds = "autoSellItemIds";
    // The two server-time nodes of a signed-in user.
    static constexpr std::string_view ServerTimeSync = "serverTimeSync";
    static constexpr std::string_view ServerTimeCheck = "serverTimeCheck";

    // --- account. ---
    static constexpr std::string_view CreatedAt = "createdAt";
    static constexpr std::string_view CreatedAtKST = "createdAtKST";
    static constexpr std::string_view Sessions = "sessions";
    static constexpr std::string_view LoginProvider = "loginProvider";
    static constexpr std::string_view DeviceId = "deviceId";
    static constexpr std::string_view Platform = "platform";
    static constexpr std::string_view Version = "version";
    // account/sessions (and, in a node without sessions, the same two time keys directly under
    // account, which the reader takes as a fall-back).
    static constexpr std::string_view LastLoginAt = "lastLoginAt";
    static constexpr std::string_view LastActivityAt = "lastActivityAt";
    static constexpr std::string_view TotalLoginCount = "totalLoginCount";
    static constexpr std::string_view LastLoginAtKST = "lastLoginAtKST";
    static constexpr std::string_view LastActivityAtKST = "lastActivityAtKST";

    // --- profile. ---
    static constexpr std::string_view Nickname = "nickname";
    static constexpr std::string_view Level = "level";
    static constexpr std::string_view Exp = "exp";

    // --- resources. ---
    static constexpr std::string_view Gold = "gold";
    static constexpr std::string_view Cash = "cash";
    static constexpr std::string_view TotalCashCharged = "totalCashCharged";
    static constexpr std::string_view TotalCashConsumed = "totalCashConsumed";

    // --- field. ---
    static constexpr std::string_view LastFieldId = "lastFieldId";
    static constexpr std::string_view PvpModeActive = "pvpModeActive";

    // --- A hero node (heroes/<i>); the shared keys also serve items and field-hero records. ---
    static constexpr std::string_view HeroUniqueId = "heroUniqueId";
    static constexpr std::string_view OriginalHeroId = "originalHeroId";
    static constexpr std::string_view IsLocked = "isLocked";
    static constexpr std::string_view Equipments = "equipments";
    static constexpr std::string_view Skills = "skills";
    static constexpr std::string_view SkillAutoUse = "skillAutoUse";
    static constexpr std::string_view OriginalSkills = "originalSkills";
    static constexpr std::string_view EnhanceLevel = "enhanceLevel";
    static constexpr std::string_view IsSealed = "isSealed";
    static constexpr std::string_view TotalEnhanceCost = "totalEnhanceCost";
    static constexpr std::string_view TotalEnhanceAttempts = "totalEnhanceAttempts";
    static constexpr std::string_view LastHP = "lastHP";
    static constexpr std::string_view LastMP = "lastMP";
    static constexpr std::string_view SkillCooldowns = "skillCooldowns";
    static constexpr std::string_view SkillEnhanceCosts = "skillEnhanceCosts";
    static constexpr std::string_view SkillEnhanceAttempts = "skillEnhanceAttempts";
    // An equipment entry (equipments/<slot name>, equipment/<slot name>).
    static constexpr std::string_view ItemUniqueId = "itemUniqueId";

    // --- inventory and an item node (inventory/items/<n>). ---
    static constexpr std::string_view InventorySize = "inventorySize";
    static constexpr std::string_view Items = "items";
    static constexpr std::string_view OriginalItemId = "originalItemId";
    static constexpr std::string_view EquippedHeroIndex = "equippedHeroIndex";
    static constexpr std::string_view EquippedSlot = "equippedSlot";

    // --- party and shop. ---
    static constexpr std::string_view CurrentPartyLeader = "currentPartyLeader";
    static constexpr std::string_view GeneralShopCooldowns = "generalShopCooldowns";

    // --- The published field-hero record, besides the shared keys. ---
    static constexpr std::string_view Equipment = "equipment";
    static constexpr std::string_view LastUpdateTime = "lastUpdateTime";
    static constexpr std::string_view CurrentFieldId = "currentFieldId";
    static constexpr std::string_view AccountLevel = "accountLevel";
    static constexpr std::string_view IsBot = "isBot";
    static constexpr std::string_view IsPvPModeActive = "isPvPModeActive";
    static constexpr std::string_view PartyLeader = platform::database::DatabasePaths::FieldHeroPartyLeaderKey;
    static constexpr std::string_view CombatPower = "combatPower";

    // --- Nickname registry entries and acquisition log entries, besides the shared keys. ---
    static constexpr std::string_view UserId = platform::database::DatabasePaths::NicknameOwnerKey;
    static constexpr std::string_view Source = "source";
};

// The keys joined by '/': RecordPath({"heroes", "3", "enhanceLevel"}) is "heroes/3/enhanceLevel".
// Keys known to be single keys only (a key text above, a decimal number); a text from outside
// goes through platform::database::AppendKey.
[[nodiscard]] std::string RecordPath(std::initializer_list<std::string_view> keys);
// An index or an id as the decimal key it is stored under.
[[nodiscard]] inline std::string IdKey(std::int64_t id) { return std::to_string(id); }

}  // namespace game
