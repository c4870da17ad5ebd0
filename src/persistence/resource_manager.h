// The player's two currencies: gold (earned in play) and cash (the premium currency), kept in
// the record's resources branch. Every change is queued for the auto-save and announced;
// TryPurchase is the one way every spending feature pays. Neither balance ever goes below 0.
//
// A sub-manager on the user-data hub's object. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/class_event.h"
#include "engine/event.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/update_map.h"
#include "persistence/user_data.h"

namespace game {

class ResourceManager final : public HubSubManager {
    struct GoldChangedTag;
    struct CashChangedTag;
    struct ResourcesChangedTag;
    using GoldChangedEvent = engine::ClassEvent<GoldChangedTag, std::int64_t>;
    using CashChangedEvent = engine::ClassEvent<CashChangedTag, std::int32_t>;
    using ResourcesChangedEvent = engine::ClassEvent<ResourcesChangedTag, std::int64_t, std::int32_t>;

public:
    // The new gold, after AddGold and SetUserData.
    static engine::Listenable<std::int64_t>& OnGoldChanged() { return GoldChangedEvent::Get(); }
    // The new cash, after AddCash and SetUserData.
    static engine::Listenable<std::int32_t>& OnCashChanged() { return CashChangedEvent::Get(); }
    // Gold and cash, after AddGold, AddCash and SetUserData.
    static engine::Listenable<std::int64_t, std::int32_t>& OnResourcesChanged() { return ResourcesChangedEvent::Get(); }

    // 0 without a record or resources branch.
    [[nodiscard]] std::int64_t Gold() const;
    [[nodiscard]] std::int32_t Cash() const;
    [[nodiscard]] std::int64_t TotalCashConsumed() const;
    // A record is attached.
    [[nodiscard]] bool IsInitialized() const { return record != nullptr; }

    // Attaches `userData` (null allowed), then raises OnResourcesChanged, OnGoldChanged and
    // OnCashChanged, in this order.
    void SetUserData(std::shared_ptr<UserData> userData);
    void ClearData() { record.reset(); }

    // Change a balance by `amount` (negative spends) and queue its write; false, with nothing
    // changed, without a resources branch or when the balance would go below 0 or overflow.
    bool AddGold(std::int64_t amount);
    bool AddCash(std::int32_t amount);
    [[nodiscard]] bool CanAfford(std::int64_t goldCost, std::int32_t cashCost) const;
    // Takes the gold, then the cash; when the cash cannot be taken the gold is given back.
    // False when either balance is short (nothing taken) or a step refuses.
    bool TryPurchase(std::int64_t goldCost, std::int32_t cashCost);
    // Gives back what TryPurchase(goldCost, cashCost) took: the gold, the cash, and the cash
    // from the consumed total (never below 0), each queued and announced as AddGold and AddCash
    // do. False, with nothing changed, without a resources branch, for a negative amount or
    // when a balance would overflow.
    bool RefundPurchase(std::int64_t goldCost, std::int32_t cashCost);

    // The amount with a comma between groups of three digits ("1,234,567", "-5,000").
    [[nodiscard]] static std::string FormatGold(std::int64_t gold);
    [[nodiscard]] static std::string FormatCash(std::int32_t cash);

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& userData) override { SetUserData(userData); }
    void ForgetUserData() override { ClearData(); }

private:
    [[nodiscard]] ResourceData* Resources() const { return record ? record->resources.get() : nullptr; }
    void QueueWrite(const UpdateMap& updates) const;

    std::shared_ptr<UserData> record;
};

}  // namespace game
