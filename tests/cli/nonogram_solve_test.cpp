// nonogram-solve run as a process on the fixtures: standard output, standard error and exit
// status, from a file or standard input, with its own assets folder or one given by --assets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli_test_support.h"
#include "complete/families.h"
#include "complete/puzzle.h"

namespace nonogram::cli::testing {
namespace {

namespace fs = std::filesystem;

const std::string built_binary = NONOGRAM_BIN_DIR "/nonogram-solve";

struct Process {
    int status;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// The text quoted for the shell.
std::string quoted(const std::string& text) { return "'" + replaced(text, "'", "'\\''") + "'"; }

// How the shell gives the program its standard input and output: redirections such as
// "</dev/null", "<&-" (closed) or ">/dev/full"; an empty `out` catches standard output in the
// scratch folder. Standard error is always caught there.
struct Redirections {
    std::string in = "</dev/null";
    std::string out;
};

// Runs `binary` with `arguments` from the folder `scratch` (so never from the build folder).
Process run_redirected(const TempFolder& scratch, const std::vector<std::string>& arguments,
                       const Redirections& redirections, const std::string& binary = built_binary) {
    std::string command = "cd ";
    command += quoted(scratch.path().string());
    command += " && ";
    command += quoted(binary);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += quoted(argument);
    }
    command += ' ';
    command += redirections.in;
    command += ' ';
    if (redirections.out.empty()) {
        command += '>';
        command += quoted(scratch / "stdout.txt");
    } else {
        command += redirections.out;
    }
    command += " 2>";
    command += quoted(scratch / "stderr.txt");
    std::filesystem::remove(scratch / "stdout.txt");
    const int raw = std::system(command.c_str());
    const int status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    const bool caught = redirections.out.empty();
    return Process{status, caught ? read_text(scratch / "stdout.txt") : "", read_text(scratch / "stderr.txt")};
}

// Runs `binary` with `arguments`, the file `input` as standard input (nothing when empty), both
// output streams caught in `scratch`.
Process run_binary(const TempFolder& scratch, const std::vector<std::string>& arguments,
                   const std::string& input = {}, const std::string& binary = built_binary) {
    Redirections redirections;
    redirections.in = "<" + quoted(input.empty() ? "/dev/null" : input);
    return run_redirected(scratch, arguments, redirections, binary);
}

struct FixtureCase {
    std::string name;
    std::string file;
    int status;
    std::string out;
    std::string err;  // "{path}" stands for the fixture's path
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

const std::string arrow_8 =
    "00011000\n00111100\n01111110\n11111111\n00011000\n00011000\n00011000\n00011000\n";

const std::string mug_10 =
    "0000000000\n0111111100\n0100000111\n0100000101\n0100000101\n"
    "0100000111\n0100000100\n0011111000\n1111111111\n0000000000\n";

const std::string boat_12 =
    "000001000000\n000001100000\n000001110000\n000001111000\n000001111100\n000001000000\n"
    "111111111111\n011111111110\n001111111100\n000000000000\n001010101010\n110101010101\n";

const std::string tree_15 =
    "000000010000000\n000000111000000\n000001111100000\n000011111110000\n000000111000000\n"
    "000001111100000\n000011111110000\n000111111111000\n000001111100000\n000011111110000\n"
    "000111111111000\n001111111111100\n000000010000000\n000000010000000\n000001111100000\n";

class SolveFixture : public ::testing::TestWithParam<FixtureCase> {
protected:
    TempFolder scratch_;
};

TEST_P(SolveFixture, PrintsTheExpectedStreamsAndStatus) {
    const FixtureCase& c = GetParam();
    const Process run = run_binary(scratch_, {fixture(c.file)});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, replaced(c.err, "{path}", fixture(c.file)));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SolveFixture,
    ::testing::Values(
        FixtureCase{"Arrow_8", "arrow_8.non", 0, arrow_8, ""},
        // CRLF, quoted values, comments, trailing blanks and a goal line.
        FixtureCase{"Mug_10_WithFileVariants", "mug_10.non", 0, mug_10, ""},
        // An empty row written as a blank line; width and height after the clues.
        FixtureCase{"Boat_12_BlankClue", "boat_12.non", 0, boat_12, ""},
        // Columns before rows and no final line feed.
        FixtureCase{"Tree_15", "tree_15.non", 0, tree_15, ""},
        FixtureCase{"Frame_8_Undetermined", "frame_8_undetermined.non", 0,
                    "11111111\n10000001\n10550001\n10550001\n10000001\n10000001\n10000001\n11111111\n", ""},
        FixtureCase{"Contradiction_8", "contradiction_8.non", 1,
                    "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n",
                    "No result / impossible combination\n"},
        FixtureCase{"UnsupportedSize_5", "malformed_size_5.non", 2, "",
                    "{path}:2: a grid of 5 x 5 is not supported: the sides must be 8, 10, 12 or 15 cells\n"},
        FixtureCase{"ClueLongerThanItsRow", "malformed_long_clue_8.non", 2, "",
                    "{path}:6: row 3 clue '4,4' needs 9 cells, the row has 8\n"},
        FixtureCase{"BadNumber", "malformed_bad_number_8.non", 2, "",
                    "{path}:15: '2;1' is not a block length (numbers separated by commas or spaces)\n"},
        FixtureCase{"MissingFile", "no_such_puzzle.non", 2, "",
                    "nonogram-solve: cannot read {path}: No such file or directory\n"}),
    [](const ::testing::TestParamInfo<FixtureCase>& case_info) { return case_info.param.name; });

class NonogramSolve : public ::testing::Test {
protected:
    TempFolder scratch_;
};

TEST_F(NonogramSolve, ReadsStandardInput) {
    const Process run = run_binary(scratch_, {"-"}, fixture("tree_15.non"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, tree_15);
    EXPECT_EQ(run.err, "");
}

TEST_F(NonogramSolve, NamesStandardInputInErrors) {
    const Process run = run_binary(scratch_, {"-"}, fixture("malformed_long_clue_8.non"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "<stdin>:6: row 3 clue '4,4' needs 9 cells, the row has 8\n");
}

TEST_F(NonogramSolve, PictureAndStatsTogether) {
    const Process run = run_binary(scratch_, {"--picture", "--stats", fixture("arrow_8.non")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              " 1 2 3 8 8 3 2 1\n"
              " . . . # # . . .  2\n"
              " . . # # # # . .  4\n"
              " . # # # # # # .  6\n"
              " # # # # # # # #  8\n"
              " . . . # # . . .  2\n"
              " . . . # # . . .  2\n"
              " . . . # # . . .  2\n"
              " . . . # # . . .  2\n");
    EXPECT_EQ(run.err, "final total: 16 combinations after 3 passes\n");
}

TEST_F(NonogramSolve, AssetsOptionReplacesTheBuiltFolder) {
    TempFolder assets;
    copy_family(8, assets.path());
    const Process solved = run_binary(scratch_, {"--assets", assets.path().string(), fixture("arrow_8.non")});
    EXPECT_EQ(solved.status, 0);
    EXPECT_EQ(solved.out, arrow_8);

    // Without one file in the given folder the solve fails, though the built folder has it.
    fs::remove(assets.path() / "Combi_X8_6.txt");
    const Process failed = run_binary(scratch_, {"--assets=" + assets.path().string(), fixture("arrow_8.non")});
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, fixture("arrow_8.non") + ":8: Row 3: the combination file for \"6\" cannot be read (" +
                              (assets.path() / "Combi_X8_6.txt").string() + " is missing)\n");
}

TEST_F(NonogramSolve, MissingAssetsFolderGiven) {
    const std::string missing = scratch_ / "no_assets";
    const Process run = run_binary(scratch_, {"--assets", missing, fixture("arrow_8.non")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "nonogram-solve: no assets folder at " + missing +
                           " (build the combination files, or give --assets DIR)\n");
}

// The default folder is ../assets beside the program's own folder, wherever it is started from.
TEST_F(NonogramSolve, DefaultAssetsAreBesideTheProgram) {
    TempFolder install;
    fs::create_directory(install.path() / "bin");
    const std::string binary = install / "bin/nonogram-solve";
    fs::copy_file(built_binary, binary);

    const Process missing = run_binary(scratch_, {fixture("arrow_8.non")}, {}, binary);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "nonogram-solve: no assets folder at " + (install / "assets") +
                               " (build the combination files, or give --assets DIR)\n");

    fs::create_directory(install.path() / "assets");
    copy_family(8, install.path() / "assets");
    const Process solved = run_binary(scratch_, {fixture("arrow_8.non")}, {}, binary);
    EXPECT_EQ(solved.status, 0);
    EXPECT_EQ(solved.out, arrow_8);
    EXPECT_EQ(solved.err, "");
}

// A failed read of standard input is no empty puzzle: it is named, with the system's reason.
TEST_F(NonogramSolve, StandardInputThatCannotBeReadIsSaidSo) {
    Redirections directory;
    directory.in = "<" + quoted(scratch_.path().string());
    const Process from_directory = run_redirected(scratch_, {"-"}, directory);
    EXPECT_EQ(from_directory.status, 2);
    EXPECT_EQ(from_directory.out, "");
    EXPECT_EQ(from_directory.err, "nonogram-solve: cannot read standard input: Is a directory\n");

    Redirections closed;
    closed.in = "<&-";
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-"}, {"--full", "-"}}) {
        const Process from_closed = run_redirected(scratch_, arguments, closed);
        EXPECT_EQ(from_closed.status, 2) << arguments.front();
        EXPECT_EQ(from_closed.out, "") << arguments.front();
        EXPECT_EQ(from_closed.err, "nonogram-solve: cannot read standard input: Bad file descriptor\n")
            << arguments.front();
    }
}

// A failed write of the output is one line on standard error, whatever is written.
TEST_F(NonogramSolve, FailedWriteOfTheOutputIsSaidSo) {
    Redirections full;
    full.out = ">/dev/full";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {fixture("arrow_8.non")}, {"--unique", "--picture", fixture("arrow_8.non")}}) {
        const Process run = run_redirected(scratch_, arguments, full);
        EXPECT_EQ(run.status, 2) << arguments.front();
        EXPECT_EQ(run.err, "nonogram-solve: cannot write to standard output: No space left on device\n")
            << arguments.front();
    }
    Redirections closed;
    closed.out = ">&-";
    const Process run = run_redirected(scratch_, {fixture("arrow_8.non")}, closed);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "nonogram-solve: cannot write to standard output: Bad file descriptor\n");
}

