// The chat window: its tree, its controls, and the two ways a line leaves (rows and size in
// basic_chat_ui_rows.cpp).
#include "social/basic_chat_ui.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/awaitables.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/text.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "rules/localized_text.h"
#include "social/basic_chat_ui_texts.h"
#include "social/chat_manager.h"
#include "social/chat_text_cleaning.h"
#include "social/chat_texts.h"
#include "startup/update_manager.h"

namespace game {

namespace texts = basic_chat_ui_texts;

namespace {

// Shared by the log and the panel so that their edges line up; the widths and offsets of the input
// and send button derive from it too.
constexpr float kLogWidth = 700.0f;
constexpr float kPanelHeight = 60.0f;
const engine::Color kPanelColor(0.0f, 0.0f, 0.0f, 0.6f);

}  // namespace

// Builds the tree on an inactive host, fills in the references, then activates it. Awake hides the
// panel and binds the handlers through these references, so one assigned after the activation
// would be left without its handler. The returned window belongs to the host object.
BasicChatUI& BasicChatUI::Build(engine::Transform& parent) {
    using namespace engine::ui;
    const platform::TextLanguage language = DisplayLanguage();
    RectTransform& host = CreateStretched(std::string(ChatWindowPaths::Host), parent);
    engine::GameObject& object = host.gameObject();
    object.SetActive(false);  // every reference set before the window wakes
    auto& self = object.AddComponent<BasicChatUI>();

    ScrollRect& log = CreateScrollView("ChatLog", object.transform(), {kLogWidth, 0.0f});
    RectTransform& logRect = *log.GetComponent<RectTransform>();
    // With anchors and pivot at the bottom left, a change of height moves the top edge alone. The
    // bottom stays at 200, clear of the panel, which spans 130 to 190.
    logRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    logRect.SetPivot({0.0f, 0.0f});
    logRect.SetAnchoredPosition({20.0f, 200.0f});
    log.SetMovementType(ScrollRect::MovementType::Clamped);
    self.scrollRect = &log;
    self.messageContainer = log.content();
    self.messagePrefab = [](engine::Transform& rows) -> ChatMessagePoolable& { return ChatMessagePoolable::Build(rows); };

    Image& panel = CreateImage("ChatPanel", object.transform(), kPanelColor, {kLogWidth, kPanelHeight});
    panel.rectTransform().SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    panel.rectTransform().SetPivot({0.0f, 0.0f});
    panel.rectTransform().SetAnchoredPosition({20.0f, 130.0f});
    engine::Transform& panelTransform = panel.gameObject().transform();
    // The input takes 700 - 140 = 560 units and the send button 120, together 680 of the panel's
    // 700. Changing one width means adjusting the other and both offsets.
    InputField& input =
        CreateInputField("MessageInput", panelTransform, texts::InputPlaceholder.Get(language), {kLogWidth - 140.0f, 50.0f});
    input.rectTransform().SetAnchoredPosition({-65.0f, 0.0f});
    Button& send = CreateButton("SendButton", panelTransform, texts::SendLabel.Get(language), {120.0f, 50.0f});
    send.rectTransform().SetAnchoredPosition({kLogWidth / 2.0f - 70.0f, 0.0f});
    self.chatPanel = &panel.gameObject();
    self.messageInput = &input;
    self.sendButton = &send;

    Button& open = CreateButton("OpenChatButton", object.transform(), texts::OpenChatLabel.Get(language), {120.0f, 50.0f});
    open.rectTransform().SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    open.rectTransform().SetAnchoredPosition({80.0f, 100.0f});
    Button& keyboard = CreateButton("MobileChatButton", object.transform(), texts::KeyboardLabel.Get(language), {120.0f, 50.0f});
    keyboard.rectTransform().SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    keyboard.rectTransform().SetAnchoredPosition({210.0f, 100.0f});
    self.mobileChatButton = &keyboard;
    // The control that opens the panel: the window's only caller of OpenChat.
    self.controls.push_back(open.onClick().Subscribe([&self] { self.OpenChat(); }));

    object.SetActive(true);
    return self;
}

// ---- Life ------------------------------------------------------------------------------------

void BasicChatUI::Awake() {
    // Matches isOpen, which starts false.
    if (engine::GameObject* panel = chatPanel.Get()) panel->SetActive(false);
    if (engine::ui::Button* send = sendButton.Get()) {
        // Removes handlers already on the button, so that one press sends one line. The open
        // button is not cleared here, because Build has already subscribed its handler.
        send->onClick().Clear();
        controls.push_back(send->onClick().Subscribe([this] { SendFromInput(); }));
    }
    if (engine::ui::InputField* input = messageInput.Get()) {
        input->onSubmit().Clear();
        controls.push_back(input->onSubmit().Subscribe([this](const std::string&) { OnInputSubmitted(); }));
    }
    if (engine::ui::Button* keyboard = mobileChatButton.Get()) {
        keyboard->onClick().Clear();
        controls.push_back(keyboard->onClick().Subscribe([this] { OpenMobileKeyboard(); }));
    }
    EnsureEventSystem();
    PrewarmRowPool();
    ApplyChatSize();
}

void BasicChatUI::Update() {
    // The touch keyboard is polled here each frame. Done and Canceled both drop the handle, so a
    // finished entry is handled once; with another status it is kept and looked at again in the
    // next frame.
    if (touchKeyboard) {
        switch (touchKeyboard->status()) {
            case engine::ui::TouchScreenKeyboard::Status::Done: {
                // The text is copied out before the handle is released, because the keyboard may
                // not outlive the reset.
                const std::string text = touchKeyboard->text();
                touchKeyboard.reset();
                if (!text.empty()) SendFromKeyboard(text);
                break;
            }
            case engine::ui::TouchScreenKeyboard::Status::Canceled:
                touchKeyboard.reset();
                break;
            default:
                break;
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && isOpen) CloseChat();
    CullOutOfViewRows();
}

void BasicChatUI::OnDestroy() {
    // The handlers capture this window, so the subscriptions are dropped before the rows are taken
    // down.
    controls.clear();
    // Works on copies of both lists, so destroying a row cannot disturb the loop if the lists
    // change meanwhile. A row that is already gone yields null and is passed over.
    for (const auto& rows : {std::vector<engine::Ref<ChatMessagePoolable>>(activeRows.begin(), activeRows.end()),
                             std::vector<engine::Ref<ChatMessagePoolable>>(pooledRows.begin(), pooledRows.end())}) {
        for (const engine::Ref<ChatMessagePoolable>& row : rows) {
            if (ChatMessagePoolable* live = row.Get()) engine::Destroy(live->gameObject());
        }
    }
    activeRows.clear();
    pooledRows.clear();
}

void BasicChatUI::EnsureEventSystem() {
    // An event system already in the scene is kept; a new one is made only when there is none.
    if (engine::ui::EventSystem::current() == nullptr) engine::ui::CreateEventSystem();
}

// ---- The panel and the keyboard ----------------------------------------------------------------

void BasicChatUI::OpenChat() {
    isOpen = true;
    if (engine::GameObject* panel = chatPanel.Get()) panel->SetActive(true);
    // The panel has just been activated, so focusing the field is left to a routine that waits one
    // frame.
    if (messageInput) StartRoutine(ChatInputRefocusRoutine());
}

void BasicChatUI::CloseChat() {
    isOpen = false;
    if (engine::GameObject* panel = chatPanel.Get()) panel->SetActive(false);
    if (engine::ui::InputField* input = messageInput.Get()) {
        // Closing discards an unsent draft, so the panel opens with an empty field next time.
        input->SetText({});
        input->DeactivateInputField();
    }
}

engine::Routine BasicChatUI::ChatInputRefocusRoutine() {
    co_await engine::NextFrame();
    // The reference is resolved after the wait, not before it, since the field may have been
    // destroyed during that frame.
    if (engine::ui::InputField* input = messageInput.Get()) {
        input->SetInteractable(true);
        input->ActivateInputField();
    }
}

void BasicChatUI::OpenMobileKeyboard() {
    engine::ui::TouchKeyboardOptions options;
    options.type = engine::ui::TouchScreenKeyboardType::Default;
    options.autocorrection = false;
    options.multiline = false;
    options.secure = false;
    options.alert = false;
    options.characterLimit = kKeyboardCharacterLimit;
    // Replaces the handle of an earlier keyboard; Update follows just the latest one.
    touchKeyboard = engine::ui::TouchScreenKeyboard::Open(std::move(options));
}

// ---- Sending ---------------------------------------------------------------------------------

std::string BasicChatUI::ChatBanNotice(bool keyboard) {
    const UpdateManager* update = UpdateManager::Instance();
    const std::string end = update != nullptr ? update->ChatBanExpiredDate() : std::string();
    const platform::TextLanguage language = DisplayLanguage();
    // Without an update manager or an end date, the notice falls back to the plain text with no
    // date.
    if (end.empty()) return std::string(texts::ChatBan.Get(language));
    // Word order differs by language: English puts its text before the date, Japanese and the
    // default put theirs after it. The keyboard flag matters for the default language alone.
    switch (language) {
        case platform::TextLanguage::English: return fmt::format("{}{}", texts::ChatBanEndLeadEnglish, end);
        case platform::TextLanguage::Japanese: return fmt::format("{}{}", end, texts::ChatBanEndTrailJapanese);
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("{}{}", end, keyboard ? texts::ChatBanEndTrailDefaultKeyboard : texts::ChatBanEndTrailDefault);
}

void BasicChatUI::OnInputSubmitted() { SendFromInput(); }

// The order of the checks is deliberate in effect: a ban also blocks commands, while commands go
// ahead of the limits and so are neither delayed by them nor counted. Each early return decides
// for itself whether the typed text stays in the field.
void BasicChatUI::SendFromInput() {
    engine::ui::InputField* input = messageInput.Get();
    if (input == nullptr || input->text().empty()) return;
    if (const UpdateManager* update = UpdateManager::Instance(); update != nullptr && update->IsChatBanned()) {
        AddSystemMessage(ChatBanNotice(false));
        input->SetText({});
        return;
    }
    const std::string text = engine::text::Trim(input->text());
    if (TryProcessCommand(text)) {
        input->SetText({});
        input->ActivateInputField();
        return;
    }
    if (const std::string limit = CheckSendRateLimit(text); !limit.empty()) {
        AddSystemMessage(limit);  // the input keeps the text for a later try
        return;
    }
    const std::string message = SanitizeMessage(text);
    // A line with nothing left after cleaning is not recorded for the limits, and the field is
    // left as it is.
    if (message.empty()) return;
    // Without a chat client nothing is recorded or shown, but the field is still cleared below.
    if (ChatManager::Instance() != nullptr) {
        // Stored in its cleaned form because CheckSendRateLimit cleans the new text before
        // comparing the two.
        lastSentMessage = message;
        lastSendTime = engine::Time::time();
        sendTimes.push_back(lastSendTime);
        SendAndShow(message);
    }
    input->SetText({});
    input->ActivateInputField();
}

void BasicChatUI::SendFromKeyboard(const std::string& text) {
    if (const UpdateManager* update = UpdateManager::Instance(); update != nullptr && update->IsChatBanned()) {
        AddSystemMessage(ChatBanNotice(true));
        return;
    }
    if (TryProcessCommand(text)) return;
    const std::string message = SanitizeMessage(text);
    if (!message.empty() && ChatManager::Instance() != nullptr) SendAndShow(message);
}

void BasicChatUI::SendAndShow(const std::string& message) {
    if (ChatManager* chat = ChatManager::Instance()) chat->SendGlobalMessage(message);
    AddChatLine(OwnHeader(), message, true);
}

std::string BasicChatUI::OwnHeader() {
    const DataManager* hub = DataManager::Instance();
    return chat_texts::FormatChatHeader(hub != nullptr ? hub->AccountLevel() : 1,
                                        hub != nullptr ? hub->Nickname() : std::string(chat_texts::MissingName));
}

bool BasicChatUI::TryProcessCommand(const std::string& text) {
    ChatManager* chat = ChatManager::Instance();
    return chat != nullptr && chat->ProcessCommand(text);
}

std::string BasicChatUI::CheckSendRateLimit(const std::string& text) {
    const float now = engine::Time::time();
    const float elapsed = now - lastSendTime;
    // Reports the time left, not the full wait: 1.5 s after the last send with a 2 s cooldown, the
    // text shows 0.5.
    if (messageCooldown > elapsed) return FormatRateLimitMessage(RateLimit::Cooldown, messageCooldown - elapsed);
    // The line as it would be sent against the last line sent, both cleaned.
    if (!lastSentMessage.empty() && SanitizeMessage(text) == lastSentMessage) {
        const float gap = now - lastRepeatTime;
        if (sameMessageCooldown > gap) return FormatRateLimitMessage(RateLimit::SameLine, sameMessageCooldown - gap);
        lastRepeatTime = now;
    }
    while (!sendTimes.empty() && now - sendTimes.front() > kPerMinuteWindow) sendTimes.pop_front();
    // Send times are appended in order, so the loop above can drop expired ones from the front
    // until it meets a recent one. An entry exactly 60 s old still counts. With ten left, the
    // eleventh line is refused.
    if (static_cast<int>(sendTimes.size()) >= maxMessagesPerMinute) {
        return FormatRateLimitMessage(RateLimit::PerMinute, static_cast<float>(maxMessagesPerMinute));
    }
    return {};
}

std::string BasicChatUI::FormatRateLimitMessage(RateLimit kind, float number) {
    const platform::TextLanguage language = DisplayLanguage();
    switch (kind) {
        // The format string depends on the language chosen at run time, so fmt cannot check it
        // while compiling. The first two texts must accept a float and the third an integer; a
        // mismatch throws when the limit is hit.
        case RateLimit::Cooldown: return fmt::format(fmt::runtime(texts::CooldownLimit.Get(language)), number);
        case RateLimit::SameLine: return fmt::format(fmt::runtime(texts::SameLineLimit.Get(language)), number);
        case RateLimit::PerMinute:
            // The count travels as a float because the three limits share one parameter, and is
            // turned back so that it prints as 10 without decimals.
            return fmt::format(fmt::runtime(texts::PerMinuteLimit.Get(language)), static_cast<std::int64_t>(number));
    }
    return {};
}

std::string BasicChatUI::SanitizeMessage(std::string_view text) { return ChatTextCleaning::SanitizeMessage(text); }

std::string BasicChatUI::GetSystemTag() { return std::string(texts::SystemTag.Get(DisplayLanguage())); }

}  // namespace game
