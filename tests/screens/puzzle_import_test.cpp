// Importing a .non puzzle on the size choice: the screen of its grid with every clue filled in,
// Go solving as usual; a text that is no puzzle of the app changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "complete/families.h"
#include "complete/puzzle.h"
#include "complete/solver.h"
#include "engine/puzzle_file.h"
#include "puzzles.h"
#include "screen_fixture.h"
#include "screens/kept_clues.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/puzzle_import.h"
#include "solver_pictures.h"

namespace nonogram::screens::testing {
namespace {

// The .non text of a puzzle, its clues' blocks separated by `separator`.
std::string non_text(const complete::Puzzle& puzzle, const char* separator) {
    // Every clue gets a line of its own, whatever clue_text returns for it, so the lines under
    // "rows" match the height and those under "columns" match the width. The separator goes only
    // between the blocks of one clue.
    std::string text = "title \"imported\"\nwidth " + std::to_string(puzzle.width()) + "\nheight " +
                       std::to_string(puzzle.height()) + "\n\nrows\n";
    for (const complete::Clue& clue : puzzle.rows()) text += clue_text(clue, separator) + "\n";
    text += "\ncolumns\n";
    for (const complete::Clue& clue : puzzle.columns()) text += clue_text(clue, separator) + "\n";
    return text;
}

// Each test starts on the size choice. The import goes through press, the way ScreenTest::key
// sends a key of the keypad, and looks the screen up at that moment.
class PuzzleImport : public ScreenTest {
protected:
    void SetUp() override {
        open_size_choice();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test imports from a
        // wrong screen.
        ASSERT_EQ(host.current_name(), size_choice_screen_name);
    }
    void import(std::string_view text) {
        press([&] { current<SizeChoiceScreen>().import_puzzle(text); });
    }
};

// The grid is the source: the test derives the clues from it and writes the file text itself, so a
// case needs no hand-written clues.
struct GoodCase {
    const char* name;
    complete::Grid grid;
    const char* separator;  // between two blocks of a clue in the file
    std::string screen;     // the screen the import opens
    // GoogleTest finds this friend by argument-dependent lookup and names the case in its
    // messages; without it, it would print the raw bytes of the struct.
    friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }
};

class ImportGood : public PuzzleImport, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(ImportGood, OpensTheScreenOfItsGridWithEveryClueAndGoSolves) {
    const GoodCase& c = GetParam();
    const complete::Puzzle puzzle = complete::puzzle_of(c.grid);
    // The result is dereferenced unchecked, so each case must use a width and height that
    // KeypadSize::of accepts.
    const KeypadSize size = *KeypadSize::of(puzzle.width(), puzzle.height());
    // What the grid held before: other clues and the result of a solve of them.
    settings.set_text(size.kept_clues_key(), "junk");
    // One character per cell, so 28 of them for the 7 x 4 case.
    settings.set_text(size.saved_result_key(), std::string(static_cast<std::size_t>(size.cells()), '1'));

    import(non_text(puzzle, c.separator));

    // Everything below reads objects of this screen, so going on from another one would only bury
    // the cause under many failures.
    ASSERT_EQ(host.current_name(), c.screen);
    EXPECT_EQ(settings.get_text(last_grid_size_key), size.size_text());
    // Labels count from 1 and the clue vectors from 0. A 7 x 4 puzzle has Row 1 to Row 4 and
    // Column 1 to Column 7, so swapped sides would show here.
    for (std::int32_t k = 1; k <= puzzle.height(); ++k) {
        // clue_text is called without a separator here: the label must show the app's own form,
        // such as "1.3", whichever separator the file used.
        EXPECT_EQ(text(row_label_name(k)), clue_text(puzzle.rows()[static_cast<std::size_t>(k - 1)])) << k;
    }
    for (std::int32_t k = 1; k <= puzzle.width(); ++k) {
        EXPECT_EQ(text(column_label_name(k)), clue_text(puzzle.columns()[static_cast<std::size_t>(k - 1)])) << k;
    }
    // The value field must agree with Column 1 right after the import, before a key is pressed.
    EXPECT_EQ(text("Texte_valeur_case"), text("Column 1"));
    // The old result belonged to other clues: no cell is painted until Go.
    EXPECT_FALSE(settings.has(size.saved_result_key()));
    // '-' stands for an image that still has its layout colour, which is not the same as '0', a
    // cell painted empty.
    EXPECT_EQ(cell_colors(size.width(), size.height()), std::string(static_cast<std::size_t>(size.cells()), '-'));

