// The solve command run in-process: option errors, input errors (names escaped in them, a standard
// input that cannot be read), an output that cannot be written, the picture, the statistics, and
// load failures of damaged or missing combination files traced back to the puzzle's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "cli/descriptor_streams.h"
#include "cli/solve_command.h"
#include "cli_test_support.h"

namespace nonogram::cli::testing {
namespace {

// Runs the solve command in-process and compares exit status, standard output and standard error,
// mostly as whole texts, so an extra line fails a test too. Most tests go through run_command,
// which takes standard input as a string; those about failing streams call run_cli with streams of
// their own. Two tables drive the bulk of the cases: one of bad arguments and inputs, one of
// outputs sent to a full device. The last fixture copies the width-8 combination files into a
// temporary folder, where a test spoils one before it solves.
const std::string arrow_grid =
    "00011000\n"
    "00111100\n"
    "01111110\n"
    "11111111\n"
    "00011000\n"
    "00011000\n"
    "00011000\n"
    "00011000\n";

TEST(SolveCommand, HelpGoesToStandardOutput) {
    const CommandRun result = run_command({"--help"});
    EXPECT_EQ(result.status, exit_solved);
    // Compared with usage_text() itself, so a change of wording there does not break this test.
    EXPECT_EQ(result.out, usage_text());
    EXPECT_EQ(result.err, "");
}

TEST(SolveCommand, ReadsStandardInputForDash) {
    const CommandRun result = run_command({"-"}, read_text(fixture("arrow_8.non")));
    EXPECT_EQ(result.status, exit_solved);
    EXPECT_EQ(result.out, arrow_grid);
    EXPECT_EQ(result.err, "");
}

TEST(SolveCommand, StatsAddTotalAndPassesOnStandardError) {
    const CommandRun result = run_command({"--stats", fixture("arrow_8.non")});
    EXPECT_EQ(result.status, exit_solved);
    // The grid is the same as without --stats: the figures go to standard error, so a program
    // reading the output is not disturbed by them.
    EXPECT_EQ(result.out, arrow_grid);
    // Every line down to one combination: 16 in all, and the third pass confirms nothing changes.
    EXPECT_EQ(result.err, "final total: 16 combinations after 3 passes\n");
}

TEST(SolveCommand, PictureShowsUndeterminedCellsAndTheClues) {
    // Rows 3 and 4 and columns 3 and 4 each have a middle 1 that falls in the same four cells.
    // Either diagonal of that square fits, so line by line the cells stay open and are drawn as
    // '?'. The status is still exit_solved. Column clues are aligned at the bottom, which is why
    // the first line shows numbers over columns 3 and 4 alone.
    const CommandRun result = run_command({"--picture", fixture("frame_8_undetermined.non")});
    EXPECT_EQ(result.status, exit_solved);
    EXPECT_EQ(result.out,
              "     1 1\n"
              "   1 1 1 1 1 1\n"
              " 8 1 1 1 1 1 1 8\n"
              " # # # # # # # #  8\n"
              " # . . . . . . #  1 1\n"
              " # . ? ? . . . #  1 1 1\n"
              " # . ? ? . . . #  1 1 1\n"
              " # . . . . . . #  1 1\n"
              " # . . . . . . #  1 1\n"
              " # . . . . . . #  1 1\n"
              " # # # # # # # #  8\n");
    EXPECT_EQ(result.err, "");
}

TEST(SolveCommand, PictureWidensColumnsForTwoDigitClues) {
    // A clue of 11 or 15 needs two characters, so every column takes three here instead of the two
    // of the 8 x 8 picture.
    const CommandRun result = run_command({"--picture", fixture("tree_15.non")});
    ASSERT_EQ(result.status, exit_solved);
    std::istringstream lines(result.out);
    std::string line;
    std::vector<std::string> head;
    // The count is tested before getline, so no sixth line is read. A shorter output ends the loop
    // early and is caught by the ASSERT, before the indexing below could run past the end.
    for (int k = 0; k < 5 && std::getline(lines, line); ++k) head.push_back(line);
    ASSERT_EQ(head.size(), 5U);
    // Column 8 is blank on this line because it has a single block, the 15 on the line below. That
    // block fills the column, so the first row of the grid, head[3], has its '#' there.
    EXPECT_EQ(head[1], "           1  2  7 11    11  7  2  1");
    EXPECT_EQ(head[2], "  0  0  1  2  3  1  1 15  1  1  3  2  1  0  0");
    EXPECT_EQ(head[3], "  .  .  .  .  .  .  .  #  .  .  .  .  .  .  .  1");
}

TEST(SolveCommand, ContradictionPrintsTheEmptiedGridAndSaysSo) {
    const CommandRun result = run_command({"--picture", "--stats", fixture("contradiction_8.non")});
    EXPECT_EQ(result.status, exit_contradiction);
    // The row whose clue is 8 would be full in a solution; all dots beside that 8 show that the
    // grid was emptied.
    EXPECT_NE(result.out.find(" . . . . . . . .  8\n"), std::string::npos) << result.out;
    // The first 15 characters end with the space after the 0, so the number of passes that follows
    // is left open.
    EXPECT_EQ(result.err.substr(0, 15), "final total: 0 ");
    // The line feed in front makes sure that the message stands on a line of its own, after the
    // statistics.
    EXPECT_TRUE(result.err.ends_with("\nNo result / impossible combination\n")) << result.err;
}

// The name becomes part of the test's name, so it must be unique in the table and made of
// characters GoogleTest allows there.
struct ErrorCase {
    std::string name;
    std::vector<std::string> arguments;  // "{folder}" stands for an existing empty folder
    std::string message;                 // the whole of stderr, without its line feed
};

// GoogleTest finds this overload through the type's namespace, so it must stay in the same
// namespace as ErrorCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class SolveCommandError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SolveCommandError, WritesOneLineAndNothingElse) {
    // Each case gets a new, empty folder, so {folder}/none.non is sure to be missing.
    const TempFolder folder;
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) argument = replaced(argument, "{folder}", folder.path().string());
    const CommandRun result = run_command(arguments);
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    // The folder's path is filled in here as well as in the arguments. The one line feed added is
    // the only one a message may hold, as the escaped cases write theirs as a backslash and an n.
    EXPECT_EQ(result.err, replaced(GetParam().message, "{folder}", folder.path().string()) + "\n");
}

