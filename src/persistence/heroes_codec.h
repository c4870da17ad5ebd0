// The stored form of the roster: the heroes branch (heroes/<i>/...), the current-hero index
// (lastUsedHeroIndex) and the slot count (heroSlotCount), which the roster owns together. Its
// reader, the whole forms of a hero and of the branch, the form a new account's hero starts
// with, and the partial paths the roster, the roster service and the equipment link write.
// Paths are relative to the user node; a hero's index and a skill id are decimal keys.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "platform/database/snapshot.h"

namespace game {

class HeroesCodec {
public:
    using Snapshot = platform::database::Snapshot;

    // The heroes as the reader finds them.
    struct Roster {
        // The readable heroes in database order: a hero's index is its position here.
        std::vector<std::shared_ptr<HeroData>> heroes;
        // Stored key -> position, for the keys that are numbers and whose hero could be read.
        std::map<std::int32_t, std::int32_t> positionOfKey;
        // The keys were not 0..n-1 (a gap, a key that is no number, a hero that cannot be read).
        bool renumbered = false;
    };

    // The branch's key below the user node.
    [[nodiscard]] static platform::database::ValidKey Key();
    [[nodiscard]] static Roster Read(const Snapshot& heroes);
    // One hero node, or null when it cannot be read. Lenient within it: absent or unreadable
    // values take their defaults; skills need an id and a level of 1 or more, cool-downs an id
    // and seconds above 0; an auto-use entry that does not read as a flag counts as on, and a
    // hero without a learning order has every learned skill cast on its own. An order that is
    // no list (the empty text, how an empty order is stored) is an order without entries.
    [[nodiscard]] static std::shared_ptr<HeroData> ReadHero(const Snapshot& hero);
    // lastUsedHeroIndex (0) and heroSlotCount (a new account's count) of the user node.
    [[nodiscard]] static std::int32_t ReadLastUsedHeroIndex(const Snapshot& userNode);
    [[nodiscard]] static std::int32_t ReadHeroSlotCount(const Snapshot& userNode);

    // --- Whole forms. ---
    // Every field of the hero: ratios with two decimals, cool-downs with one.
    [[nodiscard]] static nlohmann::json HeroNode(const HeroData& hero);
    // The branch as the list it holds.
    [[nodiscard]] static nlohmann::json HeroesNode(const std::vector<std::shared_ptr<HeroData>>& heroes);
    // A new account's hero: its kind, lock, level and seal, its equipment, skills and learning
    // order (what later writers create, the tallies, ratios and cool-downs, stays out).
    [[nodiscard]] static nlohmann::json NewAccountHeroNode(const HeroData& hero);
    // An equipment entry, and slot name -> entry (also the field-hero record's equipment).
    [[nodiscard]] static nlohmann::json EquipmentNode(const EquipmentData& equipment);
    [[nodiscard]] static nlohmann::json EquipmentsNode(const std::map<std::string, EquipmentData>& equipments);

    // --- Partial paths. ---
    // heroes/<i>, the whole hero.
    [[nodiscard]] static UpdateMap Hero(int index, const HeroData& hero);
    // heroes, the whole branch (nodes past the list go).
    [[nodiscard]] static UpdateMap Heroes(const std::vector<std::shared_ptr<HeroData>>& heroes);
    [[nodiscard]] static UpdateMap LastUsedHeroIndex(std::int32_t index);
    [[nodiscard]] static UpdateMap HeroSlotCount(std::int32_t count);
    // heroes/<i>/isLocked.
    [[nodiscard]] static UpdateMap Locked(int index, bool isLocked);
    // heroes/<i>/skillAutoUse/<skill>.
    [[nodiscard]] static UpdateMap SkillAutoUse(int index, int skillId, bool autoUse);
    // heroes/<i>/enhanceLevel, totalEnhanceCost and totalEnhanceAttempts, and isSealed (true)
    // when `sealed`.
    [[nodiscard]] static UpdateMap Enhancement(int index, const HeroData& hero, bool sealed);
    // heroes/<i>/equipments/<slot>/itemUniqueId and .../enhanceLevel; a null entry removes
    // heroes/<i>/equipments/<slot>. Throws platform::database::InvalidPathError when the slot
    // name is not one database key.
    [[nodiscard]] static UpdateMap EquipmentSlot(int index, const std::string& slot, const EquipmentData* equipment);
    // heroes/<i>/skills/<skill> (1), skillAutoUse/<skill> (true) and the whole originalSkills.
    [[nodiscard]] static UpdateMap LearnedSkill(int index, const HeroData& hero, int skillId);
    // heroes/<i>/skills/<skill>, skillEnhanceCosts/<skill> and skillEnhanceAttempts/<skill>.
    [[nodiscard]] static UpdateMap SkillUpgrade(int index, const HeroData& hero, int skillId);
    // heroes/<i>/lastHP and lastMP, two decimals.
    [[nodiscard]] static UpdateMap HpMp(int index, const HeroData& hero);
    // heroes/<i>/skillCooldowns/<skill> of every stored cool-down, one decimal; others stay.
    [[nodiscard]] static UpdateMap SkillCooldowns(int index, const HeroData& hero);
};

}  // namespace game
