// The markup reader: what a player reads, and in which colours.
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ui_world.h"

namespace {

using engine::Color;
using engine::ui::ColoredRun;
using engine::ui::RichText;

// Checks how text with markup is read in three ways: as the plain string that is shown, as runs of
// one colour each, and with its tags taken out for good. Tables of input and expected output drive
// the first and last, and the colour runs are compared whole. Showing and removing differ on a
// closing tag with nothing open: StripMarkup leaves it visible, while RemoveTags drops it.
struct StripRow {
    const char* name;
    const char* text;
    const char* visible;
};

// A tag is hidden only if it is well formed and, when closing, matches the innermost open one. In
// "<b>x</i></b>" the stray closer is shown, yet the bold stays open and its own closer is still
// hidden. A rejected opening tag opens nothing, so its closer is shown too.
const StripRow kStripRows[] = {
    {"plain text", "Level 3", "Level 3"},
    {"one colour", "<color=#FF0000>red</color> text", "red text"},
    {"eight hex digits and lower case", "<color=#ff000080>half</color>", "half"},
    {"nested colours, bold, italic and size", "<b>a<color=#00FF00>b<i>c<size=20>d</size></i></color></b>e", "abcde"},
    {"a colour name, quoted", "<color=\"yellow\">gold</color>", "gold"},
    {"upper-case tag names", "<COLOR=#FFFFFF>x</Color><B>y</B>", "xy"},
    {"an open tag runs to the end and is hidden", "<color=#FF0000>never closed", "never closed"},
    {"a closing tag with nothing open is shown", "a</color>b</b>", "a</color>b</b>"},
    {"a closing tag of another kind is shown", "<b>x</i></b>", "x</i>"},
    {"too few hex digits: shown", "<color=#12>x</color>", "<color=#12>x</color>"},
    {"not hex: shown", "<color=#GGGGGG>x</color>", "<color=#GGGGGG>x</color>"},
    {"an unknown colour name: shown", "<color=teal>x</color>", "<color=teal>x</color>"},
    {"an unknown tag: shown", "<colour=red>x</colour>", "<colour=red>x</colour>"},
    {"a bad size: shown", "<size=big>x</size><size=0>y</size>", "<size=big>x</size><size=0>y</size>"},
    {"a lone angle bracket", "a < b > c", "a < b > c"},
    {"an unterminated tag", "x <color=#FF0000", "x <color=#FF0000"},
    {"a bracket before a tag", "<<b>x</b>", "<x"},
    {"a closing tag before any opening is shown", "<color=#12>x</color><color=#00FF00>y</color>", "<color=#12>x</color>y"},
    {"multi-byte text kept whole", "<color=#FF0000>용사</color>の剣", "용사の剣"},
};

TEST(RichText, StripMarkupKeepsWhatIsShown) {
    for (const StripRow& row : kStripRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RichText::StripMarkup(row.text), row.visible);
    }
}

// Closing a colour returns to the one around it, not to the base: the "!" after "Hero" is red
// again, and only the text after the outer closing tag is back to white.
TEST(RichText, ColoredRunsFollowTheInnermostColour) {
    const Color base = Color::white();
    const Color red = Color(1, 0, 0);
    const Color green = Color(0, 1, 0);
    EXPECT_EQ(RichText::ColoredRuns("[<color=#FF0000>Lv.3 <color=#00FF00>Hero</color>!</color>] hi", base),
              (std::vector<ColoredRun>{{"[", base}, {"Lv.3 ", red}, {"Hero", green}, {"!", red}, {"] hi", base}}));
    // Bold and size split nothing; an empty colour span leaves no run; equal neighbours merge.
    EXPECT_EQ(RichText::ColoredRuns("<b>a</b><color=#FF0000></color><color=red>b</color><color=#FF0000>c</color>", base),
              (std::vector<ColoredRun>{{"a", base}, {"bc", red}}));
    // The last two of the eight digits are the alpha, 0x80 = 128. The tag is never closed, so its
    // colour holds to the end of the text.
    EXPECT_EQ(RichText::ColoredRuns("<color=#FF000080>x", base),
              (std::vector<ColoredRun>{{"x", Color::FromBytes(255, 0, 0, 128)}}));
    EXPECT_TRUE(RichText::ColoredRuns("", base).empty());
}

// Each channel becomes two hex digits: 0.8 * 255 = 204 is CC and 0.2 * 255 = 51 is 33. The alpha
// of 1 is not written.
TEST(RichText, ColorizeWritesMarkupThatReadsBack) {
    const Color level(1.0f, 0.8f, 0.2f, 1.0f);
    const std::string marked = RichText::Colorize("Lv.12", level);
    EXPECT_EQ(marked, "<color=#FFCC33>Lv.12</color>");
    const auto runs = RichText::ColoredRuns(marked, Color::white());
    // Asserted rather than expected, because the next line indexes the first run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].color.ToHtmlStringRGB(), "FFCC33");
}

}  // namespace

namespace {

struct RemoveRow {
    const char* name;
    const char* text;
    const char* removed;
};

// Taking a tag out can join the pieces around it into a new one. In "<<b>b>x" removing the inner
// tag leaves "<b>x", which must go as well, and "<co<i>lor=red>" turns into a colour tag in the
// same way.
const RemoveRow kRemoveRows[] = {
    {"plain text", "a < b > c", "a < b > c"},
    {"opening and closing tags", "<color=#FF0000>red</color> <b>x</b>", "red x"},
    {"a closing tag with nothing open", "a</color>b</i>", "ab"},
    {"an open tag", "<size=40>big", "big"},
    {"not tags stay", "<color=#12>x <colour=red> <size=0>", "<color=#12>x <colour=red> <size=0>"},
    {"a tag that removal would form", "<<b>b>x<co<i>lor=red>y", "xy"},
    {"a bracket before a tag", "<<b>x", "<x"},
    {"multi-byte text", "<b>용사</b>の剣", "용사の剣"},
};

// The result must be a fixed point: a second removal finds nothing, and the markup reader shows
// the result unchanged.
TEST(RichText, RemoveTagsLeavesNoTagAndRemovingAgainChangesNothing) {
    for (const RemoveRow& row : kRemoveRows) {
        SCOPED_TRACE(row.name);
        const std::string removed = RichText::RemoveTags(row.text);
        EXPECT_EQ(removed, row.removed);
        EXPECT_EQ(RichText::RemoveTags(removed), removed);
        EXPECT_EQ(RichText::StripMarkup(removed), removed) << "nothing of it reads as markup";
    }
}

}  // namespace