// The test makes no a.non, b.non or x.non, yet the message is about the options: these are checked
// before a puzzle is opened. The values 0 and 1025 lie just outside the range of --jobs, and 2x
// shows that a number with something after it is refused whole. An empty --assets= counts as no
// folder given. In "\x1b[31m" the hex escape ends at '[', which is no hex digit, so it is the
// single byte 0x1b.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SolveCommandError,
    ::testing::Values(
        ErrorCase{
            "NoPuzzle", {}, "nonogram-solve: no puzzle given: name a .non file, or - for standard input (see --help)"},
        ErrorCase{"OnlyOptions",
                  {"--picture", "--stats"},
                  "nonogram-solve: no puzzle given: name a .non file, or - for standard input (see --help)"},
        ErrorCase{"UnknownOption", {"--fast", "x.non"}, "nonogram-solve: unknown option '--fast' (see --help)"},
        ErrorCase{"TwoPuzzles",
                  {"a.non", "b.non"},
                  "nonogram-solve: one puzzle at a time: both 'a.non' and 'b.non' given (--batch checks many)"},
        ErrorCase{"BatchWithoutPuzzles",
                  {"--batch", "--jobs", "2"},
                  "nonogram-solve: no puzzles given: name .non files or folders of them (see --help)"},
        ErrorCase{
            "BatchWithAMode",
            {"--batch", "--unique", "x.non"},
            "nonogram-solve: --batch checks every puzzle in one way: it takes --jobs, --timeout and --format only"},
        ErrorCase{
            "BatchWithAssets",
            {"--assets", "a", "--batch", "x.non"},
            "nonogram-solve: --batch checks every puzzle in one way: it takes --jobs, --timeout and --format only"},
        ErrorCase{"BatchFromStandardInput",
                  {"--batch", "x.non", "-"},
                  "nonogram-solve: --batch reads files and folders, not standard input"},
        ErrorCase{"JobsWithoutBatch", {"--jobs", "2", "x.non"}, "nonogram-solve: --jobs goes with --batch"},
        ErrorCase{"JobsZero",
                  {"--batch", "--jobs=0", "x.non"},
                  "nonogram-solve: --jobs needs a whole number from 1 to 1024, not '0'"},
        ErrorCase{"JobsTooMany",
                  {"--batch", "--jobs", "1025", "x.non"},
                  "nonogram-solve: --jobs needs a whole number from 1 to 1024, not '1025'"},
        ErrorCase{"JobsNotANumber",
                  {"--batch", "--jobs", "2x", "x.non"},
                  "nonogram-solve: --jobs needs a whole number from 1 to 1024, not '2x'"},
        ErrorCase{
            "JobsWithoutValue", {"--batch", "x.non", "--jobs"}, "nonogram-solve: --jobs needs a number of puzzles"},
        ErrorCase{"JobsTwice", {"--batch", "--jobs", "1", "--jobs=2", "x.non"}, "nonogram-solve: --jobs given twice"},
        ErrorCase{"AssetsWithoutFolder", {"x.non", "--assets"}, "nonogram-solve: --assets needs a folder"},
        ErrorCase{"AssetsEmpty", {"--assets=", "x.non"}, "nonogram-solve: --assets needs a folder"},
        ErrorCase{"AssetsTwice", {"--assets", "a", "--assets=b", "x.non"}, "nonogram-solve: --assets given twice"},
        ErrorCase{"MissingFile",
                  {"{folder}/none.non"},
                  "nonogram-solve: cannot read {folder}/none.non: No such file or directory"},
        ErrorCase{"Directory", {"{folder}"}, "nonogram-solve: cannot read {folder}: Is a directory"},
        ErrorCase{
            "MissingAssetsFolder",
            {"--assets", "{folder}/none", NONOGRAM_TEST_DATA_DIR "/arrow_8.non"},
            "nonogram-solve: no assets folder at {folder}/none (build the combination files, or give --assets DIR)"},
        ErrorCase{"MalformedPuzzle",
                  {NONOGRAM_TEST_DATA_DIR "/malformed_bad_number_8.non"},
                  NONOGRAM_TEST_DATA_DIR "/malformed_bad_number_8.non:15: '2;1' is not a block length (numbers "
                                         "separated by commas or spaces)"},
        // "--" lets a puzzle be named like an option.
        ErrorCase{"PathAfterDoubleDash",
                  {"--", "{folder}/--picture"},
                  "nonogram-solve: cannot read {folder}/--picture: No such file or directory"},
        // Names that are not printable are quoted and escaped: the message stays one line, and
        // nothing of the name reaches the terminal as a control sequence.
        ErrorCase{"LineFeedInPath",
                  {"{folder}/a\nb.non"},
                  "nonogram-solve: cannot read \"{folder}/a\\nb.non\": No such file or directory"},
        ErrorCase{
            "EscapeInOption", {"--\x1b[31m", "x.non"}, "nonogram-solve: unknown option \"--\\x1b[31m\" (see --help)"},
        ErrorCase{"LineFeedInSecondPuzzle",
                  {"a.non", "b\n.non"},
                  "nonogram-solve: one puzzle at a time: both 'a.non' and \"b\\n.non\" given (--batch checks "
                  "many)"},
        ErrorCase{"EscapeInTimeout",
                  {"--full", "--timeout=\x1b[2J", "x.non"},
                  "nonogram-solve: --timeout needs a number of seconds above 0 and at most 1000000, not "
                  "\"\\x1b[2J\""},
        ErrorCase{"LineFeedInAssetsFolder",
                  {"--assets", "{folder}/no\nne", NONOGRAM_TEST_DATA_DIR "/arrow_8.non"},
                  "nonogram-solve: no assets folder at \"{folder}/no\\nne\" (build the combination files, or give "
                  "--assets DIR)"}),
    [](const ::testing::TestParamInfo<ErrorCase>& case_info) { return case_info.param.name; });

