// The read rules of the party records, as pure functions of a snapshot: every value is taken in
// its text form and parsed (whole numbers strictly, 64-bit times with a parse that reports
// failure, flags as true or false); an absent entry leaves its field at its default. A value
// that does not parse makes the whole record unreadable, which is not the same as absent: the
// party service keeps a party it could not read and drops one that is confirmed gone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "persistence/field_hero_data.h"
#include "platform/database/snapshot.h"
#include "social/party_records.h"

namespace game {

enum class ReadOutcome : std::uint8_t { Absent, Found, Unreadable };

template <typename T>
struct RecordRead {
    ReadOutcome outcome = ReadOutcome::Absent;
    std::optional<T> record;  // when Found
    std::string error;        // when Unreadable: what could not be read, or why the read failed

    [[nodiscard]] static RecordRead Found(T value) { return {ReadOutcome::Found, std::move(value), {}}; }
    [[nodiscard]] static RecordRead Unreadable(std::string why) { return {ReadOutcome::Unreadable, std::nullopt, std::move(why)}; }
};

class PartyReader {
public:
    // A party node (its key is the leader): absent, found, or unreadable.
    [[nodiscard]] static RecordRead<Party::PartyData> ReadParty(const platform::database::Snapshot& node);
    // The keys under a party node's members, in database order, whatever else the node holds.
    [[nodiscard]] static std::vector<std::string> MemberKeys(const platform::database::Snapshot& node);
    // One invitation of an inbox (its key is the inviter); a value without a text form leaves
    // its field empty.
    [[nodiscard]] static Party::PartyInvite ReadInvite(const platform::database::Snapshot& invitation);
    // Every invitation of an inbox, in database order.
    [[nodiscard]] static std::vector<Party::PartyInvite> ReadInbox(const platform::database::Snapshot& inbox);
    // The part of a published field-hero record the party screen shows: hero kind, enhancement,
    // combat power, sealed flag, nickname and party leader.
    [[nodiscard]] static RecordRead<FieldHeroData> ReadFieldHeroForUI(const platform::database::Snapshot& record);
    // A published record with only its party leader.
    [[nodiscard]] static RecordRead<FieldHeroData> ReadFieldHeroPartyLeader(const platform::database::Snapshot& record);
};

}  // namespace game
