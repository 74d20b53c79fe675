// Editing the focused clue label with the keypad, each edit followed by the label check.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "screens/messages.h"

namespace nonogram::screens::testing {
namespace {

// Table rows seed the focused label, play a string of keys into it and compare the label, the
// value display and the warning with the expected texts. The tests after the table cover sequences
// that one row cannot express: focus moves around an empty label, a warning left by a solve, and
// the check called directly on a line without the focus. A screen opens with the focus on Column
// 1, so keys edit that label until a move.
struct EditCase {
    const char* name;
    SizeVariant variant;
    std::string before;   // text of the focused label (Column 1) before the keys
    std::string keys;     // one character per key: a digit, '.' or '<' for delete
    std::string after;    // text of the label afterwards, also shown in Texte_valeur_case
    std::string warning;  // Texte_avertissement afterwards ("" cleared)
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class KeypadEdit : public ScreenTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(KeypadEdit, EditsTheFocusedLabelAndChecksIt) {
    const EditCase& c = GetParam();
    open(c.variant.screen_name);
    ui.set_text("Column 1", c.before);
    // A non-empty start value separates a cleared warning from one never written: "" passes only
    // if a key cleared it, and "earlier warning" only if no key touched it.
    ui.set_text("Texte_avertissement", "earlier warning");
    // A digit becomes its own key code, '5' giving 5, while '.' and '<' map to named codes.
    // Another character in a case would turn into an unintended code.
    for (char k : c.keys) key(k == '.' ? key_dot : k == '<' ? key_delete : k - '0');
    EXPECT_EQ(text("Column 1"), c.after);
    EXPECT_EQ(text("Texte_valeur_case"), c.after);
    EXPECT_EQ(text("Texte_avertissement"), c.warning);
    EXPECT_EQ(text("Column 2"), "0") << "only the focused label is edited";
}

const std::string max8 = maximum_message(8);
const std::string max15 = maximum_message(15);

// The expected texts follow one sum: the numbers plus one per dot may not exceed the size. "7.8"
// is 7 + 8 + 1 = 16, refused on 15, while "14." is 15 and stays. A refusal takes off the last
// character, so 9 typed over "0" on 8x8 leaves "" and not "0".
INSTANTIATE_TEST_SUITE_P(
    Keys, KeypadEdit,
    ::testing::Values(
        EditCase{"DigitReplacesZero", Resolution_x15, "0", "5", "5", ""},
        EditCase{"ZeroOnZeroStaysZero", Resolution_x15, "0", "0", "0", ""},
        EditCase{"DotOnZeroStaysZero", Resolution_x15, "0", ".", "0", ""},
        EditCase{"ZeroInsideStays", Resolution_x15, "3.", "0", "3.0", ""},
        EditCase{"DigitsAndDots", Resolution_x15, "0", "3.1.2", "3.1.2", ""},
        EditCase{"DeleteLastDigitGivesZero", Resolution_x15, "5", "<", "0", ""},
        EditCase{"DeleteAfterDot", Resolution_x15, "3.2", "<", "3.", ""},
        EditCase{"TwoDotsAllowedOnLabels", Resolution_x15, "3", "..2", "3..2", ""},
        EditCase{"FullLineStays", Resolution_x15, "1", "5", "15", ""},
        EditCase{"SixteenRefused", Resolution_x15, "1", "6", "1", max15},
        EditCase{"SevenDotEightRefused", Resolution_x15, "7.", "8", "7.", max15},
        EditCase{"TrailingDotCounts", Resolution_x15, "15", ".", "15", max15},
        EditCase{"FourteenDotStays", Resolution_x15, "14", ".", "14.", ""},
        EditCase{"NineOnZeroLeavesEmpty", Resolution_x8, "0", "9", "", max8},
        EditCase{"EightDotRefused", Resolution_x8, "8", ".", "8", max8},
        EditCase{"TenFitsTen", Resolution_x10, "1", "0", "10", ""},
        EditCase{"ThirteenRefusedOnTwelve", Resolution_x12, "1", "3", "1", maximum_message(12)},
        // An empty label: delete changes nothing, a digit is appended, '.' becomes "0".
        EditCase{"DeleteOnEmptyDoesNothing", Resolution_x8, "", "<", "", "earlier warning"},
        EditCase{"DigitOnEmpty", Resolution_x8, "", "4", "4", ""},
        EditCase{"DotOnEmpty", Resolution_x8, "", ".", "0", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScreenTest, NineOnZeroOn8x8LeavesAnEmptyLabelThatTheFocusLeavesAlone) {
    open(Resolution_x8.screen_name);
    key(9);
    EXPECT_EQ(text("Column 1"), "");
    EXPECT_EQ(text("Texte_avertissement"), "Maximum value: 8");
    // The move leaves an empty line, which must stay empty and not turn into "0".
    key(key_next_line);
    EXPECT_EQ(keypad().focus_actuel(), 2);
    EXPECT_EQ(text("Column 1"), "");
    key(key_previous_line);
    EXPECT_EQ(text("Texte_valeur_case"), "");
    key(key_delete);
    EXPECT_EQ(text("Column 1"), "");
    // The first accepted digit after the refusal fills the empty label and also clears the warning
    // that the refusal left.
    key(7);
    EXPECT_EQ(text("Column 1"), "7");
    EXPECT_EQ(text("Texte_avertissement"), "");
}

TEST_F(ScreenTest, AKeyWithinTheGridClearsAGoWarning) {
    open(Resolution_x12.screen_name);
    press([&] { keypad().Lancer_le_calcul(); });
    ASSERT_EQ(text("Texte_avertissement"), "Only 0");
    key(3);
    EXPECT_EQ(text("Texte_avertissement"), "");
}

TEST_F(ScreenTest, FieldCheckOnAKeypadScreenUsesItsOwnSize) {
    open(Resolution_x8.screen_name);
    ui.set_text("Row 2", "4.4");
    // Row 2 does not have the focus here. "4.4" counts 4 + 4 + 1 = 9, above 8, so its last
    // character goes and "4." remains, counting 5.
    press([&] { keypad().Verification_clavier("Row 2"); });
    EXPECT_EQ(text("Row 2"), "4.");
    EXPECT_EQ(text("Texte_avertissement"), max8);
    EXPECT_EQ(text("Texte_valeur_case"), "") << "the field check never touches Texte_valeur_case";
}

}  // namespace
}  // namespace nonogram::screens::testing
