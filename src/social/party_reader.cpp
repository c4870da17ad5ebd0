// The party records' read rules.
#include "social/party_reader.h"

#include <fmt/format.h>

#include "persistence/database_value.h"
#include "persistence/field_hero_codec.h"
#include "social/party_paths.h"

namespace game {

namespace {

using platform::database::Snapshot;

// The entries of one node, read by key; the first entry that does not read is remembered.
class Entries {
public:
    // Turns database snapshots into party, invitation and field-hero records. A reader starts from
    // a record with default fields, wraps the node in an Entries, and lets Text, Int and Bool
    // overwrite the fields whose entries read; Outcome then gives the record, or Unreadable if an
    // entry failed. Parties and field heroes whose node does not exist come back as a default
    // RecordRead, which means Absent. Invitations are returned without looking at the error, so
    // one bad field does not cost the player the invitation. Entries holds its node by reference,
    // so the snapshot must outlive it.
    explicit Entries(const Snapshot& node) : node(node) {}

    void Text(std::string_view key, std::string& into) {
        if (std::optional<std::string> text = TextOf(key)) into = std::move(*text);
    }
    void Int(std::string_view key, std::int32_t& into) {
        const std::optional<std::string> text = TextOf(key);
        // Covers both an absent entry and one without a text form; TextOf has already recorded the
        // second as an error. Either way the field keeps the value it had.
        if (!text) return;
        if (const std::optional<std::int32_t> number = DatabaseValue::ParseInt(*text)) {
            into = *number;
        } else {
            // A maxMembers of "four" is reported as: maxMembers "four" is not a whole number.
            Fail(fmt::format("{} \"{}\" is not a whole number", key, *text));
        }
    }
    void Bool(std::string_view key, bool& into) {
        const std::optional<std::string> text = TextOf(key);
        if (!text) return;
        if (const std::optional<bool> flag = DatabaseValue::ParseBool(*text)) {
            into = *flag;
        } else {
            Fail(fmt::format("{} \"{}\" is not true or false", key, *text));
        }
    }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    // An empty result has two meanings: the entry is absent, which is no error, or it has no text
    // form, which is recorded here so that callers need not tell the two apart.
    std::optional<std::string> TextOf(std::string_view key) {
        const Snapshot entry = node.Child(key);
        if (!entry.Exists()) return std::nullopt;
        std::optional<std::string> text = DatabaseValue::TextOf(entry);
        if (!text) Fail(fmt::format("{} holds {} where a value belongs", key, entry.GetRawJsonValue()));
        return text;
    }
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }

    const Snapshot& node;
    std::string error_;
};

// Call this after the last field has been read, because the error is looked at only once, here.
template <typename T>
RecordRead<T> Outcome(T record, const Entries& entries, std::string_view what) {
    if (!entries.error().empty()) return RecordRead<T>::Unreadable(fmt::format("{}: {}", what, entries.error()));
    return RecordRead<T>::Found(std::move(record));
}

}  // namespace

RecordRead<Party::PartyData> PartyReader::ReadParty(const Snapshot& node) {
    if (!node.Exists()) return {};
    Party::PartyData party(node.Key());
    Entries entries(node);
    entries.Int(PartyPaths::MaxMembers, party.maxMembers);
    entries.Text(PartyPaths::CreatedAt, party.createdAt);
    for (const Snapshot& entry : node.Child(PartyPaths::Members).Children()) {
        Party::PartyMember member(entry.Key());
        // Each member gets its own Entries so that the message can name the member. One bad member
        // makes the whole party unreadable at once, ahead of any error found in the party's own
        // entries.
        Entries times(entry);
        times.Text(PartyPaths::JoinedAt, member.joinedAt);
        times.Text(PartyPaths::LastVerified, member.lastVerified);
        if (!times.error().empty()) {
            return RecordRead<Party::PartyData>::Unreadable(
                fmt::format("the party of {}: member {}: {}", party.leaderNickname, member.nickname, times.error()));
        }
        // The key is copied before the member is moved from: std::move is only a cast, and the
        // map's pair builds its key first.
        party.members.emplace(member.nickname, std::move(member));
    }
    // The label uses node.Key() and not party.leaderNickname: party is moved in the same call and
    // the order of arguments is unspecified, so the name might already be gone.
    return Outcome(std::move(party), entries, fmt::format("the party of {}", node.Key()));
}

// Looks at keys alone, so it also lists the members of a party that ReadParty finds unreadable.
std::vector<std::string> PartyReader::MemberKeys(const Snapshot& node) {
    std::vector<std::string> keys;
    for (const Snapshot& entry : node.Child(PartyPaths::Members).Children()) keys.push_back(entry.Key());
    return keys;
}

Party::PartyInvite PartyReader::ReadInvite(const Snapshot& invitation) {
    Party::PartyInvite invite(invitation.Key());
    Entries entries(invitation);
    entries.Text(PartyPaths::InvitedAt, invite.invitedAt);
    // Kept as text without parsing; a text that is no number shows up later, as an empty result of
    // ExpiresAtMillis.
    entries.Text(PartyPaths::ExpiresAt, invite.expiresAt);
    return invite;
}

std::vector<Party::PartyInvite> PartyReader::ReadInbox(const Snapshot& inbox) {
    std::vector<Party::PartyInvite> invites;
    for (const Snapshot& invitation : inbox.Children()) invites.push_back(ReadInvite(invitation));
    return invites;
}

RecordRead<FieldHeroData> PartyReader::ReadFieldHeroForUI(const Snapshot& record) {
    if (!record.Exists()) return {};
    using Keys = FieldHeroCodec::Keys;
    FieldHeroData hero;
    Entries entries(record);
    entries.Int(Keys::HeroUniqueId, hero.heroUniqueId);
    entries.Int(Keys::EnhanceLevel, hero.enhanceLevel);
    entries.Int(Keys::CombatPower, hero.combatPower);
    entries.Bool(Keys::IsSealed, hero.isSealed);
    entries.Text(Keys::Nickname, hero.nickname);
    entries.Text(Keys::PartyLeader, hero.partyLeader);
    return Outcome(std::move(hero), entries, fmt::format("the field-hero record of {}", record.Key()));
}

// Touches one entry only, so a malformed combat power, which makes ReadFieldHeroForUI fail, does
// not hide the party leader.
RecordRead<FieldHeroData> PartyReader::ReadFieldHeroPartyLeader(const Snapshot& record) {
    if (!record.Exists()) return {};
    FieldHeroData hero;
    Entries entries(record);
    entries.Text(FieldHeroCodec::Keys::PartyLeader, hero.partyLeader);
    return Outcome(std::move(hero), entries, fmt::format("the field-hero record of {}", record.Key()));
}

}  // namespace game
