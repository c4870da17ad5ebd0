// The worn-item relation.
#include "persistence/equipment_link.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log.h"
#include "persistence/database_service.h"
#include "persistence/heroes_codec.h"

namespace game {

namespace {

// Only the kind is set: the hero, slot and item keep their defaults. An operation adds at most one
// of these, however many items it moved, so the inventory saves once.
EquipmentLink::Change WornItemsChanged() {
    EquipmentLink::Change change;
    change.kind = EquipmentLink::Change::Kind::WornItemsChanged;
    return change;
}

}  // namespace

void EquipmentLink::Announce(const Changes& changes, Announcer* roster, Announcer* inventory) {
    for (const Change& change : changes) {
        Announcer* side = change.kind == Change::Kind::HeroSlot ? roster : inventory;
        if (side != nullptr) side->AnnounceEquipmentChange(change);
    }
}

EquipmentLink::EquipmentLink(UserData& record, DatabaseService* database, std::string userId)
    : record(record), database(database), userId(std::move(userId)) {}

// Null for an index outside the roster, such as the -1 of an item that is not worn, and also when
// the roster's pointer at that index is empty.
HeroData* EquipmentLink::HeroAt(int index) const {
    if (index < 0 || index >= static_cast<int>(record.heroes.size())) return nullptr;
    return record.heroes[static_cast<std::size_t>(index)].get();
}

// Points at the first match inside the record's own inventory, so what a caller writes through the
// pointer changes the record. The pointer holds only while no item is added or removed.
ItemInstance* EquipmentLink::ItemWith(const std::string& instanceId) const {
    if (!record.inventory) return nullptr;
    auto& items = record.inventory->items;
    const auto it = std::find_if(items.begin(), items.end(), [&](const ItemInstance& i) { return i.instanceId == instanceId; });
    return it != items.end() ? &*it : nullptr;
}

// The record is changed before this call. A failed write is logged and not passed on, so the
// record keeps the new state and the caller still returns its change.
void EquipmentLink::WriteSlot(int heroIndex, const std::string& slot, const EquipmentData* equipment) const {
    if (database == nullptr) {
        // Without a service only a set entry is reported as unsaved; a cleared one passes
        // silently.
        if (equipment != nullptr) {
            engine::Log::Error("the equipment of hero {} in slot {} is not saved: no database service", heroIndex, slot);
        }
        return;
    }
    try {
        database->UpdateMultipleData(userId, HeroesCodec::EquipmentSlot(heroIndex, slot, equipment), true);
    } catch (const std::exception& e) {
        // A slot name read from a damaged item names no node of its own.
        engine::Log::Error("the equipment of hero {} in slot \"{}\" is not saved: {}", heroIndex, slot, e.what());
    }
}

std::optional<EquipmentLink::Change> EquipmentLink::SetHeroSlot(int heroIndex, const std::string& slot,
                                                                const EquipmentData* equipment) {
    HeroData* hero = HeroAt(heroIndex);
    if (hero == nullptr) return std::nullopt;
    Change change;
    change.kind = Change::Kind::HeroSlot;
    change.heroIndex = heroIndex;
    change.slot = slot;
    change.hero = record.heroes[static_cast<std::size_t>(heroIndex)];
    if (equipment != nullptr) {
        hero->equipments[slot] = *equipment;
        // A copy, because `equipment` may point at a caller's local, as Equip's `entry` is, that
        // is gone when the change is announced.
        change.equipment = *equipment;
    } else {
        hero->equipments.erase(slot);
    }
    WriteSlot(heroIndex, slot, equipment);
    return change;
}

void EquipmentLink::TakeOff(ItemInstance& item, Changes& changes) const {
    Change change;
    change.kind = Change::Kind::ItemTakenOff;
    // The old hero and slot are kept first, since the item loses them just below. The item copied
    // into the change already reads as not worn.
    change.heroIndex = item.equippedHeroIndex;
    change.slot = item.equippedSlot;
    item.equippedHeroIndex = -1;
    item.equippedSlot = std::string(ItemInstance::kNotEquippedSlot);
    change.item = item;
    changes.push_back(std::move(change));
}

EquipmentLink::Changes EquipmentLink::Equip(const std::string& instanceId, int heroIndex, const std::string& slot) {
    Changes changes;
    ItemInstance* item = ItemWith(instanceId);
    if (item == nullptr || HeroAt(heroIndex) == nullptr) return changes;
    // Example: a sword moves from hero 2 to hero 0, who wears an axe in that slot. The changes
    // are, in order: hero 2's slot cleared, sword off, axe off, hero 0's slot set, worn items
    // changed, sword on.
    if (item->IsEquipped()) {
        // Off whoever wore it first, clearing that hero's slot.
        if (auto cleared = SetHeroSlot(item->equippedHeroIndex, item->equippedSlot, nullptr)) changes.push_back(std::move(*cleared));
        // Must follow SetHeroSlot, which still needs the hero and slot that TakeOff wipes. It runs
        // even when the old wearer is missing and no slot was cleared.
        TakeOff(*item, changes);
    }
    // Whatever the hero wore in the slot comes off; the slot itself is overwritten below.
    for (ItemInstance& other : record.inventory->items) {
        if (other.instanceId != instanceId && other.equippedHeroIndex == heroIndex && other.equippedSlot == slot) {
            TakeOff(other, changes);
        }
    }
    item->equippedHeroIndex = heroIndex;
    item->equippedSlot = slot;
    const EquipmentData entry{item->itemUniqueId, item->enhanceLevel};
    if (auto set = SetHeroSlot(heroIndex, slot, &entry)) changes.push_back(std::move(*set));
    changes.push_back(WornItemsChanged());
    Change on;
    on.kind = Change::Kind::ItemPutOn;
    on.heroIndex = heroIndex;
    on.slot = slot;
    on.item = *item;
    changes.push_back(std::move(on));
    return changes;
}

EquipmentLink::Changes EquipmentLink::Unequip(const std::string& instanceId) {
    Changes changes;
    ItemInstance* item = ItemWith(instanceId);
    if (item == nullptr || !item->IsEquipped()) return changes;
    if (auto cleared = SetHeroSlot(item->equippedHeroIndex, item->equippedSlot, nullptr)) changes.push_back(std::move(*cleared));
    TakeOff(*item, changes);
    changes.push_back(WornItemsChanged());
    return changes;
}

bool EquipmentLink::SyncLevel(const ItemInstance& item) {
    HeroData* hero = item.IsEquipped() ? HeroAt(item.equippedHeroIndex) : nullptr;
    if (hero == nullptr) return false;
    // An entry that exists keeps its item id; only its level is overwritten below. An entry at
    // level 3 for an item now at level 4 becomes level 4.
    auto [entry, created] = hero->equipments.try_emplace(item.equippedSlot, EquipmentData{item.itemUniqueId, 0});
    entry->second.enhanceLevel = item.enhanceLevel;
    // Skipped without a service, so WriteSlot logs no error for the unsaved level.
    if (database != nullptr) WriteSlot(item.equippedHeroIndex, item.equippedSlot, &entry->second);
    return true;
}

bool EquipmentLink::ClearWearerSlot(const ItemInstance& item) {
    HeroData* hero = item.IsEquipped() ? HeroAt(item.equippedHeroIndex) : nullptr;
    if (hero == nullptr) return false;
    hero->equipments.erase(item.equippedSlot);
    WriteSlot(item.equippedHeroIndex, item.equippedSlot, nullptr);
    return true;
}

EquipmentLink::Changes EquipmentLink::FollowHeroRemoval(int removedIndex) {
    Changes changes;
    if (!record.inventory) return changes;
    bool moved = false;
    for (ItemInstance& item : record.inventory->items) {
        // Removing hero 1 takes off hero 1's items, moves hero 3's to index 2 and leaves hero 0's
        // alone. The removed index must be 0 or more, because items taken off hold -1 and would
        // match it.
        if (item.equippedHeroIndex == removedIndex) {
            TakeOff(item, changes);  // the hero is gone; its slots went with it
            moved = true;
        } else if (item.equippedHeroIndex > removedIndex) {
            --item.equippedHeroIndex;
            moved = true;
        }
    }
    if (moved) changes.push_back(WornItemsChanged());
    return changes;
}

}  // namespace game
