// Easier clue entry on the keypad screens: focus by pressing a line, a physical keyboard, pasted
// clues, and the one notation of clues.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "screens/clue_notation.h"
#include "screens/layout_names.h"
#include "screens/messages.h"

namespace nonogram::screens::testing {
namespace {

// Presses lines, types keys and pastes clues on the keypad screens, then compares the labels, the
// focus bar, the warning and the stored clues with tables of expected values. The screen tests
// share one pattern: open a layout by name, wrap each action in press(), and read the objects back
// by name from the memory UI. Tests without a screen cover the functions behind these actions: key
// names to keypad codes, pasted text to a clue, a clue to its stacked form, and the test for a
// column label's name. Focus positions run over the columns first and then the rows, so Row 3 of a
// 15 x 15 grid is 15 + 3 = 18.
struct FocusCase {
    const char* name;
    std::string screen;
    std::string pressed;     // the object pressed
    std::int32_t focus;      // the focus position afterwards
    std::string focus_text;  // Texte_focus afterwards; "" when it is not written
    friend void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }
};

class FocusByPress : public ScreenTest, public ::testing::WithParamInterface<FocusCase> {};

// From Column 1, whose clue "3." is being typed; each line shows its own clue.
TEST_P(FocusByPress, PressingALineOrItsFocusImageFocusesItInOneStep) {
    const FocusCase& c = GetParam();
    open(c.screen);
    const KeypadSize size = keypad().size();
    // Each row gets a different label, so the later comparison with Texte_valeur_case shows that
    // the bar took the text of the pressed row and not of a neighbour. The loop stops at the
    // height, which is 5 on Niveau_X20x5.
    for (std::int32_t k = 1; k <= size.height(); ++k) ui.set_text(row_label_name(k), std::to_string(k));
    // A marker no move would write: if it is still there after the press, the focus was not moved
    // and rewritten at the same place either.
    ui.set_text("Texte_focus", "layout");
    type_clue("Column 1", "3.");
    press([&] { keypad().focus_line(c.pressed); });

    EXPECT_EQ(keypad().focus_actuel(), c.focus);
    // Focus 1 covers two kinds of case, the line that already has the focus and names that are no
    // line of this grid. Both must leave the half-typed "3." alone, because only leaving a line
    // tidies its clue.
    if (c.focus == 1) {
        EXPECT_EQ(text("Texte_focus"), "layout") << "nothing moved";
        EXPECT_EQ(text("Column 1"), "3.") << "the line keeps its half-typed separator";
        return;
    }
    EXPECT_EQ(text("Texte_focus"), c.focus_text);
    EXPECT_EQ(text("Column 1"), "3") << "the line left loses its trailing '.'";
    EXPECT_EQ(color(focus_image_name(1)), unfocused_line_color);
    EXPECT_EQ(color(focus_image_name(c.focus)), focused_line_color);
    // The expected focus text is the line's name and a ':', so dropping the last character turns
    // "Row 3:" into "Row 3", the name of the label to compare with.
    const std::string line = c.focus_text.substr(0, c.focus_text.size() - 1);
    EXPECT_EQ(text("Texte_valeur_case"), text(line));
    // Column 1 comes first in the stored clues and '/' ends it, so "3/" proves that the move
    // stored the tidied clue and not "3.". With no stored value, value_or gives "" and the
    // comparison fails instead of reading an empty optional.
    EXPECT_EQ(settings.get_text(size.kept_clues_key()).value_or("").substr(0, 2), "3/");
}

// The limits follow from the column-then-row count: on 20 x 5 the last position is 20 + 5 = 25, so
// "Image2 (26)" is one past the grid, as "Row 16" is on 15 x 15. Names must match exactly: "Row
// 03" is not taken for Row 3, and the image of a cell is not a focus image.
INSTANTIATE_TEST_SUITE_P(
    Presses, FocusByPress,
    ::testing::Values(FocusCase{"Row3On15ByItsLabel", "SampleScene", "Row 3", 18, "Row 3:"},
                      FocusCase{"Row3On15ByItsFocusImage", "SampleScene", "Image2 (18)", 18, "Row 3:"},
                      FocusCase{"Column15On15", "SampleScene", "Column 15", 15, "Column 15:"},
                      FocusCase{"LastRowOfARectangle", "Niveau_X20x5", "Row 5", 25, "Row 5:"},
                      FocusCase{"ColumnOfARectangle", "Niveau_X20x5", "Image2 (20)", 20, "Column 20:"},
                      FocusCase{"TheFocusedLine", "SampleScene", "Column 1", 1, ""},
                      FocusCase{"TheFocusedLinesImage", "SampleScene", "Image2 (1)", 1, ""},
                      FocusCase{"RowBeyondTheGrid", "SampleScene", "Row 16", 1, ""},
                      FocusCase{"RowZero", "SampleScene", "Row 0", 1, ""},
                      FocusCase{"ImageBeyondTheGrid", "Niveau_X20x5", "Image2 (26)", 1, ""},
                      FocusCase{"CellImage", "SampleScene", "Image1 (3)", 1, ""},
                      FocusCase{"TutorialsFieldName", "SampleScene", "Ligne3", 1, ""},
                      FocusCase{"LeadingZero", "SampleScene", "Row 03", 1, ""},
                      FocusCase{"Empty", "SampleScene", "", 1, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// On a grid of 8, the 9 is one too many and its only character is dropped, which leaves the label
// empty with the maximum warning. The move must then neither check the clue again, which would
// change the warning, nor turn the empty label back into "0".
TEST_F(ScreenTest, PressingALineDoesNotClearTheWarning) {
    open("Niveau_X8");
    key(9);
    ASSERT_EQ(text("Texte_avertissement"), maximum_message(8));
    press([&] { keypad().focus_line("Row 8"); });
    EXPECT_EQ(text("Texte_avertissement"), maximum_message(8));
    EXPECT_EQ(text("Column 1"), "") << "a move leaves an empty label empty";
}

struct KeyNameCase {
    const char* name;
    std::string key;
    // Nothing means that the key is not one of the keypad's, which differs from code 0, the digit
    // 0.
    std::optional<std::int32_t> code;
    friend void PrintTo(const KeyNameCase& c, std::ostream* os) { *os << c.name; }
};

class KeyNames : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyNames, MapToTheKeypadsCodes) { EXPECT_EQ(keypad_code_for_key(GetParam().key), GetParam().code); }

// Shift changes the meaning of Tab and Enter alone, which then go back a line; before a digit or
// an arrow it makes no difference. Ctrl, Alt and Meta make any key here no keypad key, so "Ctrl+3"
// types no 3. Names are case-sensitive, and the bytes D9 A3, a digit outside ASCII in UTF-8, give
// no code.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNames,
    ::testing::Values(KeyNameCase{"Digit0", "0", 0}, KeyNameCase{"Digit7", "7", 7}, KeyNameCase{"Dot", ".", key_dot},
                      KeyNameCase{"Comma", ",", key_dot}, KeyNameCase{"Space", " ", key_dot},
                      KeyNameCase{"Backspace", "Backspace", key_delete}, KeyNameCase{"Delete", "Delete", key_delete},
                      KeyNameCase{"Enter", "Enter", key_next_line}, KeyNameCase{"Tab", "Tab", key_next_line},
                      KeyNameCase{"ArrowDown", "ArrowDown", key_next_line},
                      KeyNameCase{"ArrowRight", "ArrowRight", key_next_line},
                      KeyNameCase{"ArrowUp", "ArrowUp", key_previous_line},
                      KeyNameCase{"ArrowLeft", "ArrowLeft", key_previous_line},
                      KeyNameCase{"ShiftTab", "Shift+Tab", key_previous_line},
                      KeyNameCase{"ShiftEnter", "Shift+Enter", key_previous_line},
                      KeyNameCase{"ShiftDigit", "Shift+3", 3},
                      KeyNameCase{"ShiftArrowDown", "Shift+ArrowDown", key_next_line},
                      KeyNameCase{"Letter", "a", std::nullopt}, KeyNameCase{"Minus", "-", std::nullopt},
                      KeyNameCase{"Escape", "Escape", std::nullopt}, KeyNameCase{"F5", "F5", std::nullopt},
                      KeyNameCase{"CtrlDigit", "Ctrl+3", std::nullopt}, KeyNameCase{"AltDigit", "Alt+1", std::nullopt},
                      KeyNameCase{"MetaV", "Meta+v", std::nullopt}, KeyNameCase{"Empty", "", std::nullopt},
                      KeyNameCase{"ShiftAlone", "Shift+", std::nullopt}, KeyNameCase{"Lowercase", "enter", std::nullopt},
                      KeyNameCase{"NonAsciiDigit", "\xD9\xA3", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

struct KeyboardCase {
    const char* name;
    std::vector<std::string> keys;
    std::string column_1;  // Column 1's label afterwards
    std::int32_t focus;    // on the 15 x 15 screen
    friend void PrintTo(const KeyboardCase& c, std::ostream* os) { *os << c.name; }
};

class Keyboard : public ScreenTest, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(Keyboard, TypesOnTheKeypadScreenAsItsKeysWould) {
    open("SampleScene");
    // Each key gets a press() of its own, because the result of one key depends on the label the
    // one before it left: the second space in "3", " ", " " adds nothing only because the label
    // already ends in '.'.
    for (const std::string& name : GetParam().keys) press([&] { keypad().press_key(name); });
    EXPECT_EQ(text("Column 1"), GetParam().column_1);
    EXPECT_EQ(keypad().focus_actuel(), GetParam().focus);
    // The bar shows the focused line, so it can be compared with Column 1 only while the focus is
    // still there. Cases that leave the label at "0" are left out of the comparison.
    if (GetParam().focus == 1 && GetParam().column_1 != "0") {
        EXPECT_EQ(text("Texte_valeur_case"), GetParam().column_1);
    }
}

// A space adds a separator only after a digit of a typed number, while '.' may be typed twice and
// gives "3..2". In TwoDigitRefused, "16" is over 15, so the 6 is dropped and "1" stays. Going back
// from position 1 wraps to 15 + 15 = 30; ArrowUpAndLeftGoBack gets there as 1, 2, 3, 2, 1, 30.
INSTANTIATE_TEST_SUITE_P(
    Keys, Keyboard,
    ::testing::Values(KeyboardCase{"SpaceBetweenNumbers", {"5", " ", "5"}, "5.5", 1},
                      KeyboardCase{"TwoSpacesAreOneSeparator", {"3", " ", " ", "2"}, "3.2", 1},
                      KeyboardCase{"ShiftedSpaces", {"3", "Shift+ ", "Shift+ ", "2"}, "3.2", 1},
                      KeyboardCase{"SpaceAfterADot", {"3", ".", " ", "2"}, "3.2", 1},
                      KeyboardCase{"LeadingSpace", {" ", "4"}, "4", 1},
                      KeyboardCase{"TrailingSpaceShows", {"4", " "}, "4.", 1},
                      KeyboardCase{"TwoDotsStayTwo", {"3", ".", ".", "2"}, "3..2", 1},
                      KeyboardCase{"CommaSeparates", {"1", ",", "1"}, "1.1", 1},
                      KeyboardCase{"Backspace", {"1", "2", "Backspace"}, "1", 1},
                      KeyboardCase{"TwoDigitRefused", {"1", "6"}, "1", 1},
                      KeyboardCase{"TabLeavesAndTidies", {"3", " ", "Tab"}, "3", 2},
                      KeyboardCase{"EnterAndArrowsGoOn", {"Enter", "ArrowDown", "ArrowRight"}, "0", 4},
                      KeyboardCase{"BackwardsWraps", {"Shift+Tab"}, "0", 30},
                      KeyboardCase{"ArrowUpAndLeftGoBack", {"Tab", "Tab", "ArrowUp", "ArrowLeft", "ArrowLeft"}, "0", 30},
                      KeyboardCase{"OtherKeysDoNothing", {"a", "Escape", "Ctrl+3", "Alt+Tab", "F1", ""}, "0", 1}),
    [](const auto& test) { return std::string(test.param.name); });

// A warning is replaced only by a key that leads to a check. The "x" has no code and the space
// types nothing on "0", so both leave the text; the 3 is checked, fits in 8 and clears it.
TEST_F(ScreenTest, OtherKeysLeaveTheWarningAlone) {
    open("Niveau_X8");
    ui.set_text("Texte_avertissement", "earlier warning");
    press([&] { keypad().press_key("x"); });
    press([&] { keypad().press_key(" "); });  // on "0": no separator, no check
    EXPECT_EQ(text("Texte_avertissement"), "earlier warning");
    press([&] { keypad().press_key("3"); });
    EXPECT_EQ(text("Texte_avertissement"), "");
}

struct PasteCase {
    const char* name;
    std::string screen;
    std::string line;
    std::string before;  // the line's label before the paste
    std::string pasted;
    std::string after;
    // The warning expected after the paste: "" for a clue that was taken, since the earlier
    // warning must go, or the maximum message of the line's length.
    std::string warning;
    friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }
};

class Paste : public ScreenTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(Paste, ReplacesTheFocusedCluesWithThePastedOne) {
    const PasteCase& c = GetParam();
    open(c.screen);
    press([&] { keypad().focus_line(c.line); });
    // This comes after focus_line, so that the move does not touch the prepared text. It writes
    // the label directly, past the keypad's checks and its focus bar.
    ui.set_text(c.line, c.before);
    ui.set_text("Texte_avertissement", "earlier warning");
    press([&] { keypad().paste_clue(c.pasted); });
    EXPECT_EQ(text(c.line), c.after);
    EXPECT_EQ(text("Texte_avertissement"), c.warning);
    // The prepared label never went through the keypad, so the bar is compared only where the
    // paste changed the label.
    if (c.after != c.before) {
        EXPECT_EQ(text("Texte_valeur_case"), c.after);
    }
}

// A paste is taken or refused as a whole: "7 8" needs 7 + 1 + 8 = 16 cells of 15, so "2.2" stays,
// where typing would only drop the last character. A row is measured against the width and a
// column against the height: on 20 x 5, "9 10" fills a row's 20 exactly, while 6 is too long for a
// column of 5. The literal "4\xC2\xA0" "4" is split because the hex escape would otherwise take
// the following 4 as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Paste,
    ::testing::Values(PasteCase{"SpacedAsInPuzzles", "SampleScene", "Row 3", "0", "5 5", "5.5", ""},
                      PasteCase{"CommasAndLineBreak", "SampleScene", "Row 3", "0", " 3, 1  2\n", "3.1.2", ""},
                      PasteCase{"TheKeypadsForm", "SampleScene", "Row 3", "0", "3..2", "3..2", ""},
                      PasteCase{"TrailingDotShows", "SampleScene", "Column 2", "0", "3.", "3.", ""},
                      PasteCase{"ReplacesWhatWasThere", "SampleScene", "Column 2", "4.4", "7", "7", ""},
                      PasteCase{"NothingToReadIsZero", "SampleScene", "Column 2", "4.4", "abc", "0", ""},
                      PasteCase{"NonBreakingSpace", "Niveau_X20", "Row 1", "0", "4\xC2\xA0" "4", "4.4", ""},
                      PasteCase{"TooLongIsRefusedWhole", "SampleScene", "Row 3", "2.2", "7 8", "2.2", maximum_message(15)},
                      PasteCase{"HugeNumberRefused", "SampleScene", "Row 3", "2", "99999999999999", "2", maximum_message(15)},
                      PasteCase{"NineOnEight", "Niveau_X8", "Column 8", "0", "9", "0", maximum_message(8)},
                      PasteCase{"ColumnOfFive", "Niveau_X20x5", "Column 4", "0", "2 2", "2.2", ""},
                      PasteCase{"ColumnOfFiveRefusesSix", "Niveau_X20x5", "Column 4", "0", "6", "0", maximum_message(5)},
                      PasteCase{"RowOfTwenty", "Niveau_X20x5", "Row 4", "0", "9 10", "9.10", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// Column 2 is never touched and stays at no cells, so with column 1 full the rows read 10 and 10,
// or "1010" row by row. The second open checks that pasted clues are stored like typed ones, the
// "1 " without its trailing space.
TEST_F(ScreenTest, APastedClueIsKeptAndSolved) {
    open("Niveau_X2");
    press([&] { keypad().paste_clue("2"); });
    press([&] { keypad().focus_line("Row 1"); });
    press([&] { keypad().paste_clue("1 "); });
    press([&] { keypad().focus_line("Row 2"); });
    press([&] { keypad().paste_clue("1"); });
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), "1010");
    open("Niveau_X2");
    EXPECT_EQ(text("Column 1"), "2");
    EXPECT_EQ(text("Row 1"), "1");
}

struct StackCase {
    const char* name;
    std::string clue;
    std::string stacked;
    friend void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }
};

class Stacked : public ::testing::TestWithParam<StackCase> {};

TEST_P(Stacked, ShowsEveryBlockAndSeparatorOfTheClue) {
    EXPECT_EQ(stacked_clue_text(GetParam().clue), GetParam().stacked);
    // A copy, since the parameter is const and std::erase changes its argument.
    std::string unstacked = GetParam().stacked;
    std::erase(unstacked, '\n');
    EXPECT_EQ(unstacked, GetParam().clue) << "nothing added or hidden but line breaks";
}

// The break goes after each '.' that has something behind it. "3..2" therefore gets a line with a
// lone '.', which keeps the empty part visible, and the last '.' of "3." starts no empty line.
INSTANTIATE_TEST_SUITE_P(Clues, Stacked,
                         ::testing::Values(StackCase{"Blocks", "3.1.2", "3.\n1.\n2"},
                                           StackCase{"TrailingDot", "3.", "3."},
                                           StackCase{"TwoDots", "3..2", "3.\n.\n2"},
                                           StackCase{"TwoDigits", "12.3", "12.\n3"}, StackCase{"Zero", "0", "0"},
                                           StackCase{"Empty", "", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

// The labels the front ends hand the stacked form to: those column_label_name writes, nothing else.
TEST(ColumnLabelNames, AreTheNamesOfTheLabelsAboveTheGridAlone) {
    // The largest 32-bit number is included to show that the check accepts whatever number the
    // writer can be given.
    for (const std::int32_t column : {1, 9, 10, 30, 2147483647}) {
        EXPECT_TRUE(is_column_label_name(column_label_name(column))) << column;
    }
    // Near misses of the written form: zero, a leading zero, a sign, a trailing character, a
    // number past 32 bits, another case of the first letter, and names of other objects.
    for (const char* name :
         {"Column 0", "Column 01", "Column ", "Column", "Column -1", "Column +1", "Column 1 ", "Column 1a",
          "Column 12345678901", "column 1", "Row 1", "Colonne1", "Image2 (1)", "Texte_valeur_case"}) {
        EXPECT_FALSE(is_column_label_name(name)) << name;
    }
}

TEST(PastedText, ReadsSpacesBetweenNumbersAsSeparators) {
    // Spaces around a '.' merge with it, so "3 . 2" gives one separator, while two typed dots stay
    // two. Leading separators are dropped and a trailing '.' is kept. Text without digits gives ""
    // here; the "0" seen after such a paste is the keypad's doing. The bytes E2 80 89 are a thin
    // space in UTF-8.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"5 5", "5.5"},     {" 3, 1  2 ", "3.1.2"}, {"3 . 2", "3.2"},  {"3.", "3."},        {"4\t\t4", "4.4"},
        {"abc", ""},        {"", ""},               {"..5", "5"},      {"3..2", "3..2"},    {"1-2", "1.2"},
        {"3 .", "3."},      {"10 11", "10.11"},     {"\xE2\x80\x89" "7\xE2\x80\x89" "1", "7.1"}};
    for (const auto& [pasted, clue] : cases) EXPECT_EQ(clue_from_pasted_text(pasted), clue) << pasted;
}

// The label beside the grid, the focus bar and the warning show one clue alike, trailing '.'
// and empty parts included.
TEST_F(ScreenTest, TheLabelTheFocusBarAndTheWarningShowAClueAlike) {
    open("Niveau_X20");
    type_clue("Row 2", "3..2");
    EXPECT_EQ(text("Row 2"), "3..2");
    EXPECT_EQ(text("Texte_valeur_case"), "3..2");
    type_clue("Row 5", "4.");
    EXPECT_EQ(text("Row 5"), "4.");
    EXPECT_EQ(text("Texte_valeur_case"), "4.");
    // "3..2" needs 3 + 1 + 1 + 2 = 7 cells and Row 2 has 20, so the maximum check lets it through
    // and the calculation is what refuses it. The message must quote the clue with both dots, as
    // the label shows it.
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(text("Texte_avertissement"), "Row 2: no arrangement fits \"3..2\"");
}

}  // namespace
}  // namespace nonogram::screens::testing
