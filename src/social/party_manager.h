// The client's party service: whether the player is in a party, who leads it and who else is in
// it, kept in step with the database by listeners, and every change announced through
// OnPartyEvent (persistence/party_service.h). It makes, ends and leaves parties, removes members,
// and sends, accepts, rejects and lists invitations (party_life_cycle.cpp,
// party_invitations.cpp). docs/party.md lists the paths, the access rows and the events each
// operation gives.
//
// A sub-manager of the user-data hub, on its object, made by the maker the program installs
// (UsePartyManager) and kept across scenes. The player's nickname and user id always come from
// the hub. Operations never throw to their caller: each ends with a PartyResult. The checks are
// made before any request, so a refused operation writes nothing; the in-memory state changes
// only after the operation's writes completed. The service does not exclude overlapping
// operations. Times are server time (the device's UTC time until the server clock is ready).
//
// Main thread only. Listener callbacks and continuations run from the world's frame pump; a
// task begun before the manager is destroyed ends with a failure instead of touching it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "persistence/field_hero_data.h"
#include "persistence/party_service.h"
#include "platform/database/listener.h"
#include "platform/database/reference.h"
#include "social/party_reader.h"
#include "social/party_records.h"

namespace engine {
class World;
}

namespace game {

class PartyManager final : public IPartyManager {
public:
    // Hours an invitation stays valid.
    static constexpr std::int32_t InviteValidHours = 24;
    static constexpr std::int64_t kInviteValidMillis = std::int64_t(InviteValidHours) * 3'600'000;
    // Appended to the leader's nickname for the stored party name: the default language's, the
    // same text the party screen appends in that language.
    static constexpr const char* kPartyNameSuffix = "의 파티";

    // --- Result messages: one fixed text each. ---
    static constexpr const char* kPartyCreatedMessage = "The party was created.";
    static constexpr const char* kAlreadyInPartyMessage = "You are already in a party.";
    static constexpr const char* kNoNicknameMessage = "A nickname is needed to make a party.";
    static constexpr const char* kPartyDisbandedMessage = "The party was disbanded.";
    static constexpr const char* kOnlyLeaderCanDisbandMessage = "Only the party leader can disband the party.";
    static constexpr const char* kLeftPartyMessage = "You left the party.";
    static constexpr const char* kNotInPartyMessage = "You are not in a party.";
    static constexpr const char* kMemberRemovedText = " was removed from the party.";  // after the nickname
    static constexpr const char* kOnlyLeaderCanRemoveMessage = "Only the party leader can remove members.";
    static constexpr const char* kCannotRemoveYourselfMessage = "You cannot remove yourself from the party.";
    static constexpr const char* kNotAMemberMessage = "That player is not in your party.";
    static constexpr const char* kInviteSentText = " was invited to the party.";  // after the nickname
    static constexpr const char* kOnlyLeaderCanInviteMessage = "Only a party leader can invite players.";
    static constexpr const char* kCannotInviteYourselfMessage = "You cannot invite yourself.";
    static constexpr const char* kNotANicknameMessage = "That is not a nickname any player can have.";
    static constexpr const char* kNoSuchPlayerMessage = "There is no player with that nickname.";
    static constexpr const char* kPartyFullMessage = "The party is full.";
    static constexpr const char* kJoinedMessage = "You joined the party.";
    static constexpr const char* kAlreadyInPartyToAcceptMessage = "Leave your party before joining another.";
    static constexpr const char* kNoInvitationMessage = "There is no valid invitation from that player.";
    static constexpr const char* kPartyGoneMessage = "That party no longer exists.";
    static constexpr const char* kRejectedMessage = "The invitation was declined.";

    // --- Log prefixes; a failed request's result message is its prefix and the error. ---
    static constexpr const char* kCreateFailedPrefix = "Creating the party failed: ";
    static constexpr const char* kDisbandFailedPrefix = "Disbanding the party failed: ";
    static constexpr const char* kLeaveFailedPrefix = "Leaving the party failed: ";
    static constexpr const char* kKickFailedPrefix = "Removing the member failed: ";
    static constexpr const char* kInviteFailedPrefix = "Sending the invitation failed: ";
    static constexpr const char* kAcceptFailedPrefix = "Accepting the invitation failed: ";
    static constexpr const char* kRejectFailedPrefix = "Rejecting the invitation failed: ";
    static constexpr const char* kListFailedPrefix = "Listing the invitations failed: ";
    static constexpr const char* kPartyReadFailedPrefix = "Reading a party failed: ";
    static constexpr const char* kFieldHeroReadFailedPrefix = "Reading a field-hero record failed: ";
    static constexpr const char* kRemovalFailedPrefix = "Clearing the lost party failed: ";
    static constexpr const char* kSignInCheckPrefix = "Checking the party at sign-in: ";
    static constexpr const char* kInviteListenerPrefix = "The invitation listener failed: ";
    static constexpr const char* kPartyListenerPrefix = "The party listener failed: ";
    static constexpr const char* kMembersListenerPrefix = "The members listener failed: ";
    static constexpr const char* kMembershipListenerPrefix = "The membership listener failed: ";

    // The world's party service once initialised, else null.
    [[nodiscard]] static PartyManager* Instance();
    [[nodiscard]] static PartyManager* Instance(engine::World& world);
    // Makes `world`'s hub put a PartyManager in its party slot.
    static void UsePartyManager(engine::World& world);

    void Initialize(DataManager& hub) override;

