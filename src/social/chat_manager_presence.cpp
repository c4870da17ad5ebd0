// Field presence: the players on the field channel, their announcements and departures, and the
// move to another field's channel.
#include <utility>

#include "engine/log.h"
#include "engine/service.h"
#include "engine/task.h"
#include "field/field_spawn_system.h"
#include "persistence/nickname_form.h"
#include "persistence/nickname_registry.h"
#include "platform/database/database_client.h"
#include "platform/database/snapshot.h"
#include "social/chat_manager.h"

namespace game {

// Keeps the list of players on the current field's channel, keyed by user id, and decides whether
// a sender may use the nickname it claims. A successful subscription enters the player itself and
// resets the deadlines that RunPresenceTimers works through. A presence from a listed user
// refreshes its entry; one from an unlisted user passes ClaimOf, which answers at once or makes it
// wait for a registry read. OnNicknameChecked then releases what waited, global chat lines
// included. Claims outlive a field change, so a user already checked is not read again on the next
// field.
std::vector<std::shared_ptr<FieldUserInfo>> ChatManager::GetFieldUsers() const {
    std::vector<std::shared_ptr<FieldUserInfo>> users;
    users.reserve(fieldUsers.size());
    // The pointers are shared, not the records copied: a caller sees later level changes, and a
    // record it holds survives the user's removal from the list.
    for (const auto& [id, user] : fieldUsers) users.push_back(user);
    return users;
}

bool ChatManager::AnyFieldUser(const std::function<bool(const FieldUserInfo&)>& test) const {
    for (const auto& [id, user] : fieldUsers) {
        if (user != nullptr && test(*user)) return true;
    }
    return false;
}

// The player's own entry is counted too, once OnSubscribed has added it.
int ChatManager::GetFieldUserCount() const { return static_cast<int>(fieldUsers.size()); }

void ChatManager::PublishPresence() {
    if (!isConnected) return;
    // The member buffer is rewritten each time, so its room is reused by the periodic
    // announcements. The level is the stored one; it is not read from DataManager here.
    chat_wire::FormatPresence(presenceText, nickname, level);
    chatClient->PublishMessage(GetFieldChannelName(), presenceText);
}

void ChatManager::RunPresenceTimers() {
    const float now = Now();
    if (now >= nextPresenceTime) {
        PublishPresence();
        // The next deadline counts from now, not from the missed one. With an interval of 10, a
        // deadline of 100 reached at 135 moves to 145, so a long stall gives one announcement and
        // no burst.
        nextPresenceTime = now + presenceInterval;
    }
    if (now >= nextExpiryCheckTime) {
        ExpireStaleFieldUsers();
        nextExpiryCheckTime = now + presenceInterval;
    }
}

void ChatManager::ExpireStaleFieldUsers() {
    const float now = Now();
    // The ids are collected first because DropFieldUser erases from the map, which would
    // invalidate the iterator of a loop still running over it.
    std::vector<std::string> stale;
    for (const auto& [id, user] : fieldUsers) {
        // The player is exempt because its own presences read as nothing when echoed, so its
        // last-seen time is never renewed by them. A user silent for exactly the timeout still
        // stays.
        if (id != userId && now - user->lastSeenTime > userTimeout) stale.push_back(id);
    }
    for (const std::string& id : stale) DropFieldUser(id);
}

void ChatManager::DropFieldUser(const std::string& id) {
    const auto found = fieldUsers.find(id);
    if (found == fieldUsers.end()) return;
    // The nickname is copied out because erasing the entry may destroy the record that holds it.
    // The notice goes out after the erase, when the list no longer has the user. An unknown id
    // returns earlier, so a user who both expires and unsubscribes is reported once.
    const std::string leaving = found->second->nickname;
    fieldUsers.erase(found);
    FieldSpawnSystem::NotifyFieldUserLeft(leaving);
}

void ChatManager::ClearFieldUsers() {
    fieldUsers.clear();
    // Presences still waiting belong to the field being left; kept, a late registry answer would
    // enter their senders on the new field. Waiting global lines stay, since they do not depend on
    // the field. Unlike DropFieldUser, this sends no departure notices.
    waitingPresences.clear();
}

void ChatManager::ChangeFieldChannel(std::int32_t fieldId) {
    if (!isConnected) return;
    if (fieldId != currentFieldId) {
        // The channel name is asked for before and after the field id changes: here it must still
        // name the channel being left, at the Subscribe below the one being joined.
        chatClient->Unsubscribe({GetFieldChannelName()});
        ClearFieldUsers();
        currentFieldId = fieldId;
        chatClient->Subscribe({GetFieldChannelName()});
    }
    // This runs even when the field is unchanged, as an extra announcement. After a real move
    // OnSubscribed announces again once the subscription is confirmed.
    PublishPresence();
}

void ChatManager::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {
    for (std::size_t i = 0; i < channels.size() && i < results.size(); ++i) {
        // An answer for a channel the player has moved away from meanwhile is ignored, as is a
        // refused subscription.
        if (!results[i] || channels[i] != GetFieldChannelName()) continue;
        const float now = Now();
        // Assignment replaces an entry left from an earlier subscription, so the player appears
        // once, with its current level.
        fieldUsers[userId] = std::make_shared<FieldUserInfo>(userId, nickname, level, now);
        PublishPresence();
        nextPresenceTime = now + presenceInterval;
        nextExpiryCheckTime = now + presenceInterval;
    }
}

void ChatManager::OnUserSubscribed(const std::string& channel, const std::string& joined) {
    // The newcomer learns of this player without waiting for the next period.
    if (channel == GetFieldChannelName() && joined != userId) PublishPresence();
}

void ChatManager::OnUserUnsubscribed(const std::string& channel, const std::string& left) {
    if (channel != GetFieldChannelName()) return;
    // Without this, a registry answer arriving after the departure would enter the user again. The
    // claim itself stays for a later return.
    waitingPresences.erase(left);
    DropFieldUser(left);
}

void ChatManager::HandlePresence(const std::string& sender, const chat_wire::Presence& presence) {
    const float now = Now();
    // A listed user needs no second check, because other users enter the list only with an owned
    // nickname.
    if (const auto known = fieldUsers.find(sender); known != fieldUsers.end()) {
        // The first nickname stays; the level and the time follow the latest announcement.
        known->second->level = presence.level;
        known->second->lastSeenTime = now;
        return;
    }
    bool first = false;
    switch (ClaimOf(sender, presence.nickname, first)) {
        case NicknameClaim::Check::Owned:
            fieldUsers[sender] = std::make_shared<FieldUserInfo>(sender, presence.nickname, presence.level, now);
            return;
        case NicknameClaim::Check::Refused:
            return;
        case NicknameClaim::Check::Reading:
            // Only the latest presence is kept, while chat lines queue up, since an older level
            // has no further use. It is stored before the check starts for the same reason as in
            // HandleGlobalLine: the check may forget the sender at once.
            waitingPresences[sender] = WaitingPresence{presence.level, now};
            if (first) CheckNicknameOwner(sender, presence.nickname);
            return;
    }
}

ChatManager::NicknameClaim::Check ChatManager::ClaimOf(const std::string& sender, const std::string& claimed, bool& first) {
    first = false;
    // A nickname is a database key of its registry entry: no other shape is looked up.
    if (!NicknameForm::IsWellFormed(claimed)) return NicknameClaim::Check::Refused;
    // The player's own messages come back only as its item finds, under the nickname it connected with.
    if (sender == userId) return claimed == nickname ? NicknameClaim::Check::Owned : NicknameClaim::Check::Refused;
    // An existing claim is left untouched, so `first` is true only for the message that created
    // it. If a user id first claims Ann and then Bob, Bob is refused and the claim for Ann keeps
    // its state.
    auto [claim, made] = nicknameClaims.try_emplace(sender, NicknameClaim{claimed});
    first = made;
    // A user id is answered for the nickname it first used; another is not read again.
    if (claim->second.nickname != claimed) return NicknameClaim::Check::Refused;
    return claim->second.check;
}

void ChatManager::CheckNicknameOwner(const std::string& sender, const std::string& claimed) {
    auto* database = engine::Service<platform::database::DatabaseClient>::Find(world());
    if (database == nullptr) {
        ForgetClaim(sender);  // asked again next time
        return;
    }
    const engine::Task<platform::database::Snapshot> read =
        NicknameRegistry::EntryOf(database->RootReference(), claimed).GetValue();
    // The answer may arrive after the manager is gone, so the continuation holds a checked
    // reference and its own copy of the sender id.
    engine::Ref<ChatManager> self(this);
    read.ContinueWith([self, sender](const engine::Task<platform::database::Snapshot>& answer) {
        ChatManager* manager = self.Get();
        if (manager == nullptr) return;
        if (answer.IsFaulted()) {
            // No answer is no verdict: the next message asks again.
            engine::Log::Warning("chat: the nickname of {} could not be checked: {}", sender, answer.ErrorMessage());
            manager->ForgetClaim(sender);
            return;
        }
        manager->OnNicknameChecked(sender, NicknameRegistry::IsOwner(answer.Result().Value(), sender));
    });
}

// The claim and what waits on it go together. The waiting messages are lost, and the sender's next
// message makes a new claim and a new read.
void ChatManager::ForgetClaim(const std::string& sender) {
    nicknameClaims.erase(sender);
    waitingPresences.erase(sender);
    waitingLines.erase(sender);
}

void ChatManager::OnNicknameChecked(const std::string& sender, bool owned) {
    const auto claim = nicknameClaims.find(sender);
    // The claim may have been forgotten while the read was under way; the answer then has nothing
    // to settle.
    if (claim == nicknameClaims.end()) return;
    claim->second.check = owned ? NicknameClaim::Check::Owned : NicknameClaim::Check::Refused;
    if (const auto lines = waitingLines.find(sender); lines != waitingLines.end()) {
        // The queue is taken out of the map before its lines are shown, so nothing done while
        // showing them can change the container being walked. Lines of a refused sender are
        // discarded with it.
        const std::deque<WaitingLine> waiting = std::move(lines->second);
        waitingLines.erase(lines);
        if (owned) {
            for (const WaitingLine& line : waiting) ShowGlobalLine(line);
        }
    }
    const auto waiting = waitingPresences.find(sender);
    if (waiting == waitingPresences.end()) return;  // gone from the field meanwhile
    const WaitingPresence presence = waiting->second;
    waitingPresences.erase(waiting);
    if (!owned || !isConnected || fieldUsers.contains(sender)) return;
    // The entry keeps the time the presence was heard, not the time of the answer. A slow read
    // thus does not make a silent user look recent, and the next expiry check may drop it.
    auto user = std::make_shared<FieldUserInfo>(sender, claim->second.nickname, presence.level, presence.seenTime);
    fieldUsers.emplace(sender, std::move(user));
}

}  // namespace game
