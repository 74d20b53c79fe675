// nonogram-solve on colour puzzles and on the formats puzzles are shared in: the colour puzzles
// of tests/data/colour against the verdicts their names give, every mode's output, the shades on a
// terminal, --format and --convert, and --batch's lines for bundles, formats and goals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/colour_solve.h"
#include "cli/solve_status.h"
#include "cli_test_support.h"
#include "complete/colour_puzzle.h"
#include "engine/puzzle_formats.h"
#include "support/case_names.h"
#include "support/colour_brute_force.h"

namespace nonogram::cli::testing {
namespace {

namespace fs = std::filesystem;

const fs::path colour_dir = fixtures_dir / "colour";

// 4 x 2, red (a) and blue (b): "aabb" over "0ab0"; its columns' clues settle it with the rows'.
const std::string small_colour =
    "width 4\nheight 2\ncolor a #ff0000\ncolor b #0000ff\nrows\n2a,2b\n1a,1b\ncolumns\n1a\n2a\n2b\n1b\n";

Puzzle read_one(const std::string& text) {
    const std::variant<ReadPuzzles, ParseError> read = read_puzzles(text, SizeRule::AnySize);
    return std::get<Puzzle>(std::get<ReadPuzzles>(read).puzzles.front().outcome);
}

// The solutions a --unique run printed, each back as a grid of the puzzle.
std::vector<complete::ColourGrid> printed_solutions(const Puzzle& puzzle, const std::string& out) {
    const std::string symbols = printed_symbols(puzzle);
    const std::size_t first_line = out.find('\n');
    std::vector<complete::ColourGrid> grids;
    std::string block;
    std::istringstream lines(out.substr(first_line + 1));
    const auto close = [&] {
        if (block.empty()) return;
        grids.push_back(complete::colour_grid_from_text(block, symbols, 0).value());
        block.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            close();
        } else {
            block += line + "\n";
        }
    }
    close();
    return grids;
}

// ---- The colour puzzles of our own making, against their names' verdicts ------------------------

std::vector<std::string> colour_files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(colour_dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class OwnColourPuzzle : public ::testing::TestWithParam<std::string> {};

// The verdict is the name's first word: by construction (see each file's comment) or, for the
// small ones, by a listing of every arrangement, which this test makes too.
TEST_P(OwnColourPuzzle, HasTheVerdictOfItsNameAndSolutionsThatFit) {
    const std::string name = GetParam();
    const std::string verdict = name.substr(0, name.find('_'));
    const std::string path = (colour_dir / name).string();
    const CommandRun run = run_command({"--unique", path});
    ASSERT_EQ(run.out.substr(0, run.out.find('\n')), verdict) << run.err;
    EXPECT_EQ(run.status, verdict == "none" ? exit_contradiction : exit_solved);
    const Puzzle puzzle = read_one(read_text(path));
    const complete::ColourPuzzle solved = std::get<complete::ColourPuzzle>(colour_puzzle(puzzle));
    const std::vector<complete::ColourGrid> solutions = printed_solutions(puzzle, run.out);
    EXPECT_EQ(solutions.size(), verdict == "none" ? 0U : verdict == "unique" ? 1U : 2U);
    for (const complete::ColourGrid& solution : solutions) EXPECT_TRUE(complete::satisfies(solved, solution));
    if (puzzle.goal && verdict == "unique") {
        EXPECT_EQ(goal_mismatch(puzzle), std::nullopt);
        std::vector<complete::Colours> goal;
        for (const std::int32_t cell : puzzle.goal->cells) goal.push_back(complete::colour_bit(cell));
        EXPECT_EQ(solutions.front().cells(), goal);
    }
    if (puzzle.width * puzzle.height <= 36) {
        const std::size_t listed = complete::testing::brute_force_colour_solutions(solved, 2).size();
        EXPECT_EQ(listed, verdict == "none" ? 0U : verdict == "unique" ? 1U : 2U);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OwnColourPuzzle, ::testing::ValuesIn(colour_files()),
                         [](const ::testing::TestParamInfo<std::string>& tested) {
                             return nonogram::testing::name_part(tested.param);
                         });

// ---- Every mode's output on a colour puzzle -----------------------------------------------------

struct ModeCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ColourModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ColourModes, PrintAndExitAsDocumented) {
    const ModeCase& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    arguments.emplace_back("-");
    const CommandRun run = run_command(arguments, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

const std::string no_solution = replaced(small_colour, "1a,1b\ncolumns", "1b,1a\ncolumns");

INSTANTIATE_TEST_SUITE_P(
    Modes, ColourModes,
    ::testing::Values(
        ModeCase{"Line", {"--line"}, small_colour, exit_solved, "aabb\n0ab0\n", ""},
        // The bottom row is settled; the a cells above it may take either diagonal.
        ModeCase{"LineLeavesWhatLinesCannotSee",
                 {"--line"},
                 "width 2\nheight 3\nrows\n1a\n1a\n2b\ncolumns\n1a,1b\n1a,1b\n",
                 exit_solved,
                 "??\n??\nbb\n",
                 ""},
        ModeCase{"Full", {"--full"}, small_colour, exit_solved, "aabb\n0ab0\n", ""},
        ModeCase{"Unique", {"--unique"}, small_colour, exit_solved, "unique\naabb\n0ab0\n", ""},
        ModeCase{"UniqueNone",
                 {"--unique"},
                 no_solution,
                 exit_contradiction,
                 "none\n",
                 "No result / impossible combination\n"},
        ModeCase{"Picture",
                 {"--full", "--picture"},
                 small_colour,
                 exit_solved,
                 " 1a 2a 2b 1b\n  a  a  b  b  2a 2b\n  .  a  b  .  1a 1b\n",
                 ""},
        ModeCase{"Trace",
                 {"--line", "--trace"},
                 "width 2\nheight 1\nrows\n1a,1b\ncolumns\n1a\n1b\n",
                 exit_solved,
                 "ab\n",
                 "row 1 (1a 1b): c1 a, c2 b\n"},
        ModeCase{"Stats",
                 {"--unique", "--stats"},
                 small_colour,
                 exit_solved,
                 "unique\naabb\n0ab0\n",
                 "line solves: 7, counting rounds: 0, probes: 0, cells searched: 0, search calls: 0\n"},
        ModeCase{"TimeoutPrintsWhatIsKnown",
                 {"--full", "--timeout", "1e-9"},
                 small_colour,
                 exit_timed_out,
                 "????\n????\n",
                 "nonogram-solve: the time limit of 1e-09 s ran out; the grid holds the cells known so far (? not "
                 "yet known)\n"},
        ModeCase{"DefaultModeRefusesColours",
                 {},
                 "width 8\nheight 8\nrows\n2a,2b\n0\n0\n0\n0\n0\n0\n0\ncolumns\n1a\n1a\n1b\n1b\n0\n0\n0\n0\n",
                 exit_input_error,
                 "",
                 "<stdin>: a puzzle of 2 colours: the app's solver takes black and white; --line, --full and "
                 "--unique solve colours\n"},
        ModeCase{"BundleOutsideBatch",
                 {"--full"},
                 small_colour + "====\n" + small_colour,
                 exit_input_error,
                 "",
                 "<stdin>: 2 puzzles in one file: one is solved at a time (--batch checks each)\n"},
        ModeCase{"FaultOfABundlesSecondPuzzle",
                 {"--full"},
                 small_colour + "====\n" + no_solution + "rows\n",
                 exit_input_error,
                 "",
                 "<stdin>:26: a second rows section (the first is on line 18)\n"}),
    [](const ::testing::TestParamInfo<ModeCase>& tested) { return tested.param.name; });

// On a terminal that shows colours each cell of a colour is drawn on its shade; a black-and-white
// grid never is.
TEST(Shades, DrawColourCellsOnTheirShadesOnlyWhereAsked) {
    const auto run_with = [](const std::string& input, bool shades) {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        const std::vector<std::string> arguments{"--full", "-"};
        EXPECT_EQ(run_cli(arguments, in, out, err, NONOGRAM_ASSETS_DIR, Terminals{true, false, shades}), exit_solved);
        return out.str();
    };
    const std::string shaded = run_with(small_colour, true);
    EXPECT_EQ(shaded.substr(0, shaded.find('\n')),
              "\x1b[48;2;255;0;0m\x1b[97ma\x1b[0m\x1b[48;2;255;0;0m\x1b[97ma\x1b[0m"
              "\x1b[48;2;0;0;255m\x1b[97mb\x1b[0m\x1b[48;2;0;0;255m\x1b[97mb\x1b[0m");
    EXPECT_EQ(run_with(small_colour, false), "aabb\n0ab0\n");
    EXPECT_EQ(run_with("width 2\nheight 1\nrows\n2\ncolumns\n1\n1\n", true), "11\n");
}

// ---- --format and --convert ---------------------------------------------------------------------

TEST(Format, InsistsOnTheFormatNamed) {
    const std::string game_id = "2x1:1/1/2\n";
    EXPECT_EQ(run_command({"--full", "-"}, game_id).out, "11\n");
    const CommandRun as_non = run_command({"--full", "--format", "non", "-"}, game_id);
    EXPECT_EQ(as_non.status, exit_input_error);
    EXPECT_EQ(as_non.err, "<stdin>:1: '2x1:1/1/2' stands outside the rows and columns sections\n");
    const CommandRun unknown = run_command({"--full", "--format=png", "-"}, game_id);
    EXPECT_EQ(unknown.err, "nonogram-solve: --format takes one of non, xml, g, mk, nin, cwd, pbm, gameid, not 'png'\n");
}

struct ConvertCase {
    std::string name;
    std::string format;
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class Convert : public ::testing::TestWithParam<ConvertCase> {};

// A black-and-white puzzle with its goal converted, then solved from the converted text: the same
// solution, in every format.
TEST_P(Convert, WritesAPuzzleTheSolverReadsBack) {
    const std::string picture = "P1\n4 3\n1 1 0 1\n0 1 1 1\n1 0 0 0\n";
    const CommandRun converted = run_command({"--convert", GetParam().format, "-"}, picture);
    ASSERT_EQ(converted.status, exit_solved) << converted.err;
    EXPECT_EQ(converted.err, "");
    const CommandRun solved = run_command({"--unique", "-"}, converted.out);
    EXPECT_EQ(solved.out, "unique\n1101\n0111\n1000\n") << converted.out;
}

INSTANTIATE_TEST_SUITE_P(Formats, Convert,
                         ::testing::Values(ConvertCase{"Non", "non"}, ConvertCase{"Xml", "xml"}, ConvertCase{"G", "g"},
                                           ConvertCase{"Mk", "mk"}, ConvertCase{"Nin", "nin"},
                                           ConvertCase{"Cwd", "cwd"}, ConvertCase{"Pbm", "pbm"},
                                           ConvertCase{"GameId", "gameid"}),
                         [](const ::testing::TestParamInfo<ConvertCase>& tested) { return tested.param.name; });

TEST(Convert, KeepsColoursAndBundlesOrSaysWhyNot) {
    const CommandRun xml = run_command({"--convert", "xml", "-"}, small_colour + "====\n" + small_colour);
    ASSERT_EQ(xml.status, exit_solved) << xml.err;
    const std::variant<ReadPuzzles, ParseError> read = read_puzzles(xml.out, SizeRule::AnySize);
    ASSERT_TRUE(std::holds_alternative<ReadPuzzles>(read));
    EXPECT_EQ(std::get<ReadPuzzles>(read).format, PuzzleFormat::WebpbnXml);
    EXPECT_EQ(std::get<ReadPuzzles>(read).puzzles.size(), 2U);
    EXPECT_EQ(run_command({"--unique", "-"}, xml.out).err,
              "<stdin>: 2 puzzles in one file: one is solved at a time (--batch checks each)\n");

    const CommandRun mk = run_command({"--convert", "mk", "-"}, small_colour);
    EXPECT_EQ(mk.status, exit_input_error);
    EXPECT_EQ(mk.out, "");
    EXPECT_EQ(mk.err, "<stdin>: cannot be written as mk: the .mk format has no colours\n");
    const CommandRun with_mode = run_command({"--convert", "non", "--full", "-"}, small_colour);
    EXPECT_EQ(with_mode.err,
              "nonogram-solve: --convert writes the puzzle in another format and solves nothing: it takes --format "
              "only\n");
}

// ---- --batch: bundles, formats, colours and goals -----------------------------------------------

TEST(BatchFormats, GiveALineForEachPuzzleWithFormatColoursAndGoal) {
    const TempFolder folder;
    const fs::path& root = folder.path();
    // A bundle of two: the second's goal fits, and another solution exists.
    const std::string diagonal = "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\ngoal \"1001\"\n";
    write_text(root / "a.nonpack", small_colour + "goal \"aabb0ab0\"\n====\n" + diagonal);
    // A goal that does not fit its clues.
    write_text(root / "b.non", replaced(small_colour, "1b\n", "1b\ngoal \"aabb00b0\"\n"));
    write_text(root / "c.pbm", "P1\n2 1\n1 0\n");
    write_text(root / "d.xml", "<puzzle><clues>");
    write_text(root / "e.txt", "not walked");
    const CommandRun run = run_command({"--batch", "--jobs", "2", root.string()});
    const std::string dir = root.string();
    const std::vector<std::string> expected{
        "{\"file\":\"" + dir +
            "/a.nonpack#1\",\"width\":4,\"height\":2,\"verdict\":\"unique\",\"line_solved\":true,\"difficulty\":"
            "\"line\",\"line_passes\":2,\"open_after_lines\":0,\"search_cells\":0,\"colours\":2,\"goal\":\"unique\","
            "\"ms\":T}",
        "{\"file\":\"" + dir +
            "/a.nonpack#2\",\"width\":2,\"height\":2,\"verdict\":\"multiple\",\"line_solved\":false,\"difficulty\":"
            "\"search\",\"line_passes\":0,\"open_after_lines\":4,\"search_cells\":4,\"goal\":\"another\",\"ms\":T}",
        "{\"file\":\"" + dir +
            "/b.non\",\"width\":4,\"height\":2,\"verdict\":\"unique\",\"line_solved\":true,\"difficulty\":\"line\","
            "\"line_passes\":2,\"open_after_lines\":0,\"search_cells\":0,\"colours\":2,\"goal\":\"wrong\",\"goal_"
            "error\":"
            "\"row 2 of the goal reads '1b' where its clue is '1a 1b'\",\"ms\":T}",
        "{\"file\":\"" + dir +
            "/c.pbm\",\"width\":2,\"height\":1,\"verdict\":\"unique\",\"line_solved\":true,\"difficulty\":\"line\","
            "\"line_passes\":1,\"open_after_lines\":0,\"search_cells\":0,\"format\":\"pbm\",\"goal\":\"unique\","
            "\"ms\":T}",
        "{\"file\":\"" + dir + "/d.xml\",\"error\":\"line 1: <clues> is not closed\"}"};
    EXPECT_EQ(output_lines(run.out), expected);
    EXPECT_EQ(run.status, exit_input_error);
}

}  // namespace
}  // namespace nonogram::cli::testing