    press([&] { keypad().Lancer_le_calcul(); });
    // The expected cells come from the line solver and not from the source grid, since the clues
    // of a random grid need not lead back to that grid. print_grid puts line feeds between rows
    // and cell_colors does not, hence the stripping below.
    const std::string expected = print_grid(complete::solve_by_lines(puzzle).grid);
    EXPECT_EQ(text("Resultats"), expected);
    EXPECT_EQ(cell_colors(size.width(), size.height()), without_line_feeds(expected));
    EXPECT_EQ(text("Texte_avertissement"), "");

    // The clues are those of any visit: they come back on the next one.
    open(menu_screen_name);
    open(c.screen);
    EXPECT_EQ(text("Row 1"), clue_text(puzzle.rows().front()));
}

// The cases mix squares with rectangles, so that width and height cannot be swapped unnoticed, and
// cover comma, comma with space, space and tab as separators. The 15 x 15 screen is the exception
// to the Niveau_X names. The last argument turns the case name into the test name, which must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportGood,
    ::testing::Values(GoodCase{"Square8", grid_of_picture(house_8), ",", "Niveau_X8"},
                      GoodCase{"Square10", grid_of_picture(arrow_10), ", ", "Niveau_X10"},
                      GoodCase{"Square12", grid_of_picture(heart_12), ",", "Niveau_X12"},
                      GoodCase{"Square15", grid_of_picture(tree_15), ",", "SampleScene"},
                      GoodCase{"Square20", complete::random_grid(20, 20, 0.55, 21), ",", "Niveau_X20"},
                      GoodCase{"Rectangle7x4", complete::random_grid(7, 4, 0.5, 22), ",", "Niveau_X7x4"},
                      GoodCase{"Rectangle30x2", complete::random_grid(30, 2, 0.5, 23), ",", "Niveau_X30x2"},
                      GoodCase{"Square30SpaceSeparated", complete::random_grid(30, 30, 0.6, 24), " ", "Niveau_X30"},
                      GoodCase{"Rectangle9x6TabSeparated", complete::random_grid(9, 6, 0.5, 25), "\t", "Niveau_X9x6"}),
    [](const auto& test) { return std::string(test.param.name); });

// A file as people write them: comments, CRLF line ends (the fixture has them), other keys, a
// byte-order mark.
TEST_F(PuzzleImport, ReadsAFileFromDiskWithCommentsAndOtherKeys) {
    // Binary mode keeps the bytes as they are; a text-mode read on Windows would turn CRLF into a
    // bare line feed.
    std::ifstream file(std::string(NONOGRAM_TEST_DATA_DIR) + "/mug_10.non", std::ios::binary);
    std::stringstream read;
    read << file.rdbuf();
    // Fails if the fixture has lost its CRLF line ends, and also if the file did not open, since
    // the text is then empty.
    ASSERT_NE(read.str().find("\r\n"), std::string::npos);
    import("\xEF\xBB\xBF" + read.str());
    ASSERT_EQ(host.current_name(), "Niveau_X10") << text("Texte_avertissement");
    // A line with no filled cell shows "0", not an empty label.
    EXPECT_EQ(text("Row 1"), "0");
    EXPECT_EQ(text("Row 3"), "1.3");
    EXPECT_EQ(text("Column 2"), "6.1");
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(text("Texte_avertissement"), "");
}

