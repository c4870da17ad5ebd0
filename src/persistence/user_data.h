// The saved record of one player, as plain data: the user node of the database read into one
// tree rooted in UserData. No behaviour and no events here; the user-data hub owns the loaded
// record and hands each branch to the sub-manager that changes it.
//
// Branches are shared (std::shared_ptr) so that a sub-manager holding one sees the record the
// hub holds; a null branch is one the user node does not have. Heroes are held the same way, so
// a record that a hero unit keeps stays valid while the roster list changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/item_instance.h"

namespace game {

// Login and activity times; times are milliseconds since the epoch as decimal text.
struct SessionData {
    std::string lastLoginAt;
    std::string lastActivityAt;
    std::int32_t totalLoginCount = 0;
    // KST texts of the two times; none when the node had no sessions branch.
    std::optional<std::string> lastLoginAtKST;
    std::optional<std::string> lastActivityAtKST;

    friend bool operator==(const SessionData&, const SessionData&) = default;
};

// Account and session facts.
struct AccountData {
    std::string createdAt;     // server time in ms as decimal text
    std::string createdAtKST;  // the same moment as KST text
    SessionData sessions;
    std::string loginProvider;  // LoginProviderKey of the provider: "email", "google" or "apple"
    std::string deviceId;
    std::string platform;  // PlatformTexts
    std::string version;   // the application version

    friend bool operator==(const AccountData&, const AccountData&) = default;
};

// The two platform texts of the account branch.
struct PlatformTexts {
    static constexpr const char* IPhone = "iOS";
    static constexpr const char* Other = "Android";
};

struct ProfileData {
    std::string nickname;  // empty until the player has chosen one
    std::int32_t level = 0;
    std::int64_t exp = 0;  // experience within the level

    friend bool operator==(const ProfileData&, const ProfileData&) = default;
};

struct ResourceData {
    std::int64_t gold = 0;
    std::int32_t cash = 0;  // the premium currency
    std::int64_t totalCashCharged = 0;
    std::int64_t totalCashConsumed = 0;

    friend bool operator==(const ResourceData&, const ResourceData&) = default;
};

struct FieldData {
    std::int32_t lastFieldId = 0;
    bool pvpModeActive = false;

    friend bool operator==(const FieldData&, const FieldData&) = default;
};

struct ShopData {
    // Shop item key -> server time in ms of its last purchase.
    std::map<std::string, std::int64_t> generalShopCooldowns;

    friend bool operator==(const ShopData&, const ShopData&) = default;
};

// One filled equipment slot.
struct EquipmentData {
    std::int32_t itemUniqueId = 0;  // catalogue id of the item kind, >= 1
    std::int32_t enhanceLevel = 0;  // a copy of the item's level

    friend bool operator==(const EquipmentData&, const EquipmentData&) = default;
};

// One owned hero, addressed by its index in UserData::heroes.
struct HeroData {
    std::int32_t heroUniqueId = 0;  // catalogue id of the hero kind
    std::int32_t originalHeroId = 0;
    bool isLocked = false;
    std::map<std::string, EquipmentData> equipments;  // EquipmentSlot name -> equipment
    std::map<std::int32_t, std::int32_t> skills;      // skill id -> level (>= 1)
    std::map<std::int32_t, bool> skillAutoUse;        // skill id -> cast automatically
    // Skill ids in learning order; none in a fresh starter hero until first used.
    std::optional<std::vector<std::int32_t>> originalSkills;
    std::int32_t enhanceLevel = 0;
    bool isSealed = false;
    std::int64_t totalEnhanceCost = 0;
    std::int32_t totalEnhanceAttempts = 0;
    float lastHP = 0.0f;  // fraction of maximum HP when last saved, two decimals
    float lastMP = 0.0f;
    std::map<std::int32_t, float> skillCooldowns;  // skill id -> remaining seconds, one decimal
    // Gold spent on and attempts at upgrading each skill; none in a starter hero.
    std::optional<std::map<std::int32_t, std::int64_t>> skillEnhanceCosts;
    std::optional<std::map<std::int32_t, std::int32_t>> skillEnhanceAttempts;

    friend bool operator==(const HeroData&, const HeroData&) = default;
};

// One owned item; its position in InventoryData::items is its storage address. The record's
// item is the inventory's run-time item itself (rules/item_instance.h): the inventory works on
// the record's list, and the instance id, made anew at every load, is never stored.
using ItemInstanceData = ItemInstance;

struct InventoryData {
    std::int32_t inventorySize = 0;  // number of item slots
    std::vector<ItemInstanceData> items;
};

// The party branch: the nickname of the leader of the player's party (the player's own when it
// leads), empty when none.
struct UserPartyInfo {
    std::string currentPartyLeader;

    [[nodiscard]] bool IsInParty() const { return !currentPartyLeader.empty(); }
    [[nodiscard]] bool IsPartyLeader(const std::string& myNickname) const {
        return IsInParty() && currentPartyLeader == myNickname;
    }

    friend bool operator==(const UserPartyInfo&, const UserPartyInfo&) = default;
};

struct UserData {
    std::shared_ptr<AccountData> account;
    std::shared_ptr<ProfileData> profile;
    std::shared_ptr<ResourceData> resources;
    std::shared_ptr<FieldData> field;
    std::vector<std::shared_ptr<HeroData>> heroes;
    std::int32_t lastUsedHeroIndex = 0;  // index in heroes of the current hero
    std::int32_t heroSlotCount = 0;      // cap of the roster
    std::shared_ptr<InventoryData> inventory;
    std::shared_ptr<UserPartyInfo> party;
    std::shared_ptr<ShopData> shop;
    // Not stored: the heroes were read from keys other than 0..n-1, so the hero branch and the
    // indexes into it (current hero, equipped items) are to be written again in this numbering.
    bool heroesRenumbered = false;
};

}  // namespace game
