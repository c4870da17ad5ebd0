// Gold and cash.
#include "persistence/resource_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/database_service.h"
#include "persistence/resources_codec.h"

namespace game {

namespace {

// Reads and changes the gold and cash in the attached record's resources branch, and turns amounts
// into text. The getters go through Resources(), so they give 0 until a record with that branch is
// attached. A change computes the new balance with an overflow check first, then stores it in
// memory, queues its write and raises the events, so handlers already find the new balance.
// TryPurchase is built on AddGold and AddCash, while RefundPurchase writes the fields itself.
std::string GroupThousands(std::int64_t value) {
    std::string digits = std::to_string(value);
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    // Works from the end, so an insertion does not shift the places still to come: "1234567" gets
    // commas at 4 and then 1. For "-500" the place is 1, which is not past the sign, so none is
    // added. The signed type lets the place fall below 0 for short texts.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > static_cast<std::ptrdiff_t>(first); at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    }
    return digits;
}

}  // namespace

std::int64_t ResourceManager::Gold() const {
    const ResourceData* resources = Resources();
    return resources ? resources->gold : 0;
}

std::int32_t ResourceManager::Cash() const {
    const ResourceData* resources = Resources();
    return resources ? resources->cash : 0;
}

std::int64_t ResourceManager::TotalCashConsumed() const {
    const ResourceData* resources = Resources();
    return resources ? resources->totalCashConsumed : 0;
}

void ResourceManager::SetUserData(std::shared_ptr<UserData> userData) {
    record = std::move(userData);
    // Both balances are read before the first event, so all three events carry the same pair even
    // if a handler changes one. A null record announces 0 and 0.
    const std::int64_t gold = Gold();
    const std::int32_t cash = Cash();
    ResourcesChangedEvent::Get().Raise(gold, cash);
    GoldChangedEvent::Get().Raise(gold);
    CashChangedEvent::Get().Raise(cash);
}

void ResourceManager::QueueWrite(const UpdateMap& updates) const {
    // Without a database service nothing is queued, but the caller still keeps its change in
    // memory and raises its events.
    if (game::DatabaseService* service = Database()) service->UpdateMultipleData(HubUserId(), updates, false);
}

bool ResourceManager::AddGold(std::int64_t amount) {
    ResourceData* resources = Resources();
    if (resources == nullptr) return false;
    std::int64_t updated = 0;
    // Checked before anything is stored: with 100 gold, an amount of -150 gives -50 and is refused
    // without a write or an event.
    if (__builtin_add_overflow(resources->gold, amount, &updated) || updated < 0) return false;
    resources->gold = updated;
    if (game::DatabaseService* service = Database()) service->UpdateData(HubUserId(), ResourcesCodec::GoldPath(), updated, false);
    GoldChangedEvent::Get().Raise(updated);
    ResourcesChangedEvent::Get().Raise(updated, Cash());  // as it is now: a handler may have spent
    return true;
}

bool ResourceManager::AddCash(std::int32_t amount) {
    ResourceData* resources = Resources();
    if (resources == nullptr) return false;
    std::int32_t updated = 0;
    if (__builtin_add_overflow(resources->cash, amount, &updated) || updated < 0) return false;
    if (amount < 0) {
        // Only spending counts as consumed: an amount of -30 adds 30. Widening before the negation
        // keeps the lowest 32-bit amount from overflowing.
        resources->totalCashConsumed += -static_cast<std::int64_t>(amount);
        QueueWrite(ResourcesCodec::TotalCashConsumed(resources->totalCashConsumed));
    }
    resources->cash = updated;
    QueueWrite(ResourcesCodec::Cash(updated));
    CashChangedEvent::Get().Raise(updated);
    ResourcesChangedEvent::Get().Raise(Gold(), updated);
    return true;
}

bool ResourceManager::CanAfford(std::int64_t goldCost, std::int32_t cashCost) const {
    return Gold() >= goldCost && Cash() >= cashCost;
}

bool ResourceManager::TryPurchase(std::int64_t goldCost, std::int32_t cashCost) {
    if (!CanAfford(goldCost, cashCost)) return false;
    // AddGold raises its events before the cash is taken, so a handler can spend cash after the
    // check above. AddCash checks the balance again, and its refusal leads to the gold being put
    // back below.
    if (goldCost > 0 && !AddGold(-goldCost)) return false;
    if (cashCost <= 0) return true;
    if (AddCash(-cashCost)) return true;
    if (goldCost > 0) AddGold(goldCost);
    return false;
}

bool ResourceManager::RefundPurchase(std::int64_t goldCost, std::int32_t cashCost) {
    ResourceData* resources = Resources();
    if (resources == nullptr || goldCost < 0 || cashCost < 0) return false;
    std::int64_t gold = 0;
    std::int32_t cash = 0;
    // Both sums are tried before either balance is touched, so a cash overflow found here also
    // leaves the gold alone.
    if (__builtin_add_overflow(resources->gold, goldCost, &gold) ||
        __builtin_add_overflow(resources->cash, cashCost, &cash)) {
        return false;
    }
    if (goldCost > 0) {
        resources->gold = gold;
        QueueWrite(ResourcesCodec::Gold(gold));
        GoldChangedEvent::Get().Raise(gold);
        ResourcesChangedEvent::Get().Raise(gold, Cash());
    }
    if (cashCost > 0) {
        // A handler of the gold events may have changed the cash: add to what it is now.
        if (__builtin_add_overflow(resources->cash, cashCost, &cash)) return false;
        // Undoes what the spending added to the total, stopping at 0: a total of 20 with a refund
        // of 50 becomes 0. AddCash cannot do this, because a positive amount leaves the total as
        // it is.
        resources->totalCashConsumed = std::max<std::int64_t>(0, resources->totalCashConsumed - cashCost);
        QueueWrite(ResourcesCodec::TotalCashConsumed(resources->totalCashConsumed));
        resources->cash = cash;
        QueueWrite(ResourcesCodec::Cash(cash));
        CashChangedEvent::Get().Raise(cash);
        ResourcesChangedEvent::Get().Raise(Gold(), cash);
    }
    return true;
}

std::string ResourceManager::FormatGold(std::int64_t gold) { return GroupThousands(gold); }
std::string ResourceManager::FormatCash(std::int32_t cash) { return GroupThousands(cash); }

}  // namespace game
