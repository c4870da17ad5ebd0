// The party manager's side that the hub and the field rely on.
#include "persistence/party_service.h"

#include <algorithm>
#include <array>

#include "persistence/data_manager.h"

namespace game {

namespace {

// Indexed by the enum's stored number, so the order must follow PartyEventType. A new event needs
// its name at the end and a larger array size.
constexpr std::array<std::string_view, 13> kEventNames = {
    "Created",        "Disbanded",      "Joined",        "Left",         "Kicked",    "InviteSent",   "InviteReceived",
    "InviteAccepted", "InviteRejected", "InviteExpired", "MemberJoined", "MemberLeft", "MemberKicked",
};

}  // namespace

std::string_view ToString(PartyEventType type) {
    // A negative number turns into a huge index, so the single upper bound below catches it too.
    const auto index = static_cast<std::size_t>(type);
    return index < kEventNames.size() ? kEventNames[index] : std::string_view("Unknown");
}

void IPartyManager::Initialize(DataManager& hub) {
    HubSubManager::Initialize(hub);
    engine::Service<IPartyManager>::Register(*this);
}

void IPartyManager::ReceiveUserData(const std::shared_ptr<UserData>&) {
    // Not waited for: the party check finishes after the record is announced.
    engine::Task<void> check = InitializePartyInfo();
}

std::string IPartyManager::HubNickname() const {
    const DataManager* hub = Hub();
    return hub != nullptr ? hub->Nickname() : std::string();
}

bool IPartyManager::IsPartyLeader() const {
    const std::string leader = CurrentPartyLeader();
    // Without the empty test, a player in no party whose hub has no nickname would count as
    // leader, since both texts are empty.
    return !leader.empty() && leader == HubNickname();
}

bool IPartyManager::IsMyPartyMember(std::string_view nickname) const {
    const std::string leader = CurrentPartyLeader();
    // The player is ruled out first because its own nickname can be the leader's or stand among
    // the members.
    if (leader.empty() || nickname == HubNickname()) return false;
    if (nickname == leader) return true;
    // Kept in a local because each call returns a new vector, and begin and end must come from the
    // same one.
    const std::vector<std::string> members = CurrentPartyMembers();
    return std::find(members.begin(), members.end(), nickname) != members.end();
}

std::vector<std::string> IPartyManager::GetAllPartyMembers() const {
    std::vector<std::string> all;
    const std::string leader = CurrentPartyLeader();
    if (leader.empty()) return all;
    all.push_back(leader);
    // The returned vector is a temporary that lives until the loop ends, so its texts can be moved
    // out without touching the manager's state.
    for (std::string& member : CurrentPartyMembers()) all.push_back(std::move(member));
    return all;
}

}  // namespace game
