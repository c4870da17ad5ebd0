// The published field-hero record.
#include "persistence/field_hero_codec.h"

#include <fmt/format.h>

#include <utility>

#include "persistence/codec_values.h"
#include "persistence/database_keys.h"
#include "persistence/database_value.h"
#include "persistence/heroes_codec.h"
#include "persistence/snapshot_reader.h"
#include "platform/database/write_request.h"

namespace game {

namespace {

using platform::database::Snapshot;
using platform::database::ValidKey;

// The stored value as its text shows it, for the messages.
std::string Shown(const Snapshot& value) { return value.GetRawJsonValue(); }

// Never returns, which lets the readers below dereference their optional right after the check. A
// bad value reads, for example, as: combatPower holds true, which is not an integer.
[[noreturn]] void Unreadable(std::string_view key, const Snapshot& value, std::string_view expected) {
    throw FieldHeroRecordError(fmt::format("{} holds {}, which is not {}", key, Shown(value), expected));
}

std::int32_t IntOf(std::string_view key, const Snapshot& value) {
    const std::optional<std::int32_t> read = SnapshotReader::IntText(value);
    if (!read) Unreadable(key, value, "an integer");
    return *read;
}

bool FlagOf(std::string_view key, const Snapshot& value) {
    const std::optional<bool> read = SnapshotReader::BoolText(value);
    if (!read) Unreadable(key, value, "true or false");
    return *read;
}

std::string TextOf(std::string_view key, const Snapshot& value) {
    std::optional<std::string> read = DatabaseValue::TextOf(value);
    if (!read) Unreadable(key, value, "a text");
    // Moved out, since returning `*read` alone would copy the text.
    return std::move(*read);
}

// Reads the child at `key` into `field` when it is present.
template <typename T, typename Read>
void ReadPresent(const Snapshot& record, ValidKey key, T& field, Read read) {
    // An absent child leaves the default already in `field`; a present one goes to `read`, which
    // throws when the value does not fit. Absent and damaged are thus told apart.
    if (record.HasChild(key)) field = read(key, record.Child(key));
}

}  // namespace

platform::database::Reference FieldHeroCodec::RecordOf(const platform::database::Reference& root, std::string_view nickname) {
    return root.Child(DatabaseKeys::FieldHeroes).ChildKey(nickname);
}

nlohmann::json FieldHeroCodec::Update(const FieldHeroData& record, nlohmann::json lastUpdateTime) {
    nlohmann::json update = nlohmann::json::object();
    update[Keys::HeroUniqueId] = record.heroUniqueId;
    update[Keys::EnhanceLevel] = record.enhanceLevel;
    update[Keys::IsSealed] = record.isSealed;
    update[Keys::Nickname] = record.nickname;
    update[Keys::LastUpdateTime] = std::move(lastUpdateTime);
    update[Keys::CurrentFieldId] = record.currentFieldId;
    update[Keys::AccountLevel] = record.accountLevel;
    update[Keys::IsBot] = record.isBot;
    update[Keys::IsPvPModeActive] = record.isPvPModeActive;
    update[Keys::PartyLeader] = record.partyLeader;
    update[Keys::CombatPower] = record.combatPower;
    // The whole map goes under one key, so a slot the hero no longer wears disappears from the
    // published record without a delete of its own.
    update[Keys::Equipment] = HeroesCodec::EquipmentsNode(record.equipment);
    update[Keys::Skills] = CodecValues::IntKeyedMap(record.skills);
    update[Keys::SkillAutoUse] = CodecValues::IntKeyedMap(record.skillAutoUse);
    return update;
}

namespace {

// `slot` made equal to HeroesCodec::EquipmentsNode(equipment): in place when it holds the same
// slot names, each with both of its values.
void AssignEquipment(nlohmann::json& slot, const std::map<std::string, EquipmentData>& equipment) {
    using K = RecordKeys;
    // Equal sizes plus every name found below prove the key sets equal, because names are unique
    // on both sides. Weapon and Armor against Weapon and Helmet pass the size test but fail on the
    // lookup of Helmet.
    bool sameKeys = slot.is_object() && slot.size() == equipment.size();
    for (auto it = equipment.begin(); sameKeys && it != equipment.end(); ++it) {
        auto entry = slot.find(it->first);
        // Exactly two members, and both keys found below, mean the entry holds nothing else that
        // would be published by mistake.
        if (entry == slot.end() || !entry->is_object() || entry->size() != 2) {
            sameKeys = false;
            break;
        }
        auto item = entry->find(K::ItemUniqueId);
        auto level = entry->find(K::EnhanceLevel);
        if (item == entry->end() || level == entry->end()) {
            sameKeys = false;
            break;
        }
        *item = it->second.itemUniqueId;
        *level = it->second.enhanceLevel;
    }
    // Values already written before a mismatch do no harm, since the whole slot is replaced here.
    if (!sameKeys) slot = HeroesCodec::EquipmentsNode(equipment);
}

}  // namespace

const nlohmann::json& FieldHeroCodec::KeptUpdate::Update(const FieldHeroData& record, const nlohmann::json& lastUpdateTime) {
    // The first slot pointer marks whether the update was built. The slots are filled last, so a
    // first call that throws leaves it null and the next call builds again.
    if (slots.heroUniqueId == nullptr) {
        update = FieldHeroCodec::Update(record, lastUpdateTime);
        // The lookup is not checked: each key named below was just set by FieldHeroCodec::Update.
        // The pointers stay good because later calls change only the values and never add or
        // remove a top-level key. They point into this object's own `update`, which is why copying
        // is deleted.
        const auto at = [this](std::string_view key) { return &update.find(key).value(); };
        // Filled by position, so this list must follow the member order of Slots. All members have
        // the same type, and a swapped pair would compile and publish values under each other's
        // keys.
        slots = {at(Keys::HeroUniqueId), at(Keys::EnhanceLevel),    at(Keys::IsSealed),    at(Keys::Nickname),
                 at(Keys::LastUpdateTime), at(Keys::CurrentFieldId), at(Keys::AccountLevel), at(Keys::IsBot),
                 at(Keys::IsPvPModeActive), at(Keys::PartyLeader),  at(Keys::CombatPower),  at(Keys::Equipment),
                 at(Keys::Skills),         at(Keys::SkillAutoUse)};
        return update;
    }
    *slots.heroUniqueId = record.heroUniqueId;
    *slots.enhanceLevel = record.enhanceLevel;
    *slots.isSealed = record.isSealed;
    CodecValues::AssignText(*slots.nickname, record.nickname);
    // The time arrives as JSON of whatever form the caller chose, so it is assigned as a JSON
    // value and not as a text or number.
    platform::database::AssignKeepingRoom(*slots.lastUpdateTime, lastUpdateTime);
    *slots.currentFieldId = record.currentFieldId;
    *slots.accountLevel = record.accountLevel;
    *slots.isBot = record.isBot;
    *slots.isPvPModeActive = record.isPvPModeActive;
    CodecValues::AssignText(*slots.partyLeader, record.partyLeader);
    *slots.combatPower = record.combatPower;
    AssignEquipment(*slots.equipment, record.equipment);
    CodecValues::AssignIntKeyedMap(*slots.skills, record.skills);
    CodecValues::AssignIntKeyedMap(*slots.skillAutoUse, record.skillAutoUse);
    return update;
}

std::optional<FieldHeroData> FieldHeroCodec::Read(const Snapshot& snapshot) {
    // Only a missing node gives none. A node that exists but lacks all the keys read here gives a
    // record of defaults.
    if (!snapshot.Exists()) return std::nullopt;
    using K = RecordKeys;
    FieldHeroData record;
    ReadPresent(snapshot, K::HeroUniqueId, record.heroUniqueId, IntOf);
    ReadPresent(snapshot, K::EnhanceLevel, record.enhanceLevel, IntOf);
    ReadPresent(snapshot, K::IsSealed, record.isSealed, FlagOf);
    ReadPresent(snapshot, K::Nickname, record.nickname, TextOf);
    ReadPresent(snapshot, K::CombatPower, record.combatPower, IntOf);
    ReadPresent(snapshot, K::IsPvPModeActive, record.isPvPModeActive, FlagOf);
    ReadPresent(snapshot, K::PartyLeader, record.partyLeader, TextOf);
    snapshot.ForEachChildOf(K::Equipment, [&record](const Snapshot& slot) {
        // The path of the slot, so an error can name the exact value, such as
        // equipment/Weapon/enhanceLevel.
        const std::string where = fmt::format("{}/{}", K::Equipment, slot.Key());
        EquipmentData equipment;
        // Pairs each key with the member it fills, so both values go through the same checks.
        for (const auto& [key, field] : {std::pair{K::ItemUniqueId, &equipment.itemUniqueId},
                                         std::pair{K::EnhanceLevel, &equipment.enhanceLevel}}) {
            // Stricter than ReadPresent: half an entry is an error, not an item with a default id
            // or level.
            if (!slot.HasChild(key)) throw FieldHeroRecordError(fmt::format("{} has no {}", where, key));
            *field = IntOf(fmt::format("{}/{}", where, key), slot.Child(key));
        }
        // Stored only after both values have been read, so no half-filled entry gets in. A throw
        // drops the whole record, as it is returned only at the end.
        record.equipment[slot.Key()] = equipment;
    });
    // The parsed id is the map key, while the messages use the child's key text as stored.
    SnapshotReader::ForIntKeys(snapshot, K::Skills, [&record](std::int32_t id, const Snapshot& level) {
        record.skills[id] = IntOf(fmt::format("{}/{}", K::Skills, level.Key()), level);
    });
    SnapshotReader::ForIntKeys(snapshot, K::SkillAutoUse, [&record](std::int32_t id, const Snapshot& flag) {
        record.skillAutoUse[id] = FlagOf(fmt::format("{}/{}", K::SkillAutoUse, flag.Key()), flag);
    });
    return record;
}

}  // namespace game
