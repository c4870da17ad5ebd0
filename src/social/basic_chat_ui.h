// The chat window of the main screen: a scrolling log of the player's lines, other players' and
// the system's, and two ways to send a line: the input field with its send button inside the chat
// panel, and the device's touch keyboard.
//
// - Before a line leaves: the chat ban, the chat commands (answered by the chat client and never
//   sent), then, on the input path only, the send limits (2 s between sends, 10 s before the
//   same line again, 10 lines in any 60 s, on game time), then the cleaning
//   (chat_text_cleaning.h). The line goes to the chat client and shows at once as the player's
//   own.
// - Lines take rows from a pool (ChatMessagePoolable): the pool grows by one row only when it is
//   empty and fewer than poolMaxSize rows are in the log; otherwise the oldest line gives up its
//   row. The log keeps maxMessages lines, and twice a second rows far outside the view are
//   returned, keeping at least 10.
// - Its height follows the chat-size preference (ChatSizePreference): 50 units a step, sizes
//   above 10 as 10; below 1 the log and the keyboard button are hidden and every row pooled.
//
// One per scene; the chat client finds it, the inventory and the settings screen call it. It sits
// on a host that stays active; the panel and the log are its children. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_event.h"
#include "engine/color.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/touch_screen_keyboard.h"
#include "persistence/screen_hooks.h"
#include "social/chat_message_poolable.h"

namespace game {

// The window's elements below its host, as Build names them.
struct ChatWindowPaths {
    static constexpr std::string_view Host = "Chat";
    static constexpr std::string_view Log = "Chat/ChatLog";
    static constexpr std::string_view Rows = "Chat/ChatLog/Viewport/Content";
    static constexpr std::string_view Panel = "Chat/ChatPanel";
    static constexpr std::string_view Input = "Chat/ChatPanel/MessageInput";
    static constexpr std::string_view SendButton = "Chat/ChatPanel/SendButton";
    static constexpr std::string_view OpenChatButton = "Chat/OpenChatButton";
    static constexpr std::string_view MobileChatButton = "Chat/MobileChatButton";
};

class BasicChatUI final : public engine::Component, public IChatWindow {
    struct LineShownTag;
    using LineShownEvent = engine::ClassEvent<LineShownTag, const std::string&>;

public:
    // Makes one row under the given parent: the row template.
    using RowTemplate = std::function<ChatMessagePoolable&(engine::Transform& parent)>;
    // The three send limits' texts; any other value formats as nothing.
    enum class RateLimit : std::uint8_t { Cooldown = 0, SameLine = 1, PerMinute = 2 };

    static constexpr float kCullInterval = 0.5f;
    static constexpr int kMinRowsAfterCull = 10;
    static constexpr float kPerMinuteWindow = 60.0f;
    static constexpr int kKeyboardCharacterLimit = 60;
    static constexpr float kHeightPerSize = 50.0f;

    // --- Scene settings. ---
    engine::Ref<engine::GameObject> chatPanel;
    engine::Ref<engine::ui::InputField> messageInput;
    engine::Ref<engine::ui::Button> sendButton;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> messageContainer;
    RowTemplate messagePrefab;
    engine::Ref<engine::ui::Button> mobileChatButton;
    int maxMessages = 50;
    int poolInitialSize = 30;
    int poolMaxSize = 60;
    engine::Color myMessageColor{1.0f, 0.97f, 0.86f, 1.0f};
    engine::Color otherMessageColor{0.93f, 0.91f, 0.8f, 1.0f};
    engine::Color systemMessageColor{1.0f, 0.88f, 0.51f, 1.0f};
    engine::Color levelColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color nicknameColor{1.0f, 0.89f, 0.71f, 1.0f};
    float messageCooldown = 2.0f;
    int maxMessagesPerMinute = 10;
    float sameMessageCooldown = 10.0f;

    // Builds the host "Chat" under `parent` (ChatWindowPaths) with the log, the panel (hidden),
    // the button that opens it and the keyboard button, and puts the window on the host.
    static BasicChatUI& Build(engine::Transform& parent);

