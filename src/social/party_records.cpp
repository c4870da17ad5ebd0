// The party records' rules.
#include "social/party_records.h"

#include <chrono>

#include "persistence/database_value.h"

namespace game::Party {

// Parses an invitation's expiry text on demand and measures an invitation's age against a limit in
// hours.
std::optional<std::int64_t> PartyInvite::ExpiresAtMillis() const { return DatabaseValue::ParseLong(expiresAt); }

// Fractions count: 90 minutes are 1.5 hours, past a limit of 1 but not past 1.5.
bool PartyInvite::IsExpired(DateTime currentTime, DateTime inviteTime, double inviteValidHours) {
    const std::chrono::duration<double, std::ratio<3600>> elapsed = currentTime - inviteTime;
    return elapsed.count() > inviteValidHours;
}

}  // namespace game::Party
