// nonogram-solve's complete-solver modes (--line, --full, --unique, --timeout, --trace), in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_test_support.h"

namespace nonogram::cli::testing {
namespace {

// The complete solver's modes read no combination file.
const std::string no_assets = "/nonexistent-assets";

// A puzzle in the .non format from its clues, one string per line ("3,1" or "0").
std::string non_text(std::int32_t width, std::int32_t height, const std::vector<std::string>& rows,
                     const std::vector<std::string>& columns) {
    // The sizes are written as given and never compared with the clue lists, so a caller keeps
    // them in step: width is the number of column clues, height the number of row clues. Every
    // clue ends its own line, as do the words rows and columns.
    std::string text = "width " + std::to_string(width) + "\nheight " + std::to_string(height) + "\nrows\n";
    for (const std::string& clue : rows) text += clue + "\n";
    text += "columns\n";
    for (const std::string& clue : columns) text += clue + "\n";
    return text;
}

// 6 x 3: a row of three, then two diagonals line logic cannot tell apart.
const std::string diagonals = non_text(6, 3, {"3", "1", "1"}, {"1", "1", "1", "0", "1", "1"});
// 5 x 4 with one solution, of which line logic alone settles only the empty last column.
const std::string unique_rectangle = non_text(5, 4, {"1", "1,1", "1,1", "2"}, {"1", "2", "1,1", "1,1", "0"});
// Row two is empty, so both columns must put their 1 in row one. That gives 11 where the clue
// allows a single cell, and line logic alone meets the clash.
const std::string contradiction = non_text(2, 2, {"1", "0"}, {"1", "1"});
// Both sides ask for 8 cells, and no single line forces a cell, yet nothing fits. The two columns
// row one leaves empty must be filled in rows two and four. If row one takes columns 1-2 or 3-4,
// row two gets an adjacent pair against its 1,1; if it takes 2-3, row three does.
const std::string no_solution_lines_miss = non_text(4, 4, {"2", "1,1", "1,1", "1,1"}, {"1,1", "1,1", "1,1", "1,1"});

// One run of the command and all it must give back. The name also becomes part of the test's name,
// so it has to be unique and made of letters, digits and underscores.
struct ModeCase {
    std::string name;
    std::vector<std::string> arguments;  // "-" is appended: the puzzle comes on standard input
    std::string input;
    int status;
    std::string out;           // the whole of standard output
    std::string err_contains;  // a piece of standard error ("" when it must be empty)
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case;
// without it the message would show the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ModeCase& c) { return out << c.name; }

class SolveModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SolveModes, PrintAndExitAsDocumented) {
    const ModeCase& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    // The parameter is const, hence the copy. The dash goes last so that it cannot come between an
    // option and its value, as in --timeout 1e-9.
    arguments.emplace_back("-");
    const CommandRun result = run_command(arguments, c.input, no_assets);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    // An empty piece needs its own branch: find("") succeeds in any string, so the search below
    // would let unexpected error text through.
    if (c.err_contains.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.err_contains), std::string::npos) << result.err;
    }
}

