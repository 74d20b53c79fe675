// Colour grids on the keypad screen: the label notation and its stored forms, typing in a chosen
// colour, the import of a colour puzzle, Go, Finish, Hint and Why through the colour solver, and
// the saved result, all apart from the black-and-white grids' keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/colour_clues.h"
#include "screens/colour_keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/screen_operations.h"
#include "screens/search_job.h"
#include "screens/solve_assistant.h"

namespace nonogram::screens::testing {
namespace {

using complete::ColourBlock;
using complete::ColourClue;

// Checks colour grids from the text of one label up to whole screens. The first tests take the
// notation, the colours of its numbers and the stored form as plain functions. The screen tests
// then import a puzzle or open a size, act through press() or the operation table, and read back
// the cells' colours, the labels and the settings. Several of them put black-and-white settings of
// the same size beside the colour ones, to show that neither touches the other. The last test
// sends a search request and its reply through their text forms.
constexpr Rgba8 red{0xE4, 0x1A, 0x1C, 255};
// The bytes are those the puzzle texts and stored clues below write in hex, 37 7E B8 as "377EB8",
// and the palette is compared by value. A colour changed here must be changed in those strings
// too.
constexpr Rgba8 blue{0x37, 0x7E, 0xB8, 255};

// ---- The notation of a label

struct NotationCase {
    const char* name;
    const char* text;
    std::optional<ColourClue> blocks;  // nothing: not in the notation of two colours
};

class ColourNotation : public ::testing::TestWithParam<NotationCase> {};

// Every text that reads must survive being written and read again, but only the canonical ones
// come back character for character. "3a." reads as one block and is written without the '.', and
// "" and "0" read as the same empty clue, so no writer could return both.
TEST_P(ColourNotation, ReadsTheLabelsTextAndWritesItBack) {
    const NotationCase& c = GetParam();
    const std::optional<ColourClue> read = colour_clue_of_text(c.text, 2);
    EXPECT_EQ(read, c.blocks);
    // A text outside the notation has no blocks to write back, so the refusal is the whole test.
    if (!read) return;
    const std::string text = c.text;
    const bool canonical = !text.empty() && text.back() != '.' && text.front() != '0';
    if (canonical) {
        EXPECT_EQ(colour_clue_text(*read), text);
    }
    EXPECT_EQ(colour_clue_of_text(colour_clue_text(*read), 2), read);
}

// A block is its length and its colour counted from 1, so "12b" is {12, 2}. With a palette of two,
// 'c' is refused and not clipped to 'b'. Only the last '.' may stand without a block behind it,
// and a number without a letter is refused even at the end, which keeps black-and-white clues such
// as "3.1" out.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColourNotation,
    ::testing::Values(
        NotationCase{"Empty", "", ColourClue{}}, NotationCase{"Zero", "0", ColourClue{}},
        NotationCase{"OneBlock", "3a", ColourClue{{3, 1}}},
        NotationCase{"TwoColoursTouching", "3a.1b", ColourClue{{3, 1}, {1, 2}}},
        NotationCase{"SameColourTwice", "2b.2b", ColourClue{{2, 2}, {2, 2}}},
        NotationCase{"HalfTypedNextBlock", "3a.", ColourClue{{3, 1}}},
        NotationCase{"TwoDigits", "12b", ColourClue{{12, 2}}}, NotationCase{"LetterPastThePalette", "3c", std::nullopt},
        NotationCase{"NumberWithoutLetter", "3", std::nullopt},
        NotationCase{"LastNumberWithoutLetter", "3a.1", std::nullopt}, NotationCase{"TwoDots", "3a..1b", std::nullopt},
        NotationCase{"NoDotBetweenBlocks", "3a1b", std::nullopt}, NotationCase{"BlockOfNoCells", "0a", std::nullopt},
        NotationCase{"LetterFirst", "a3", std::nullopt}, NotationCase{"UpperCase", "3A", std::nullopt},
        NotationCase{"DotAlone", ".", std::nullopt}, NotationCase{"PastThirtyTwoBits", "99999999999a", std::nullopt},
        NotationCase{"BlackAndWhiteClue", "3.1", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// There is one colour for each number, not for each character: "12a" gives one red, and the
// trailing '.' adds nothing. The "0" of an empty line has no letter and takes the colour of a
// filled black-and-white cell.
TEST(ColourNumbers, EachNumberTakesItsLettersColour) {
    const std::vector<Rgba8> palette{red, blue};
    EXPECT_EQ(number_colors("12a.1b.3a.", palette), (std::vector<Rgba8>{red, blue, red}));
    EXPECT_EQ(number_colors("0", palette), (std::vector<Rgba8>{filled_cell_color}));
    EXPECT_EQ(number_colors("", palette), std::vector<Rgba8>{});
}

TEST(ColourNumbers, TheMarkupColoursEachNumberAndLeavesOutTheLetters) {
    const std::vector<Rgba8> colors{red, blue};
    // Only the digits go inside the coloured part. The '.' and the line break of a stacked clue
    // stay outside it, so the result still stacks.
    EXPECT_EQ(number_markup("12a.\n1b", colors),
              "<font color=\"#E41A1C\">12</font>.\n<font color=\"#377EB8\">1</font>");
    // Past the colours given, black; anything but the notation's characters dropped.
    EXPECT_EQ(number_markup("1a.2a<b>", std::vector<Rgba8>{red}),
              "<font color=\"#E41A1C\">1</font>.<font color=\"#000000\">2</font>");
    EXPECT_EQ(number_markup("", colors), "");
}

// ---- The stored colour clues

TEST(ColourCluesCodec, WritesPlainTextThatReadsBackWhole) {
    // The stored order is palette, columns, rows, with '|' between the three, '/' between lines
    // and '.' between blocks. The clues are for a grid 2 wide and 1 high, hence two column clues
    // and one row clue.
    const ColourClues clues{{red, blue}, KeptClues{{"1a", "1b"}, {"1a.1b"}}};
    const std::string value = encode_colour_clues(clues);
    EXPECT_EQ(value, "E41A1C.377EB8|1a/1b|1a.1b");
    EXPECT_EQ(decode_colour_clues(value, 2, 1), clues);
    // The value must stay free of commas, semicolons, equals signs, quotes, backslashes and
    // spaces; a new separator in the format has to keep to that.
    EXPECT_EQ(value.find_first_of(",;=\"\\ "), std::string::npos);
}

struct StoredCase {
    const char* name;
    const char* value;  // for a 2 x 1 grid
};

class ColourCluesRefused : public ::testing::TestWithParam<StoredCase> {};

TEST_P(ColourCluesRefused, AValueNoScreenWroteIsIgnoredWhole) {
    EXPECT_EQ(decode_colour_clues(GetParam().value, 2, 1), std::nullopt);
}

// One wrong part refuses the whole value, so no half-read grid can appear. Two blocks of one
// colour need a gap: "1a.1a" takes 1 + 1 + 1 = 3 cells and the row has 2, while "1a.1b" may touch
// and fits. In ClueLongerThanItsLine, a column of height 1 cannot hold "2a".
INSTANTIATE_TEST_SUITE_P(Values, ColourCluesRefused,
                         ::testing::Values(StoredCase{"Empty", ""}, StoredCase{"BlackAndWhiteClues", "1/1|2"},
                                           StoredCase{"OneColour", "E41A1C|1a/1a|2a"},
                                           StoredCase{"ShortColour", "E41A1.377EB8|1a/1b|1a.1b"},
                                           StoredCase{"LowerCaseHex", "e41a1c.377EB8|1a/1b|1a.1b"},
                                           StoredCase{"ColourPastThePalette", "E41A1C.377EB8|1a/1c|1a.1b"},
                                           StoredCase{"TooFewColumns", "E41A1C.377EB8|1a|1a.1b"},
                                           StoredCase{"TooManyRows", "E41A1C.377EB8|1a/1b|1a/1b"},
                                           StoredCase{"ClueLongerThanItsLine", "E41A1C.377EB8|2a/1b|1a.1b"},
                                           StoredCase{"SameColourBlocksNeedAGap", "E41A1C.377EB8|1a/1b|1a.1a"},
                                           StoredCase{"NoRowPart", "E41A1C.377EB8|1a/1b"}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- The screen

// A 3 x 3 picture of two colours, red 'a' and blue 'b':
//
//     a a b
//     . b b
//     a . b
constexpr std::string_view picture_codes = "aab0bba0b";
// The clues of the picture above, with ',' between blocks where the labels have '.'. Column 1
// reads a, empty, a, hence "1a,1a"; column 3 is blue throughout, hence "3b". Whoever changes the
// picture must change picture_codes and these clues together.
constexpr std::string_view colour_non =
    "title \"flag\"\nwidth 3\nheight 3\ncolor a #E41A1C\ncolor b #377EB8\n"
    "rows\n2a,1b\n2b\n1a,1b\ncolumns\n1a,1a\n1a,1b\n3b\n";

// Adds to the screen fixture what colour tests share: the import by way of the size choice screen,
// and readers that turn what is shown into short codes. The codes for white, undetermined and the
// two colours let one string comparison cover a whole grid.
class ColourScreen : public ScreenTest {
protected:
    void import(std::string_view text) {
        open_size_choice();
        press([&] { current<SizeChoiceScreen>().import_puzzle(text); });
    }
    ColourKeypadScreen& screen() { return current<ColourKeypadScreen>(); }
    // The cells as codes from their colours: '0' white, 'a' red, 'b' blue, '5' yellow, '?' other.
    std::string painted(std::int32_t cells) const {
        std::string codes;
        for (std::int32_t i = 0; i < cells; ++i) {
            const Rgba8 c = color(cell_image_name(i));
            codes += c == empty_cell_color          ? '0'
                     : c == red                     ? 'a'
                     : c == blue                    ? 'b'
                     : c == undetermined_cell_color ? '5'
                                                    : '?';
        }
        return codes;
    }
    std::vector<Rgba8> numbers(std::string_view name) const {
        const MemoryUiObject* object = ui.find(name);
        // An object that does not exist gives the same empty list as one without coloured numbers,
        // so an expected empty list does not prove that the label is there.
        return object == nullptr ? std::vector<Rgba8>{} : object->number_colors;
    }
};

TEST_F(ColourScreen, AnImportedColourPuzzleOpensItsOwnScreenWithColouredClues) {
    // Everything is stored before the import: clues and a result of the black-and-white 3 x 3
    // grid, which must survive, and a colour result made for other clues, which must not.
    settings.set_text("Indices_X3", "1/1/1|1/1/1");
    settings.set_text("Saugarde_X3", "111111111");
    settings.set_text(colour_result_key(*KeypadSize::of(3, 3)), "aaaaaaaaa|E41A1C.377EB8|1a/1a/1a|1a/1a/1a");
    import(colour_non);

    // An assertion that stops the test, since the checks that follow only make sense on the colour
    // screen.
    ASSERT_EQ(host.current_name(), "Couleur_X3");
    EXPECT_EQ(layouts.shown().back(), "Couleur_X3");
    EXPECT_EQ(text("Row 1"), "2a.1b");
    EXPECT_EQ(text("Row 3"), "1a.1b");
    EXPECT_EQ(text("Column 3"), "3b");
    EXPECT_EQ(numbers("Row 1"), (std::vector<Rgba8>{red, blue}));
    EXPECT_EQ(numbers("Column 3"), (std::vector<Rgba8>{blue}));
    EXPECT_EQ(text("Texte_valeur_case"), "1a.1a");  // the focus on column 1
    EXPECT_TRUE(visible("Colour 1"));
    EXPECT_TRUE(visible("Colour 2"));
    EXPECT_FALSE(visible("Colour 3"));
    EXPECT_EQ(color("Colour 2"), blue);
    // The black-and-white grid of that size keeps its own, the colour result of other clues is gone.
    EXPECT_EQ(settings.get_text("Indices_X3"), "1/1/1|1/1/1");
    EXPECT_EQ(settings.get_text("Saugarde_X3"), "111111111");
    EXPECT_FALSE(settings.has(colour_result_key(*KeypadSize::of(3, 3))));
    // The old result was red in all nine cells, so one painted cell would show that it was taken
    // for the new clues.
    EXPECT_EQ(painted(9).find_first_of("ab"), std::string::npos);
}

TEST_F(ColourScreen, GoPaintsTheCellsInTheirColoursAndTheNextVisitShowsThem) {
    import(colour_non);
    press([&] { screen().Lancer_le_calcul(); });
    EXPECT_EQ(painted(9), picture_codes);
    EXPECT_EQ(text("Texte_avertissement"), "");

    open(menu_screen_name);
    open("Couleur_X3");
    EXPECT_EQ(painted(9), picture_codes);

    // Clues changed behind the screen's back: their result is not shown as theirs.
    const KeypadSize size = *KeypadSize::of(3, 3);
    // Only column 3 differs from the imported clues, "2b" in place of "3b". A stored result
    // carries the clues it was made for, so this single change must be enough to keep it from
    // being shown.
    settings.set_text(colour_clues_key(size), "E41A1C.377EB8|1a.1a/1a.1b/2b|2a.1b/2b/1a.1b");
    open("Couleur_X3");
    EXPECT_EQ(painted(9).find_first_of("ab"), std::string::npos);
    EXPECT_EQ(text("Column 3"), "2b");
}

TEST_F(ColourScreen, FinishTellsOneFromSeveralAndOutlinesWhereAnotherDiffers) {
    // Every row and column one red cell: the two diagonals.
    import("width 2\nheight 2\ncolor a #E41A1C\ncolor b #377EB8\nrows\n1a\n1a\ncolumns\n1a\n1a,1b\n");
    ASSERT_EQ(host.current_name(), "Couleur_X2");
    // Column 2 asks for a blue cell that no row has: no picture.
    press([&] { screen().finish(); });
    EXPECT_EQ(text("Explanation"), none_message);

    press([&] { screen().focus_line("Column 2"); });
    press([&] { screen().paste_clue("1a"); });
    EXPECT_EQ(text("Column 2"), "1a");
    press([&] { screen().finish(); });
    EXPECT_EQ(text("Explanation"), multiple_message);
    // With one red cell in each row and column, the picture is either diagonal. Which one the
    // search finds first is left open, so both are accepted.
    const std::string shown = painted(4);
    EXPECT_TRUE(shown == "a00a" || shown == "0aa0") << shown;
    // The two diagonals have no cell in common, so the other picture differs in all four cells and
    // each one gets the outline.
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(ui.find(cell_image_name(i))->outline, differs_mark_color);
    // One request for each Finish. The second must still carry the number of colours, or the
    // search would read the clues as black-and-white ones.
    ASSERT_EQ(search.requests.size(), 2U);
    EXPECT_EQ(search.requests.back().colours, 2);
    EXPECT_TRUE(visible("Finish"));
    EXPECT_FALSE(visible("Cancel"));
}

// Finish runs here without Go or a hint before it, so no cell has a line's reason to give. Why
// must then say that the cell came from the search, and not make up a line for it.
TEST_F(ColourScreen, FinishFromNothingFindsTheOnlyPictureAndWhySaysSo) {
    import(colour_non);
    press([&] { screen().finish(); });
    EXPECT_EQ(text("Explanation"), unique_message);
    EXPECT_EQ(painted(9), picture_codes);
    press([&] { screen().toggle_why(); });
    EXPECT_EQ(text("Why"), why_on_text);
    press([&] { screen().press_cell(cell_image_name(0)); });
    EXPECT_NE(text("Explanation").find("found by search"), std::string::npos) << text("Explanation");
}

TEST_F(ColourScreen, HintsSettleOneStepEachUntilTheGridIsDoneAndWhyTellsGosReason) {
    import(colour_non);
    std::string before = painted(9);
    int hints = 0;
    // The limit of 20 ends the loop should the hints never reach the complete message; nine cells
    // need far fewer, as each hint settles at least one.
    for (; hints < 20 && text("Explanation") != hint_complete_message; ++hints) {
        press([&] { screen().hint(); });
        const std::string after = painted(9);
        // The hint that reports the grid complete changes no cell, so the loop must leave before
        // the check that each hint settles something.
        if (text("Explanation") == hint_complete_message) break;
        ASSERT_NE(after, before) << "hint " << hints << " settled nothing: " << text("Explanation");
        // A hint settles only what the picture has.
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Only cells that changed are compared with the picture; a '5' is still undetermined
            // and claims no colour.
            if (after[i] != '5' && after[i] != before[i]) {
                EXPECT_EQ(after[i], picture_codes[i]) << i;
            }
        }
        before = after;
    }
    EXPECT_EQ(painted(9), picture_codes);
    // At least two hints, so that a single one cannot have filled in the whole grid.
    EXPECT_GE(hints, 2);

    press([&] { screen().Lancer_le_calcul(); });
    press([&] { screen().toggle_why(); });
    // Cell 8, row 3 column 3, is settled by its column, blue throughout, once a row has settled its first cell.
    press([&] { screen().press_cell(cell_image_name(8)); });
    EXPECT_EQ(text("Explanation"), "Column 3 (3): cells 2 and 3 have their colour in every arrangement of its blocks.");
    press([&] { screen().press_cell(cell_image_name(0)); });
    // rfind from position 0 tests how the text begins, which leaves the cells it names open. Row 1
    // has 2 + 1 = 3 cells of blocks in a width of 3 and no gap between the colours, so it is
    // settled from its own clue. The reason shows the clue without letters, "2.1".
    EXPECT_EQ(text("Explanation").rfind("Row 1 (2.1): cell", 0), 0U) << text("Explanation");
}

// Typing: digits, '.', a letter choosing the colour, '<' delete, on column 1 (15 cells) of a 15 x 15 grid.
struct TypingCase {
    const char* name;
    const char* presses;
    const char* label;
};

class ColourTyping : public ColourScreen, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(ColourTyping, TheChosenColourGoesWithTheNextNumber) {
    open("Couleur_X15");
    // Each character stands for one press: '<' and the digits go in as keypad codes, '.' and the
    // letters as names of keyboard keys, so both ways of typing are mixed in one case.
    for (const char c : std::string_view(GetParam().presses)) {
        if (c == '<') {
            press([&] { screen().Clic_clavier(key_delete); });
        } else if (c == '.') {
            press([&] { screen().press_key("."); });
        } else if (c >= 'a' && c <= 'z') {
            press([&] { screen().press_key(std::string(1, c)); });
        } else {
            press([&] { screen().Clic_clavier(c - '0'); });
        }
    }
    EXPECT_EQ(text("Column 1"), GetParam().label);
    EXPECT_EQ(text("Texte_valeur_case"), GetParam().label);
    // One colour a number: its block's, and black for the "0" of an empty line.
    const std::string label = GetParam().label;
    // Digits and '.' sort before 'a', so this counts the letters, one for each block. The cast is
    // there because count_if returns a signed number and size() an unsigned one.
    const auto letters =
        static_cast<std::size_t>(std::count_if(label.begin(), label.end(), [](char c) { return c >= 'a'; }));
    EXPECT_EQ(numbers("Column 1").size(), label == "0" ? 1U : letters);
}

// A digit joins the last block while the colour stays the same, and starts a new block with its
// own '.' when it has changed: "3b1" gives "3a.1b". The length depends on the colours: "7.8" needs
// 7 + 1 + 8 = 16 of 15 cells and loses the 8, while "7b8" may touch and fits with exactly 15.
// Deleting the only digit of a block takes its letter and the '.' before it too.
INSTANTIATE_TEST_SUITE_P(
    Presses, ColourTyping,
    ::testing::Values(
        TypingCase{"OneDigit", "3", "3a"}, TypingCase{"TwoDigits", "12", "12a"},
        TypingCase{"OtherColourStartsABlock", "3b1", "3a.1b"}, TypingCase{"DotThenSameColour", "2.1", "2a.1a"},
        TypingCase{"DotThenOtherColour", "3.b1", "3a.1b"}, TypingCase{"BackToTheFirstColour", "1b1a1", "1a.1b.1a"},
        TypingCase{"DeleteADigit", "12<", "1a"}, TypingCase{"DeleteTheLastBlock", "3b1<", "3a"},
        TypingCase{"DeleteEverything", "3<", "0"}, TypingCase{"DeleteTheDot", "3.<", "3a"},
        TypingCase{"ZeroStartsNothing", "0", "0"}, TypingCase{"SecondDotRefused", "2..", "2a."},
        TypingCase{"TooLongForTheLineRefused", "7.8", "7a."}, TypingCase{"TouchingColoursFitTighter", "7b8", "7a.8b"},
        TypingCase{"ALetterPastThePaletteIsNoColour", "c3", "3a"}),
    [](const auto& test) { return std::string(test.param.name); });

// The colour layout is of the same Keypad kind as the black-and-white ones, so operations reach it
// by the same names. Row 2 gets focus position 3 + 2 = 5.
TEST_F(ColourScreen, TheKeypadOperationsOfTheTableRunOnTheColourScreen) {
    import(colour_non);
    ScreenOperations operations{host};
    EXPECT_EQ(run_operation(operations, LayoutKind::Keypad, "Lancer_le_calcul"), OperationOutcome::Ran);
    EXPECT_EQ(painted(9), picture_codes);
    EXPECT_EQ(run_operation(operations, LayoutKind::Keypad, "focus_line", std::string_view("Row 2")),
              OperationOutcome::Ran);
    EXPECT_EQ(screen().focus_actuel(), 5);
    EXPECT_EQ(run_operation(operations, LayoutKind::Keypad, "export_picture"), OperationOutcome::Ran);
    EXPECT_EQ(layout_of("Couleur_X3")->kind, LayoutKind::Keypad);
}

// Both colour settings must go, the clues and the result, while the black-and-white clues of the
// same size stay.
TEST_F(ColourScreen, EraseForgetsTheColourGridAlone) {
    import(colour_non);
    press([&] { screen().Lancer_le_calcul(); });
    settings.set_text("Indices_X3", "1/1/1|1/1/1");
    press([&] { screen().Effacer_sauvergarde(); });
    const KeypadSize size = *KeypadSize::of(3, 3);
    EXPECT_FALSE(settings.has(colour_clues_key(size)));
    EXPECT_FALSE(settings.has(colour_result_key(size)));
    EXPECT_EQ(settings.get_text("Indices_X3"), "1/1/1|1/1/1");
}

TEST_F(ColourScreen, AColourPuzzleTheAppCannotShowChangesNothing) {
    // 3 x 31: larger than any grid of the app.
    std::string text = "width 3\nheight 31\ncolor a #E41A1C\ncolor b #377EB8\nrows\n";
    // One red and one blue cell in row 1, and columns that agree with them, make a puzzle without
    // contradictions. Only the height of 31 is left as a reason to refuse it.
    for (int k = 0; k < 31; ++k) text += k == 0 ? "1a,1b\n" : "0\n";
    text += "columns\n1a\n1b\n0\n";
    import(text);
    EXPECT_EQ(host.current_name(), size_choice_screen_name);
    // this-> is needed because the local string text hides the fixture's method of that name.
    EXPECT_EQ(this->text("Texte_avertissement"), puzzle_size_message(3, 31));
}

TEST_F(ColourScreen, ThePaletteRowChoosesTheNextNumbersColourInOneTap) {
    import(colour_non);
    EXPECT_EQ(screen().chosen_colour(), 1);
    EXPECT_EQ(text("Colour 1"), chosen_colour_mark);
    EXPECT_EQ(text("Colour 2"), "");
    ScreenOperations operations{host};
    EXPECT_EQ(run_operation(operations, LayoutKind::Keypad, "choose_colour", std::string_view("Colour 2")),
              OperationOutcome::Ran);
    EXPECT_EQ(screen().chosen_colour(), 2);
    EXPECT_EQ(text("Colour 2"), chosen_colour_mark);
    EXPECT_EQ(ui.find("Colour 2")->outline, chosen_colour_outline);
    EXPECT_EQ(ui.find("Colour 1")->outline, no_mark_color);
    // A button past the palette, or of no colour, chooses nothing.
    press([&] { screen().choose_colour("Colour 3"); });
    press([&] { screen().choose_colour("Colour"); });
    EXPECT_EQ(screen().chosen_colour(), 2);
    // Column 1 reads "1a.1a": its last block deleted, a digit now starts a blue one.
    press([&] { screen().Clic_clavier(key_delete); });
    // The delete takes the second "1a" away, and the 2 starts a new block because the chosen
    // colour is now blue. "1a.2b" fills the column's 3 cells exactly, as different colours need no
    // gap.
    press([&] { screen().Clic_clavier(2); });
    EXPECT_EQ(text("Column 1"), "1a.2b");

    // The black-and-white keypad takes the operation and ignores it.
    open("Niveau_X3");
    // The outcome is Ran even though nothing happens: the operation belongs to the Keypad kind, so
    // a black-and-white screen must accept it too.
    EXPECT_EQ(run_operation(operations, LayoutKind::Keypad, "choose_colour", std::string_view("Colour 2")),
              OperationOutcome::Ran);
}

TEST_F(ColourScreen, OtherSizeStartsAColourGridOfTheChosenColours) {
    open_size_choice();
    SizeChoiceScreen& choice = current<SizeChoiceScreen>();
    EXPECT_EQ(text("Colours"), "2");
    // The count stays between 2 and the number of colours on offer. A step of +5 from 2 stops at
    // the upper end, and -3 from there gives 3, so this test also relies on six colours being
    // offered.
    press([&] { choice.change_colours(-1); });
    EXPECT_EQ(text("Colours"), "2");
    press([&] { choice.change_colours(+5); });
    EXPECT_EQ(text("Colours"), std::to_string(offered_colours().size()));
    press([&] { choice.change_colours(-3); });
    EXPECT_EQ(text("Colours"), "3");
    ui.set_text("Width", "7");
    ui.set_text("Height", "4");
    // Text that is no valid clue, under the black-and-white key of the same size: it must neither
    // disturb the colour screen nor be replaced by it.
    settings.set_text("Indices_X7x4", "junk");
    press([&] { choice.open_colour_size(); });
    ASSERT_EQ(host.current_name(), "Couleur_X7x4");
    EXPECT_EQ(screen().palette(), std::vector<Rgba8>(offered_colours().begin(), offered_colours().begin() + 3));
    EXPECT_TRUE(visible("Colour 3"));
    EXPECT_FALSE(visible("Colour 4"));
    EXPECT_EQ(text("Row 4"), "0");
    EXPECT_EQ(settings.get_text("Indices_X7x4"), "junk");

    // Typed clues stay for the next visit of the same colours.
    press([&] { screen().Clic_clavier(3); });
    open_size_choice();
    ui.set_text("Width", "7");
    ui.set_text("Height", "4");
    // One step up from 2 gives the three colours of the first visit again, so the kept "3a"
    // belongs to the palette that is asked for.
    press([&] { current<SizeChoiceScreen>().change_colours(+1); });
    press([&] { current<SizeChoiceScreen>().open_colour_size(); });
    EXPECT_EQ(text("Column 1"), "3a");
}

// ---- The search request of a colour grid

TEST(ColourSearchText, ARequestCrossesWithItsColoursAndABlackAndWhiteOneWithout) {
    SearchRequest request;
    request.width = 3;
    request.height = 1;
    request.row_clues = {"1a.2b"};
    request.column_clues = {"1a", "1b", "1b"};
    // One character for each cell: the first is known to be red, the other two are open. The row's
    // blocks take 1 + 2 = 3 cells, so "abb" is the only picture.
    request.known_cells = "a55";
    request.time_limit = std::chrono::milliseconds(1000);
    request.colours = 2;
    const std::string text = search_request_text(request);
    EXPECT_NE(text.find("\ncolours 2\n"), std::string::npos);
    // Reading gives either a request or a string. std::get throws on the string, so a refused text
    // fails the test here.
    EXPECT_EQ(std::get<SearchRequest>(search_request_from_text(text)), request);

    const SearchReply reply = run_search(request);
    EXPECT_EQ(reply.verdict, SearchReply::Verdict::Unique);
    ASSERT_EQ(reply.solutions.size(), 1U);
    EXPECT_EQ(reply.solutions[0], "abb");
    EXPECT_EQ(std::get<SearchReply>(search_reply_from_text(search_reply_text(reply))), reply);

    // Zero colours means black and white: the clues lose their letters, the known cells with their
    // 'a' are cleared, and the text has no line for colours.
    request.colours = 0;
    request.row_clues = {"3"};
    request.column_clues = {"1", "1", "1"};
    request.known_cells.clear();
    EXPECT_EQ(search_request_text(request).find("colours"), std::string::npos);
    // A single colour can be written but not read back: the reader answers with a string in place
    // of a request, just as stored clues with one colour are refused.
    request.colours = 1;
    EXPECT_TRUE(std::holds_alternative<std::string>(search_request_from_text(search_request_text(request))));
}

}  // namespace
}  // namespace nonogram::screens::testing