// A batch as a process: a folder of a temporary directory, with a name JSON must escape, a file
// that does not parse, and one that is no puzzle; lines on stdout, the summary alone on stderr.
TEST_F(NonogramSolve, BatchOfAFolder) {
    const TempFolder puzzles;
    const std::string line_solved = "width 3\nheight 2\nrows\n1\n3\ncolumns\n2\n1\n1\n";
    write_text(puzzles / "a.non", line_solved);
    write_text(puzzles / "b\n\"quoted\".non", "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n");
    write_text(puzzles / "c.non", "width 2\n");
    write_text(puzzles / "d.txt", line_solved);
    const Process run = run_binary(scratch_, {"--batch", "--jobs", "3", puzzles.str()});
    const std::string dir = puzzles.str();
    EXPECT_EQ(output_lines(run.out),
              (std::vector<std::string>{
                  R"({"file":")" + dir + R"(/a.non","width":3,"height":2,"verdict":"unique","line_solved":true,)"
                                         R"("difficulty":"line","line_passes":2,"open_after_lines":0,"search_cells":0,)"
                                         R"("ms":T})",
                  R"({"file":")" + dir + R"(/b\n\"quoted\".non","width":2,"height":2,"verdict":"multiple",)"
                                         R"("line_solved":false,"difficulty":"search","line_passes":0,)"
                                         R"("open_after_lines":4,"search_cells":4,"ms":T})",
                  R"({"file":")" + dir + R"(/c.non","error":"no height given"})"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("nonogram-solve: 2 puzzles checked in ")) << run.err;
    EXPECT_TRUE(run.err.ends_with(" s with 3 jobs: 1 unique, 1 multiple, 0 none, 0 timeout; 1 solved by line logic "
                                  "alone; 1 error\n"))
        << run.err;
}

// Output that cannot be written ends the batch at once with one line, its workers stopped.
TEST_F(NonogramSolve, BatchToAFullDiskStops) {
    const TempFolder puzzles;
    for (int k = 0; k < 40; ++k) {
        write_text(puzzles / (std::to_string(k) + ".non"), "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n");
    }
    Redirections full;
    full.out = ">/dev/full";
    const Process run = run_redirected(scratch_, {"--batch", "--jobs", "4", puzzles.str()}, full);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "nonogram-solve: cannot write to standard output: No space left on device\n");
}

