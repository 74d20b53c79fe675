// nonogram-generate run as a process: its output, its exit status and its one-line errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "test_files.h"

namespace nonogram::library::testing {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs the tool with `arguments` (already quoted for the shell), collecting both streams in `scratch`.
ToolRun run_tool(const TempFolder& scratch, const std::string& arguments) {
    // Both files are overwritten by the next run with the same `scratch`, so their text is read
    // into the result before returning.
    const std::string out = scratch / "stdout.txt";
    const std::string err = scratch / "stderr.txt";
    // The adjacent literals and the macro join at compile time. The single quotes let the program
    // and scratch paths hold spaces, but not a single quote.
    const std::string command = "'" NONOGRAM_BIN_DIR "/nonogram-generate' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, hence the unpacking. A shell that
    // cannot find the program exits with 127, which matches neither status expected here, 0 or 2.
    const int status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    return ToolRun{status, read_text(out), read_text(err)};
}

// Inside single quotes the shell leaves spaces and line feeds alone; `path` itself must hold no
// single quote.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

class GenerateTool : public ::testing::Test {
protected:
    // Kept apart from `work_` so that the capture files do not turn up in snapshots of the working
    // folder.
    TempFolder scratch_;  // the tool's captured output
    TempFolder work_;
};

struct UsageErrorCase {
    std::string name;
    std::string arguments;  // "{work}" stands for an existing empty folder, "{file}" for a regular file
    std::string message;    // what stderr must hold, after "nonogram-generate: "
};

void PrintTo(const UsageErrorCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's two folders with the case parameter; the plain GenerateTool tests need no
// parameter.
class GenerateToolError : public GenerateTool, public ::testing::WithParamInterface<UsageErrorCase> {};

TEST_P(GenerateToolError, FailsWithOneLineAndStatusTwo) {
    const UsageErrorCase& c = GetParam();
    const std::string file = work_ / "a_file";
    // Written for each case, even those without "{file}", so that the final snapshot holds exactly
    // this one entry whenever the tool wrote nothing.
    write_text(file, "x");
    std::string arguments = c.arguments;
    std::string message = c.message;
    for (std::string* text : {&arguments, &message}) {
        for (auto [from, to] : {std::pair{std::string("{work}"), work_.str()}, std::pair{std::string("{file}"), file}}) {
            // Searches from the start again after each replacement until no placeholder is left.
            // This ends because the inserted paths do not contain the placeholders themselves.
            for (std::size_t at; (at = text->find(from)) != std::string::npos;) text->replace(at, from.size(), to);
        }
    }
    const ToolRun run = run_tool(scratch_, arguments);
    EXPECT_EQ(run.status, 2);
    // The whole stream is compared, so a second line or a missing line feed fails the test as
    // well.
    EXPECT_EQ(run.err, "nonogram-generate: " + message + "\n");
    EXPECT_EQ(run.out, "");
    // Nothing was written into the working folder.
    EXPECT_EQ(snapshot(work_.path()).size(), 1U);
}

// The arguments reach the shell as written, so values with line feeds or escape bytes carry their
// own single quotes. In those cases "\n" is a real line feed in the argument, while "\\n" in the
// message is a backslash and an n. NoArguments also pins an order: with both options absent, the
// missing --output is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Invocations, GenerateToolError,
    ::testing::Values(
        UsageErrorCase{"NoArguments", "", "missing --output DIR (see --help)"},
        UsageErrorCase{"NoSize", "--output {work}", "missing --size N (see --help)"},
        UsageErrorCase{"NoOutput", "--size 8", "missing --output DIR (see --help)"},
        UsageErrorCase{"OptionWithoutValue", "--output {work} --size", "missing value after --size"},
        UsageErrorCase{"UnknownOption", "--size 8 --output {work} --fast", "unknown argument '--fast' (see --help)"},
        UsageErrorCase{"SizeTwice", "--size 8 --size 10 --output {work}", "--size given twice"},
        UsageErrorCase{"SizeNotInTheTable", "--size 9 --output {work}", "bad size '9': expected 8, 10, 12 or 15"},
        UsageErrorCase{"SizeNotANumber", "--size 8x --output {work}", "bad size '8x': expected 8, 10, 12 or 15"},
        UsageErrorCase{"NegativeSize", "--size -8 --output {work}", "bad size '-8': expected 8, 10, 12 or 15"},
        UsageErrorCase{"BadStep", "--size 8 --output {work} --step cut", "bad step 'cut': expected master, split or all"},
        UsageErrorCase{"StepWithAssets", "--assets {work} --output {work} --step all",
                       "--step cannot be combined with --assets"},
        UsageErrorCase{"MissingOutputDirectory", "--size 8 --output {work}/absent",
                       "output directory does not exist: {work}/absent"},
        UsageErrorCase{"OutputIsAFile", "--size 8 --output {file}", "output directory is not a directory: {file}"},
        UsageErrorCase{"MissingAssetsDirectory", "--assets {work}/absent --output {work}",
                       "assets directory does not exist: {work}/absent"},
        UsageErrorCase{"SplitWithoutInput", "--size 12 --output {work} --step split",
                       "input file missing: {work}/Sous-dossier_x15/ensemble_combinaisons_x12.txt"},
        // Names that are not printable are quoted and escaped, so that the message stays one line.
        UsageErrorCase{"LineFeedInOutputDirectory", "--size 8 --output '{work}/new\nline'",
                       "output directory does not exist: \"{work}/new\\nline\""},
        UsageErrorCase{"EscapeInSize", "--size '\x1b[2J' --output {work}",
                       "bad size \"\\x1b[2J\": expected 8, 10, 12 or 15"},
        UsageErrorCase{"EscapeInOption", "--size 8 --output {work} '--\x1b[31m'",
                       "unknown argument \"--\\x1b[31m\" (see --help)"},
        UsageErrorCase{"LineFeedInStep", "--size 8 --output {work} --step 'a\nb'",
                       "bad step \"a\\nb\": expected master, split or all"}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(GenerateTool, HelpPrintsUsage) {
    const ToolRun run = run_tool(scratch_, "--help");
    EXPECT_EQ(run.status, 0);
    // Compares just the start of the usage text, so the wording after it can change without
    // touching this test.
    EXPECT_TRUE(run.out.starts_with("usage: nonogram-generate --size N --output DIR")) << run.out;
    EXPECT_EQ(run.err, "");
}

// A failed write of the output is one line on standard error, the usage text's as the report's.
TEST_F(GenerateTool, FailedWriteOfTheOutputIsSaidSo) {
    // The command is built here because `run_tool` sends standard output to a file, while this
    // test needs it on /dev/full, the Linux device on which writes fail with "No space left on
    // device".
    const std::string err = scratch_ / "stderr.txt";
    // The explicit std::string gives both list elements one type, which the braced list needs for
    // its deduction. The second run uses the master step to cover the report as well as the usage
    // text.
    for (const std::string& arguments : {std::string("--help"), "--size 8 --step master --output " + quoted(work_.str())}) {
        const std::string command = "'" NONOGRAM_BIN_DIR "/nonogram-generate' " + arguments + " >/dev/full 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << arguments;
        EXPECT_EQ(read_text(err), "nonogram-generate: cannot write to standard output: No space left on device\n")
            << arguments;
    }
}

TEST_F(GenerateTool, UnwritableSubfolderNamesIt) {
    // A regular file takes the name of the subfolder, so the tool cannot create the folder. The
    // name keeps its x15 at the other widths too: here the size is 8.
    write_text(work_ / "Sous-dossier_x15", "x");
    const ToolRun run = run_tool(scratch_, "--size 8 --output " + quoted(work_.str()));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "nonogram-generate: " + (work_ / "Sous-dossier_x15") + ": File exists\n");
}

// The generator's own messages and reports escape a name that is not printable, too.
TEST_F(GenerateTool, FolderWithALineFeedInItsNameIsEscaped) {
    const std::string folder = work_ / "new\nline";
    fs::create_directory(folder);
    // Opens a double quote without closing it: each expectation below appends the rest of the path
    // and then the closing quote, since the whole path is quoted as one.
    const std::string shown = "\"" + work_.str() + "/new\\nline";
    // The folder is new and empty, so the split step finds no input. The master step afterwards
    // succeeds in the same folder, which shows that the line feed alone is no error.
    const ToolRun split = run_tool(scratch_, "--size 12 --output " + quoted(folder) + " --step split");
    EXPECT_EQ(split.status, 2);
    EXPECT_EQ(split.err, "nonogram-generate: input file missing: " + shown + "/Sous-dossier_x15/ensemble_combinaisons_x12.txt\"\n");
    const ToolRun master = run_tool(scratch_, "--size 8 --output " + quoted(folder) + " --step master");
    EXPECT_EQ(master.status, 0) << master.err;
    EXPECT_EQ(master.out, "width 8: master list " + shown + "/ensemble_combinaisons.txt\"\n");
}

TEST_F(GenerateTool, StepsOneByOneGiveTheFamilyInTheSubfolder) {
    const std::string output = "--size 10 --output " + quoted(work_.str());
    // The master step writes to the output folder, while the split step reads a differently named
    // file in the subfolder. The copy below links the two.
    ASSERT_EQ(run_tool(scratch_, output + " --step master").status, 0);
    // All patterns of ten cells, the empty line included: 2 to the power of 10.
    EXPECT_EQ(split_lines(read_text(work_ / "ensemble_combinaisons.txt")).size(), 1024U);

    // The splitter input is prepared by hand, as the two steps expect: here the whole master
    // list, all-'0' line included, which the splitter passes over.
    fs::create_directory(work_.path() / "Sous-dossier_x15");
    fs::copy_file(work_.path() / "ensemble_combinaisons.txt",
                  work_.path() / "Sous-dossier_x15/ensemble_combinaisons_x10.txt");
    const ToolRun split = run_tool(scratch_, output + " --step split");
    ASSERT_EQ(split.status, 0) << split.err;
    EXPECT_EQ(split.out, "width 10: 143 combination files, 1023 patterns in " + (work_ / "Sous-dossier_x15") + "\n");
    // The 143 combination files plus the input file copied in above. The report counts 1023
    // patterns because the all-'0' line is left out of 1024.
    EXPECT_EQ(snapshot(work_.path() / "Sous-dossier_x15").size(), 144U);
}

TEST_F(GenerateTool, AssetsModeCopiesTheFamilyAndRerunsIdentically) {
    TempFolder assets;
    // No --step is given, since the tool refuses it together with --assets.
    const std::string arguments = "--assets " + quoted(assets.str()) + " --output " + quoted(work_.str()) + " --size 8";
    const ToolRun first = run_tool(scratch_, arguments);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto copied = snapshot(assets.path());
    // The same figure as the width 8 case in the asset family test.
    EXPECT_EQ(copied.size(), 54U);
    // Ties three places together: the files copied to the assets folder must match both those in
    // the subfolder and those in the project's own assets folder.
    for (const auto& [name, text] : copied) {
        EXPECT_EQ(text, read_text(work_.path() / "Sous-dossier_x15" / name)) << name;
        EXPECT_EQ(text, read_text(fs::path(NONOGRAM_ASSETS_DIR) / name)) << name;
    }
    // This run finds the output of the first already in place, so it checks that existing files
    // are accepted and end up with the same names and contents.
    ASSERT_EQ(run_tool(scratch_, arguments).status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would try to print the
    // contents of both snapshots.
    EXPECT_TRUE(snapshot(assets.path()) == copied);
}

}  // namespace
}  // namespace nonogram::library::testing
