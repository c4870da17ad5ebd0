// The chat's wire format and the reading of received messages.
#include "social/chat_message.h"

#include <array>
#include <charconv>
#include <vector>

#include "engine/text.h"

namespace game::chat_wire {

// Turns chat messages into single texts of separated fields and back into typed values. The Format
// functions put the tag and fields in the order that ReadChatMessage expects, so the two sides
// must change together. Reading splits the text with Fields, picks the kind by channel and tag,
// and converts numbers through ParseInteger; any failure gives the empty alternative. The split
// yields only views into the received text, so the results copy them into strings of their own.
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
    std::string text;
    FormatPresence(text, nickname, level);
    return text;
}

void FormatPresence(std::string& out, std::string_view nickname, std::int32_t level) {
    // The longest value, -2147483648, takes 11 characters, so 16 are enough. to_chars writes no
    // terminating zero; `end` marks where the digits stop.
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, level);
    (void)error;  // an int32 always fits
    // The old content is replaced first, so `nickname` must not be a view into `out`. Ann at level
    // 12 gives "PRESENCE|Ann|12".
    out.assign(kPresenceTag);
    out.append(kSeparator).append(nickname).append(kSeparator).append(digits, end);
}

std::optional<std::int32_t> ParseInteger(std::string_view field) {
    std::int32_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    // from_chars stops quietly at the first character that is not a digit: "12a" yields 12 with
    // `stop` at the "a", and only the comparison with `end` rejects it. A value such as 2147483648
    // is rejected through `error`.
    if (field.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

namespace {

// The fields of a received text between separators, empty ones kept, as views into the text:
// the first ones any kind reads, and how many there are (counted up to one past those).
class Fields {
public:
    // This must be the largest field count of the kinds, since ReadChatMessage indexes up to the
    // last field of an item find.
    static constexpr std::size_t kRead = kItemAcquisitionFields;

    explicit Fields(std::string_view text) : text_(text) {
        std::size_t begin = 0;
        // For "CHAT|Ann|7|a|b|c|d" the loop stores CHAT, Ann, 7, a and b, counts a sixth field and
        // stops, so a long text is not scanned to its end. An empty text still counts as one empty
        // field, which makes field 0 readable for any input.
        while (count_ <= kRead) {
            const std::size_t end = text.find(kSeparator, begin);
            if (count_ < kRead) fields_[count_] = text.substr(begin, end == std::string_view::npos ? end : end - begin);
            ++count_;
            if (end == std::string_view::npos) break;
            begin = end + kSeparator.size();
        }
    }

    [[nodiscard]] std::size_t size() const { return count_; }
    [[nodiscard]] std::string_view operator[](std::size_t i) const { return fields_[i]; }
    // Field `i` and every one after it, with the separators between them.
    [[nodiscard]] std::string_view From(std::size_t i) const {
        // The stored views point into the text, so the pointer difference is the field's offset.
        // `i` must be a field that was actually read; an unfilled slot points nowhere in the text.
        return text_.substr(static_cast<std::size_t>(fields_[i].data() - text_.data()));
    }

private:
    std::string_view text_;
    std::array<std::string_view, kRead> fields_{};
    std::size_t count_ = 0;
};

}  // namespace

Received ReadChatMessage(ChannelKind channel, bool fromSelf, std::string_view text) {
    const Fields fields(text);
    const std::string_view tag = fields[0];
    // The tag is the whole first field: a tag that merely starts another is not it.
    if (fromSelf && tag != kItemTag) return std::monostate{};
    switch (channel) {
        case ChannelKind::Global:
            // More fields than the minimum are accepted because the text may hold separators:
            // "CHAT|Ann|7|hi|there" gives level 7 and the text "hi|there", which From(3) takes
            // whole.
            if (fields.size() >= kChatLineFields && tag == kChatTag) {
                const std::optional<std::int32_t> level = ParseInteger(fields[2]);
                if (!level) return std::monostate{};
                return ChatLine{std::string(fields[1]), *level, std::string(fields.From(3))};
            }
            // Fields after the fifth are ignored: "ITEM|Ann|Sword|2|3|x" reads as rarity 2 and
            // enhancement 3.
            if (fields.size() >= kItemAcquisitionFields && tag == kItemTag) {
                const std::optional<std::int32_t> rarity = ParseInteger(fields[3]);
                const std::optional<std::int32_t> enhanceLevel = ParseInteger(fields[4]);
                if (!rarity || !enhanceLevel) return std::monostate{};
                return ItemAcquisition{std::string(fields[1]), std::string(fields[2]), *rarity, *enhanceLevel};
            }
            return std::monostate{};
        // Only the present field's channel yields presences. One that arrives late from a field
        // already left comes as Other and cannot enter the new field's list.
        case ChannelKind::CurrentField:
            if (fields.size() >= kPresenceFields && tag == kPresenceTag) {
                const std::optional<std::int32_t> level = ParseInteger(fields[2]);
                if (!level) return std::monostate{};
                return Presence{std::string(fields[1]), *level};
            }
            return std::monostate{};
        case ChannelKind::Other:
            return std::monostate{};
    }
    // Reached only when `channel` holds a value outside the enumerators.
    return std::monostate{};
}

}  // namespace game::chat_wire
