// A row of the chat log.
#include "social/chat_message_poolable.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "social/chat_text_cleaning.h"

namespace game {

// Builds and fills one pooled row of the chat log, made of two texts side by side: a nickname or
// system tag, then the message. Build creates the row once; after that the pool hooks clear it
// between uses and the two Set methods give it content and colours. The texts are held through
// references checked on each use, so a missing one is skipped while the other still works.
// IsOutOfBounds tells whether the row lies far enough from the scroll view's visible part.
ChatMessagePoolable& ChatMessagePoolable::Build(engine::Transform& parent) {
    using namespace engine::ui;
    HorizontalLayoutGroup& layout = CreateRow("ChatMessage", parent, {kRowWidth, kRowHeight});
    layout.SetChildControlWidth(true);  // each text as wide as it reads
    engine::GameObject& object = layout.gameObject();
    object.SetActive(false);  // every reference set before the row wakes
    auto& self = object.AddComponent<ChatMessagePoolable>();
    // The width of 0 is only a start: the layout group sets it from the content. Overflow keeps
    // the text on one line instead of wrapping it to the narrow box.
    Text& nickname = CreateText("NicknameText", object.transform(), "", kFontSize, {0.0f, kRowHeight});
    nickname.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    nickname.SetRaycastTarget(false);
    Text& message = CreateText("MessageText", object.transform(), "", kFontSize, {0.0f, kRowHeight});
    message.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // With rich text off, markup typed in a message appears as plain characters and changes
    // neither colour nor size.
    message.SetSupportRichText(false);
    message.SetRaycastTarget(false);
    self.nicknameText = &nickname;
    self.messageText = &message;
    object.SetActive(true);
    return self;
}

void ChatMessagePoolable::SetChatMessage(std::string_view nickname, std::string_view message,
                                         const engine::Color& nicknameColor, const engine::Color& messageColor) {
    if (engine::ui::Text* text = nicknameText.Get()) {
        text->SetText(std::string(nickname));
        text->SetColor(nicknameColor);
    }
    if (engine::ui::Text* text = messageText.Get()) {
        // The lead-in belongs to the message text, so it takes the message colour, not the
        // nickname's.
        text->SetText(fmt::format("{}{}", kChatLeadIn, message));
        text->SetColor(messageColor);
    }
}

void ChatMessagePoolable::SetSystemMessage(std::string_view systemTag, std::string_view message,
                                           const engine::Color& systemColor) {
    if (engine::ui::Text* text = nicknameText.Get()) {
        text->SetText(std::string(systemTag));
        text->SetColor(systemColor);
    }
    if (engine::ui::Text* text = messageText.Get()) {
        // The tag sits in the nickname's place and both texts take one colour, so a system line
        // differs from a chat line in its separator and colouring.
        text->SetText(fmt::format("{}{}", ChatTextCleaning::kSeparator, message));
        text->SetColor(systemColor);
    }
}

void ChatMessagePoolable::OnCreateInPool() {
    // IsOutOfBounds depends on this cached rectangle and answers false while it is missing.
    if (!cachedRect) cachedRect = GetComponent<engine::ui::RectTransform>();
}

void ChatMessagePoolable::OnSpawnFromPool() {
    // A reused row still has the colours of its last message, so text and colour both start afresh
    // here; OnReturnToPool empties only the text.
    for (engine::ui::Text* text : {nicknameText.Get(), messageText.Get()}) {
        if (text == nullptr) continue;
        text->SetText({});
        text->SetColor(engine::Color::white());
    }
    transform().SetLocalScale(engine::Vector3::one());
}

void ChatMessagePoolable::OnReturnToPool() {
    for (engine::ui::Text* text : {nicknameText.Get(), messageText.Get()}) {
        if (text != nullptr) text->SetText({});
    }
}

bool ChatMessagePoolable::IsOutOfBounds(const engine::ui::ScrollRect* scrollRect) const {
    const engine::ui::RectTransform* viewport = scrollRect != nullptr ? scrollRect->viewport() : nullptr;
    const engine::ui::RectTransform* rect = cachedRect.Get();
    if (viewport == nullptr || rect == nullptr) return false;
    const float height = viewport->rect().height;
    // The corners are brought into the viewport's own space, so scrolling and scale are accounted
    // for. Only the vertical position counts, within one viewport height either side of its
    // origin: at height 400 a corner at -390 keeps the row in bounds, while corners all beyond
    // -400 put it out.
    for (const engine::Vector3& corner : rect->GetWorldCorners()) {
        const float y = viewport->transform().InverseTransformPoint(corner).y;
        if (y >= -height && y <= height) return false;
    }
    return true;
}

std::string ChatMessagePoolable::VisibleText() const {
    std::string line;
    // The pieces are joined in reading order, and the lead-in or separator is included as part of
    // the message text.
    if (const engine::ui::Text* text = nicknameText.Get()) line += text->visibleText();
    if (const engine::ui::Text* text = messageText.Get()) line += text->visibleText();
    return line;
}

}  // namespace game
