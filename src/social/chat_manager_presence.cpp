// Field presence: the players on the field channel, their announcements and departures, and the
// move to another field's channel.
#include <utility>

#include "engine/service.h"
#include "engine/task.h"
#include "field/field_spawn_system.h"
#include "persistence/nickname_form.h"
#include "persistence/nickname_registry.h"
#include "platform/database/database_client.h"
#include "platform/database/snapshot.h"
#include "social/chat_manager.h"

namespace game {

std::vector<std::shared_ptr<FieldUserInfo>> ChatManager::GetFieldUsers() const {
    std::vector<std::shared_ptr<FieldUserInfo>> users;
    users.reserve(fieldUsers.size());
    for (const auto& [id, user] : fieldUsers) users.push_back(user);
    return users;
}

int ChatManager::GetFieldUserCount() const { return static_cast<int>(fieldUsers.size()); }

void ChatManager::PublishPresence() {
    if (!isConnected) return;
    chatClient->PublishMessage(GetFieldChannelName(), chat_wire::FormatPresence(nickname, level));
}

void ChatManager::RunPresenceTimers() {
    const float now = Now();
    if (now >= nextPresenceTime) {
        PublishPresence();
        nextPresenceTime = now + presenceInterval;
    }
    if (now >= nextExpiryCheckTime) {
        ExpireStaleFieldUsers();
        nextExpiryCheckTime = now + presenceInterval;
    }
}

void ChatManager::ExpireStaleFieldUsers() {
    const float now = Now();
    std::vector<std::string> stale;
    for (const auto& [id, user] : fieldUsers) {
        if (id != userId && now - user->lastSeenTime > userTimeout) stale.push_back(id);
    }
    for (const std::string& id : stale) DropFieldUser(id);
}

void ChatManager::DropFieldUser(const std::string& id) {
    const auto found = fieldUsers.find(id);
    if (found == fieldUsers.end()) return;
    const std::string leaving = found->second->nickname;
    fieldUsers.erase(found);
    FieldSpawnSystem::NotifyFieldUserLeft(leaving);
}

void ChatManager::ClearFieldUsers() {
    fieldUsers.clear();
    waitingPresences.clear();
}

void ChatManager::ChangeFieldChannel(std::int32_t fieldId) {
    if (!isConnected) return;
    if (fieldId != currentFieldId) {
        chatClient->Unsubscribe({GetFieldChannelName()});
        ClearFieldUsers();
        currentFieldId = fieldId;
        chatClient->Subscribe({GetFieldChannelName()});
    }
    PublishPresence();
}

void ChatManager::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {
    for (std::size_t i = 0; i < channels.size() && i < results.size(); ++i) {
        if (!results[i] || channels[i] != GetFieldChannelName()) continue;
        const float now = Now();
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
    waitingPresences.erase(left);
    DropFieldUser(left);
}

void ChatManager::HandlePresence(const std::string& sender, const chat_wire::Presence& presence) {
    const float now = Now();
    if (const auto known = fieldUsers.find(sender); known != fieldUsers.end()) {
        // The first nickname stays; the level and the time follow the latest announcement.
        known->second->level = presence.level;
        known->second->lastSeenTime = now;
        return;
    }
    // A nickname is a database key of its registry entry: no other shape is looked up.
    if (!NicknameForm::IsWellFormed(presence.nickname)) return;
    auto [claim, first] = nicknameClaims.try_emplace(sender, NicknameClaim{presence.nickname});
    // A user id is answered for the nickname it first announced; another is not read again.
    if (claim->second.nickname != presence.nickname) return;
    switch (claim->second.check) {
        case NicknameClaim::Check::Owned:
            fieldUsers[sender] = std::make_shared<FieldUserInfo>(sender, presence.nickname, presence.level, now);
            return;
        case NicknameClaim::Check::Refused:
            return;
        case NicknameClaim::Check::Reading:
            waitingPresences[sender] = WaitingPresence{presence.level, now};
            if (first) CheckNicknameOwner(sender, presence.nickname);
            return;
    }
}

void ChatManager::CheckNicknameOwner(const std::string& sender, const std::string& claimed) {
    auto* database = engine::Service<platform::database::DatabaseClient>::Find(world());
    if (database == nullptr) {
        nicknameClaims.erase(sender);  // asked again at the next announcement
        waitingPresences.erase(sender);
        return;
    }
    const engine::Task<platform::database::Snapshot> read =
        NicknameRegistry::EntryOf(database->RootReference(), claimed).GetValue();
    engine::Ref<ChatManager> self(this);
    read.ContinueWith([self, sender](const engine::Task<platform::database::Snapshot>& answer) {
        ChatManager* manager = self.Get();
        if (manager == nullptr) return;
        if (answer.IsFaulted()) {
            // No answer is no verdict: the next announcement asks again.
            manager->nicknameClaims.erase(sender);
            manager->waitingPresences.erase(sender);
            return;
        }
        manager->OnNicknameChecked(sender, NicknameRegistry::IsOwner(answer.Result().Value(), sender));
    });
}

void ChatManager::OnNicknameChecked(const std::string& sender, bool owned) {
    const auto claim = nicknameClaims.find(sender);
    if (claim == nicknameClaims.end()) return;
    claim->second.check = owned ? NicknameClaim::Check::Owned : NicknameClaim::Check::Refused;
    const auto waiting = waitingPresences.find(sender);
    if (waiting == waitingPresences.end()) return;  // gone from the field meanwhile
    const WaitingPresence presence = waiting->second;
    waitingPresences.erase(waiting);
    if (!owned || !isConnected || fieldUsers.contains(sender)) return;
    auto user = std::make_shared<FieldUserInfo>(sender, claim->second.nickname, presence.level, presence.seenTime);
    fieldUsers.emplace(sender, std::move(user));
}

}  // namespace game