    // Every line the window shows, as it reads, when it is shown (the headless program prints
    // them). Class-wide: the current world's.
    static engine::Listenable<const std::string&>& OnLineShown() { return LineShownEvent::Get(); }
    static engine::Listenable<const std::string&>& OnLineShown(engine::World& world) { return LineShownEvent::Get(world); }

    // --- Called from outside. ---
    void AddSystemMessage(const std::string& message) override;
    void OnReceiveMessage(const std::string& sender, const std::string& message) override;
    // Reads the chat-size preference (3 when absent) and applies it.
    void ApplyChatSize() override;
    // Applies a chat size: below 1 hides the log, above 10 counts as 10.
    void ApplyChatSize(int size);

    // --- Bound to controls. ---
    void SendFromInput();
    void OpenMobileKeyboard();
    void OpenChat();
    void CloseChat();

    // --- The window's own steps. ---
    // The touch keyboard's line: no send limits, nothing recorded for them.
    void SendFromKeyboard(const std::string& text);
    // The limit text that refuses `text` now, or an empty text. Records a repeat that passes.
    [[nodiscard]] std::string CheckSendRateLimit(const std::string& text);
    [[nodiscard]] static std::string FormatRateLimitMessage(RateLimit kind, float number);
    [[nodiscard]] static std::string SanitizeMessage(std::string_view text);
    // True when the chat client answered `text` as a command; false without a chat client.
    bool TryProcessCommand(const std::string& text);
    [[nodiscard]] static std::string GetSystemTag();
    void AddChatLine(const std::string& header, const std::string& message, bool isMine);

    // --- The row pool. ---
    ChatMessagePoolable* TakeMessageRow();
    void CreateMessageRow();
    void ReturnMessageRow(ChatMessagePoolable& row);
    void ReturnAllRows();
    void CullOutOfViewRows();

    // --- State, for the screen's tests. ---
    [[nodiscard]] bool IsOpen() const { return isOpen; }
    // The rows in the log, oldest first (none of them destroyed).
    [[nodiscard]] std::vector<ChatMessagePoolable*> ActiveRows() const;
    [[nodiscard]] int PooledRowCount() const;
    [[nodiscard]] const engine::ui::TouchScreenKeyboard* TouchKeyboard() const { return touchKeyboard.get(); }
    // The log's height for a chat size.
    [[nodiscard]] float ChatHeight(int size) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The ban notice of the input path, or of the keyboard's.
    [[nodiscard]] static std::string ChatBanNotice(bool keyboard);
    void OnInputSubmitted();
    engine::Routine ChatInputRefocusRoutine();
    void EnsureEventSystem();
    void PrewarmRowPool();
    // Shows `row` with its texts set, at the end of the log; trims the log to maxMessages.
    void ShowRow(ChatMessagePoolable& row);
    // The player's own header: the account level and nickname (1 and the placeholder without a hub).
    [[nodiscard]] static std::string OwnHeader();
    // Sends a cleaned line and shows it as the player's own.
    void SendAndShow(const std::string& message);
    void ScrollToBottom();

    bool isOpen = false;
    std::vector<engine::Ref<ChatMessagePoolable>> activeRows;
    std::deque<engine::Ref<ChatMessagePoolable>> pooledRows;
    float lastSendTime = 0.0f;
    std::string lastSentMessage;
    float lastRepeatTime = 0.0f;
    std::deque<float> sendTimes;
    std::array<float, 11> chatHeights = [] {
        std::array<float, 11> heights{};
        for (std::size_t size = 0; size < heights.size(); ++size) heights[size] = kHeightPerSize * static_cast<float>(size);
        return heights;
    }();
    std::shared_ptr<engine::ui::TouchScreenKeyboard> touchKeyboard;
    float lastCullTime = 0.0f;
    std::vector<engine::Subscription> controls;
};

}  // namespace game
