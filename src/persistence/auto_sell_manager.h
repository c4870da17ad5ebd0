// The item kinds the player has marked for automatic selling: such an item is sold for its
// level-0 price the moment it would enter the inventory, so it never takes a slot. Marks are
// per catalogue id and stored as one list of ids, written whole at each change.
//
// A sub-manager on the user-data hub's object. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/class_event.h"
#include "engine/event.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/user_data_hub.h"

namespace game {

class AutoSellManager final : public HubSubManager, public IAutoSellDataLoader {
    struct ToggledTag;
    struct LoadedTag;
    using ToggledEvent = engine::ClassEvent<ToggledTag, int, bool>;
    using LoadedEvent = engine::ClassEvent<LoadedTag>;

public:
    // The item id and whether it is now marked.
    static engine::Listenable<int, bool>& OnAutoSellToggled() { return ToggledEvent::Get(); }
    static engine::Listenable<>& OnAutoSellDataLoaded() { return LoadedEvent::Get(); }

    // Replaces the marks with the list's ids (no write).
    void LoadAutoSellData(const std::vector<std::int32_t>& autoSellList) override;
    [[nodiscard]] bool IsAutoSellEnabled(int itemUniqueId) const { return marked.contains(itemUniqueId); }
    void ToggleAutoSell(int itemUniqueId);
    // Nothing (no write, no event) when the mark is already as asked.
    void EnableAutoSell(int itemUniqueId);
    void DisableAutoSell(int itemUniqueId);
    // One write, then one event per id that was marked.
    void ClearAllAutoSell();
    // Sells a marked item for its level-0 price: true, with the price, when it did. An id the
    // catalogue lacks is logged and not sold.
    bool TryAutoSell(int itemUniqueId, int& sellPrice);
    [[nodiscard]] int GetAutoSellCount() const { return static_cast<int>(marked.size()); }
    [[nodiscard]] std::vector<int> GetAutoSellItemIds() const { return {marked.begin(), marked.end()}; }
    // Empties the marks (no write, no event).
    void ClearData() { marked.clear(); }

protected:
    void ForgetUserData() override { ClearData(); }

private:
    void SaveAutoSellList() const;

    std::set<int> marked;
};

}  // namespace game
