// The party service's state, its sign-in check, its listeners, the handling of a lost party and
// its reads.
#include "social/party_manager.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/field_hero_codec.h"
#include "persistence/nickname_form.h"
#include "persistence/party_codec.h"
#include "persistence/profile_manager.h"
#include "persistence/server_time_manager.h"
#include "platform/database/database_client.h"
#include "social/party_paths.h"

namespace game {

namespace {

using platform::database::ChildEvent;
using platform::database::ChildEventType;
using platform::database::Reference;
using platform::database::Snapshot;
using platform::database::ValueEvent;

bool Contains(const std::vector<std::string>& list, const std::string& nickname) {
    return std::find(list.begin(), list.end(), nickname) != list.end();
}

}  // namespace

// The cast gives null both when no service is registered and when the registered one is another
// implementation of IPartyManager, so callers must check the result.
PartyManager* PartyManager::Instance() { return dynamic_cast<PartyManager*>(IPartyManager::Instance()); }
PartyManager* PartyManager::Instance(engine::World& world) {
    return dynamic_cast<PartyManager*>(engine::Service<IPartyManager>::Find(world));
}

void PartyManager::UsePartyManager(engine::World& world) {
    DataManager::SetSubManagerMaker(world, SubManagerSlot::Party, [](engine::GameObject& object) -> HubSubManager* {
        // A manager already on the hub's object is reused, so running the maker again does not add
        // a second one with its own listeners and state.
        if (PartyManager* found = object.GetComponent<PartyManager>()) return found;
        return &object.AddComponent<PartyManager>();
    });
}

void PartyManager::Initialize(DataManager& hub) {
    IPartyManager::Initialize(hub);
    // A new account is given its nickname after its record was set: its inbox is watched from
    // then on.
    nicknameChanged = ProfileManager::OnNicknameChanged().Subscribe([this](const std::string&) {
        // Before the sign-in check has finished there is nothing to do here: that check registers
        // the inbox listener itself and reads the nickname afresh when it does.
        if (partyInfoLoaded) RegisterInviteListener();
    });
}

void PartyManager::OnDestroy() {
    // The listener callbacks capture a bare `this`, so they have to be removed before the object
    // goes.
    UnregisterAllListeners();
    engine::Service<IPartyManager>::Release(*this);
}

// Coroutines hold a Self instead of `this` and call this again after a co_await, because the
// manager may be destroyed while they are suspended. The returned reference is good only until the
// next suspension.
PartyManager& PartyManager::Live(const Self& self) {
    PartyManager* manager = self.Get();
    if (manager == nullptr) throw engine::TaskError("the party service is gone");
    return *manager;
}

Reference PartyManager::Root() const {
    auto* database = engine::Service<platform::database::DatabaseClient>::Find(world());
    if (database == nullptr) throw engine::TaskError("the world has no database client");
    return database->RootReference();
}

std::int64_t PartyManager::NowMillis() {
    const ServerTimeManager* clock = engine::Service<ServerTimeManager>::Find();
    if (clock != nullptr && clock->IsServerTimeReady()) return clock->ServerTimestamp();
    return engine::World::Current().DeviceNowMillis();
}

PartyResult PartyManager::Failed(const char* prefix, const std::string& error) {
    // The log line and the result carry the same text: kLeaveFailedPrefix with the error "timeout"
    // gives "Leaving the party failed: timeout" in both.
    engine::Log::Warning("{}{}", prefix, error);
    return PartyResult::Failure(prefix + error);
}

// The user id comes from the caller, which can take it before its first suspension, so the
// database write goes to the account the operation began for. The in-memory half and the database
// half are independent: either is skipped when its target is missing.
void PartyManager::StoreOwnPartyLeader(const std::string& leader, const std::string& userId) {
    if (const DataManager* hub = Hub(); hub != nullptr && hub->CurrentUserData()) {
        UserData& record = *hub->CurrentUserData();
        // Clearing the leader of a record without a party branch leaves the record without one;
        // only a real leader creates it.
        if (!record.party && !leader.empty()) record.party = std::make_shared<UserPartyInfo>();
        if (record.party) record.party->currentPartyLeader = leader;
    }
    if (game::DatabaseService* service = Database()) {
        service->UpdateMultipleData(userId, PartyCodec::CurrentPartyLeader(leader), true);
    }
}

void PartyManager::EnterParty(const std::string& leader, std::vector<std::string> members) {
    // Leader and members are set before the listeners are registered, because the members listener
    // first reports the children already there and OnMembersChanged compares them with this list.
    // In the other order, existing members would be announced as newcomers.
    currentPartyLeader = leader;
    partyMembers = std::move(members);
    membersUnsettled = false;
    RegisterPartyListeners();
}

// Only local state and listeners change here. Clearing the stored leader and raising an event are
// left to the caller.
void PartyManager::ExitParty() {
    currentPartyLeader.clear();
    partyMembers.clear();
    membersUnsettled = false;
    UnregisterPartyListeners();
}

// --- Sign-in and sign-out. ---

engine::Task<void> PartyManager::InitializePartyInfo() { return InitializePartyInfoAsync(Self(this)); }

// Takes the leader from the user's record and reads that party. An absent party, or one that lacks
// the player, is handled as a kick; a found one fills the member list; an unreadable one is kept
// for OnPartyNodeChanged to settle. Listeners are registered last, when the outcome is known.
engine::Task<void> PartyManager::InitializePartyInfoAsync(Self self) {
    PartyManager& manager = Live(self);
    // ClearPartyData raises the epoch, so a value that differs after a co_await means the user
    // signed out meanwhile. If the check began at 4 and sign-out made it 5, the check returns
    // without touching the new session's state.
    const std::uint64_t epoch = manager.sessionEpoch;
    manager.partyInfoLoaded = false;
    manager.membersUnsettled = false;
    if (const DataManager* hub = manager.Hub(); hub != nullptr && hub->CurrentUserData() && hub->CurrentUserData()->party) {
        manager.currentPartyLeader = hub->CurrentUserData()->party->currentPartyLeader;
    }
    // A copy, since the member can change while the read is suspended.
    const std::string leader = manager.currentPartyLeader;
    if (!leader.empty()) {
        const std::string nickname = manager.HubNickname();
        bool lost = false;
        // The leader's nickname becomes part of a database path, so a malformed one is dropped
        // before any request is made with it.
        if (!NicknameForm::IsWellFormed(leader)) {
            engine::Log::Warning("{}the stored leader \"{}\" is no nickname; the party is dropped", kSignInCheckPrefix, leader);
            lost = true;
        } else {
            engine::Task<RecordRead<Party::PartyData>> read = ReadParty(self, leader);
            const RecordRead<Party::PartyData> party = co_await read;
            PartyManager& now = Live(self);
            if (now.sessionEpoch != epoch) co_return;
            switch (party.outcome) {
                case ReadOutcome::Absent: lost = true; break;
                case ReadOutcome::Found:
                    // A leader is not looked up among the members: for them it is enough that the
                    // party node exists. For anyone else, a missing entry means they were removed
                    // while away.
                    lost = leader != nickname && !party.record->IsMember(nickname);
                    if (!lost) {
                        now.partyMembers.clear();
                        for (const auto& [member, entry] : party.record->members) now.partyMembers.push_back(member);
                    }
                    break;
                case ReadOutcome::Unreadable:
                    // Not a party gone: kept, and the party listener's first event settles it.
                    engine::Log::Warning("{}the party of {} could not be read ({}); it is kept", kSignInCheckPrefix, leader,
                                         party.error);
                    now.partyMembers.clear();
                    now.membersUnsettled = true;
                    break;
            }
        }
        if (lost) {
            engine::Task<void> handling = HandleKickedFromParty(self);
            co_await handling;
        }
    }
    PartyManager& after = Live(self);
    if (after.sessionEpoch != epoch) co_return;
    // The inbox is watched whether or not the player is in a party. From the epoch check above to
    // the end nothing suspends, so the session cannot change between these steps.
    after.RegisterInviteListener();
    if (after.IsInParty()) after.RegisterPartyListeners();
    after.partyInfoLoaded = true;
}

void PartyManager::ClearPartyData() {
    // Raised before anything is cleared, so that tasks still suspended for this user find a
    // different epoch when they resume and stop.
    ++sessionEpoch;
    UnregisterAllListeners();
    currentPartyLeader.clear();
    partyMembers.clear();
    membersUnsettled = false;
    partyInfoLoaded = false;
    DropPartyEventSubscribers();
}

void PartyManager::UnregisterAllListeners() {
    UnregisterInviteListener();
    UnregisterPartyListeners();
}

engine::Task<void> PartyManager::RefreshPartyMembers(Self self) {
    PartyManager& manager = Live(self);
    if (!manager.IsInParty()) co_return;
    manager.partyMembers.clear();
    engine::Task<std::optional<Party::PartyData>> read = GetPartyDataAsync(self, manager.currentPartyLeader);
    const std::optional<Party::PartyData> party = co_await read;
    PartyManager& after = Live(self);
    if (!party) co_return;
    for (const auto& [member, entry] : party->members) after.partyMembers.push_back(member);
}

// --- Losing the party. ---

void PartyManager::StartKickedHandling() { engine::Task<void> handling = HandleKickedFromParty(Self(this)); }

// Drops the party locally at once, then clears the field-hero entry, then the stored leader, and
// announces the loss last, so that subscribers to Kicked find the state already empty.
engine::Task<void> PartyManager::HandleKickedFromParty(Self self) {
    PartyManager& manager = Live(self);
    const std::uint64_t epoch = manager.sessionEpoch;
    // Id and nickname are copied now because the hub may hold another user, or none, by the time
    // the write completes.
    const std::string userId = manager.HubUserId();
    const std::string nickname = manager.HubNickname();
    // Done before the first suspension: deleting a party can trigger both the party listener and
    // the membership listener, and removing them here keeps one loss from being handled twice.
    manager.ExitParty();
    try {
        if (!nickname.empty()) {
            nlohmann::json update = nlohmann::json::object();
            // A null value in a multi-path update removes the node at that path.
            update[PartyPaths::FieldHeroPartyLeader(nickname)] = nullptr;
            engine::Task<void> write = manager.Root().UpdateChildren(std::move(update));
            co_await write;
        }
    } catch (const std::exception& e) {
        // The party is gone whatever this write did: the record's entry goes and the loss is
        // announced all the same.
        engine::Log::Warning("{}{}", kRemovalFailedPrefix, e.what());
    }
    // Uses Get rather than Live, because a manager that is gone or a session that has ended is a
    // normal end here, not a failure.
    PartyManager* after = self.Get();
    if (after == nullptr || after->sessionEpoch != epoch) co_return;
    after->StoreOwnPartyLeader("", userId);
    after->RaisePartyEvent(PartyEventType::Kicked, "");
}

// --- Listeners. ---

void PartyManager::RegisterInviteListener() {
    const std::string nickname = HubNickname();
    // An account without a nickname has no inbox yet; the subscription made in Initialize calls
    // this again once the name is set.
    if (nickname.empty()) return;
    // The old registration goes first, so there is one inbox listener at most and a changed
    // nickname moves it to the new inbox.
    UnregisterInviteListener();
    try {
        inviteListener = PartyPaths::InboxOf(Root(), nickname).AddValueListener([this](const ValueEvent& event) {
            OnInboxChanged(event);
        });
    } catch (const std::exception& e) {
        engine::Log::Warning("{}{}", kInviteListenerPrefix, e.what());
    }
}

void PartyManager::UnregisterInviteListener() { inviteListener.Remove(); }

void PartyManager::OnInboxChanged(const ValueEvent& event) {
    if (event.error) {
        engine::Log::Warning("{}{}", kInviteListenerPrefix, event.error->message);
        return;
    }
    if (!event.snapshot.Exists()) return;
    const std::int64_t now = NowMillis();
    // A value event carries the whole inbox, so each change announces every unexpired invitation
    // again: with A and B pending, the arrival of C raises three events. Subscribers must tolerate
    // repeats.
    for (const Party::PartyInvite& invite : PartyReader::ReadInbox(event.snapshot)) {
        const std::optional<std::int64_t> expiresAt = invite.ExpiresAtMillis();
        // An invitation without a readable expiry is skipped, and one that expires exactly at
        // `now` already counts as expired.
        if (expiresAt && *expiresAt > now) RaisePartyEvent(PartyEventType::InviteReceived, invite.fromNickname);
    }
}

void PartyManager::RegisterPartyListeners() {
    if (!IsInParty()) return;
    UnregisterPartyListeners();
    const std::string leader = currentPartyLeader;
    const std::string nickname = HubNickname();
    try {
        const Reference root = Root();
        partyListener = PartyPaths::PartyOf(root, leader).AddValueListener([this](const ValueEvent& event) {
            OnPartyNodeChanged(event);
        });
        membersListener = PartyPaths::MembersOf(root, leader).AddChildListener([this](const ChildEvent& event) {
            OnMembersChanged(event);
        });
        // The leader has no entry under members. A membership listener would report that entry as
        // absent straight away, and leaders would be thrown out of their own party.
        if (leader != nickname) {
            membershipListener = PartyPaths::MemberOf(root, leader, nickname).AddValueListener(
                [this](const ValueEvent& event) { OnMembershipChanged(event); });
        }
    } catch (const std::exception& e) {
        engine::Log::Warning("{}{}", kPartyListenerPrefix, e.what());
    }
}

void PartyManager::UnregisterPartyListeners() {
    partyListener.Remove();
    membersListener.Remove();
    membershipListener.Remove();
}

void PartyManager::OnPartyNodeChanged(const ValueEvent& event) {
    // A listener error says nothing about whether the party exists, so it is logged and the party
    // kept. Only a snapshot that arrives and is empty counts as a loss.
    if (event.error) {
        engine::Log::Warning("{}{}", kPartyListenerPrefix, event.error->message);
        return;
    }
    if (!event.snapshot.Exists()) {
        StartKickedHandling();
        return;
    }
    // For a settled party this listener matters only for the node's disappearance; joins and
    // departures come through OnMembersChanged.
    if (!membersUnsettled) return;
    // The party the sign-in check could not read: its members as they stand, and whether it
    // holds the player.
    membersUnsettled = false;
    // Replaces the list outright, including names the members listener may have added silently in
    // the meantime.
    partyMembers = PartyReader::MemberKeys(event.snapshot);
    const std::string nickname = HubNickname();
    if (currentPartyLeader != nickname && !Contains(partyMembers, nickname)) StartKickedHandling();
}

void PartyManager::OnMembersChanged(const ChildEvent& event) {
    const std::string& member = event.snapshot.Key();
    switch (event.type) {
        case ChildEventType::Error:
            engine::Log::Warning("{}{}", kMembersListenerPrefix, event.error ? event.error->message : std::string("?"));
            return;
        case ChildEventType::Added:
            // The listener first reports children that already exist, and those known from the
            // sign-in read or EnterParty must not be announced as joining.
            if (Contains(partyMembers, member)) return;
            partyMembers.push_back(member);
            // Members of a party not yet settled are part of what it was, not newcomers.
            if (!membersUnsettled) RaisePartyEvent(PartyEventType::MemberJoined, member);
            return;
        case ChildEventType::Removed: {
            const auto found = std::find(partyMembers.begin(), partyMembers.end(), member);
            // A name not in the list was already taken out or never known, so no MemberLeft is
            // raised for it.
            if (found == partyMembers.end()) return;
            partyMembers.erase(found);
            RaisePartyEvent(PartyEventType::MemberLeft, member);
            return;
        }
        // A changed entry keeps its key, and the list holds only keys.
        case ChildEventType::Changed: return;
    }
}

void PartyManager::OnMembershipChanged(const ValueEvent& event) {
    if (event.error) {
        engine::Log::Warning("{}{}", kMembershipListenerPrefix, event.error->message);
        return;
    }
    if (!event.snapshot.Exists()) StartKickedHandling();
}

// --- Reads. ---

engine::Task<RecordRead<Party::PartyData>> PartyManager::ReadParty(Self self, std::string leader) {
    // Live and Root are called inside the try, so a destroyed manager or a missing database client
    // also ends as Unreadable instead of an exception.
    try {
        engine::Task<Snapshot> read = PartyPaths::PartyOf(Live(self).Root(), leader).GetValue();
        const Snapshot node = co_await read;
        co_return PartyReader::ReadParty(node);
    } catch (const std::exception& e) {
        co_return RecordRead<Party::PartyData>::Unreadable(fmt::format("the party of {}: {}", leader, e.what()));
    }
}

engine::Task<std::optional<Party::PartyData>> PartyManager::GetPartyData(std::string leaderNickname) {
    return GetPartyDataAsync(Self(this), std::move(leaderNickname));
}

engine::Task<std::optional<Party::PartyData>> PartyManager::GetPartyDataAsync(Self self, std::string leader) {
    engine::Task<RecordRead<Party::PartyData>> read = ReadParty(std::move(self), std::move(leader));
    RecordRead<Party::PartyData> party = co_await read;
    // An absent party gives an empty optional without a warning; only a failed or malformed read
    // is logged.
    if (party.outcome == ReadOutcome::Unreadable) engine::Log::Warning("{}{}", kPartyReadFailedPrefix, party.error);
    co_return std::move(party.record);
}

engine::Task<std::vector<std::string>> PartyManager::GetPartyMembers(std::string leaderNickname) {
    return GetPartyMembersAsync(Self(this), std::move(leaderNickname));
}

engine::Task<std::vector<std::string>> PartyManager::GetPartyMembersAsync(Self self, std::string leader) {
    // The leader comes first and is there even when the party is absent or unreadable. Leader A
    // with members B and C gives A, B, C; a failed read gives just A, so a single name does not
    // prove that the party exists.
    std::vector<std::string> members{leader};
    engine::Task<std::optional<Party::PartyData>> read = GetPartyDataAsync(std::move(self), leader);
    const std::optional<Party::PartyData> party = co_await read;
    if (party) {
        for (const auto& [member, entry] : party->members) members.push_back(member);
    }
    co_return members;
}

engine::Task<std::optional<FieldHeroData>> PartyManager::GetFieldHeroDataForUI(std::string nickname) {
    return ReadFieldHero(Self(this), std::move(nickname), true);
}

engine::Task<std::optional<FieldHeroData>> PartyManager::GetFieldData(std::string nickname) {
    return ReadFieldHero(Self(this), std::move(nickname), false);
}

// Both public reads share this path and differ only in the reader applied to the same snapshot. A
// failed request becomes an Unreadable record, so it is logged in the same place as a malformed
// one and the caller gets an empty optional.
engine::Task<std::optional<FieldHeroData>> PartyManager::ReadFieldHero(Self self, std::string nickname, bool forUi) {
    RecordRead<FieldHeroData> record;
    try {
        engine::Task<Snapshot> read = FieldHeroCodec::RecordOf(Live(self).Root(), nickname).GetValue();
        const Snapshot snapshot = co_await read;
        record = forUi ? PartyReader::ReadFieldHeroForUI(snapshot) : PartyReader::ReadFieldHeroPartyLeader(snapshot);
    } catch (const std::exception& e) {
        record = RecordRead<FieldHeroData>::Unreadable(fmt::format("the field-hero record of {}: {}", nickname, e.what()));
    }
    if (record.outcome == ReadOutcome::Unreadable) engine::Log::Warning("{}{}", kFieldHeroReadFailedPrefix, record.error);
    co_return std::move(record.record);
}

}  // namespace game