// What a child does between fork and exec, with async-signal-safe calls only; false when it cannot,
// and the child then exits with the status `setup_failed` instead of running the program.
using ChildSetup = std::function<bool()>;
constexpr int setup_failed = 125;

// How a child's standard output file is opened: emptied first, or appended to.
enum class OutputOpen { Truncate, Append };

// Starts nonogram-solve with `arguments` from `scratch`, standard input /dev/null, standard output
// to scratch/stdout.txt and standard error to scratch/stderr.txt, after `setup` if given. Returns
// the child's process id, or -1 when it cannot be started.
pid_t start_child(const TempFolder& scratch, const std::vector<std::string>& arguments, const ChildSetup& setup = {},
                  OutputOpen output = OutputOpen::Truncate) {
    const std::string out_path = scratch / "stdout.txt";
    const std::string err_path = scratch / "stderr.txt";
    std::vector<std::string> argv_text{built_binary};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argv_text) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int out_flags = O_WRONLY | O_CREAT | (output == OutputOpen::Append ? O_APPEND : O_TRUNC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_path.c_str(), out_flags, 0644);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(scratch.path().c_str()) != 0) {
            ::_exit(126);
        }
        if (setup && !setup()) ::_exit(setup_failed);
        ::execv(built_binary.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits for the child `pid` to end: its exit status (-1 when it did not exit normally) and the
// two files its output went to.
Process wait_child(const TempFolder& scratch, pid_t pid) {
    int raw = 0;
    if (pid < 0 || ::waitpid(pid, &raw, 0) != pid) return Process{-1, "", "no child"};
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return Process{status, read_text(scratch / "stdout.txt"), read_text(scratch / "stderr.txt")};
}

// Permissions that modes bind: as root, those of the user nobody (65534); anyone else keeps their own.
bool as_ordinary_user() {
    if (::geteuid() != 0) return true;
    constexpr uid_t nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

// Starts nonogram-solve with `arguments` from `scratch`, waits until a whole line has gone out and
// kills it with SIGKILL. Waiting for output rather than a fixed time keeps the kill in the middle
// of the batch however fast the machine is. The status is -1 when the process ended before the
// kill (or never wrote a line within a minute).
Process run_killed_after_first_line(const TempFolder& scratch, const std::vector<std::string>& arguments) {
    const std::string out_path = scratch / "stdout.txt";
    const std::string err_path = scratch / "stderr.txt";
    const pid_t pid = start_child(scratch, arguments);
    if (pid < 0) return Process{-1, "", "fork failed"};
    bool killed = false;
    for (int waited_ms = 0; waited_ms < 60'000; ++waited_ms) {
        if (read_text(out_path).find('\n') != std::string::npos) {
            killed = ::kill(pid, SIGKILL) == 0;
            break;
        }
        int ignored = 0;
        if (::waitpid(pid, &ignored, WNOHANG) == pid) return Process{-1, read_text(out_path), read_text(err_path)};
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!killed) ::kill(pid, SIGKILL);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    const int status = (killed && WIFSIGNALED(raw)) ? 128 + WTERMSIG(raw) : -1;
    return Process{status, read_text(out_path), read_text(err_path)};
}

// Killed in the middle of a batch, the output holds whole lines only: each went out in one write.
TEST_F(NonogramSolve, BatchKilledLeavesWholeLines) {
    const TempFolder puzzles;
    for (std::uint64_t k = 0; k < 300; ++k) {
        const complete::Puzzle puzzle = complete::puzzle_of(complete::random_grid(25, 25, 0.5, k));
        std::string text = "width 25\nheight 25\nrows\n";
        for (const std::vector<complete::Clue>* clues : {&puzzle.rows(), &puzzle.columns()}) {
            if (clues == &puzzle.columns()) text += "columns\n";
            for (const complete::Clue& clue : *clues) {
                for (std::size_t i = 0; i < clue.size(); ++i) {
                    if (i > 0) text += ',';
                    text += std::to_string(clue[i]);
                }
                text += clue.empty() ? "0\n" : "\n";
            }
        }
        write_text(puzzles / (std::to_string(1000 + k) + ".non"), text);
    }
    const Process run = run_killed_after_first_line(scratch_, {"--batch", "--jobs", "2", puzzles.str()});
    ASSERT_EQ(run.status, 128 + SIGKILL) << "not killed in the middle: " << run.err;
    ASSERT_TRUE(run.out.empty() || run.out.back() == '\n') << "a line cut short";
    const std::vector<std::string> lines = output_lines(run.out);
    EXPECT_LT(lines.size(), 300U);
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("{\"file\":\"" + puzzles.str() + "/1")) << line;
        EXPECT_TRUE(line.ends_with(",\"ms\":T}")) << line;
    }
}

