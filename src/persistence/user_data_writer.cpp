// Database forms of the records stored whole.
#include "persistence/user_data_writer.h"

#include "persistence/database_keys.h"
#include "persistence/database_value.h"

namespace game {

namespace {

using json = nlohmann::json;
using K = DatabaseKeys;

}  // namespace

// Builds the JSON nodes for heroes, items and equipment that are stored whole. The list builders
// call the single-record builders in vector order, so a record's position becomes its index in the
// stored list, and HeroNode nests the equipment and the int-keyed maps. Each call makes a fresh
// node and leaves its argument unchanged.
json UserDataWriter::EquipmentNode(const EquipmentData& equipment) {
    json node = json::object();
    node[K::ItemUniqueId] = equipment.itemUniqueId;
    node[K::EnhanceLevel] = equipment.enhanceLevel;
    return node;
}

json UserDataWriter::EquipmentsNode(const std::map<std::string, EquipmentData>& equipments) {
    json node = json::object();
    for (const auto& [slot, equipment] : equipments) node[slot] = EquipmentNode(equipment);
    return node;
}

json UserDataWriter::HeroesNode(const std::vector<std::shared_ptr<HeroData>>& heroes) {
    json list = json::array();
    // Each pointer is dereferenced, so the roster must hold no null entry. Order matters too: the
    // current hero and equipped items refer to heroes by position.
    for (const std::shared_ptr<HeroData>& hero : heroes) list.push_back(HeroNode(*hero));
    return list;
}

json UserDataWriter::HeroNode(const HeroData& hero) {
    json node = json::object();
    node[K::HeroUniqueId] = hero.heroUniqueId;
    node[K::OriginalHeroId] = hero.originalHeroId;
    node[K::IsLocked] = hero.isLocked;
    node[K::EnhanceLevel] = hero.enhanceLevel;
    node[K::IsSealed] = hero.isSealed;
    node[K::TotalEnhanceCost] = hero.totalEnhanceCost;
    node[K::TotalEnhanceAttempts] = hero.totalEnhanceAttempts;
    // Two decimals are kept, so a ratio of 0.456 is stored as 0.46.
    node[K::LastHP] = DatabaseValue::WithDecimals(hero.lastHP, 2);
    node[K::LastMP] = DatabaseValue::WithDecimals(hero.lastMP, 2);
    node[K::Equipments] = EquipmentsNode(hero.equipments);
    node[K::Skills] = IntKeyedMap(hero.skills);
    node[K::SkillAutoUse] = IntKeyedMap(hero.skillAutoUse);
    json cooldowns = json::object();
    // Built here and not with IntKeyedMap, which copies values as they are, because each cool-down
    // is first cut to one decimal: 12.34 seconds become 12.3.
    for (const auto& [skill, seconds] : hero.skillCooldowns) cooldowns[std::to_string(skill)] = DatabaseValue::WithDecimals(seconds, 1);
    node[K::SkillCooldowns] = std::move(cooldowns);
    // An unset optional leaves its key out altogether, while a set but empty one is written as an
    // empty value, so the two states stay distinct in the node.
    if (hero.originalSkills) node[K::OriginalSkills] = *hero.originalSkills;
    if (hero.skillEnhanceCosts) node[K::SkillEnhanceCosts] = IntKeyedMap(*hero.skillEnhanceCosts);
    if (hero.skillEnhanceAttempts) node[K::SkillEnhanceAttempts] = IntKeyedMap(*hero.skillEnhanceAttempts);
    return node;
}

json UserDataWriter::ItemNode(const ItemInstanceData& item) {
    json node = json::object();
    node[K::ItemUniqueId] = item.itemUniqueId;
    node[K::OriginalItemId] = item.originalItemId;
    node[K::EnhanceLevel] = item.enhanceLevel;
    node[K::IsLocked] = item.isLocked;
    node[K::EquippedHeroIndex] = item.equippedHeroIndex;
    node[K::EquippedSlot] = item.equippedSlot;
    node[K::TotalEnhanceCost] = item.totalEnhanceCost;
    node[K::TotalEnhanceAttempts] = item.totalEnhanceAttempts;
    return node;
}

json UserDataWriter::ItemsNode(const std::vector<ItemInstanceData>& items) {
    json list = json::array();
    // An item's position is its storage address, so the order must be kept.
    for (const ItemInstanceData& item : items) list.push_back(ItemNode(item));
    return list;
}

}  // namespace game
