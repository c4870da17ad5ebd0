// The chat window's log: lines, the row pool, culling and the log's size.
#include <fmt/format.h>

#include <algorithm>

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rich_text.h"
#include "social/basic_chat_ui.h"
#include "social/chat_text_cleaning.h"
#include "social/chat_texts.h"

namespace game {

// ---- Lines -----------------------------------------------------------------------------------

void BasicChatUI::AddChatLine(const std::string& header, const std::string& message, bool isMine) {
    // Both references are needed: the prefab to make a row, the container to hold it. Without
    // either, the line is dropped and the event in ShowRow is not raised.
    if (!messagePrefab || !messageContainer) return;
    ChatMessagePoolable* row = TakeMessageRow();
    if (row == nullptr) return;
    row->OnSpawnFromPool();
    row->gameObject().SetActive(true);
    const engine::Color& messageColor = isMine ? myMessageColor : otherMessageColor;
    // The header is cut just after the closing mark, which stays with the level part. With the
    // mark at index 5, characters 0 to 5 are the level and the rest, trimmed, is the nickname.
    const std::size_t close = header.find(chat_texts::LevelPartClosing);
    if (header.starts_with(chat_texts::LevelPartOpening) && close != std::string::npos && close > 0) {
        const std::string levelPart = header.substr(0, close + 1);
        const std::string nicknamePart = engine::text::Trim(std::string_view(header).substr(close + 1));
        const std::string colored = fmt::format("{}{}{}", engine::ui::RichText::Colorize(levelPart, levelColor),
                                                ChatTextCleaning::kSeparator,
                                                engine::ui::RichText::Colorize(nicknamePart, nicknameColor));
        // The header already carries its two colors as markup, so white is passed as its base
        // color.
        row->SetChatMessage(colored, message, engine::Color::white(), messageColor);
    } else {
        // A header without the level marks is shown whole in the nickname's color.
        row->SetChatMessage(header, message, nicknameColor, messageColor);
    }
    ShowRow(*row);
}

void BasicChatUI::AddSystemMessage(const std::string& message) {
    if (!messagePrefab || !messageContainer) return;
    ChatMessagePoolable* row = TakeMessageRow();
    if (row == nullptr) return;
    row->OnSpawnFromPool();
    row->gameObject().SetActive(true);
    row->SetSystemMessage(GetSystemTag(), message, systemMessageColor);
    ShowRow(*row);
}

void BasicChatUI::OnReceiveMessage(const std::string& sender, const std::string& message) {
    AddChatLine(sender, message, false);
}

void BasicChatUI::ShowRow(ChatMessagePoolable& row) {
    // A reused row still has its old place among the container's children, so it is moved to the
    // end to appear below the older lines.
    row.transform().SetAsLastSibling();
    // activeRows runs from oldest to newest. The trimming below, the reuse in TakeMessageRow and
    // the culling rely on that order.
    activeRows.emplace_back(&row);
    // Each pass shortens activeRows by one: ReturnMessageRow erases a live row itself, and the
    // handle of a destroyed row is erased here. With maxMessages at 50, the 51st line sends the
    // first one back.
    while (static_cast<int>(activeRows.size()) > maxMessages) {
        if (ChatMessagePoolable* oldest = activeRows.front().Get()) {
            ReturnMessageRow(*oldest);
        } else {
            activeRows.erase(activeRows.begin());
        }
    }
    // The layout is rebuilt before scrolling, so that the bottom position takes the new row's
    // height into account.
    engine::ui::Canvas::ForceUpdateCanvases();
    ScrollToBottom();
    const std::string shown = row.VisibleText();
    LineShownEvent::Get(world()).Raise(shown);
}

void BasicChatUI::ScrollToBottom() {
    // Position 0 is the bottom of the content, 1 the top.
    if (engine::ui::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0.0f);
}

// ---- The pool --------------------------------------------------------------------------------

void BasicChatUI::PrewarmRowPool() {
    if (!messagePrefab || !messageContainer) return;
    for (int i = 0; i < poolInitialSize; ++i) CreateMessageRow();
}

void BasicChatUI::CreateMessageRow() {
    engine::ui::RectTransform* container = messageContainer.Get();
    if (!messagePrefab || container == nullptr) return;
    ChatMessagePoolable& row = messagePrefab(container->transform());
    row.gameObject().SetActive(false);
    pooledRows.emplace_back(&row);
}

// Tries a pooled row, then a new one, then the oldest line's. The row returned is in neither list,
// so the caller must pass it to ShowRow or it is lost to the pool.
ChatMessagePoolable* BasicChatUI::TakeMessageRow() {
    while (!pooledRows.empty()) {
        const engine::Ref<ChatMessagePoolable> row = pooledRows.front();
        pooledRows.pop_front();
        if (ChatMessagePoolable* live = row.Get()) return live;  // rows destroyed meanwhile are dropped
    }
    // The pool is empty here, so the active rows are all there are to count. With poolMaxSize at
    // 30 and 30 active rows, no new one is made.
    if (static_cast<int>(activeRows.size()) < poolMaxSize) {
        CreateMessageRow();
        // CreateMessageRow adds nothing when the prefab or the container is gone. When it does add
        // a row, that row is at the back.
        if (!pooledRows.empty()) {
            const engine::Ref<ChatMessagePoolable> row = pooledRows.back();
            pooledRows.pop_back();
            if (ChatMessagePoolable* live = row.Get()) return live;
        }
    }
    // Every row is in use and the pool may not grow: the oldest line gives up its row.
    while (!activeRows.empty()) {
        const engine::Ref<ChatMessagePoolable> oldest = activeRows.front();
        activeRows.erase(activeRows.begin());
        if (ChatMessagePoolable* live = oldest.Get()) {
            // This row bypasses ReturnMessageRow, so its return hook runs here, before the
            // caller's OnSpawnFromPool. It stays active because the caller is about to show it
            // again.
            live->OnReturnToPool();
            return live;
        }
    }
    return nullptr;
}

// Erases from activeRows, so it must not be called while iterating over that list.
void BasicChatUI::ReturnMessageRow(ChatMessagePoolable& row) {
    row.OnReturnToPool();
    row.gameObject().SetActive(false);
    const engine::Ref<ChatMessagePoolable> handle(&row);
    // A row pooled twice could be handed out for two lines at once, the second overwriting the
    // first.
    if (std::find(pooledRows.begin(), pooledRows.end(), handle) == pooledRows.end()) pooledRows.push_back(handle);
    std::erase(activeRows, handle);
}

void BasicChatUI::ReturnAllRows() {
    // ReturnMessageRow is not used here because its erase would invalidate the iterators. The list
    // is emptied in one go after the loop, handles of destroyed rows included.
    for (auto it = activeRows.rbegin(); it != activeRows.rend(); ++it) {
        ChatMessagePoolable* row = it->Get();
        if (row == nullptr) continue;
        row->OnReturnToPool();
        row->gameObject().SetActive(false);
        if (std::find(pooledRows.begin(), pooledRows.end(), *it) == pooledRows.end()) pooledRows.push_back(*it);
    }
    activeRows.clear();
}

void BasicChatUI::CullOutOfViewRows() {
    const float now = engine::Time::time();
    if (now - lastCullTime < kCullInterval) return;
    // The time is noted even when the checks below end the pass, so those too run at most once per
    // interval.
    lastCullTime = now;
    const engine::ui::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr || !scroll->gameObject().activeInHierarchy() || activeRows.empty()) return;
    std::vector<ChatMessagePoolable*> picked;
    for (const engine::Ref<ChatMessagePoolable>& handle : activeRows) {
        // Counts the rows that would remain. With 12 active rows and a minimum of 10, at most the
        // two oldest out of view are picked.
        if (static_cast<int>(activeRows.size() - picked.size()) <= kMinRowsAfterCull) break;
        ChatMessagePoolable* row = handle.Get();
        if (row != nullptr && row->gameObject().activeInHierarchy() && row->IsOutOfBounds(scroll)) picked.push_back(row);
    }
    // Returned only after the walk, since each return erases from the list walked above.
    for (ChatMessagePoolable* row : picked) ReturnMessageRow(*row);
}