// A folder that can be listed but not searched (mode 0644), walked as an ordinary user: every
// entry in it is an error line, a folder and a link as much as a puzzle's file, since none can be
// looked into, and the exit status says so.
TEST_F(NonogramSolve, BatchOfAFolderThatCannotBeSearched) {
    const TempFolder puzzles;
    const std::string puzzle = "width 1\nheight 1\nrows\n1\ncolumns\n1\n";
    write_text(puzzles / "a.non", puzzle);
    fs::create_directories(puzzles.path() / "shut/sub");
    write_text(puzzles / "shut/b.non", puzzle);
    write_text(puzzles / "shut/sub/c.non", puzzle);
    fs::create_symlink("../a.non", puzzles.path() / "shut/link");
    constexpr fs::perms listed_only =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(puzzles.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(puzzles.path() / "shut", listed_only);
    const Process run =
        wait_child(scratch_, start_child(scratch_, {"--batch", "--jobs", "2", puzzles.str()}, as_ordinary_user));
    fs::permissions(puzzles.path() / "shut", fs::perms::owner_all);
    if (run.status == setup_failed) GTEST_SKIP() << "cannot run as an ordinary user";
    const std::string dir = puzzles.str();
    const std::string denied = R"(","error":"cannot read: Permission denied"})";
    EXPECT_EQ(output_lines(run.out),
              (std::vector<std::string>{
                  R"({"file":")" + dir +
                      R"(/a.non","width":1,"height":1,"verdict":"unique","line_solved":true,)"
                      R"("difficulty":"line","line_passes":1,"open_after_lines":0,"search_cells":0,)"
                      R"("ms":T})",
                  R"({"file":")" + dir + "/shut/b.non" + denied, R"({"file":")" + dir + "/shut/link" + denied,
                  R"({"file":")" + dir + "/shut/sub" + denied}));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.ends_with("; 1 solved by line logic alone; 3 errors\n")) << run.err;
}

