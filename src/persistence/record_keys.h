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
#include "platform/database/path.h"

namespace game {

struct RecordKeys {
    // Each text is checked as a database key when the program is compiled, and read with no
    // check at run time.
    using Key = platform::database::ValidKey;

    // --- Branches of the user node. ---
    static constexpr Key Account{"account"};
    static constexpr Key Profile{"profile"};
    static constexpr Key Resources{"resources"};
    static constexpr Key Field{"field"};
    static constexpr Key Heroes{"heroes"};
    static constexpr Key LastUsedHeroIndex{"lastUsedHeroIndex"};
    static constexpr Key HeroSlotCount{"heroSlotCount"};
    static constexpr Key Inventory{"inventory"};
    static constexpr Key Party{"party"};
    static constexpr Key Shop{"shop"};
    static constexpr Key AutoSellItemIds{"autoSellItemIds"};
    // The two server-time nodes of a signed-in user.
    static constexpr Key ServerTimeSync{"serverTimeSync"};
    static constexpr Key ServerTimeCheck{"serverTimeCheck"};

    // --- account. ---
    static constexpr Key CreatedAt{"createdAt"};
    static constexpr Key CreatedAtKST{"createdAtKST"};
    static constexpr Key Sessions{"sessions"};
    static constexpr Key LoginProvider{"loginProvider"};
    static constexpr Key DeviceId{"deviceId"};
    static constexpr Key Platform{"platform"};
    static constexpr Key Version{"version"};
    // account/sessions (and, in a node without sessions, the same two time keys directly under
    // account, which the reader takes as a fall-back).
    static constexpr Key LastLoginAt{"lastLoginAt"};
    static constexpr Key LastActivityAt{"lastActivityAt"};
    static constexpr Key TotalLoginCount{"totalLoginCount"};
    static constexpr Key LastLoginAtKST{"lastLoginAtKST"};
    static constexpr Key LastActivityAtKST{"lastActivityAtKST"};

    // --- profile. ---
    static constexpr Key Nickname{"nickname"};
    static constexpr Key Level{"level"};
    static constexpr Key Exp{"exp"};

    // --- resources. ---
    static constexpr Key Gold{"gold"};
    static constexpr Key Cash{"cash"};
    static constexpr Key TotalCashCharged{"totalCashCharged"};
    static constexpr Key TotalCashConsumed{"totalCashConsumed"};

    // --- field. ---
    static constexpr Key LastFieldId{"lastFieldId"};
    static constexpr Key PvpModeActive{"pvpModeActive"};

    // --- A hero node (heroes/<i>); the shared keys also serve items and field-hero records. ---
    static constexpr Key HeroUniqueId{"heroUniqueId"};
    static constexpr Key OriginalHeroId{"originalHeroId"};
    static constexpr Key IsLocked{"isLocked"};
    static constexpr Key Equipments{"equipments"};
    static constexpr Key Skills{"skills"};
    static constexpr Key SkillAutoUse{"skillAutoUse"};
    static constexpr Key OriginalSkills{"originalSkills"};
    static constexpr Key EnhanceLevel{"enhanceLevel"};
    static constexpr Key IsSealed{"isSealed"};
    static constexpr Key TotalEnhanceCost{"totalEnhanceCost"};
    static constexpr Key TotalEnhanceAttempts{"totalEnhanceAttempts"};
    static constexpr Key LastHP{"lastHP"};
    static constexpr Key LastMP{"lastMP"};
    static constexpr Key SkillCooldowns{"skillCooldowns"};
    static constexpr Key SkillEnhanceCosts{"skillEnhanceCosts"};
    static constexpr Key SkillEnhanceAttempts{"skillEnhanceAttempts"};
    // An equipment entry (equipments/<slot name>, equipment/<slot name>).
    static constexpr Key ItemUniqueId{"itemUniqueId"};

    // --- inventory and an item node (inventory/items/<n>). ---
    static constexpr Key InventorySize{"inventorySize"};
    static constexpr Key Items{"items"};
    static constexpr Key OriginalItemId{"originalItemId"};
    static constexpr Key EquippedHeroIndex{"equippedHeroIndex"};
    static constexpr Key EquippedSlot{"equippedSlot"};

    // --- party and shop. ---
    static constexpr Key CurrentPartyLeader{"currentPartyLeader"};
    static constexpr Key GeneralShopCooldowns{"generalShopCooldowns"};

    // --- The published field-hero record, besides the shared keys. ---
    static constexpr Key Equipment{"equipment"};
    static constexpr Key LastUpdateTime{"lastUpdateTime"};
    static constexpr Key CurrentFieldId{"currentFieldId"};
    static constexpr Key AccountLevel{"accountLevel"};
    static constexpr Key IsBot{"isBot"};
    static constexpr Key IsPvPModeActive{"isPvPModeActive"};
    static constexpr Key PartyLeader{platform::database::DatabasePaths::FieldHeroPartyLeaderKey};
    static constexpr Key CombatPower{"combatPower"};

    // --- Nickname registry entries and acquisition log entries, besides the shared keys. ---
    static constexpr Key UserId{platform::database::DatabasePaths::NicknameOwnerKey};
    static constexpr Key Source{"source"};
};

// The keys joined by '/': RecordPath({"heroes", "3", "enhanceLevel"}) is "heroes/3/enhanceLevel".
// Keys known to be single keys only (a key text above, a decimal number); a text from outside
// goes through platform::database::AppendKey.
[[nodiscard]] std::string RecordPath(std::initializer_list<std::string_view> keys);
// An index or an id as the decimal key it is stored under.
[[nodiscard]] inline std::string IdKey(std::int64_t id) { return std::to_string(id); }

}  // namespace game
