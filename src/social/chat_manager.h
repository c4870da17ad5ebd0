// The field scene's one connection to the chat service: the global channel and the channel of
// the player's field, over a chat client made anew for every connection attempt.
//
// - It connects when the scene starts (once the user's record is loaded) as the signed-in
//   user, joins both channels, and moves to the new field's channel on DataManager's field
//   change. The connection takes the hub's last field each time it is made, so a field change
//   made while disconnected is followed.
// - Field presence: every 5 s it announces the player on the field channel; from the others'
//   announcements it keeps the users on the field (IFieldUsers). A user silent for more than
//   15 s, or reported gone from the channel, is dropped and FieldSpawnSystem::NotifyFieldUserLeft
//   names it; a disconnection or a field change empties the list and tells nobody.
// - What another player sends counts only when its nickname has the shape of a nickname and the
//   nickname registry names the sender as its owner (read once per user id, for the nickname it
//   first used; a presence is listed and a chat line or item find shown after the answer).
// - When the game comes back to the foreground it checks the connection after 0.5 s and, when
//   there is none it can use, reconnects: up to five attempts of 5 s each with a growing pause
//   between them (2, 4, 6, 8, 10 s), then the connection-failed line in the chat window. A
//   disconnection while in the foreground is not retried.
// - Global chat (chat_manager_global.cpp): the player's chat lines and item finds go to the
//   global channel; received chat lines reach the chat window as other players' lines and item
//   finds as system lines, their texts cleaned as the window cleans its own. The chat commands,
//   the greeting at start (then the offline reward) and after a change of language.
//
// One per world (a second destroys its own object). Main thread only: chat callbacks come from
// the client's Service(), which Update calls.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "field/field_users.h"
#include "persistence/chat_service.h"
#include "persistence/screen_hooks.h"
#include "platform/chat/chat_client.h"
#include "platform/chat/chat_client_listener.h"
#include "rules/localized_text.h"
#include "social/chat_manager_texts.h"
#include "social/chat_message.h"
#include "social/party_paths.h"

