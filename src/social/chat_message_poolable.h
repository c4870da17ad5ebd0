// One row of the chat log: the sender's place (a chat line's header, a system line's tag) and the
// line itself. The chat window keeps a pool of them and takes one per line; a row out of the
// pool is inactive and its texts empty.
//
// The message text takes no markup: what it shows is the line as it stands. The sender's place
// does (a header's level part and nickname part are coloured).
#pragma once

#include <string>
#include <string_view>

#include "combat/poolable_object.h"
#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace game {

class ChatMessagePoolable final : public engine::Component, public PoolableObject {
public:
    // Leads the message of a chat line.
    static constexpr std::string_view kChatLeadIn = ": ";
    static constexpr float kRowWidth = 680.0f;
    static constexpr float kRowHeight = 30.0f;
    static constexpr int kFontSize = 22;

    engine::Ref<engine::ui::Text> nicknameText;
    engine::Ref<engine::ui::Text> messageText;
    // The row's own rectangle, taken when its object is created.
    engine::Ref<engine::ui::RectTransform> cachedRect;

    // A row "ChatMessage" under `parent`, with "NicknameText" and "MessageText" side by side,
    // active (its object created).
    static ChatMessagePoolable& Build(engine::Transform& parent);

    // The header in `nicknameColor`; the lead-in and the message in `messageColor`.
    void SetChatMessage(std::string_view nickname, std::string_view message, const engine::Color& nicknameColor,
                        const engine::Color& messageColor);
    // The tag, and the separator and the message, both in `systemColor`.
    void SetSystemMessage(std::string_view systemTag, std::string_view message, const engine::Color& systemColor);

    void OnCreateInPool() override;
    // Empty texts in white, the row at scale one.
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

    // True when the row lies beyond the scroll view's reach: no corner of it is within one
    // viewport height above or below the viewport's pivot. False without the view, its viewport
    // or the row's rectangle.
    [[nodiscard]] bool IsOutOfBounds(const engine::ui::ScrollRect* scrollRect) const;

    // What the row reads: the sender's place and the line, markup removed.
    [[nodiscard]] std::string VisibleText() const;

protected:
    void Awake() override { OnCreateInPool(); }
};

}  // namespace game
