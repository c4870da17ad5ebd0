// The chat's wire format and the reading of received messages.
#include "social/chat_message.h"

#include <charconv>

#include "engine/text.h"

namespace game::chat_wire {

std::string FormatChatLine(std::string_view nickname, std::int32_t level, std::string_view text) {
    return engine::text::Join(std::vector<std::string>{std::string(kChatTag), std::string(nickname),
                                                       std::to_string(level), std::string(text)},
                              kSeparator);
}

std::string FormatItemAcquisition(std::string_view nickname, std::string_view itemName, std::int32_t rarity,
                                  std::int32_t enhanceLevel) {
    return engine::text::Join(std::vector<std::string>{std::string(kItemTag), std::string(nickname), std::string(itemName),
                                                       std::to_string(rarity), std::to_string(enhanceLevel)},
                              kSeparator);
}

std::string FormatPresence(std::string_view nickname, std::int32_t level) {
    return engine::text::Join(
        std::vector<std::string>{std::string(kPresenceTag), std::string(nickname), std::to_string(level)}, kSeparator);
}

std::vector<std::string> SplitFields(std::string_view text) { return engine::text::Split(text, kSeparator); }

std::optional<std::int32_t> ParseInteger(std::string_view field) {
    std::int32_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

Received ReadChatMessage(ChannelKind channel, bool fromSelf, std::string_view text) {
    const std::vector<std::string> fields = SplitFields(text);
    const std::string& tag = fields.front();
    // The tag is the whole first field: a tag that merely starts another is not it.
    if (fromSelf && tag != kItemTag) return std::monostate{};
    switch (channel) {
        case ChannelKind::Global:
            if (fields.size() >= kChatLineFields && tag == kChatTag) {
                const std::optional<std::int32_t> level = ParseInteger(fields[2]);
                if (!level) return std::monostate{};
                const std::vector<std::string> textFields(fields.begin() + 3, fields.end());
                return ChatLine{fields[1], *level, engine::text::Join(textFields, kSeparator)};
            }
            if (fields.size() >= kItemAcquisitionFields && tag == kItemTag) {
                const std::optional<std::int32_t> rarity = ParseInteger(fields[3]);
                const std::optional<std::int32_t> enhanceLevel = ParseInteger(fields[4]);
                if (!rarity || !enhanceLevel) return std::monostate{};
                return ItemAcquisition{fields[1], fields[2], *rarity, *enhanceLevel};
            }
            return std::monostate{};
        case ChannelKind::CurrentField:
            if (fields.size() >= kPresenceFields && tag == kPresenceTag) {
                const std::optional<std::int32_t> level = ParseInteger(fields[2]);
                if (!level) return std::monostate{};
                return Presence{fields[1], *level};
            }
            return std::monostate{};
        case ChannelKind::Other:
            return std::monostate{};
    }
    return std::monostate{};
}

}  // namespace game::chat_wire
