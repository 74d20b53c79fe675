// The keypad focus ring: moves, wrap-around, focus colours and labels, tidying the line left.
#include <gtest/gtest.h>

#include <climits>

#include "screen_fixture.h"
#include "screens/layout_names.h"

namespace nonogram::screens::testing {
namespace {

// The tests step through one ring in which positions 1 to n are the columns and n + 1 to 2n the
// rows, so on 8x8 position 9 is Row 1 and position 16 is Row 8. This helper turns a position into
// its label name, and expect_moved uses it to compare the focus text, the value display and the
// line colours after a move. Later tests cover what a move leaves alone, unknown keys, the look
// before the first move and the trimming of the line being left.
std::string line_at(std::int32_t position, std::int32_t n) {
    return position > n ? row_label_name(position - n) : column_label_name(position);
}

class FocusRing : public ScreenTest, public ::testing::WithParamInterface<SizeVariant> {
protected:
    void SetUp() override { open(GetParam().screen_name); }
    std::int32_t n() const { return GetParam().size; }

    // After a move from `from`: the new position is `to`, named in Texte_focus, shown red, and
    // the line left behind is shown unfocused.
    void expect_moved(std::int32_t from, std::int32_t to) {
        // A wrong position ends this helper at once, since the checks below would compare the
        // wrong line. It does not end the calling test, which goes on to its next step.
        ASSERT_EQ(keypad().focus_actuel(), to);
        EXPECT_EQ(text("Texte_focus"), line_at(to, n()) + ":");
        EXPECT_EQ(text("Texte_valeur_case"), text(line_at(to, n())));
        EXPECT_EQ(color(focus_image_name(to)), focused_line_color);
        // The image just required to be red cannot also be required to look unfocused, so the
        // second check needs two different positions.
        if (from != to) {
            EXPECT_EQ(color(focus_image_name(from)), unfocused_line_color);
        }
    }
};

TEST_P(FocusRing, NextWalksColumnsThenRowsAndWrapsToColumn1) {
    // Give every line its own text so Texte_valeur_case shows which label was read.
    for (std::int32_t k = 1; k <= n(); ++k) {
        // Column 3 gets "3" and Row 3 gets "3.1", so no two lines share a text. Setting them
        // directly avoids the size check, which "15.1" would fail on 15x15 with 15 + 1 + 1 = 17.
        ui.set_text(column_label_name(k), std::to_string(k));
        ui.set_text(row_label_name(k), std::to_string(k) + ".1");
    }
    for (std::int32_t step = 1; step <= 2 * n(); ++step) {
        const std::int32_t from = keypad().focus_actuel();
        key(key_next_line);
        // On 8x8, step 8 goes from Column 8 to position 9, which is Row 1, and step 16 goes from
        // Row 8 back to position 1.
        expect_moved(from, step == 2 * n() ? 1 : step + 1);
    }
    // Column N is followed by Row 1, and Row N by Column 1.
    EXPECT_EQ(line_at(n() + 1, n()), "Row 1");
}

TEST_P(FocusRing, PreviousWrapsFromColumn1ToRowN) {
    key(key_previous_line);
    expect_moved(1, 2 * n());
    EXPECT_EQ(text("Texte_focus"), "Row " + std::to_string(n()) + ":");
    // One move has already been made, so 2n - 1 more complete the circle: on 8x8, from position 16
    // down to 1 in 15 moves.
    for (std::int32_t step = 1; step < 2 * n(); ++step) {
        const std::int32_t from = keypad().focus_actuel();
        key(key_previous_line);
        expect_moved(from, from - 1);
    }
    EXPECT_EQ(keypad().focus_actuel(), 1);
}

TEST_P(FocusRing, AMoveNeitherChecksNorClearsTheWarning) {
    ui.set_text("Texte_avertissement", "earlier warning");
    // The text counts 36 + 3 = 39, above every size tested. It ends in a digit, so leaving the
    // line has no dot to remove and must keep it whole.
    ui.set_text(column_label_name(1), "9.9.9.9");  // in excess, but a move does not check it
    key(key_next_line);
    key(key_previous_line);
    EXPECT_EQ(text("Texte_avertissement"), "earlier warning");
    EXPECT_EQ(text(column_label_name(1)), "9.9.9.9");
}

TEST_P(FocusRing, OtherKeyCodesChangeNothing) {
    // A first move is needed because the focus text stays empty until then. Position 2 also
    // exposes a reset to the start, which position 1 would hide.
    key(key_next_line);
    ui.set_text(column_label_name(2), "3");
    ui.set_text("Texte_avertissement", "kept");
    // The two ends of the int range are included because arithmetic on a code, or its use as an
    // index, would go wrong there first.
    for (std::int32_t code : {14, -1, 100, INT_MAX, INT_MIN}) key(code);
    EXPECT_EQ(keypad().focus_actuel(), 2);
    EXPECT_EQ(text(column_label_name(2)), "3");
    EXPECT_EQ(text("Texte_focus"), "Column 2:");
    EXPECT_EQ(text("Texte_avertissement"), "kept");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FocusRing,
                         ::testing::Values(Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15),
                         [](const auto& test) { return "Size_" + size_name(test.param); });

TEST_F(ScreenTest, FocusLabelsKeepTheLayoutsLookUntilTheFirstMove) {
    open(Resolution_x15.screen_name);
    // The focus is on position 1 from the start, but nothing shows it yet; going there and back is
    // what paints Column 1 red.
    EXPECT_EQ(text("Texte_focus"), "");
    EXPECT_EQ(color(focus_image_name(1)), layout_image_color);
    key(key_next_line);
    EXPECT_EQ(text("Texte_focus"), "Column 2:");
    key(key_previous_line);
    EXPECT_EQ(text("Texte_focus"), "Column 1:");
    EXPECT_EQ(color(focus_image_name(1)), focused_line_color);
    EXPECT_EQ(color(focus_image_name(2)), unfocused_line_color);
}

struct TidyCase {
    const char* name;
    std::string typed;  // the label's text when the focus leaves it
    std::string left;   // its text afterwards
    friend void PrintTo(const TidyCase& c, std::ostream* os) { *os << c.name; }
};

class TidyOnMove : public ScreenTest, public ::testing::WithParamInterface<TidyCase> {};

TEST_P(TidyOnMove, TheLineLeftBehindLosesOneTrailingDot) {
    open(Resolution_x15.screen_name);
    // Both directions are tried because either one leaves the line. The text and the focus are set
    // again on each pass, as the move before has trimmed the one and shifted the other.
    for (std::int32_t move : {key_next_line, key_previous_line}) {
        ui.set_text("Row 1", GetParam().typed);
        focus("Row 1");
        key(move);
        EXPECT_EQ(text("Row 1"), GetParam().left) << "after key " << move;
    }
}

// "3.." becoming "3." shows that one dot goes per move, not all of them, and the empty case shows
// that a label with no last character is handled.
INSTANTIATE_TEST_SUITE_P(Labels, TidyOnMove,
                         ::testing::Values(TidyCase{"OneDot", "3.", "3"}, TidyCase{"TwoDots", "3..", "3."},
                                           TidyCase{"InnerDot", "3.2", "3.2"}, TidyCase{"Zero", "0", "0"},
                                           TidyCase{"Empty", "", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScreenTest, TypingThroughTheKeypadThenMovingTrimsWhatWasTyped) {
    open(Resolution_x10.screen_name);
    // Typed dots are checked like any key: "3.." counts 3 + 2 = 5, within 10, so both stay until
    // the focus leaves.
    type_clue("Column 3", "3..");
    EXPECT_EQ(text("Column 3"), "3..");
    key(key_next_line);
    EXPECT_EQ(text("Column 3"), "3.");
    EXPECT_EQ(text("Texte_focus"), "Column 4:");
    EXPECT_EQ(text("Texte_valeur_case"), "0");
}

}  // namespace
}  // namespace nonogram::screens::testing