TEST(SolveCommand, MalformedStandardInputIsNamedStdin) {
    // The line named is 3, where "rows" stands, because a clue that is not there has no line. The
    // 9 would not fit 8 cells either, but it is the count of clues that is reported.
    const CommandRun result = run_command({"-"}, "width 8\nheight 8\nrows\n9\n");
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "<stdin>:3: 1 row clue under rows, the grid has 8 rows\n");
}

TEST(SolveCommand, MalformedPuzzleWithLineFeedInItsNameIsOneLine) {
    const TempFolder folder;
    const std::string path = (folder.path() / "bad\nname.non").string();
    // Only the width is given, so the error is about something absent and the message has no line
    // number between the name and the text.
    write_text(path, "width 8\n");
    const CommandRun result = run_command({path});
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string chains.
    std::string expected(1, '"');
    expected += folder.path().string();
    expected += "/bad\\nname.non\": no height given\n";
    EXPECT_EQ(result.err, expected);
}

// Standard input read through read(2): a directory fails on the first read, with its reason.
TEST(SolveCommand, StandardInputThatFailsToReadGivesTheReason) {
    const TempFolder folder;
    // Opening a directory for reading succeeds on Linux; it is read(2) that fails, with EISDIR,
    // whose text ends the message.
    const int descriptor = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(descriptor, 0);
    // The stream only points to this buffer, and the buffer reads from the descriptor, so both
    // must last until run_cli returns. The descriptor is closed after that.
    DescriptorInput buffer(descriptor);
    std::istream in(&buffer);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_cli(std::vector<std::string>{"-"}, in, out, err, NONOGRAM_ASSETS_DIR), exit_input_error);
    ::close(descriptor);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "nonogram-solve: cannot read standard input: Is a directory\n");
    // The stream's own exception mask is as it was.
    EXPECT_EQ(in.exceptions(), std::ios::goodbit);
}

