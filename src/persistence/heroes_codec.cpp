// The roster's stored form.
#include "persistence/heroes_codec.h"

#include <exception>
#include <utility>

#include "persistence/codec_values.h"
#include "persistence/database_value.h"
#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"
#include "platform/database/path.h"
#include "rules/game_constants.h"

namespace game {

namespace {

using json = nlohmann::json;
using K = RecordKeys;
using platform::database::ChildCursor;
using platform::database::Snapshot;
namespace R = SnapshotReader;
using CodecValues::IntKeyedMap;

// Translates heroes between the database's tree and HeroData, in both directions. Read walks the
// branch and hands each node to ReadHero, which turns a failure of ReadHeroNode into null, so one
// damaged hero does not cost the rest. Writers return either whole json nodes or update maps keyed
// by paths below the user node. HeroNode extends the new-account form, and LearningOrder gives the
// order the same stored shape in whole and partial writes. Partial writers take their values from
// the hero they are given, so it has to be changed before they are called.
std::string HeroKey(int index) { return RecordPath({K::Heroes, IdKey(index)}); }
std::string HeroPath(int index, std::string_view key) { return RecordPath({K::Heroes, IdKey(index), key}); }
// Hero 2, the map skillCooldowns and skill 15 give heroes/2/skillCooldowns/15.
std::string SkillPath(int index, std::string_view map, int skillId) {
    return RecordPath({K::Heroes, IdKey(index), map, IdKey(skillId)});
}

// The learning order as stored. The database keeps no empty list, and a hero without an order
// reads as one saved before orders were kept (every skill cast on its own): an empty order is
// the empty text, which reads back as an order without entries.
json LearningOrder(const std::vector<std::int32_t>& order) {
    if (order.empty()) return "";
    return order;
}

// Room for a hero's usual learning order at once, instead of growing to it.
constexpr std::size_t kLearningOrderCapacity = 8;

// The keys are read in the database's order of a hero's children, so each is found just after
// the last one (see ChildCursor).
std::shared_ptr<HeroData> ReadHeroNode(const Snapshot& node) {
    auto hero = std::make_shared<HeroData>();
    ChildCursor fields(node);
    // A newly stored field has to be read at its key's place in this sequence, not appended at the
    // end, because the cursor moves forward through the children.
    hero->enhanceLevel = R::Int(fields, K::EnhanceLevel, 0);
    fields.ForEachChildOf(K::Equipments, [&](const Snapshot& slot) {
        ChildCursor entry(slot);
        EquipmentData equipment;
        equipment.enhanceLevel = R::Int(entry, K::EnhanceLevel, 0);
        equipment.itemUniqueId = R::Int(entry, K::ItemUniqueId, 0);
        // An entry without an item id of 1 or more is left out, so an empty slot is a missing map
        // key rather than an entry with id 0.
        if (equipment.itemUniqueId >= 1) hero->equipments[slot.Key()] = equipment;
    });
    hero->heroUniqueId = R::Int(fields, K::HeroUniqueId, 0);
    hero->isLocked = R::Bool(fields, K::IsLocked, false);
    hero->isSealed = R::Bool(fields, K::IsSealed, false);
    hero->lastHP = R::Float(fields, K::LastHP, 0.0f);
    hero->lastMP = R::Float(fields, K::LastMP, 0.0f);
    hero->originalHeroId = R::Int(fields, K::OriginalHeroId, 0);
    // Set even when the record has no order, so a hero that was read always holds one, and
    // HeroNode then stores it, if need be as the empty text.
    auto& originalSkills = hero->originalSkills.emplace();
    // The result tells whether the key is there at all, not whether it has entries; the fallback
    // at the end depends on that difference.
    const bool hasLearningOrder = fields.ForEachChildOf(K::OriginalSkills, [&](const Snapshot& child) {
        if (originalSkills.empty()) originalSkills.reserve(kLearningOrderCapacity);
        // An unreadable entry is skipped and the others keep their sequence.
        if (const std::optional<std::int32_t> id = R::IntText(child)) originalSkills.push_back(*id);
    });
    // An entry that does not read as a flag (the number 1, say) counts as switched on.
    R::ForIntKeys(fields, K::SkillAutoUse, [&](std::int32_t id, const Snapshot& child) {
        hero->skillAutoUse[id] = R::BoolText(child).value_or(true);
    });
    R::ForIntKeys(fields, K::SkillCooldowns, [&](std::int32_t id, const Snapshot& child) {
        const std::optional<float> seconds = R::FloatText(child);
        // A cool-down of 0 or less is dropped, and so is NaN, which fails the comparison.
        if (seconds && id > 0 && *seconds > 0.0f) hero->skillCooldowns[id] = *seconds;
    });
    // The attempts and costs maps are set even when nothing is stored, because SkillUpgrade
    // reaches through both optionals without testing them.
    auto& enhanceAttempts = hero->skillEnhanceAttempts.emplace();
    R::ForIntKeys(fields, K::SkillEnhanceAttempts, [&](std::int32_t id, const Snapshot& child) {
        if (const std::optional<std::int32_t> count = R::IntText(child)) enhanceAttempts[id] = *count;
    });
    auto& enhanceCosts = hero->skillEnhanceCosts.emplace();
    R::ForIntKeys(fields, K::SkillEnhanceCosts, [&](std::int32_t id, const Snapshot& child) {
        if (const std::optional<std::int64_t> cost = R::LongText(child)) enhanceCosts[id] = *cost;
    });
    R::ForIntKeys(fields, K::Skills, [&](std::int32_t id, const Snapshot& child) {
        const std::optional<std::int32_t> level = R::IntText(child);
        // Stored levels {5: 0, 7: 3} leave only skill 7, so a skill's presence in the map means it
        // is learned.
        if (level && *level >= 1 && id >= 1) hero->skills[id] = *level;
    });
    hero->totalEnhanceAttempts = R::Int(fields, K::TotalEnhanceAttempts, 0);
    hero->totalEnhanceCost = R::Long(fields, K::TotalEnhanceCost, 0);
    // A hero saved before the learning order was kept has every learned skill cast on its own.
    if (!hasLearningOrder) {
        // Has to run after both skills and skillAutoUse are read: it walks the learned skills and
        // overrides even a stored false.
        for (const auto& [id, level] : hero->skills) hero->skillAutoUse[id] = true;
    }
    return hero;
}

}  // namespace

platform::database::ValidKey HeroesCodec::Key() { return K::Heroes; }

HeroesCodec::Roster HeroesCodec::Read(const Snapshot& heroes) {
    Roster roster;
    roster.heroes.reserve(heroes.ChildrenCount());
    heroes.ForEachChild([&](const Snapshot& hero) {
        std::shared_ptr<HeroData> data = ReadHero(hero);
        const std::optional<std::int32_t> key = DatabaseValue::ParseInt(hero.Key());
        const auto position = static_cast<std::int32_t>(roster.heroes.size());
        // An empty key, from a name that is no number, differs from every position. Keys 0, 1, 3
        // put hero 3 at position 2, which sets the flag and maps 3 to 2.
        if (!data || key != position) roster.renumbered = true;
        // An unreadable hero takes no position, so the heroes after it move up by one.
        if (!data) return;
        // The end is the right hint while keys ascend; another order costs only time. A number met
        // twice keeps its first position.
        if (key) roster.positionOfKey.emplace_hint(roster.positionOfKey.end(), *key, position);
        roster.heroes.push_back(std::move(data));
    });
    return roster;
}

std::shared_ptr<HeroData> HeroesCodec::ReadHero(const Snapshot& hero) {
    try {
        return ReadHeroNode(hero);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::int32_t HeroesCodec::ReadLastUsedHeroIndex(const Snapshot& userNode) { return R::Int(userNode, K::LastUsedHeroIndex, 0); }

std::int32_t HeroesCodec::ReadHeroSlotCount(const Snapshot& userNode) {
    return R::Int(userNode, K::HeroSlotCount, GameConstants::Hero::DEFAULT_MAX_HERO_COUNT);
}

// ---- Whole forms ---------------------------------------------------------------------------

json HeroesCodec::EquipmentNode(const EquipmentData& equipment) {
    json node = json::object();
    node[K::ItemUniqueId] = equipment.itemUniqueId;
    node[K::EnhanceLevel] = equipment.enhanceLevel;
    return node;
}

json HeroesCodec::EquipmentsNode(const std::map<std::string, EquipmentData>& equipments) {
    // Starts as an object because a default json is null; a hero without equipment gives {}.
    json node = json::object();
    for (const auto& [slot, equipment] : equipments) node[slot] = EquipmentNode(equipment);
    return node;
}

json HeroesCodec::NewAccountHeroNode(const HeroData& hero) {
    json node = json::object();
    node[K::HeroUniqueId] = hero.heroUniqueId;
    node[K::OriginalHeroId] = hero.originalHeroId;
    node[K::IsLocked] = hero.isLocked;
    node[K::EnhanceLevel] = hero.enhanceLevel;
    node[K::IsSealed] = hero.isSealed;
    node[K::Equipments] = EquipmentsNode(hero.equipments);
    node[K::Skills] = IntKeyedMap(hero.skills);
    // A hero without an order gets the empty text here, so on reading it counts as having one and
    // its skills are not all switched to auto-use.
    node[K::OriginalSkills] = LearningOrder(hero.originalSkills.value_or(std::vector<std::int32_t>{}));
    return node;
}

json HeroesCodec::HeroNode(const HeroData& hero) {
    json node = NewAccountHeroNode(hero);
    // The shared form always writes an order. It is taken out here and put back below only if the
    // hero has one, so a missing order stays missing instead of turning into an empty one.
    node.erase(K::OriginalSkills);
    node[K::TotalEnhanceCost] = hero.totalEnhanceCost;
    node[K::TotalEnhanceAttempts] = hero.totalEnhanceAttempts;
    node[K::LastHP] = CodecValues::Ratio(hero.lastHP);
    node[K::LastMP] = CodecValues::Ratio(hero.lastMP);
    node[K::SkillAutoUse] = IntKeyedMap(hero.skillAutoUse);
    json cooldowns = json::object();
    for (const auto& [skill, seconds] : hero.skillCooldowns) cooldowns[IdKey(skill)] = CodecValues::Cooldown(seconds);
    node[K::SkillCooldowns] = std::move(cooldowns);
    if (hero.originalSkills) node[K::OriginalSkills] = LearningOrder(*hero.originalSkills);
    if (hero.skillEnhanceCosts) node[K::SkillEnhanceCosts] = IntKeyedMap(*hero.skillEnhanceCosts);
    if (hero.skillEnhanceAttempts) node[K::SkillEnhanceAttempts] = IntKeyedMap(*hero.skillEnhanceAttempts);
    return node;
}

json HeroesCodec::HeroesNode(const std::vector<std::shared_ptr<HeroData>>& heroes) {
    json list = json::array();
    // Every pointer must be set. The place in the list becomes the stored key, so heroes read from
    // keys 0, 1, 3 are written as 0, 1, 2.
    for (const std::shared_ptr<HeroData>& hero : heroes) list.push_back(HeroNode(*hero));
    return list;
}

// ---- Partial paths -------------------------------------------------------------------------

UpdateMap HeroesCodec::Hero(int index, const HeroData& hero) { return {{HeroKey(index), HeroNode(hero)}}; }

UpdateMap HeroesCodec::Heroes(const std::vector<std::shared_ptr<HeroData>>& heroes) {
    return {{std::string(K::Heroes), HeroesNode(heroes)}};
}

UpdateMap HeroesCodec::LastUsedHeroIndex(std::int32_t index) { return {{std::string(K::LastUsedHeroIndex), index}}; }

UpdateMap HeroesCodec::HeroSlotCount(std::int32_t count) { return {{std::string(K::HeroSlotCount), count}}; }

UpdateMap HeroesCodec::Locked(int index, bool isLocked) { return {{HeroPath(index, K::IsLocked), isLocked}}; }

UpdateMap HeroesCodec::SkillAutoUse(int index, int skillId, bool autoUse) {
    return {{SkillPath(index, K::SkillAutoUse, skillId), autoUse}};
}

UpdateMap HeroesCodec::Enhancement(int index, const HeroData& hero, bool sealed) {
    UpdateMap updates{{HeroPath(index, K::EnhanceLevel), hero.enhanceLevel},
                      {HeroPath(index, K::TotalEnhanceCost), hero.totalEnhanceCost},
                      {HeroPath(index, K::TotalEnhanceAttempts), hero.totalEnhanceAttempts}};
    // The flag is only ever raised here: with `sealed` false the path is left out and the stored
    // value stays as it is.
    if (sealed) updates[HeroPath(index, K::IsSealed)] = true;
    return updates;
}

UpdateMap HeroesCodec::EquipmentSlot(int index, const std::string& slot, const EquipmentData* equipment) {
    // Built before the null test, so a bad slot name is refused for a removal as well as for a
    // write.
    const std::string at = platform::database::AppendKey(HeroPath(index, K::Equipments), slot);
    if (equipment == nullptr) return {{at, nullptr}};
    return {{RecordPath({at, K::ItemUniqueId}), equipment->itemUniqueId},
            {RecordPath({at, K::EnhanceLevel}), equipment->enhanceLevel}};
}

UpdateMap HeroesCodec::LearnedSkill(int index, const HeroData& hero, int skillId) {
    // Level 1 and auto-use are fixed values, not read from the hero. The order does come from the
    // hero and replaces the stored one, so the skill must already have been added to it.
    return {{SkillPath(index, K::Skills, skillId), 1},
            {SkillPath(index, K::SkillAutoUse, skillId), true},
            {HeroPath(index, K::OriginalSkills), LearningOrder(hero.originalSkills.value_or(std::vector<std::int32_t>{}))}};
}

UpdateMap HeroesCodec::SkillUpgrade(int index, const HeroData& hero, int skillId) {
    // The skill must be present in all three maps and both optionals must be set: at() throws for
    // a missing skill, and reaching through an empty optional is undefined.
    return {{SkillPath(index, K::Skills, skillId), hero.skills.at(skillId)},
            {SkillPath(index, K::SkillEnhanceCosts, skillId), hero.skillEnhanceCosts->at(skillId)},
            {SkillPath(index, K::SkillEnhanceAttempts, skillId), hero.skillEnhanceAttempts->at(skillId)}};
}

UpdateMap HeroesCodec::HpMp(int index, const HeroData& hero) {
    return {{HeroPath(index, K::LastHP), CodecValues::Ratio(hero.lastHP)},
            {HeroPath(index, K::LastMP), CodecValues::Ratio(hero.lastMP)}};
}

UpdateMap HeroesCodec::SkillCooldowns(int index, const HeroData& hero) {
    // A hero without cool-downs gives an empty map, which holds no path to write.
    UpdateMap updates;
    for (const auto& [skillId, seconds] : hero.skillCooldowns) {
        updates[SkillPath(index, K::SkillCooldowns, skillId)] = CodecValues::Cooldown(seconds);
    }
    return updates;
}

}  // namespace game
