// The key texts of every database node the player's data lives in: one text per value, shared
// by every reader and writer. Paths below the user node are relative to it
// ("heroes/3/enhanceLevel"); list indexes and ids used as keys are decimal texts.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/database/access_rules.h"

namespace game {

struct DatabaseKeys {
    // --- Roots. ---
    static constexpr std::string_view Users = platform::database::DatabasePaths::Users;              // users/<user id>
    static constexpr std::string_view Nicknames = platform::database::DatabasePaths::Nicknames;      // nicknames/<nickname>
    static constexpr std::string_view FieldHeroes = platform::database::DatabasePaths::FieldHeroes;  // fieldHeroes/<nickname>
    static constexpr std::string_view HeroAcquisitionLogs = "heroAcquisitionLogs";  // .../<entry key>
    static constexpr std::string_view ItemAcquisitionLogs = "itemAcquisitionLogs";  // .../<entry key>
    // The shared server-time node every client writes while it has no user node to sync on.
    static constexpr std::string_view SharedServerTime = "serverTime";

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
    // account, which the parser reads as a fall-back).
    static constexpr std::string_view LastLoginAt = "lastLoginAt";
    static constexpr std::string_view LastActivityAt = "lastActivityAt";
    static constexpr std::string_view TotalLoginCount = "totalLoginCount";
    static constexpr std::string_view LastLoginAtKST = "lastLoginAtKST";
    static constexpr std::string_view LastActivityAtKST = "lastActivityAtKST";
    // A time key followed by this names the KST text of the same moment.
    static constexpr std::string_view KstSuffix = "KST";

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

    // --- The published field-hero record (fieldHeroes/<nickname>), besides the shared keys. ---
    static constexpr std::string_view Equipment = "equipment";
    static constexpr std::string_view LastUpdateTime = "lastUpdateTime";
    static constexpr std::string_view CurrentFieldId = "currentFieldId";
    static constexpr std::string_view AccountLevel = "accountLevel";
    static constexpr std::string_view IsBot = "isBot";
    static constexpr std::string_view IsPvPModeActive = "isPvPModeActive";
    static constexpr std::string_view PartyLeader = "partyLeader";
    static constexpr std::string_view CombatPower = "combatPower";

    // --- Nickname registry entries and acquisition log entries. ---
    static constexpr std::string_view UserId = platform::database::DatabasePaths::NicknameOwnerKey;
    static constexpr std::string_view Source = "source";
};

// The keys joined by '/': JoinPath({"heroes", "3", "enhanceLevel"}) is "heroes/3/enhanceLevel".
[[nodiscard]] std::string JoinPath(std::initializer_list<std::string_view> keys);

// heroes/<index>/<key>, relative to the user node.
[[nodiscard]] std::string HeroPath(int heroIndex, std::string_view key);
// inventory/items/<index>/<key>, relative to the user node.
[[nodiscard]] std::string ItemPath(int itemIndex, std::string_view key);
// The path of the KST text that goes with a time key ("createdAt" -> "createdAtKST").
[[nodiscard]] std::string KstKeyOf(std::string_view timeKey);

}  // namespace game
