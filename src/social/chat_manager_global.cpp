// Global chat: the player's chat lines and item finds, what other players send, the chat
// commands, and the greeting.
#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/awaitables.h"
#include "engine/text.h"
#include "field/gold_rate_tracker.h"
#include "persistence/data_manager.h"
#include "persistence/offline_reward_manager.h"
#include "platform/localization.h"
#include "rules/fwd.h"
#include "social/chat_manager.h"
#include "social/chat_text_cleaning.h"
#include "social/chat_texts.h"

namespace game {

namespace texts = chat_manager_texts;

// ---- Sending ---------------------------------------------------------------------------------

void ChatManager::SendGlobalMessage(const std::string& message) {
    // A line sent while disconnected is dropped, not queued. The stored level is refreshed on each
    // send, and PublishPresence announces the same field, so later presences carry the newer level
    // too. Without a DataManager the last known level goes out.
    if (!isConnected || message.empty()) return;
    if (const DataManager* hub = DataManager::Instance()) level = hub->AccountLevel();
    chatClient->PublishMessage(globalChatChannel, chat_wire::FormatChatLine(nickname, level, message));
}

// Nothing is shown here. The player sees its own find when the message comes back on the global
// channel, because ReadChatMessage lets an own item message through. A find made while
// disconnected therefore gives no line.
void ChatManager::SendGlobalItemAcquisition(const std::string& itemName, std::int32_t rarity, std::int32_t enhanceLevel) {
    if (!isConnected) return;
    chatClient->PublishMessage(globalChatChannel, chat_wire::FormatItemAcquisition(nickname, itemName, rarity, enhanceLevel));
}

void ChatManager::AddSystemMessage(const std::string& message) {
    if (IChatWindow* window = chatWindow.Get()) window->AddSystemMessage(message);
}

// ---- Receiving -------------------------------------------------------------------------------

void ChatManager::HandleGlobalLine(const std::string& sender, WaitingLine line) {
    // This reference points into `line`, so it is valid only until the line is moved into the
    // queue.
    const std::string& claimed = std::visit([](const auto& l) -> const std::string& { return l.nickname; }, line);
    bool first = false;
    switch (ClaimOf(sender, claimed, first)) {
        case NicknameClaim::Check::Owned:
            ShowGlobalLine(line);
            return;
        case NicknameClaim::Check::Refused:
            return;
        case NicknameClaim::Check::Reading: {
            const std::string nicknameToCheck = claimed;  // `line` moves below
            // The line has to be queued before the check starts. With no database
            // CheckNicknameOwner calls ForgetClaim at once, which empties this queue; a line
            // pushed after that would wait with no claim behind it. The queue keeps arrival order,
            // and OnNicknameChecked shows the lines in that order.
            waitingLines[sender].push_back(std::move(line));
            // Only the message that created the claim starts a read. Later ones from the same
            // sender join the queue and share its answer.
            if (first) CheckNicknameOwner(sender, nicknameToCheck);
            return;
        }
    }
}

void ChatManager::ShowGlobalLine(const WaitingLine& line) {
    IChatWindow* window = chatWindow.Get();
    if (window == nullptr) return;
    if (const auto* chat = std::get_if<chat_wire::ChatLine>(&line)) {
        // Nothing of another player's text reads as markup; an honest line is unchanged by it.
        const std::string text = ChatTextCleaning::SanitizeMessage(chat->text);
        // A text of which cleaning leaves nothing gives no line at all, not a header with an empty
        // body.
        if (text.empty()) return;
        const std::string sender = ChatTextCleaning::SanitizeMessage(chat->nickname);
        window->OnReceiveMessage(chat_texts::FormatChatHeader(chat->level, sender), text);
        return;
    }
    const auto& find = std::get<chat_wire::ItemAcquisition>(line);
    window->AddSystemMessage(FormatItemAcquisitionMessage(ChatTextCleaning::SanitizeMessage(find.nickname),
                                                          ChatTextCleaning::SanitizeMessage(find.itemName), find.rarity,
                                                          find.enhanceLevel));
}

// The rarity comes off the wire as any 32-bit integer, so it is compared as a number, and values
// outside the three named ones fall to the default text.
std::string_view ChatManager::GetRarityText(std::int32_t rarity) {
    switch (rarity) {
        case static_cast<std::int32_t>(ItemRarity::Rare): return texts::RareText;
        case static_cast<std::int32_t>(ItemRarity::Legendary): return texts::LegendaryText;
        case static_cast<std::int32_t>(ItemRarity::Mythic): return texts::MythicText;
        default: return texts::OtherRarityText;
    }
}

// In English, finder Ann, item Sword, Legendary and level 3 give "★ Ann found [Legendary] +3
// Sword!". At level 0 or below the enhancement piece is empty and the line reads "★ Ann found
// [Legendary] Sword!".
std::string ChatManager::FormatItemAcquisitionMessage(std::string_view finder, std::string_view itemName,
                                                      std::int32_t rarity, std::int32_t enhanceLevel) {
    const platform::TextLanguage language = DisplayLanguage();
    const std::string enhancement =
        enhanceLevel > 0 ? fmt::format(fmt::runtime(texts::EnhancementPattern), enhanceLevel) : std::string();
    return fmt::format("{}{}{}{}{}{}{}{}", texts::ItemLineOpening, finder, texts::ItemLineConnector.Get(language),
                       GetRarityText(rarity), texts::ItemLineMiddle, enhancement, itemName,
                       texts::ItemLineClosing.Get(language));
}

// ---- Commands --------------------------------------------------------------------------------

bool ChatManager::ProcessCommand(const std::string& message) {
    // The prefix is tested on the raw message, before trimming, so " /help" with a leading blank
    // is no command. False is returned both here and for an unknown command, and in neither case
    // is anything shown.
    if (message.empty() || !message.starts_with(kCommandPrefix)) return false;
    // The whole message is compared with the command words, without arguments: "/GOLD " becomes
    // "/gold" and matches, while "/gold now" matches nothing. The words in the tables must stay
    // lower case for this to work.
    const std::string command = engine::text::Trim(engine::text::ToLowerAscii(message));
    const platform::TextLanguage language = DisplayLanguage();
    auto is = [&command](const auto& words) { return std::find(words.begin(), words.end(), command) != words.end(); };
    if (is(texts::HelpWords)) {
        AddSystemMessage(std::string(texts::HelpFirstLine.Get(language)));
        AddSystemMessage(std::string(texts::HelpSecondLine.Get(language)));
        return true;
    }
    if (is(texts::GoldRateWords)) {
        const GoldRateTracker* meter = GoldRateTracker::Instance();
        // The tracker may be absent, and then the player still gets an answer, the localized
        // notice.
        AddSystemMessage(meter != nullptr ? meter->GetGoldRateDisplay() : std::string(texts::GoldRateUnavailable.Get(language)));
        return true;
    }
    return false;
}

// ---- Greeting --------------------------------------------------------------------------------

engine::Routine ChatManager::WelcomeRoutine() {
    // The wait has no time limit. Until the data is loaded and the offline manager exists, neither
    // the greeting nor the offline reward comes.
    co_await engine::WaitUntil([] {
        const DataManager* hub = DataManager::Instance();
        return hub != nullptr && hub->IsDataLoaded() && hub->OfflineManager() != nullptr;
    });
    co_await engine::WaitSeconds(kGreetingDelaySeconds);
    AddSystemMessage(std::string(texts::Greeting.Get(DisplayLanguage())));
    // The second pause puts the reward's report after the greeting instead of on top of it.
    co_await engine::WaitSeconds(kGreetingDelaySeconds);
    // The reward reports itself through AddSystemMessage.
    if (const DataManager* hub = DataManager::Instance()) {
        // Both objects are looked up again because the routine was suspended since the first
        // check, and either may have gone in the meantime.
        if (OfflineRewardManager* offline = hub->OfflineManager()) offline->ProcessOfflineRewards();
    }
}

engine::Routine ChatManager::LocaleChangedNoticeRoutine() {
    co_await engine::WaitSeconds(kGreetingDelaySeconds);
    // The locale is read after the pause, so if it changes again during the wait, the notice uses
    // the latest choice.
    const platform::Localization& localization = platform::Localization::Current();
    // With no locale selected there is no language to greet in, and the routine ends silently.
    if (!localization.SelectedLocaleCode()) co_return;
    AddSystemMessage(std::string(texts::Greeting.Get(localization.CurrentLanguage())));
}

}  // namespace game