std::vector<ChatMessagePoolable*> BasicChatUI::ActiveRows() const {
    std::vector<ChatMessagePoolable*> rows;
    for (const engine::Ref<ChatMessagePoolable>& handle : activeRows) {
        if (ChatMessagePoolable* row = handle.Get()) rows.push_back(row);
    }
    return rows;
}

int BasicChatUI::PooledRowCount() const {
    // Handles of destroyed rows stay in the pool until TakeMessageRow meets them, so the count can
    // be below the pool's size.
    return static_cast<int>(std::count_if(pooledRows.begin(), pooledRows.end(),
                                          [](const engine::Ref<ChatMessagePoolable>& row) { return row.Get() != nullptr; }));
}

// ---- Size ------------------------------------------------------------------------------------

float BasicChatUI::ChatHeight(int size) const {
    // Sizes outside the range take the nearest end: -1 reads entry 0. chatHeights must hold Max +
    // 1 entries.
    return chatHeights[static_cast<std::size_t>(std::clamp(size, 0, ChatSizePreference::Max))];
}

void BasicChatUI::ApplyChatSize() {
    ApplyChatSize(ChatSizePreference::Stored());
}

void BasicChatUI::ApplyChatSize(int size) {
    engine::ui::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr) return;
    engine::ui::Button* keyboard = mobileChatButton.Get();
    // Size 0 or less hides the log and pools its rows. Lines added while it is hidden still take
    // rows, limited by maxMessages.
    if (size < 1) {
        ReturnAllRows();
        scroll->gameObject().SetActive(false);
        if (keyboard != nullptr) keyboard->gameObject().SetActive(false);
        return;
    }
    scroll->gameObject().SetActive(true);
    if (keyboard != nullptr) keyboard->gameObject().SetActive(true);
    // Axis 1 is the vertical one; the width is left alone.
    if (auto* rect = scroll->GetComponent<engine::ui::RectTransform>()) rect->SetSizeWithCurrentAnchors(1, ChatHeight(size));
    engine::ui::Canvas::ForceUpdateCanvases();
    if (!activeRows.empty()) ScrollToBottom();
    // Clears the interval, so that the cull below runs at once for the new height, provided the
    // clock itself has passed kCullInterval.
    lastCullTime = 0.0f;
    CullOutOfViewRows();
}

}  // namespace game