TEST(SolveCommand, StandardInputAlreadyBadIsNoEmptyPuzzle) {
    std::istringstream in("width 8\n");
    // The text is there, but the stream is already bad. Without a check of its state this would
    // look like empty input, and the user would be told of a missing width or the like. No system
    // error lies behind it, so the message ends without a reason.
    in.setstate(std::ios::badbit);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_cli(std::vector<std::string>{"-"}, in, out, err, NONOGRAM_ASSETS_DIR), exit_input_error);
    EXPECT_EQ(err.str(), "nonogram-solve: cannot read standard input\n");
}

// Standard output that takes nothing (/dev/full): every output of every mode fails in one line.
struct WriteCase {
    std::string name;
    std::vector<std::string> arguments;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class FullStandardOutput : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FullStandardOutput, SaysSoInOneLine) {
    // Opening /dev/full works and every write to it fails with ENOSPC, so the error can turn up
    // only when output is really written.
    const int descriptor = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(descriptor, 0);
    DescriptorOutput buffer(descriptor);
    std::ostream out(&buffer);
    // Holds a sound puzzle, so nothing but the output can fail. The --help case leaves it unread.
    std::istringstream in(read_text(fixture("arrow_8.non")));
    std::ostringstream err;
    const int status = run_cli(GetParam().arguments, in, out, err, NONOGRAM_ASSETS_DIR);
    ::close(descriptor);
    EXPECT_EQ(status, exit_input_error);
    // This is the whole of standard error: the cases with --stats print no figures, and the
    // timed-out one adds no word about the time.
    EXPECT_EQ(err.str(), "nonogram-solve: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(out.exceptions(), std::ios::goodbit) << "the stream's exception mask is restored";
}

// One case for each kind of output, since each has to notice the failed write. The timeout of 1e-9
// is a billionth of a second, meant to run out before the solver is done.
INSTANTIATE_TEST_SUITE_P(
    Outputs, FullStandardOutput,
    ::testing::Values(WriteCase{"Help", {"--help"}}, WriteCase{"Grid", {"--stats", "-"}},
                      WriteCase{"Picture", {"--picture", "-"}}, WriteCase{"Line", {"--line", "--stats", "-"}},
                      WriteCase{"Full", {"--full", "--picture", "-"}}, WriteCase{"Unique", {"--unique", "-"}},
                      WriteCase{"TimedOut", {"--full", "--timeout=1e-9", "-"}}),
    [](const ::testing::TestParamInfo<WriteCase>& case_info) { return case_info.param.name; });

// A stream that fails without a reason of its own is said to fail all the same.
TEST(SolveCommand, StandardOutputAlreadyBadSaysSo) {
    std::ostringstream out;
    // Setting badbit by hand leaves no system error to quote, unlike /dev/full above, so the
    // message stops after "standard output".
    out.setstate(std::ios::badbit);
    std::istringstream in;
    std::ostringstream err;
    EXPECT_EQ(run_cli(std::vector<std::string>{"--help"}, in, out, err, NONOGRAM_ASSETS_DIR), exit_input_error);
    EXPECT_EQ(err.str(), "nonogram-solve: cannot write to standard output\n");
}

TEST(SolveCommand, RefusesInputBeyondOneMebibyte) {
    // The three header lines are 22 bytes and 1 << 20 is 1048576, so the input is 1048598 bytes,
    // just over the limit. It also lacks all its clues, so the message shows that the size is
    // judged first.
    const CommandRun result = run_command({"-"}, "width 8\nheight 8\nrows\n" + std::string(std::size_t{1} << 20, '\n'));
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "nonogram-solve: standard input is larger than 1 MiB: not a puzzle file\n");
}