// A 5 in the expected grids is a cell still undecided, and a --line run that stalls still ends
// with exit_solved. In the first case column four is empty, so the row of three fits only in
// columns 1-3; that clears those columns below and leaves the last two columns of rows two and
// three open. A contradiction prints the grid so far under --line but no grid under --full, and
// refused arguments leave standard output empty.
INSTANTIATE_TEST_SUITE_P(
    Modes, SolveModes,
    ::testing::Values(
        ModeCase{"Line_rectangle_leaves_the_diagonals", {"--line"}, diagonals, exit_solved,
                 "111000\n000055\n000055\n", ""},
        // As in the default mode, the grid is printed as far as it got.
        ModeCase{"Line_contradiction", {"--line"}, contradiction, exit_contradiction, "11\n00\n",
                 "No result / impossible combination"},
        ModeCase{"Line_rectangle_stalls", {"--line"}, unique_rectangle, exit_solved,
                 "55550\n55550\n55550\n55550\n", ""},
        ModeCase{"Full_settles_what_lines_cannot", {"--full"}, unique_rectangle, exit_solved,
                 "00010\n10100\n01010\n01100\n", ""},
        ModeCase{"Full_without_solution", {"--full"}, no_solution_lines_miss, exit_contradiction, "",
                 "No result / impossible combination"},
        ModeCase{"Unique", {"--unique"}, unique_rectangle, exit_solved, "unique\n00010\n10100\n01010\n01100\n",
                 ""},
        ModeCase{"Unique_none", {"--unique"}, no_solution_lines_miss, exit_contradiction, "none\n",
                 "No result / impossible combination"},
        ModeCase{"Full_picture_of_a_rectangle", {"--full", "--picture"}, unique_rectangle, exit_solved,
                 "     1 1\n"
                 " 1 2 1 1 0\n"
                 " . . . # .  1\n"
                 " # . # . .  1 1\n"
                 " . # . # .  1 1\n"
                 " . # # . .  2\n",
                 ""},
        // The deadline has passed by the first look at the clock: nothing is known yet.
        ModeCase{"Timeout_prints_what_is_known", {"--full", "--timeout", "1e-9"}, unique_rectangle,
                 exit_timed_out, "55555\n55555\n55555\n55555\n", "the time limit of 1e-09 s ran out"},
        ModeCase{"Timeout_with_equals", {"--unique", "--timeout=1e-9"}, diagonals, exit_timed_out,
                 "555555\n555555\n555555\n", "ran out"},
        ModeCase{"Two_modes", {"--line", "--full"}, diagonals, exit_input_error, "",
                 "choose one of --line, --full and --unique"},
        ModeCase{"Trace_needs_a_mode", {"--trace"}, diagonals, exit_input_error, "",
                 "--trace and --timeout go with --line, --full or --unique"},
        ModeCase{"Timeout_zero", {"--full", "--timeout", "0"}, diagonals, exit_input_error, "",
                 "--timeout needs a number of seconds above 0"},
        ModeCase{"Timeout_not_a_number", {"--full", "--timeout=soon"}, diagonals, exit_input_error, "",
                 "not 'soon'"},
        ModeCase{"Timeout_too_long", {"--full", "--timeout", "1e7"}, diagonals, exit_input_error, "",
                 "at most 1000000"},
        ModeCase{"Side_beyond_200", {"--full"}, non_text(201, 1, {"1"}, std::vector<std::string>(201, "0")),
                 exit_input_error, "", "each side must be 1 to 200 cells"},
        ModeCase{"Default_mode_keeps_its_sizes", {}, diagonals, exit_input_error, "",
                 "only square grids are solved"},
        // The modes read no combination file: a folder given for them is refused, not ignored.
        ModeCase{"Assets_refused_by_line", {"--line", "--assets", "/tmp"}, diagonals, exit_input_error, "",
                 "nonogram-solve: --assets goes with the default mode only: --line, --full and --unique read no "
                 "combination files\n"},
        ModeCase{"Assets_refused_by_unique", {"--assets=/tmp", "--unique"}, diagonals, exit_input_error, "",
                 "--assets goes with the default mode only"}),
    [](const ::testing::TestParamInfo<ModeCase>& tested) { return tested.param.name; });

// A plain TEST, which does not use the fixture class of the same name: the table's cases run under
// Modes/SolveModes, this one under SolveModes.
TEST(SolveModes, MultipleShowsTwoDifferentSolutions) {
    const CommandRun result = run_command({"--unique", "-"}, diagonals, no_assets);
    EXPECT_EQ(result.status, exit_solved);
    const std::string& text = result.out;
    // Fatal on a mismatch, because the fixed offsets below only make sense after this
    // nine-character first line.
    ASSERT_EQ(text.substr(0, 9), "multiple\n");
    // Each solution of diagonals is three lines of six cells and a newline, 21 characters. The
    // first fills positions 9 to 29, the blank line's newline is at 30 and the second starts at
    // 31.
    const std::string first = text.substr(9, 21);
    const std::string second = text.substr(31);
    EXPECT_EQ(text[30], '\n') << "a blank line between the two solutions";
    EXPECT_NE(first, second);
    // The order of the two is left open. As they must also differ, passing means that both
    // solutions were printed, once each.
    for (const std::string& solution : {first, second}) {
        EXPECT_TRUE(solution == "111000\n000010\n000001\n" || solution == "111000\n000001\n000010\n") << solution;
    }
}

TEST(SolveModes, TraceWritesOneDeductionPerLine) {
    const CommandRun result = run_command({"--full", "--trace", "-"}, unique_rectangle, no_assets);
    EXPECT_EQ(result.status, exit_solved);
    // The trace goes to standard error only, so the grid is the same as in a --full run without
    // it.
    EXPECT_EQ(result.out, "00010\n10100\n01010\n01100\n");
    std::istringstream lines(result.err);
    std::vector<std::string> deductions;
    for (std::string line; std::getline(lines, line);) deductions.push_back(line);
    // Stops here on an empty trace, since the loop over the lines would pass with nothing to
    // check.
    ASSERT_FALSE(deductions.empty());
    // Line logic stalls on this puzzle after its last column, so row and column deductions cannot
    // be the whole trace: at least one probe has to appear.
    const bool probed = std::any_of(deductions.begin(), deductions.end(),
                                    [](const std::string& line) { return line.starts_with("probe r"); });
    EXPECT_TRUE(probed) << result.err;
    for (const std::string& line : deductions) {
        // Only the start of a line is checked. Search and counting lines are allowed here but not
        // required.
        const bool known_form = line.starts_with("row ") || line.starts_with("column ") ||
                                line.starts_with("probe ") || line.starts_with("search: ") ||
                                line.starts_with("counting: ");
        EXPECT_TRUE(known_form) << line;
    }
}

}  // namespace
}  // namespace nonogram::cli::testing