struct BadCase {
    const char* name;
    std::string text;
    std::string message;  // empty: the reader's own message
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class ImportBad : public PuzzleImport, public ::testing::WithParamInterface<BadCase> {};

// The stored values are set before the import and compared after it, so a refused text that still
// wrote or erased something is caught.
TEST_P(ImportBad, ShowsWhyAndChangesNothing) {
    const BadCase& c = GetParam();
    // Three of the bad texts claim to be 8 x 8, so anything they left behind would land in the 8 x
    // 8 keys filled here.
    settings.set_text("Indices_X8", "1/1/1/1/1/1/1/1|0/0/0/0/0/0/0/0");
    settings.set_text("Saugarde_X8", std::string(64, '0'));
    settings.set_text(last_grid_size_key, "9x12");
    // The count also catches a reload of the size choice itself, which the screen's name alone
    // would not show.
    const std::size_t shown = layouts.shown().size();

    import(c.text);

    std::string expected = c.message;
    // With no message given, the expected one is built from the error parse_puzzle returns for the
    // same text, so the reader's wording is not repeated here. Only the prefix is fixed.
    if (expected.empty()) {
        const ParseOutcome parsed = parse_puzzle(c.text, SizeRule::AnySize);
        // Stops a case that parses after all, where std::get would throw.
        ASSERT_TRUE(std::holds_alternative<ParseError>(parsed));
        expected = not_a_puzzle_message(std::get<ParseError>(parsed));
        EXPECT_EQ(expected.rfind("This text is not a puzzle: ", 0), 0U) << expected;
    }
    EXPECT_EQ(text("Texte_avertissement"), expected);
    EXPECT_EQ(expected.find('\n'), std::string::npos);
    EXPECT_EQ(host.current_name(), size_choice_screen_name);
    EXPECT_EQ(layouts.shown().size(), shown) << "no screen was loaded";
    EXPECT_EQ(settings.get_text("Indices_X8"), "1/1/1/1/1/1/1/1|0/0/0/0/0/0/0/0");
    EXPECT_EQ(settings.get_text("Saugarde_X8"), std::string(64, '0'));
    EXPECT_EQ(settings.get_text(last_grid_size_key), "9x12");
}

// Takes any width and height, not just squares. The text is well formed, so such a case can be
// refused for its size alone.
std::string square_text(std::int32_t width, std::int32_t height) {
    return non_text(complete::puzzle_of(complete::random_grid(width, height, 0.5, 31)), ",");
}

// Stops after the rows, so that a case can add its own columns or leave them out.
const std::string eight_rows = "rows\n1\n1\n1\n1\n1\n1\n1\n1\n";

// A width of 201 is refused by the reader itself, hence its empty message, while 31 x 31, 40 x 5
// and 1 x 5 get the app's own message about its grid limits. 40 x 5 and 1 x 5 break the limit on
// one side only. The last case is one byte over the import limit.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportBad,
    ::testing::Values(
        BadCase{"Empty", "", ""}, BadCase{"NotAPuzzle", "hello, world\n", ""},
        BadCase{"BadNumber", "width 8\nheight 8\n" + eight_rows + "columns\n1\nx\n1\n1\n1\n1\n1\n1\n", ""},
        BadCase{"ClueLongerThanItsLine", "width 8\nheight 8\n" + eight_rows + "columns\n9\n1\n1\n1\n1\n1\n1\n1\n", ""},
        BadCase{"MissingColumns", "width 8\nheight 8\n" + eight_rows, ""},
        BadCase{"LargerThanTheFileReader", "width 201\nheight 8\n", ""},
        BadCase{"TooLarge", square_text(31, 31), "The puzzle is 31 x 31, larger than the app's largest grid, 30 x 30"},
        BadCase{"TooWide", square_text(40, 5), "The puzzle is 40 x 5, larger than the app's largest grid, 30 x 30"},
        BadCase{"TooNarrow", square_text(1, 5), "The puzzle is 1 x 5, smaller than the app's smallest grid, 2 x 2"},
        BadCase{"LongerThanAnyPuzzle", std::string(largest_import_bytes + 1, '#'),
                std::string(import_too_long_message)}),
    [](const auto& test) { return std::string(test.param.name); });

// The same picture imports well in the Square8 case, so the refused write is the only reason for
// the failure here.
TEST_F(PuzzleImport, AStoreThatRefusesTheCluesOpensNothing) {
    settings.writable = false;
    import(non_text(complete::puzzle_of(grid_of_picture(house_8)), ","));
    EXPECT_EQ(host.current_name(), size_choice_screen_name);
    EXPECT_EQ(text("Texte_avertissement"), import_not_kept_message);
}

TEST_F(PuzzleImport, AFileThatCannotBeReadSaysWhy) {
    press([&] { current<SizeChoiceScreen>().import_unreadable("Permission denied"); });
    EXPECT_EQ(host.current_name(), size_choice_screen_name);
    EXPECT_EQ(text("Texte_avertissement"), "The puzzle could not be read: Permission denied");
}

}  // namespace
}  // namespace nonogram::screens::testing