// A folder holding the width-8 family, in which the test damages or removes one file.
class SolveWithOwnAssets : public ::testing::Test {
protected:
    // Width 8 is enough because arrow_8.non has 8 rows and 8 columns. Working on a copy keeps the
    // damage away from the files other tests read.
    void SetUp() override { copy_family(8, assets_.path()); }
    // Reads the folder as it is at the time of the call, so a test must do its damage first.
    CommandRun solve_arrow() { return run_command({"--assets", assets_.path().string(), fixture("arrow_8.non")}); }

    TempFolder assets_;
};

// The starting point for the tests below: an undamaged copy solves, so their failures come from
// the one file each of them changes.
TEST_F(SolveWithOwnAssets, SolvesFromTheGivenFolder) {
    const CommandRun result = solve_arrow();
    EXPECT_EQ(result.status, exit_solved);
    EXPECT_EQ(result.out, arrow_grid);
}

// Row 2 of arrow_8.non, on line 7 of the file, is the first line to read Combi_X8_4.txt.
TEST_F(SolveWithOwnAssets, DamagedFileNamesTheLineRowAndFile) {
    write_text(assets_.path() / "Combi_X8_4.txt", "00001111\n0001111\n");
    const CommandRun result = solve_arrow();
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, fixture("arrow_8.non") +
                              ":7: Row 2: the combination file for \"4\" is damaged (line 2 has 7 cells instead of 8) (" +
                              (assets_.path() / "Combi_X8_4.txt").string() + ")\n");
}

// Column 1 of arrow_8.non is "1" (line 16): no row clue reads Combi_X8_1.txt before it.
TEST_F(SolveWithOwnAssets, MissingFileNamesTheLineColumnAndFile) {
    // The rest of the family stays in place, so the rows are read without trouble and the error
    // appears only when the columns are reached.
    std::filesystem::remove(assets_.path() / "Combi_X8_1.txt");
    const CommandRun result = solve_arrow();
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, fixture("arrow_8.non") + ":16: Column 1: the combination file for \"1\" cannot be read (" +
                              (assets_.path() / "Combi_X8_1.txt").string() + " is missing)\n");
}

// A file cut between two lines reads as sound lines; only its length gives it away.
TEST_F(SolveWithOwnAssets, FileCutBetweenLinesIsDamaged) {
    // A block of 4 in 8 cells can start at 8 - 4 + 1 = 5 places, so the file should hold 5
    // combinations. These two are both valid, and only the count tells that the others are gone.
    write_text(assets_.path() / "Combi_X8_4.txt", "00001111\n00011110\n");
    const CommandRun result = solve_arrow();
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, fixture("arrow_8.non") +
                              ":7: Row 2: the combination file for \"4\" is damaged (it holds 2 combinations instead of 5) (" +
                              (assets_.path() / "Combi_X8_4.txt").string() + ")\n");
}

// The combination file's path is escaped like every other name.
TEST_F(SolveWithOwnAssets, MissingFileInAFolderWithAnEscapeInItsName) {
    const std::filesystem::path folder = assets_.path() / "a\x1b[2Jb";
    // The folder must exist before the family is copied into it.
    std::filesystem::create_directory(folder);
    copy_family(8, folder);
    std::filesystem::remove(folder / "Combi_X8_1.txt");
    const CommandRun result = run_command({"--assets", folder.string(), fixture("arrow_8.non")});
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    // The whole path is quoted, with the escape byte written out as \x1b. The puzzle's own path at
    // the front is printable and stays without quotes.
    EXPECT_EQ(result.err, fixture("arrow_8.non") + ":16: Column 1: the combination file for \"1\" cannot be read (\"" +
                              assets_.path().string() + "/a\\x1b[2Jb/Combi_X8_1.txt\" is missing)\n");
}

TEST_F(SolveWithOwnAssets, EmptyFileIsDamaged) {
    write_text(assets_.path() / "Combi_X8_2.txt", "");
    const CommandRun result = solve_arrow();
    EXPECT_EQ(result.status, exit_input_error);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, fixture("arrow_8.non") + ":6: Row 1: the combination file for \"2\" is damaged (the file is empty) (" +
                              (assets_.path() / "Combi_X8_2.txt").string() + ")\n");
}

}  // namespace
}  // namespace nonogram::cli::testing
