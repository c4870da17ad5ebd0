// The chat's wire format and the dispatch of received messages, as tables; and a fuzz pass of
// random and malformed texts, through the reader and through a listening client.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "social/chat_message.h"

namespace {

using game::chat_wire::ChannelKind;
using game::chat_wire::ChatLine;
using game::chat_wire::ItemAcquisition;
using game::chat_wire::Presence;
using game::chat_wire::Received;
using game::chat_wire::ReadChatMessage;

// One row of the dispatch table: the three arguments of ReadChatMessage in call order, then the
// value it must return. The name is used only in the failure message.
struct DispatchCase {
    const char* name;
    ChannelKind channel;
    bool fromSelf;
    std::string text;
    Received expected;
};

// The channel kind and the sender decide as much as the tag does. The same presence text reads on
// the current field, but gives nothing on the global channel, on a previous field or when it is
// the player's own. An own item find is the exception among own messages: it is read, because the
// finder sees the find when it comes back from the channel.
TEST(ChatMessageTest, DispatchByKindFieldCountChannelAndSender) {
    using game::chat_wire::FormatChatLine;
    using game::chat_wire::FormatItemAcquisition;
    using game::chat_wire::FormatPresence;
    // std::monostate is the alternative that stands for "nothing to handle". Received is compared
    // as a variant, so a row fails on the wrong kind of message as well as on a wrong field.
    const Received none = std::monostate{};
    // Rows that use a Format function check that writer and reader agree. Rows with literal text
    // cover what the writer would not produce, above all field counts. "CHAT|Kim|7|" has four
    // fields, the last one empty, and reads as a line with empty text; "CHAT|Kim|7" has three and
    // is dropped. For a presence three fields are enough and further ones are ignored.
    const std::vector<DispatchCase> cases = {
        {"chat line", ChannelKind::Global, false, FormatChatLine("Kim", 7, "hello"), ChatLine{"Kim", 7, "hello"}},
        {"bars in a chat text are kept", ChannelKind::Global, false, FormatChatLine("Kim", 7, "a|b||c|"),
         ChatLine{"Kim", 7, "a|b||c|"}},
        {"an empty chat text", ChannelKind::Global, false, "CHAT|Kim|7|", ChatLine{"Kim", 7, ""}},
        {"chat line of three fields", ChannelKind::Global, false, "CHAT|Kim|7", none},
        {"own chat line is an echo", ChannelKind::Global, true, FormatChatLine("Me", 3, "hi"), none},
        {"chat line on a field channel", ChannelKind::CurrentField, false, FormatChatLine("Kim", 7, "hi"), none},
        {"item", ChannelKind::Global, false, FormatItemAcquisition("Lee", "Sword", 3, 2),
         ItemAcquisition{"Lee", "Sword", 3, 2}},
        {"own item is shown", ChannelKind::Global, true, FormatItemAcquisition("Me", "Ring", 1, 0),
         ItemAcquisition{"Me", "Ring", 1, 0}},
        {"item of four fields", ChannelKind::Global, false, "ITEM|Lee|Sword|3", none},
        {"rarity out of the enumeration is kept", ChannelKind::Global, false, "ITEM|Lee|Sword|9|0",
         ItemAcquisition{"Lee", "Sword", 9, 0}},
        {"presence", ChannelKind::CurrentField, false, FormatPresence("Park", 12), Presence{"Park", 12}},
        {"presence with more fields", ChannelKind::CurrentField, false, "PRESENCE|Park|12|x", Presence{"Park", 12}},
        {"presence of two fields", ChannelKind::CurrentField, false, "PRESENCE|Park", none},
        {"own presence is an echo", ChannelKind::CurrentField, true, FormatPresence("Me", 3), none},
        {"presence on the global channel", ChannelKind::Global, false, FormatPresence("Park", 12), none},
        {"presence on a previous field", ChannelKind::Other, false, FormatPresence("Park", 12), none},
        {"item on a previous field", ChannelKind::Other, false, FormatItemAcquisition("Lee", "Sword", 3, 2), none},
        {"a tag that only starts the field", ChannelKind::Global, false, "CHATTY|Kim|7|hi", none},
        {"own text that starts with the item tag", ChannelKind::Global, true, "ITEMS|Me|Ring|1|0", none},
        {"lower-case tag", ChannelKind::Global, false, "chat|Kim|7|hi", none},
        {"unknown tag", ChannelKind::Global, false, "HELLO|Kim|7|hi", none},
        {"empty text", ChannelKind::Global, false, "", none},
        // Integers: decimal, 32-bit, nothing around them.
        {"negative level", ChannelKind::CurrentField, false, "PRESENCE|Park|-3", Presence{"Park", -3}},
        {"largest level", ChannelKind::CurrentField, false, "PRESENCE|Park|2147483647", Presence{"Park", 2147483647}},
        {"level past 32 bits", ChannelKind::CurrentField, false, "PRESENCE|Park|2147483648", none},
        {"empty level", ChannelKind::CurrentField, false, "PRESENCE|Park|", none},
        {"level with a plus", ChannelKind::CurrentField, false, "PRESENCE|Park|+3", none},
        {"level with a blank", ChannelKind::CurrentField, false, "PRESENCE|Park| 3", none},
        {"level with a trailing letter", ChannelKind::CurrentField, false, "PRESENCE|Park|3a", none},
        {"fractional level", ChannelKind::CurrentField, false, "PRESENCE|Park|3.0", none},
        {"hexadecimal level", ChannelKind::CurrentField, false, "PRESENCE|Park|0x10", none},
        {"chat level not a number", ChannelKind::Global, false, "CHAT|Kim|seven|hi", none},
        {"item rarity not a number", ChannelKind::Global, false, "ITEM|Lee|Sword|rare|0", none},
        {"item enhancement not a number", ChannelKind::Global, false, "ITEM|Lee|Sword|3|", none},
    };
    // EXPECT rather than ASSERT, so that one failing row does not hide the rows after it.
    for (const DispatchCase& c : cases) {
        EXPECT_EQ(ReadChatMessage(c.channel, c.fromSelf, c.text), c.expected) << c.name << ": " << c.text;
    }
}

// A bare round trip would still pass if writer and reader changed in the same way. The literal
// strings pin the format itself, including the order of the fields.
TEST(ChatMessageTest, FormattedMessagesReadBackAsSent) {
    // The text starts with a bar, so two bars follow the level: one separates the fields, the
    // other belongs to the text. The reader has to stop splitting after the third bar and take the
    // rest whole; splitting at each bar would lose "|x|".
    const std::string text = game::chat_wire::FormatChatLine("한글이름", -1, "|x|");
    EXPECT_EQ(text, "CHAT|한글이름|-1||x|");
    EXPECT_EQ(ReadChatMessage(ChannelKind::Global, false, text), Received(ChatLine{"한글이름", -1, "|x|"}));
    EXPECT_EQ(game::chat_wire::FormatItemAcquisition("Lee", "Blade", 2, 0), "ITEM|Lee|Blade|2|0");
    EXPECT_EQ(game::chat_wire::FormatPresence("Park", 12), "PRESENCE|Park|12");
}

// Texts built from the wire's own pieces and random bytes: the reader never crashes, and what it
// makes of a text is one of the kinds with its fields straight from the text.
TEST(ChatMessageTest, RandomAndMalformedTextsNeverCrashAndOnlyWellFormedOnesRead) {
    // Whole tags and bars make near-valid messages likely. The numbers lie around the 32-bit
    // limits: -2147483648 still fits, 2147483648 and 99999999999 do not. "\xff" is never valid in
    // UTF-8 and "\xe3\x81" is a character cut short.
    const std::vector<std::string> pieces = {"CHAT", "ITEM", "PRESENCE", "|", "||", "Kim", "7", "-", "+1", "99999999999",
                                             "", " ", "\n", "\xff", "\xe3\x81", "한", "0", "2147483648", "-2147483648"};
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing text comes
    // up again on the next run. Taking remainders keeps that true across standard libraries, which
    // the distribution classes would not.
    std::mt19937 random(20261230);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Zero to seven parts, so the empty text is among the inputs.
        const int parts = static_cast<int>(random() % 8);
        for (int i = 0; i < parts; ++i) {
            // About one part in four is a raw byte from 0 to 255. This includes the zero byte,
            // which std::string keeps in the middle of a text.
            if (random() % 4 == 0) {
                text += static_cast<char>(random() % 256);
            } else {
                text += pieces[random() % pieces.size()];
            }
        }
        // Each text is read in all six combinations of channel and sender, so the 20000 rounds
        // make 120000 reads.
        for (ChannelKind channel : {ChannelKind::Global, ChannelKind::CurrentField, ChannelKind::Other}) {
            for (bool fromSelf : {false, true}) {
                const Received received = ReadChatMessage(channel, fromSelf, text);
                // The checks go one way: whatever was read must be justified by the text and its
                // source. A text that gives nothing passes unchecked, so a reader that refused
                // everything would pass here too; the dispatch table is what catches that.
                if (const auto* presence = std::get_if<Presence>(&received)) {
                    // ASSERT ends the test at the first wrong read, which keeps a broken reader
                    // from printing thousands of failures.
                    ASSERT_EQ(channel, ChannelKind::CurrentField) << text;
                    ASSERT_FALSE(fromSelf) << text;
                    // Rebuilding the prefix from the result proves that the nickname is the whole
                    // second field. For "PRESENCE|Kim|7" the nickname "Kim" gives "PRESENCE|Kim|",
                    // which the text starts with; a shortened "Ki" would give "PRESENCE|Ki|" and
                    // fail.
                    ASSERT_TRUE(text.starts_with("PRESENCE|" + presence->nickname + "|")) << text;
                } else if (std::holds_alternative<ChatLine>(received)) {
                    ASSERT_EQ(channel, ChannelKind::Global) << text;
                    ASSERT_FALSE(fromSelf) << text;
                    ASSERT_TRUE(text.starts_with("CHAT|")) << text;
                } else if (std::holds_alternative<ItemAcquisition>(received)) {
                    // The sender is not checked here, unlike in the two branches above, because an
                    // own find is a valid result.
                    ASSERT_EQ(channel, ChannelKind::Global) << text;
                    ASSERT_TRUE(text.starts_with("ITEM|")) << text;
                }
            }
        }
    }
}

}  // namespace
