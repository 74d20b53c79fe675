// The .non reader: the layouts found in real files, every kind of malformed input with its
// message and line, and the clue texts handed to the solver.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/puzzle_file.h"
#include "support/replaced.h"

namespace nonogram::testing {
namespace {

// An 8 x 8 puzzle in the plainest layout. Lines 1 to 3 are the header, 4 to 11 the row clues,
// 12 the columns keyword, 13 to 20 the column clues.
const std::string header = "width 8\nheight 8\nrows\n";
const std::string row_lines = "0\n1,1\n3\n8\n2,2\n1\n7\n0\n";
const std::string column_lines = "1\n2\n3\n4\n5\n6\n7\n1,1,1\n";
const std::string plain = header + row_lines + "columns\n" + column_lines;

const std::vector<std::string> row_texts{"0", "1.1", "3", "8", "2.2", "1", "7", "0"};
const std::vector<std::string> column_texts{"1", "2", "3", "4", "5", "6", "7", "1.1.1"};

// `text` with its 1-based line `number` replaced by `by` (which may hold several lines, or none).
std::string with_line(const std::string& text, std::size_t number, const std::string& by) {
    std::size_t start = 0;
    for (std::size_t line = 1; line < number; ++line) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + (by.empty() ? "" : by + "\n") + text.substr(end);
}

struct LayoutCase {
    std::string name;
    std::string text;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class PuzzleLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PuzzleLayout, ReadsTheSameClues) {
    const ParseOutcome outcome = parse_puzzle(GetParam().text);
    if (const ParseError* error = std::get_if<ParseError>(&outcome)) FAIL() << error->message();
    const Puzzle& puzzle = std::get<Puzzle>(outcome);
    EXPECT_EQ(puzzle.width, 8);
    EXPECT_EQ(puzzle.height, 8);
    EXPECT_EQ(clue_texts(puzzle.rows), row_texts);
    EXPECT_EQ(clue_texts(puzzle.columns), column_texts);
}

INSTANTIATE_TEST_SUITE_P(
    RealWorldVariants, PuzzleLayout,
    ::testing::Values(
        LayoutCase{"Plain", plain},
        LayoutCase{"CrlfLineEnds", replaced(plain, "\n", "\r\n")},
        LayoutCase{"CrLineEnds", replaced(plain, "\n", "\r")},
        LayoutCase{"ByteOrderMark", "\xEF\xBB\xBF" + plain},
        LayoutCase{"NoFinalLineFeed", plain.substr(0, plain.size() - 1)},
        LayoutCase{"BlankLinesAround", "\n\nwidth 8\n\nheight 8\n\n\nrows\n" + row_lines + "\n\ncolumns\n" +
                                           column_lines + "\n\n\n"},
        // Rows 1 and 8 are empty lines, and the blank line before "columns" is a separator.
        LayoutCase{"BlankLineAsEmptyClue", header + "\n1,1\n3\n8\n2,2\n1\n7\n\n\ncolumns\n" + column_lines},
        LayoutCase{"BlankClueThenSeparators", header + "\n1,1\n3\n8\n2,2\n1\n7\n0\n\n\ncolumns\n" + column_lines},
        LayoutCase{"Comments", "# made by hand\nwidth 8 # cells\nheight 8\n# clues follow\nrows\n0\n1,1\n"
                               "# a comment line is not a clue\n3 # three\n8\n2,2\n1\n7\n0\n#\ncolumns\n" +
                                   column_lines + "# the end"},
        LayoutCase{"QuotedValuesWithHash", "title \"Puzzle #3\"\nby \"A. # Author\"\n" + plain},
        LayoutCase{"SpacesAndTabs", "  width\t8  \nheight  8\t\n rows \n 0\n1 , 1\t\n\t3\n8 \n2,\t2\n1\n7\n0  \n"
                                    "columns  \n" + column_lines},
        LayoutCase{"IgnoredKeysAnywhere", "catalogue \"webpbn #0\"\ntitle \"x\"\nby someone\ncopyright \"(c) 2024\"\n"
                                          "license CC0\n" + header + row_lines + "goal \"0101\"\ncolumns\n" +
                                              column_lines + "solution 0101\n"},
        LayoutCase{"KeysInAnyCase", "WIDTH 8\nHeight 8\nRows\n" + row_lines + "COLUMNS\n" + column_lines},
        LayoutCase{"ColumnsFirstSizeLast", "columns\n" + column_lines + "rows\n" + row_lines + "height 8\nwidth 8\n"},
        LayoutCase{"QuotedDimensions", "width \"8\"\nheight \" 8 \"\nrows\n" + row_lines + "columns\n" + column_lines},
        LayoutCase{"LeadingZeros", header + "00\n01,001\n3\n8\n2,02\n1\n7\n0\ncolumns\n" + column_lines},
        LayoutCase{"SpaceSeparated",
                   header + "0\n1 1\n3\n8\n2  2\n1\n7\n0\ncolumns\n1\n2\n3\n4\n5\n6\n7\n1\t1 1\n"},
        // Spaces around a comma belong to it: "1 , 1" is "1,1", as is "1 ,1".
        LayoutCase{"CommasAndSpacesMixed",
                   header + "0\n1 ,1\n3\n8\n2 , 2\n1\n7\n0\ncolumns\n1\n2\n3\n4\n5\n6\n7\n1, 1 1\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& case_info) { return case_info.param.name; });

class SupportedSize : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(SupportedSize, IsReadWithItsFullLineClue) {
    const std::int32_t n = GetParam();
    const std::string full = std::to_string(n);
    std::string text = "width " + full + "\nheight " + full + "\nrows\n";
    for (std::int32_t k = 0; k < n; ++k) text += full + "\n";
    text += "columns\n";
    for (std::int32_t k = 0; k < n; ++k) text += (k == 0 ? std::string("1,") + std::to_string(n - 2) : full) + "\n";
    const ParseOutcome outcome = parse_puzzle(text);
    if (const ParseError* error = std::get_if<ParseError>(&outcome)) FAIL() << error->message();
    const Puzzle& puzzle = std::get<Puzzle>(outcome);
    EXPECT_EQ(puzzle.width, n);
    EXPECT_EQ(puzzle.height, n);
    EXPECT_EQ(clue_texts(puzzle.rows), std::vector<std::string>(static_cast<std::size_t>(n), full));
    EXPECT_EQ(clue_text(puzzle.columns.front()), "1." + std::to_string(n - 2));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SupportedSize, ::testing::Values(8, 10, 12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& case_info) {
                             std::string name = "Size_";
                             name += std::to_string(case_info.param);
                             return name;
                         });

// Under the any-size rule the clues are read the same way: a 4 x 2 rectangle, its rows written
// with spaces; a comma at the end of a clue is refused there too.
TEST(AnySizeClues, AreReadWithSpacesCommasOrBoth) {
    const std::string head = "width 4\nheight 2\nrows\n1 2\n1 ,\t1\ncolumns\n2\n0\n";
    const ParseOutcome outcome = parse_puzzle(head + "2\n1\n", SizeRule::AnySize);
    if (const ParseError* error = std::get_if<ParseError>(&outcome)) FAIL() << error->message();
    const Puzzle& puzzle = std::get<Puzzle>(outcome);
    EXPECT_EQ(clue_texts(puzzle.rows), (std::vector<std::string>{"1.2", "1.1"}));
    EXPECT_EQ(clue_texts(puzzle.columns), (std::vector<std::string>{"2", "0", "2", "1"}));

    const ParseOutcome trailing = parse_puzzle(head + "2 ,\t\n1\n", SizeRule::AnySize);
    ASSERT_TRUE(std::holds_alternative<ParseError>(trailing)) << "a trailing comma was accepted";
    EXPECT_EQ(std::get<ParseError>(trailing).message(), "line 9: an empty block length in '2 ,'");
}

// The solver's load errors point at these lines, so comment and blank lines must be counted.
TEST(PuzzleClueLines, AreTheFileLinesOfTheClues) {
    const std::string text = "# heading\nwidth 8\nheight 8\n\nrows\n0\n1,1\n# note\n3\n8\n2,2\n1\n7\n0\n\ncolumns\n" +
                             column_lines;
    const ParseOutcome outcome = parse_puzzle(text);
    ASSERT_TRUE(std::holds_alternative<Puzzle>(outcome));
    const Puzzle& puzzle = std::get<Puzzle>(outcome);
    std::vector<std::size_t> rows;
    std::vector<std::size_t> columns;
    for (const PuzzleClue& clue : puzzle.rows) rows.push_back(clue.file_line);
    for (const PuzzleClue& clue : puzzle.columns) columns.push_back(clue.file_line);
    EXPECT_EQ(rows, (std::vector<std::size_t>{6, 7, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(columns, (std::vector<std::size_t>{17, 18, 19, 20, 21, 22, 23, 24}));
}

struct MalformedCase {
    std::string name;
    std::string text;
    std::size_t line;  // 0: the fault is something missing
    std::string what;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedPuzzle : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedPuzzle, IsRejectedWithLineAndReason) {
    const MalformedCase& c = GetParam();
    const ParseOutcome outcome = parse_puzzle(c.text);
    ASSERT_TRUE(std::holds_alternative<ParseError>(outcome)) << "accepted";
    const ParseError& error = std::get<ParseError>(outcome);
    EXPECT_EQ(error.file_line, c.line);
    EXPECT_EQ(error.what, c.what);
    EXPECT_EQ(error.message(), c.line == 0 ? c.what : "line " + std::to_string(c.line) + ": " + c.what);
}

const std::string five_by_five = "width 5\nheight 5\nrows\n1\n1\n1\n1\n1\ncolumns\n1\n1\n1\n1\n1\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedPuzzle,
    ::testing::Values(
        MalformedCase{"EmptyText", "", 0, "no width given"},
        MalformedCase{"NoWidth", with_line(plain, 1, ""), 0, "no width given"},
        MalformedCase{"NoHeight", with_line(plain, 2, ""), 0, "no height given"},
        MalformedCase{"WidthWithoutValue", with_line(plain, 1, "width"), 1, "width has no value"},
        MalformedCase{"WidthNotANumber", with_line(plain, 1, "width eight"), 1,
                      "width must be a whole number, not 'eight'"},
        MalformedCase{"WidthNegative", with_line(plain, 1, "width -8"), 1, "width must be a whole number, not '-8'"},
        MalformedCase{"WidthOverflow", with_line(plain, 1, "width 99999999999"), 1,
                      "width '99999999999' is too large"},
        MalformedCase{"SecondWidth", with_line(plain, 2, "height 8\nwidth 8"), 3,
                      "a second width (the first is on line 1)"},
        MalformedCase{"NotSquare", with_line(plain, 2, "height 10"), 2,
                      "the grid is 8 wide and 10 high: only square grids are solved"},
        MalformedCase{"UnsupportedSize", five_by_five, 2,
                      "a grid of 5 x 5 is not supported: the sides must be 8, 10, 12 or 15 cells"},
        MalformedCase{"ZeroSize", "width 0\nheight 0\n", 2,
                      "a grid of 0 x 0 is not supported: the sides must be 8, 10, 12 or 15 cells"},
        MalformedCase{"NoRowsSection", "width 8\nheight 8\ncolumns\n" + column_lines, 0, "no rows section"},
        MalformedCase{"NoColumnsSection", header + row_lines, 0, "no columns section"},
        MalformedCase{"SecondRowsSection", plain + "rows\n" + row_lines, 21,
                      "a second rows section (the first is on line 3)"},
        MalformedCase{"ValueAfterRows", with_line(plain, 3, "rows 8"), 3,
                      "unexpected '8' after rows (clues go on the lines below)"},
        MalformedCase{"TooFewRowClues", with_line(plain, 11, ""), 3,
                      "7 row clues under rows, the grid has 8 rows"},
        MalformedCase{"TooManyRowClues", with_line(plain, 11, "0\n1"), 12,
                      "one row clue too many: the grid has 8 rows"},
        // A blank line among the clues is an empty clue, not a separator: one too many.
        MalformedCase{"BlankLineAmongClues", with_line(plain, 5, "\n1,1"), 12,
                      "one row clue too many: the grid has 8 rows"},
        MalformedCase{"TooFewColumnClues", with_line(plain, 20, ""), 12,
                      "7 column clues under columns, the grid has 8 columns"},
        MalformedCase{"BlockNotANumber", with_line(plain, 5, "1,x"), 5,
                      "'x' is not a block length (numbers separated by commas or spaces)"},
        MalformedCase{"SpaceSeparatedNotANumber", with_line(plain, 5, "1 x"), 5,
                      "'x' is not a block length (numbers separated by commas or spaces)"},
        MalformedCase{"SpaceSeparatedOverflow", with_line(plain, 5, "1 4294967297"), 5,
                      "block length '4294967297' is too large"},
        MalformedCase{"SpaceSeparatedZero", with_line(plain, 5, "1 0"), 5,
                      "a block of length 0 in '1 0' (0 stands alone for an empty line)"},
        MalformedCase{"SpaceSeparatedTooLong", with_line(plain, 8, "4 4"), 8,
                      "row 5 clue '4,4' needs 9 cells, the row has 8"},
        MalformedCase{"DotSeparated", with_line(plain, 5, "1.1"), 5,
                      "'1.1' is not a block length (numbers separated by commas or spaces)"},
        MalformedCase{"NegativeBlock", with_line(plain, 5, "-1"), 5,
                      "'-1' is not a block length (numbers separated by commas or spaces)"},
        MalformedCase{"ControlCharacterShownSafely", with_line(plain, 5, std::string("1\x01\x1b[2J", 6)), 5,
                      "'1??[2J' is not a block length (numbers separated by commas or spaces)"},
        MalformedCase{"EmptyBlock", with_line(plain, 5, "1,,1"), 5, "an empty block length in '1,,1'"},
        // Spaces between two commas are no number either.
        MalformedCase{"SpaceBetweenCommas", with_line(plain, 5, "1, ,1"), 5, "an empty block length in '1, ,1'"},
        MalformedCase{"LeadingComma", with_line(plain, 5, ",1 1"), 5, "an empty block length in ',1 1'"},
        MalformedCase{"TrailingComma", with_line(plain, 5, "1,1,"), 5, "an empty block length in '1,1,'"},
        MalformedCase{"BlockOverflow", with_line(plain, 5, "4294967297"), 5,
                      "block length '4294967297' is too large"},
        MalformedCase{"ZeroAmongBlocks", with_line(plain, 5, "1,0"), 5,
                      "a block of length 0 in '1,0' (0 stands alone for an empty line)"},
        MalformedCase{"ClueBeforeAnySection", "3\n" + plain, 1, "'3' stands outside the rows and columns sections"},
        // Any other key ends the section it stands in.
        MalformedCase{"ClueAfterOtherKey", with_line(plain, 8, "title x\n2,2"), 9,
                      "'2,2' stands outside the rows and columns sections"},
        MalformedCase{"RowClueTooLong", with_line(plain, 8, "4,4"), 8, "row 5 clue '4,4' needs 9 cells, the row has 8"},
        MalformedCase{"SingleBlockTooLong", with_line(plain, 7, "9"), 7, "row 4 clue '9' needs 9 cells, the row has 8"},
        MalformedCase{"ColumnClueTooLong", with_line(plain, 20, "1,1,1,1,1"), 20,
                      "column 8 clue '1,1,1,1,1' needs 9 cells, the column has 8"},
        MalformedCase{"BlocksWhoseSumOverflows", with_line(plain, 13, "2147483647,2147483647"), 13,
                      "column 1 clue '2147483647,2147483647' needs 4294967295 cells, the column has 8"},
        MalformedCase{"LineCountedAcrossCrlf", replaced(with_line(plain, 6, "3,x"), "\n", "\r\n"), 6,
                      "'x' is not a block length (numbers separated by commas or spaces)"}),
    [](const ::testing::TestParamInfo<MalformedCase>& case_info) { return case_info.param.name; });

struct ClueTextCase {
    std::string name;
    std::vector<std::int32_t> blocks;
    std::string text;
};

void PrintTo(const ClueTextCase& c, std::ostream* os) { *os << c.name; }

class ClueText : public ::testing::TestWithParam<ClueTextCase> {};

TEST_P(ClueText, JoinsBlocksWithDots) { EXPECT_EQ(clue_text(PuzzleClue{GetParam().blocks, 1, {}}), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Clues, ClueText,
                         ::testing::Values(ClueTextCase{"Empty", {}, "0"}, ClueTextCase{"One", {7}, "7"},
                                           ClueTextCase{"TwoDigits", {15}, "15"},
                                           ClueTextCase{"Several", {3, 1, 12}, "3.1.12"}),
                         [](const ::testing::TestParamInfo<ClueTextCase>& case_info) { return case_info.param.name; });

// `plain` with one to four characters inserted, erased or replaced at random.
std::string damaged_copy(std::mt19937& random) {
    const std::string alphabet = "0123456789,#\" \t\r\nrowscolumnwidthe\x01\xff";
    std::string text = plain;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = random() % (text.size() + 1);
        const char c = alphabet[random() % alphabet.size()];
        switch (random() % 3) {
            case 0: text.insert(at, 1, c); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = c; break;
        }
    }
    return text;
}

// The promises of the header: 8 x 8, one clue a line, blocks of at least 1 that fit their line.
void expect_promises_kept(const Puzzle& puzzle, const std::string& text) {
    ASSERT_EQ(puzzle.width, 8) << text;
    ASSERT_EQ(puzzle.height, 8) << text;
    ASSERT_EQ(puzzle.rows.size(), 8U) << text;
    ASSERT_EQ(puzzle.columns.size(), 8U) << text;
    for (const std::vector<PuzzleClue>* clues : {&puzzle.rows, &puzzle.columns}) {
        for (const PuzzleClue& clue : *clues) {
            std::int64_t cells = clue.blocks.empty() ? 0 : static_cast<std::int64_t>(clue.blocks.size()) - 1;
            for (std::int32_t block : clue.blocks) {
                ASSERT_GE(block, 1) << text;
                cells += block;
            }
            ASSERT_LE(cells, 8) << text;
        }
    }
}

void expect_one_line_naming_a_line_of(const ParseError& error, const std::string& text) {
    ASSERT_FALSE(error.what.empty()) << text;
    ASSERT_EQ(error.message().find_first_of("\r\n"), std::string::npos) << text;
    ASSERT_LE(error.file_line, text.size() + 1) << text;
}

// Damaged copies of a good text: whatever comes back is a puzzle that keeps the promises of
// the header, or an error that names a line of the text. Run under the sanitizers this also
// shows that no input reads out of bounds or overflows.
TEST(DamagedText, GivesAPuzzleWithinItsPromisesOrAnError) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000 && !::testing::Test::HasFatalFailure(); ++round) {
        const std::string text = damaged_copy(random);
        const ParseOutcome outcome = parse_puzzle(text);
        if (const Puzzle* puzzle = std::get_if<Puzzle>(&outcome)) {
            expect_promises_kept(*puzzle, text);
        } else {
            expect_one_line_naming_a_line_of(std::get<ParseError>(outcome), text);
        }
    }
}

}  // namespace
}  // namespace nonogram::testing