// How a batch's standard output file is opened, and what it held before.
struct CutShortCase {
    std::string name;
    OutputOpen output;
    std::string before;
};

void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.name; }

class BatchCutShort : public ::testing::TestWithParam<CutShortCase> {
protected:
    TempFolder scratch_;
};

// A batch into a regular file whose size limit falls in the middle of a line: the write there
// fails (EFBIG, SIGXFSZ ignored, as a full disk gives ENOSPC), the batch stops with one line on
// standard error, and the file is left at its last whole line, after what it held before.
TEST_P(BatchCutShort, LeavesTheFileAtItsLastWholeLine) {
    const CutShortCase& c = GetParam();
    const TempFolder puzzles;
    for (int k = 10; k < 50; ++k) {
        write_text(puzzles / (std::to_string(k) + ".non"), "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n");
    }
    const std::vector<std::string> arguments{"--batch", "--jobs", "2", puzzles.str()};
    const Process whole = wait_child(scratch_, start_child(scratch_, arguments));
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::vector<std::string> lines = output_lines(whole.out);
    ASSERT_EQ(lines.size(), 40U);
    // Sixty bytes into the fourth line: each line is over 100 bytes, its "ms" a few digits.
    std::size_t three_lines = 0;
    for (int k = 0; k < 3; ++k) three_lines = whole.out.find('\n', three_lines) + 1;
    const auto limit = static_cast<rlim_t>(c.before.size() + three_lines + 60);

    write_text(scratch_ / "stdout.txt", c.before);
    const ChildSetup limited = [limit] {
        const rlimit size{limit, limit};
        return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &size) == 0;
    };
    const Process cut = wait_child(scratch_, start_child(scratch_, arguments, limited, c.output));
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err, "nonogram-solve: cannot write to standard output: File too large\n");
    ASSERT_TRUE(cut.out.starts_with(c.before)) << cut.out;
    EXPECT_EQ(output_lines(cut.out.substr(c.before.size())),
              std::vector<std::string>(lines.begin(), lines.begin() + 3));
    EXPECT_TRUE(cut.out.ends_with('\n')) << "a line cut short: " << cut.out.substr(cut.out.rfind('\n') + 1);
}

INSTANTIATE_TEST_SUITE_P(Outputs, BatchCutShort,
                         ::testing::Values(CutShortCase{"Emptied", OutputOpen::Truncate, ""},
                                           CutShortCase{"AppendedTo", OutputOpen::Append, "an earlier line\n"}),
                         [](const ::testing::TestParamInfo<CutShortCase>& case_info) { return case_info.param.name; });

TEST_F(NonogramSolve, HelpExitsZero) {
    const Process run = run_binary(scratch_, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("usage: nonogram-solve ")) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace nonogram::cli::testing
