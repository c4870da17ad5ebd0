// The worn-item relation between the roster and the inventory, kept on the record: each item's
// wearer and slot (its equippedHeroIndex and equippedSlot) and the wearer's entry for it (the
// hero's equipments[slot]). The one place that changes both sides together; neither manager
// changes the other's side. It writes the heroes' slot entries at once through DatabaseService;
// the inventory node, which the inventory writes whole, it leaves to the inventory.
//
// Every operation changes the record first and then returns what changed, in the order the
// managers announce it: the roster raises its slot changes (OnEquipmentChanged), the inventory
// its item changes (OnItemUnequippedWithHero and OnItemUnequipped, OnItemEquipped) and saves on
// WornItemsChanged. EquipmentLink::Announce hands each change to its side.
//
// A view: made on the record for one operation; the record, its branches and the service
// outlive it. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/user_data.h"
#include "rules/item_instance.h"

namespace game {

class DatabaseService;

class EquipmentLink {
public:
    struct Change {
        enum class Kind : std::uint8_t {
            HeroSlot,          // the hero's entry for `slot` was set to `equipment` or cleared (none)
            ItemTakenOff,      // `item` (as it is now) left hero `heroIndex`
            WornItemsChanged,  // the items' wearers changed: the inventory writes its node
            ItemPutOn,         // `item` went into hero `heroIndex`'s `slot`
        };
        Kind kind = Kind::HeroSlot;
        int heroIndex = -1;
        std::string slot;
        std::shared_ptr<HeroData> hero;          // HeroSlot
        std::optional<EquipmentData> equipment;  // HeroSlot: the new entry; none when cleared
        ItemInstance item;                       // ItemTakenOff, ItemPutOn: a copy
    };
    using Changes = std::vector<Change>;

    // A side that announces its changes: the roster and the inventory.
    class Announcer {
    public:
        virtual void AnnounceEquipmentChange(const Change& change) = 0;

    protected:
        ~Announcer() = default;
    };
    // Each change, in order, to the side that owns it: slot changes to `roster`, the others to
    // `inventory`. A missing side hears nothing.
    static void Announce(const Changes& changes, Announcer* roster, Announcer* inventory);

    // On `record`: its heroes and, when it has one, its inventory branch. Writes go to `database`
    // under `userId`; none without a database service.
    EquipmentLink(UserData& record, DatabaseService* database, std::string userId);

    // The item with that instance id into hero `heroIndex`'s `slot`: whoever wore it takes it
    // off (clearing that hero's slot), whatever the hero wore there comes off (its entry is
    // overwritten), and the hero's entry takes the item's kind and level. Nothing (empty) when
    // the item or the hero is missing.
    [[nodiscard]] Changes Equip(const std::string& instanceId, int heroIndex, const std::string& slot);
    // The item off its hero, the hero's slot cleared. Nothing when it is missing or not worn.
    [[nodiscard]] Changes Unequip(const std::string& instanceId);
    // The hero's entry for `slot` set (null clears it) and written at once; none when the hero is
    // missing.
    [[nodiscard]] std::optional<Change> SetHeroSlot(int heroIndex, const std::string& slot, const EquipmentData* equipment);
    // A worn item's level copied into its wearer's entry (made when missing) and written at once.
    // No change is announced. False when the item is not worn or its wearer is missing.
    bool SyncLevel(const ItemInstance& item);
    // The wearer's entry of a worn item that is about to go cleared and written at once; the item
    // keeps its wearer. No change is announced. False when the item is not worn or its wearer is
    // missing.
    bool ClearWearerSlot(const ItemInstance& item);
    // The roster removed hero `removedIndex`: its items come off (their slots went with it), and
    // the items of later heroes follow theirs down by one.
    [[nodiscard]] Changes FollowHeroRemoval(int removedIndex);

private:
    [[nodiscard]] HeroData* HeroAt(int index) const;
    [[nodiscard]] ItemInstance* ItemWith(const std::string& instanceId) const;
    // The item off its hero (no slot cleared), reported.
    void TakeOff(ItemInstance& item, Changes& changes) const;
    void WriteSlot(int heroIndex, const std::string& slot, const EquipmentData* equipment) const;

    UserData& record;
    DatabaseService* database;
    std::string userId;
};

}  // namespace game
