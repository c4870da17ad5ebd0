// The chat's wire format: every message is one text of fields separated by '|', the kind tag
// first, integers in decimal. Three kinds: a player's chat line and an item find on the global
// channel, a presence on the channel of a field. The sender is no field: the chat service stamps
// each message with the user id of its publisher.
//
// ReadChatMessage is the dispatch of one received message: which kind it is on which channel,
// the echo of the player's own messages, and the fields parsed. A message that is none of the
// kinds, or whose level, rarity or enhancement is not a decimal 32-bit integer, reads as
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace game::chat_wire {

inline constexpr std::string_view kSeparator = "|";
// The kind tags: distinct, without the separator.
inline constexpr std::string_view kChatTag = "CHAT";
inline constexpr std::string_view kItemTag = "ITEM";
inline constexpr std::string_view kPresenceTag = "PRESENCE";
// Fields of each kind at least: the tag, then the kind's own.
inline constexpr std::size_t kChatLineFields = 4;
inline constexpr std::size_t kItemAcquisitionFields = 5;
inline constexpr std::size_t kPresenceFields = 3;

// chat tag | nickname | level | text (the text may hold separators itself)
struct ChatLine {
    std::string nickname;
    std::int32_t level = 0;
    std::string text;
    friend bool operator==(const ChatLine&, const ChatLine&) = default;
};
// item tag | finder's nickname | item name | rarity (an ItemRarity value) | enhancement level
struct ItemAcquisition {
    std::string nickname;
    std::string itemName;
    std::int32_t rarity = 0;
    std::int32_t enhanceLevel = 0;
    friend bool operator==(const ItemAcquisition&, const ItemAcquisition&) = default;
};
// presence tag | nickname | account level
struct Presence {
    std::string nickname;
    std::int32_t level = 0;
    friend bool operator==(const Presence&, const Presence&) = default;
};
// What a received message is: nothing (ignored), or one of the kinds.
using Received = std::variant<std::monostate, ChatLine, ItemAcquisition, Presence>;

// The channel a message came on, as the receiver sees it.
enum class ChannelKind : std::uint8_t {
    Global,        // the global channel
    CurrentField,  // the channel of the field the player is on
    Other,         // any other: a field the player has left, an unknown name
};

[[nodiscard]] std::string FormatChatLine(std::string_view nickname, std::int32_t level, std::string_view text);
[[nodiscard]] std::string FormatItemAcquisition(std::string_view nickname, std::string_view itemName,
                                                std::int32_t rarity, std::int32_t enhanceLevel);
[[nodiscard]] std::string FormatPresence(std::string_view nickname, std::int32_t level);
// The same presence written into `out` (what it held is replaced), whose room serves again.
void FormatPresence(std::string& out, std::string_view nickname, std::int32_t level);
// A decimal 32-bit integer: an optional '-' and digits, nothing else (no '+', no blank, no
// value outside the range).
[[nodiscard]] std::optional<std::int32_t> ParseInteger(std::string_view field);

// The message `text` that arrived on a channel of `channel`, `fromSelf` when the service names
// the player as its sender. The player's own chat lines and presences are echoes and read as
// nothing; its own item find is shown like anyone's.
[[nodiscard]] Received ReadChatMessage(ChannelKind channel, bool fromSelf, std::string_view text);

}  // namespace game::chat_wire