    // --- State. ---
    [[nodiscard]] std::string CurrentPartyLeader() const override { return currentPartyLeader; }
    [[nodiscard]] std::vector<std::string> CurrentPartyMembers() const override { return partyMembers; }
    // The sign-in check of the last record has finished (its listeners may still settle a
    // party it could not read); false again after ClearPartyData.
    [[nodiscard]] bool IsPartyInfoLoaded() const { return partyInfoLoaded; }

    // --- Sign-in, sign-out. ---
    engine::Task<void> InitializePartyInfo() override;
    void ClearPartyData() override;
    // Removes the invitation listener and the party listeners.
    void UnregisterAllListeners();

    // --- Life cycle (party_life_cycle.cpp). ---
    [[nodiscard]] engine::Task<PartyResult> CreateParty();
    [[nodiscard]] engine::Task<PartyResult> DisbandParty();
    // A leader who leaves disbands.
    [[nodiscard]] engine::Task<PartyResult> LeaveParty();
    [[nodiscard]] engine::Task<PartyResult> KickMember(std::string memberNickname);

    // --- Invitations (party_invitations.cpp). ---
    [[nodiscard]] engine::Task<PartyResult> SendInvite(std::string targetNickname);
    [[nodiscard]] engine::Task<PartyResult> AcceptInvite(std::string fromLeaderNickname);
    [[nodiscard]] engine::Task<PartyResult> RejectInvite(std::string fromLeaderNickname);
    // The unexpired invitations whose party exists, in inbox order; never fails (what was
    // collected before a failure). Expired ones and those of parties confirmed gone are removed.
    [[nodiscard]] engine::Task<std::vector<Party::PartyInvite>> GetPendingInvites();

    // --- Reads: never fail; none (logged) when absent or unreadable. ---
    [[nodiscard]] engine::Task<std::optional<Party::PartyData>> GetPartyData(std::string leaderNickname);
    [[nodiscard]] engine::Task<std::vector<std::string>> GetPartyMembers(std::string leaderNickname) override;
    [[nodiscard]] engine::Task<std::optional<FieldHeroData>> GetFieldHeroDataForUI(std::string nickname);
    [[nodiscard]] engine::Task<std::optional<FieldHeroData>> GetFieldData(std::string nickname);

protected:
    void OnDestroy() override;

private:
    using Self = engine::Ref<PartyManager>;

    // The manager behind `self`, or a TaskError when it is gone.
    static PartyManager& Live(const Self& self);
    // The world's database root; a TaskError without a database client.
    [[nodiscard]] platform::database::Reference Root() const;
    // Server time in ms when the server clock is ready, else the device's UTC time.
    [[nodiscard]] static std::int64_t NowMillis();
    // The party node of `leader`: absent, found, or unreadable (a failed read included).
    static engine::Task<RecordRead<Party::PartyData>> ReadParty(Self self, std::string leader);
    // Sets the party-leader entry of the player's record, in memory (making the branch when
    // `leader` is not empty) and at once in the database (removed for the empty text).
    void StoreOwnPartyLeader(const std::string& leader, const std::string& userId);
    // The new state of a completed operation: leader, members, listeners.
    void EnterParty(const std::string& leader, std::vector<std::string> members);
    void ExitParty();

    static engine::Task<void> InitializePartyInfoAsync(Self self);
    static engine::Task<void> RefreshPartyMembers(Self self);
    static engine::Task<void> HandleKickedFromParty(Self self);
    void StartKickedHandling();
    void RegisterInviteListener();
    void UnregisterInviteListener();
    void RegisterPartyListeners();
    void UnregisterPartyListeners();
    void OnInboxChanged(const platform::database::ValueEvent& event);
    void OnPartyNodeChanged(const platform::database::ValueEvent& event);
    void OnMembersChanged(const platform::database::ChildEvent& event);
    void OnMembershipChanged(const platform::database::ValueEvent& event);

    static engine::Task<PartyResult> CreatePartyAsync(Self self);
    static engine::Task<PartyResult> DisbandPartyAsync(Self self);
    static engine::Task<PartyResult> LeavePartyAsync(Self self);
    static engine::Task<PartyResult> KickMemberAsync(Self self, std::string member);
    static engine::Task<PartyResult> SendInviteAsync(Self self, std::string target);
    static engine::Task<PartyResult> AcceptInviteAsync(Self self, std::string leader);
    static engine::Task<PartyResult> RejectInviteAsync(Self self, std::string leader);
    static engine::Task<std::vector<Party::PartyInvite>> GetPendingInvitesAsync(Self self);
    static engine::Task<std::optional<Party::PartyData>> GetPartyDataAsync(Self self, std::string leader);
    static engine::Task<std::vector<std::string>> GetPartyMembersAsync(Self self, std::string leader);
    static engine::Task<std::optional<FieldHeroData>> ReadFieldHero(Self self, std::string nickname, bool forUi);
    // A failed operation: logged with its prefix, the result's message the prefix and `error`.
    static PartyResult Failed(const char* prefix, const std::string& error);

    std::string currentPartyLeader;
    std::vector<std::string> partyMembers;
    bool partyInfoLoaded = false;
    // Moved on by ClearPartyData: work begun for the user signed out since stops at its next step.
    std::uint64_t sessionEpoch = 0;
    // The sign-in check could not read the party: the party listener's first event sets the
    // members (silently) and drops a party that does not hold the player.
    bool membersUnsettled = false;

    platform::database::ListenerRegistration inviteListener;
    platform::database::ListenerRegistration partyListener;
    platform::database::ListenerRegistration membersListener;
    platform::database::ListenerRegistration membershipListener;
    engine::Subscription nicknameChanged;
};

}  // namespace game