namespace game {

class ChatManager final : public engine::Component,
                          public IChatManager,
                          public IFieldUsers,
                          private platform::chat::IChatClientListener {
public:
    using FieldUserInfo = game::FieldUserInfo;

    static constexpr const char* kDefaultChatAppId = "herofield-chat";
    static constexpr const char* kDefaultChatAppVersion = "1.0";
    static constexpr const char* kDefaultGlobalChatChannel = "global";
    // The field channel of a field: this prefix and the field id in decimal.
    static constexpr const char* kFieldChannelPrefix = "field-";
    static constexpr int MaxReconnectAttempts = 5;
    // Seconds a reconnection attempt waits for the connection.
    static constexpr float kConnectWaitSeconds = 5.0f;
    // Seconds before the foreground check, and between ending a client and the next attempt.
    static constexpr float kSettleSeconds = 0.5f;
    static constexpr const char* kNoUserRecordError = "chat: no user record is loaded; the chat is not connected";
    // The system line when a reconnection gave up.
    static constexpr LocalizedText kConnectionFailedText = chat_manager_texts::ConnectionFailed;
    // What starts a chat command: the separator of the party paths.
    static constexpr std::string_view kCommandPrefix = PartyPaths::Separator;
    // Seconds before the greeting, and between it and the offline reward.
    static constexpr float kGreetingDelaySeconds = 0.5f;

    // Settings, as the scene configures the component.
    std::string chatAppId = kDefaultChatAppId;
    std::string chatAppVersion = kDefaultChatAppVersion;
    std::string globalChatChannel = kDefaultGlobalChatChannel;
    float reconnectDelay = 2.0f;  // the back-off unit of a reconnection, seconds
    float presenceInterval = 5.0f;
    float userTimeout = 15.0f;

    // The registered chat client of the current world, else the first of the loaded scenes
    // (then registered); null when there is none.
    [[nodiscard]] static ChatManager* Instance();

    // Connects when not connected and the user (id and nickname) is known.
    void ConnectToChat();
    // Leaves both channels and disconnects, when connected. The client object stays.
    void DisconnectChat() override;
    // The name of the current field's channel.
    [[nodiscard]] std::string GetFieldChannelName() const;
    [[nodiscard]] std::string FieldChannelName(std::int32_t fieldId) const;

    // --- Global chat. ---
    // When connected and the text is not empty: the player's chat line on the global channel,
    // with the account level read again (presence uses it from then on).
    void SendGlobalMessage(const std::string& message);
    // When connected: the player's find of an item on the global channel. Nothing is shown
    // here; the player sees it come back from the channel.
    void SendGlobalItemAcquisition(const std::string& itemName, std::int32_t rarity, std::int32_t enhanceLevel) override;
    // A system line in the chat window when there is one; dropped otherwise.
    void AddSystemMessage(const std::string& message) override;
    // The connection-failed line in the selected language.
    [[nodiscard]] static std::string GetConnectionFailedText();
    // Answers a chat command (the help or the gold-rate command, in any case, with blanks after
    // it) with system lines and returns true; false for any other text, a text with a blank
    // before the prefix included, which the chat window then sends as a chat line.
    bool ProcessCommand(const std::string& message);
    // The line announcing a find, in the selected language; the item name as the finder sent it.
    [[nodiscard]] static std::string FormatItemAcquisitionMessage(std::string_view nickname, std::string_view itemName,
                                                                  std::int32_t rarity, std::int32_t enhanceLevel);
    // Rare, Legendary and Mythic each have their own; every other value the fourth.
    [[nodiscard]] static std::string_view GetRarityText(std::int32_t rarity);

    // --- Field presence. ---
    [[nodiscard]] std::vector<std::shared_ptr<FieldUserInfo>> GetFieldUsers() const override;
    [[nodiscard]] bool AnyFieldUser(const std::function<bool(const FieldUserInfo&)>& test) const override;
    [[nodiscard]] int GetFieldUserCount() const override;
    // When connected: the player's presence on the current field channel.
    void PublishPresence();
    // Drops every user other than the player silent for more than userTimeout; each is named to
    // FieldSpawnSystem::NotifyFieldUserLeft.
    void ExpireStaleFieldUsers();
    // The handler of DataManager's field change: moves to the field's channel (when it is
    // another) and publishes presence. Nothing while not connected.
    void ChangeFieldChannel(std::int32_t fieldId);

    // --- State, for the scene and its tests. ---
    [[nodiscard]] bool IsConnected() const { return isConnected; }
    [[nodiscard]] std::int32_t CurrentFieldId() const { return currentFieldId; }
    // The client of the last connection attempt, or null.
    [[nodiscard]] const platform::chat::ChatClient* Client() const { return chatClient.get(); }
    [[nodiscard]] int ReconnectAttempts() const { return reconnectAttempts; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    // What is known of the nickname a user id announced: its registry entry is read once.
    struct NicknameClaim {
        enum class Check : std::uint8_t { Reading, Owned, Refused };
        std::string nickname;
        Check check = Check::Reading;
    };
    // A presence that waits for its nickname's answer: the latest level and when it came.
    struct WaitingPresence {
        std::int32_t level = 0;
        float seenTime = 0.0f;
    };
    // A chat line or item find that waits for its nickname's answer.
    using WaitingLine = std::variant<chat_wire::ChatLine, chat_wire::ItemAcquisition>;

    // --- Chat service callbacks. ---
    void OnConnected() override;
    void OnDisconnected(platform::chat::ChatDisconnectCause cause) override;
    void OnMessagesReceived(const std::string& channelName, const std::vector<std::string>& senders,
                            const std::vector<std::string>& messages) override;
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnUserSubscribed(const std::string& channel, const std::string& userId) override;
    void OnUserUnsubscribed(const std::string& channel, const std::string& userId) override;

    void RunPresenceTimers();
    void HandlePresence(const std::string& sender, const chat_wire::Presence& presence);
    // A chat line or item find from `sender`: shown once its nickname is known to be the
    // sender's, dropped when it is not.
    void HandleGlobalLine(const std::string& sender, WaitingLine line);
    void ShowGlobalLine(const WaitingLine& line);
    // What is known of `sender`'s claim to `claimed`; on first sight the claim is made,
    // Reading, and `first` set: the caller then starts CheckNicknameOwner after noting what
    // waits for the answer. Refused for a text that is no nickname and for another nickname
    // than the one the sender first used.
    NicknameClaim::Check ClaimOf(const std::string& sender, const std::string& claimed, bool& first);
    // Starts reading the registry entry of `nickname` for `sender`.
    void CheckNicknameOwner(const std::string& sender, const std::string& nickname);
    void OnNicknameChecked(const std::string& sender, bool owned);
    // No answer for `sender`: its claim is forgotten (asked again next time) with what waited.
    void ForgetClaim(const std::string& sender);
    engine::Routine WelcomeRoutine();
    engine::Routine LocaleChangedNoticeRoutine();
    // Forgets the field's users and the presences waiting for an answer; tells nobody.
    void ClearFieldUsers();
    // Removes `userId`'s entry and names it to the spawn system.
    void DropFieldUser(const std::string& userId);
    void StartFocusCheck();
    void StopFocusCheck();
    engine::Routine FocusReconnectCheckRoutine();
    engine::Routine ReconnectRoutine();
    [[nodiscard]] static float Now();

    std::unique_ptr<platform::chat::ChatClient> chatClient;
    std::string userId;
    std::string nickname;
    std::int32_t level = 1;
    bool isConnected = false;
    std::int32_t currentFieldId = 0;
    std::map<std::string, std::shared_ptr<FieldUserInfo>> fieldUsers;
    std::map<std::string, NicknameClaim> nicknameClaims;
    std::map<std::string, WaitingPresence> waitingPresences;
    std::map<std::string, std::deque<WaitingLine>> waitingLines;
    engine::Ref<IChatWindow> chatWindow;
    engine::RoutineHandle focusCheck;
    int reconnectAttempts = 0;
    float nextPresenceTime = 0.0f;
    std::string presenceText;  // the last presence published; its room serves the next
    float nextExpiryCheckTime = 0.0f;
    engine::Subscription fieldChanged;
    engine::Subscription localeChanged;
    bool duplicate = false;
};

}  // namespace game
