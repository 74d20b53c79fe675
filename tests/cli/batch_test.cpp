// nonogram-solve --batch in-process: folders of good, unreadable and malformed files with the exact
// lines they give, the order of the lines with many workers, the time limit of each puzzle, file
// names that JSON must escape, the options --batch takes, and the progress on a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/solve_status.h"
#include "cli_test_support.h"
#include "complete/families.h"
#include "complete/puzzle.h"

namespace nonogram::cli::testing {
namespace {

namespace fs = std::filesystem;

// A puzzle in the .non format from its clues, one string per line ("3,1" or "0").
std::string non_text(std::int32_t width, std::int32_t height, const std::vector<std::string>& rows,
                     const std::vector<std::string>& columns) {
    std::string text = "width " + std::to_string(width) + "\nheight " + std::to_string(height) + "\nrows\n";
    for (const std::string& clue : rows) text += clue + "\n";
    text += "columns\n";
    for (const std::string& clue : columns) text += clue + "\n";
    return text;
}

std::string clue_line(const complete::Clue& clue) {
    if (clue.empty()) return "0";
    std::string text;
    for (std::size_t i = 0; i < clue.size(); ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(clue[i]);
    }
    return text;
}

// The .non text of a puzzle the project makes, its clues written with spaces.
std::string non_text(const complete::Puzzle& puzzle) {
    std::vector<std::string> rows;
    std::vector<std::string> columns;
    for (const complete::Clue& clue : puzzle.rows()) rows.push_back(clue_line(clue));
    for (const complete::Clue& clue : puzzle.columns()) columns.push_back(clue_line(clue));
    return non_text(puzzle.width(), puzzle.height(), rows, columns);
}

// Line logic fills the bottom row, then the columns settle the top one: two passes.
const std::string unique_by_lines = non_text(3, 2, {"1", "3"}, {"2", "1", "1"});
// Two solutions that differ in every cell: nothing is settled before the search.
const std::string two_solutions = non_text(2, 2, {"1", "1"}, {"1", "1"});
// The empty row empties both columns' second cells, and then the first row has two cells filled.
const std::string none_by_lines = non_text(2, 2, {"1", "0"}, {"1", "1"});
// Three filled cells by the rows, two by the columns: line logic cannot see it, counting does.
const std::string none_by_counting = non_text(3, 3, {"1", "1", "1"}, {"1", "1", "0"});

// The summary with its seconds replaced by T.
std::string without_seconds(const std::string& err) {
    const std::size_t in = err.find(" checked in ");
    const std::size_t unit = err.find(" s with ");
    if (in == std::string::npos || unit == std::string::npos || unit < in) return err;
    return err.substr(0, in + 12) + "T" + err.substr(unit);
}

std::string hex_of(const std::string& text) {
    std::string hex;
    for (char c : text) {
        constexpr char digits[] = "0123456789abcdef";
        hex += digits[static_cast<unsigned char>(c) >> 4U];
        hex += digits[static_cast<unsigned char>(c) & 0xFU];
    }
    return hex;
}

// A file in the folder: a path relative to it, and its text.
void put(const fs::path& folder, const std::string& name, const std::string& text) {
    fs::create_directories((folder / name).parent_path());
    write_text(folder / name, text);
}

struct FolderCase {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::vector<std::string> lines;  // "{dir}" stands for the folder
    int status;
    std::string summary;  // "T" for the seconds
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class BatchFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(BatchFolder, GivesTheseLinesInOrderAndThisSummary) {
    const FolderCase& c = GetParam();
    const TempFolder folder;
    c.make(folder.path());
    const CommandRun run = run_command({"--batch", "--jobs", "2", folder.str()});
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(replaced(line, "{dir}", folder.str()));
    EXPECT_EQ(output_lines(run.out), expected);
    std::string summary = c.summary;
    summary += '\n';
    EXPECT_EQ(without_seconds(run.err), summary);
    EXPECT_EQ(run.status, c.status);
}

const std::string line_solved_2x3 =
    R"({"file":"{dir}/a.non","width":3,"height":2,"verdict":"unique","line_solved":true,"difficulty":"line",)"
    R"("line_passes":2,"open_after_lines":0,"search_cells":0,"ms":T})";

INSTANTIATE_TEST_SUITE_P(
    Folders, BatchFolder,
    ::testing::Values(
        FolderCase{"Good",
                   [](const fs::path& dir) {
                       put(dir, "a.non", unique_by_lines);
                       put(dir, "b.non", two_solutions);
                       put(dir, "c.non", none_by_lines);
                       put(dir, "d/e.non", none_by_counting);
                       put(dir, "notes.txt", unique_by_lines);
                       put(dir, "upper.NON", unique_by_lines);
                   },
                   {line_solved_2x3,
                    R"({"file":"{dir}/b.non","width":2,"height":2,"verdict":"multiple","line_solved":false,)"
                    R"("difficulty":"search","line_passes":0,"open_after_lines":4,"search_cells":4,"ms":T})",
                    R"({"file":"{dir}/c.non","width":2,"height":2,"verdict":"none","line_solved":false,)"
                    R"("difficulty":"line","line_passes":2,"open_after_lines":null,"search_cells":null,"ms":T})",
                    R"({"file":"{dir}/d/e.non","width":3,"height":3,"verdict":"none","line_solved":false,)"
                    R"("difficulty":"counting","line_passes":1,"open_after_lines":6,"search_cells":0,"ms":T})"},
                   exit_solved,
                   "nonogram-solve: 4 puzzles checked in T s with 2 jobs: 1 unique, 1 multiple, 2 none, 0 timeout; "
                   "1 solved by line logic alone; 0 errors"},
        FolderCase{"Unreadable",
                   [](const fs::path& dir) {
                       put(dir, "x.non", unique_by_lines);
                       put(dir, "sub.non/y.non", two_solutions);
                       fs::create_directory_symlink(".", dir / "loop");
                       fs::create_symlink("self", dir / "self");
                       fs::create_symlink("nowhere", dir / "gone.non");
                       fs::create_symlink("nowhere", dir / "gone.txt");
                       ASSERT_EQ(::mkfifo((dir / "pipe.non").c_str(), 0600), 0);
                   },
                   {R"({"file":"{dir}/gone.non","error":"cannot read: No such file or directory"})",
                    R"({"file":"{dir}/loop","error":"a symbolic link loop: this is the folder {dir} again"})",
                    R"({"file":"{dir}/pipe.non","error":"not a regular file"})",
                    R"({"file":"{dir}/self","error":"cannot read: Too many levels of symbolic links"})",
                    std::string(R"({"file":"{dir}/sub.non/y.non","width":2,"height":2,"verdict":"multiple",)"
                                R"("line_solved":false,"difficulty":"search","line_passes":0,"open_after_lines":4,)"
                                R"("search_cells":4,"ms":T})"),
                    replaced(line_solved_2x3, "a.non", "x.non")},
                   exit_input_error,
                   "nonogram-solve: 2 puzzles checked in T s with 2 jobs: 1 unique, 1 multiple, 0 none, 0 timeout; "
                   "1 solved by line logic alone; 4 errors"},
        FolderCase{"Malformed",
                   [](const fs::path& dir) {
                       put(dir, "a.non", unique_by_lines);
                       put(dir, "empty.non", "");
                       put(dir, "height.non", "width 2\n");
                       put(dir, "huge.non", std::string((std::size_t{1} << 20) + 1, '\n'));
                       put(dir, "number.non", "width 2\nheight 1\nrows\n1 x\ncolumns\n1\n1\n");
                       put(dir, "wide.non", "width 201\nheight 1\n");
                   },
                   {line_solved_2x3, R"({"file":"{dir}/empty.non","error":"no width given"})",
                    R"({"file":"{dir}/height.non","error":"no height given"})",
                    R"({"file":"{dir}/huge.non","error":"larger than 1 MiB: not a puzzle file"})",
                    std::string(R"j({"file":"{dir}/number.non","error":"line 4: 'x' is not a block length )j"
                                R"j((numbers separated by commas or spaces)"})j"),
                    std::string(R"({"file":"{dir}/wide.non","error":"line 2: a grid of 201 x 1 is not supported: )"
                                R"(each side must be 1 to 200 cells"})")},
                   exit_input_error,
                   "nonogram-solve: 1 puzzle checked in T s with 2 jobs: 1 unique, 0 multiple, 0 none, 0 timeout; "
                   "1 solved by line logic alone; 5 errors"},
        // A folder reached again by another way is walked once; each other way is a line that
        // names the first, and no error, since every puzzle of it was checked. A loop stays one.
        FolderCase{"Repeats",
                   [](const fs::path& dir) {
                       put(dir, "a/p.non", unique_by_lines);
                       fs::create_directory_symlink("a", dir / "b");
                       put(dir, "c/readme.txt", "");
                       fs::create_directory_symlink("../a", dir / "c/d");
                       fs::create_directory_symlink("..", dir / "c/up");
                   },
                   {replaced(line_solved_2x3, "a.non", "a/p.non"), R"({"file":"{dir}/b","repeat_of":"{dir}/a"})",
                    R"({"file":"{dir}/c/d","repeat_of":"{dir}/a"})",
                    R"({"file":"{dir}/c/up","error":"a symbolic link loop: this is the folder {dir} again"})"},
                   exit_input_error,
                   "nonogram-solve: 1 puzzle checked in T s with 2 jobs: 1 unique, 0 multiple, 0 none, 0 timeout; "
                   "1 solved by line logic alone; 1 error; 2 repeated folders"},
        FolderCase{"Empty",
                   [](const fs::path& dir) { put(dir, "sub/readme.txt", "not a puzzle"); },
                   {},
                   exit_solved,
                   "nonogram-solve: 0 puzzles checked in T s with 2 jobs: 0 unique, 0 multiple, 0 none, 0 timeout; "
                   "0 solved by line logic alone; 0 errors"},
        FolderCase{"MixedSizes",
                   [](const fs::path& dir) {
                       put(dir, "1x1.non", non_text(1, 1, {"1"}, {"1"}));
                       put(dir, "1x200.non", non_text(1, 200, std::vector<std::string>(200, "1"), {"200"}));
                       put(dir, "200x1.non", non_text(200, 1, {"200"}, std::vector<std::string>(200, "1")));
                       put(dir, "a.non", unique_by_lines);
                   },
                   {R"({"file":"{dir}/1x1.non","width":1,"height":1,"verdict":"unique","line_solved":true,)"
                    R"("difficulty":"line","line_passes":1,"open_after_lines":0,"search_cells":0,"ms":T})",
                    R"({"file":"{dir}/1x200.non","width":1,"height":200,"verdict":"unique","line_solved":true,)"
                    R"("difficulty":"line","line_passes":1,"open_after_lines":0,"search_cells":0,"ms":T})",
                    R"({"file":"{dir}/200x1.non","width":200,"height":1,"verdict":"unique","line_solved":true,)"
                    R"("difficulty":"line","line_passes":1,"open_after_lines":0,"search_cells":0,"ms":T})",
                    line_solved_2x3},
                   exit_solved,
                   "nonogram-solve: 4 puzzles checked in T s with 2 jobs: 4 unique, 0 multiple, 0 none, 0 timeout; "
                   "4 solved by line logic alone; 0 errors"}),
    [](const ::testing::TestParamInfo<FolderCase>& case_info) { return case_info.param.name; });

TEST(Batch, FolderThatCannotBeOpenedIsAnErrorLine) {
    if (::geteuid() == 0) GTEST_SKIP() << "root opens any folder";
    const TempFolder folder;
    put(folder.path(), "a.non", unique_by_lines);
    put(folder.path(), "closed/b.non", unique_by_lines);
    fs::permissions(folder.path() / "closed", fs::perms::none);
    const CommandRun run = run_command({"--batch", folder.str()});
    fs::permissions(folder.path() / "closed", fs::perms::owner_all);
    EXPECT_EQ(output_lines(run.out),
              (std::vector<std::string>{
                  replaced(line_solved_2x3, "{dir}", folder.str()),
                  R"({"file":")" + folder.str() + R"(/closed","error":"cannot read the folder: Permission denied"})"}));
    EXPECT_EQ(run.status, exit_input_error);
}

// Sixteen levels of pairs of links to the next level: walked every way, the one puzzle at the
// bottom would be checked 65,536 times. Each folder is walked once: one puzzle line, and one line
// for the second link of each level, naming the path it was walked by.
TEST(Batch, FolderReachedManyWaysIsWalkedOnce) {
    const TempFolder folder;
    constexpr int levels = 16;
    for (int k = 0; k < levels; ++k) {
        const fs::path level = folder.path() / ("f" + std::to_string(k));
        fs::create_directory(level);
        fs::create_directory_symlink("../f" + std::to_string(k + 1), level / "x");
        fs::create_directory_symlink("../f" + std::to_string(k + 1), level / "y");
    }
    put(folder.path(), "f" + std::to_string(levels) + "/p.non", unique_by_lines);
    const std::string top = folder / "f0";
    const CommandRun run = run_command({"--batch", top});
    std::vector<std::string> expected;
    std::string all_x = top;
    for (int k = 0; k < levels; ++k) all_x += "/x";
    expected.push_back(replaced(line_solved_2x3, "{dir}/a.non", all_x + "/p.non"));
    for (int k = levels - 1; k >= 0; --k) {
        const std::string above = all_x.substr(0, top.size() + 2 * static_cast<std::size_t>(k));
        expected.push_back(R"({"file":")" + above + R"(/y","repeat_of":")" + above + R"(/x"})");
    }
    EXPECT_EQ(output_lines(run.out), expected);
    EXPECT_EQ(run.status, exit_solved);
    EXPECT_TRUE(run.err.ends_with("; 0 errors; 16 repeated folders\n")) << run.err;
}

// The path a repeat names is valid JSON too, with its bytes when it is not UTF-8.
TEST(Batch, RepeatOfAFolderNotNamedInUtf8) {
    const TempFolder folder;
    put(folder.path(), "caf\xE9/a.non", unique_by_lines);
    fs::create_directory_symlink("caf\xE9", folder.path() / "link");
    const CommandRun run = run_command({"--batch", folder.str()});
    const std::string dir = folder.str();
    EXPECT_EQ(output_lines(run.out),
              (std::vector<std::string>{replaced(line_solved_2x3, R"("file":"{dir}/a.non")",
                                                 R"("file":")" + dir + R"(/caf\ufffd/a.non","file_hex":")" +
                                                     hex_of(dir + "/caf\xE9/a.non") + '"'),
                                        R"({"file":")" + dir + R"(/link","repeat_of":")" + dir +
                                            R"(/caf\ufffd","repeat_of_hex":")" + hex_of(dir + "/caf\xE9") + R"("})"}));
    EXPECT_EQ(run.status, exit_solved);
}

// Folders named "a" nested `levels` deep in `folder`, the last holding the file `name` with `text`.
// Made by descriptors, one level at a time, since the path outgrows what the system resolves.
void nest(const fs::path& folder, int levels, const std::string& name, const std::string& text) {
    int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (int k = 0; k < levels && at >= 0; ++k) {
        ::mkdirat(at, "a", 0755);
        const int next = ::openat(at, "a", O_RDONLY | O_DIRECTORY);
        ::close(at);
        at = next;
    }
    ASSERT_GE(at, 0) << "cannot nest folders in " << folder;
    const int file = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::close(at);
    ASSERT_GE(file, 0);
    EXPECT_EQ(::write(file, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(file);
}

// A puzzle nested past the longest path the system resolves (PATH_MAX, with its closing null): the
// folder whose path first outgrows it is an error line, and the walk goes on beside it.
TEST(Batch, FolderNestedPastTheLongestPathIsAnErrorLine) {
    const TempFolder folder;
    nest(folder.path(), 2100, "x.non", unique_by_lines);
    put(folder.path(), "b.non", unique_by_lines);
    std::string deepest = folder.str();
    while (deepest.size() + 1 <= PATH_MAX) deepest += "/a";
    const CommandRun run = run_command({"--batch", folder.str()});
    std::vector<std::string> lines = output_lines(run.out);
    for (std::string& line : lines) line = replaced(line, deepest, "{deepest}");
    EXPECT_EQ(lines,
              (std::vector<std::string>{R"({"file":"{deepest}","error":"cannot read: File name too long"})",
                                        replaced(replaced(line_solved_2x3, "a.non", "b.non"), "{dir}", folder.str())}));
    EXPECT_EQ(run.status, exit_input_error);
}

// Files and folders named are taken in the order given, a file whatever its name; what does not
// exist is an error line, and the batch goes on.
TEST(Batch, NamedFilesAndFoldersInTheOrderGiven) {
    const TempFolder folder;
    put(folder.path(), "z/a.non", unique_by_lines);
    put(folder.path(), "puzzle.txt", unique_by_lines);
    const CommandRun run =
        run_command({"--batch", folder / "puzzle.txt", folder / "missing.non", "--jobs=3", folder / "z/"});
    EXPECT_EQ(output_lines(run.out),
              (std::vector<std::string>{
                  replaced(replaced(line_solved_2x3, "{dir}/a.non", "{dir}/puzzle.txt"), "{dir}", folder.str()),
                  R"({"file":")" + folder.str() + R"(/missing.non","error":"cannot read: No such file or directory"})",
                  replaced(line_solved_2x3, "{dir}", folder.str() + "/z")}));
    EXPECT_EQ(run.status, exit_input_error);
}

// Ten slow puzzles first, forty instant ones after: with eight workers the later ones are done
// long before the first, and still come out after them, every time.
TEST(Batch, LinesKeepTheOrderOfTheFilesWithManyWorkers) {
    const TempFolder folder;
    std::vector<std::string> expected_sides;
    for (int k = 0; k < 50; ++k) {
        std::string name = k < 10 ? "0" : "";
        name += std::to_string(k);
        name += ".non";
        if (k < 10) {
            put(folder.path(), name, non_text(complete::puzzle_of(complete::random_grid(25, 25, 0.5, 100 + k))));
            expected_sides.push_back(name + " 25 25");
        } else {
            put(folder.path(), name, non_text(k, 1, {std::to_string(k)}, std::vector<std::string>(k, "1")));
            expected_sides.push_back(name + " " + std::to_string(k) + " 1");
        }
    }
    for (int round = 0; round < 5; ++round) {
        const CommandRun run = run_command({"--batch", "--jobs", "8", folder.str()});
        ASSERT_EQ(run.status, exit_solved) << run.err;
        std::vector<std::string> sides;
        for (const std::string& line : output_lines(run.out)) {
            const std::string prefix = "{\"file\":\"" + folder.str() + "/";
            ASSERT_EQ(line.rfind(prefix, 0), 0U) << line;
            const std::size_t name_end = line.find('"', prefix.size());
            const std::size_t width = line.find("\"width\":") + 8;
            const std::size_t height = line.find("\"height\":") + 9;
            sides.push_back(line.substr(prefix.size(), name_end - prefix.size()) + " " +
                            line.substr(width, line.find(',', width) - width) + " " +
                            line.substr(height, line.find(',', height) - height));
        }
        EXPECT_EQ(sides, expected_sides) << "round " << round;
    }
}

// The domino family at order 99 takes most of a second to prove unique: a limit of a microsecond
// stops it in its first pass, before any figure is known.
TEST(Batch, TimeLimitGivesTheVerdictTimeout) {
    const TempFolder folder;
    put(folder.path(), "domino.non", non_text(complete::domino_puzzle(99)));
    const CommandRun run = run_command({"--batch", "--timeout", "0.000001", folder.str()});
    EXPECT_EQ(output_lines(run.out),
              (std::vector<std::string>{R"({"file":")" + folder.str() +
                                        R"(/domino.non","width":199,"height":199,"verdict":"timeout",)"
                                        R"("line_solved":false,"difficulty":null,"line_passes":null,)"
                                        R"("open_after_lines":null,"search_cells":null,"ms":T})"}));
    EXPECT_EQ(run.status, exit_solved);
    EXPECT_NE(run.err.find(": 0 unique, 0 multiple, 0 none, 1 timeout;"), std::string::npos) << run.err;
}

// Each puzzle has the whole limit to itself: the second of two slow puzzles checked one after the
// other runs as long as the first before it gives up, and the quick one after them is solved.
TEST(Batch, TimeLimitHoldsForEachPuzzle) {
    const TempFolder folder;
    put(folder.path(), "a.non", non_text(complete::domino_puzzle(99)));
    put(folder.path(), "b.non", non_text(complete::domino_puzzle(99)));
    put(folder.path(), "c.non", unique_by_lines);
    const CommandRun run = run_command({"--batch", "--jobs", "1", "--timeout", "0.1", folder.str()});
    std::vector<std::string> lines;
    std::istringstream stream(run.out);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3U) << run.out;
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NE(lines[k].find("\"verdict\":\"timeout\""), std::string::npos) << lines[k];
        const double ms = std::stod(lines[k].substr(lines[k].rfind(':') + 1));
        EXPECT_GE(ms, 100.0) << lines[k];
    }
    EXPECT_EQ(without_milliseconds(lines[2]),
              replaced(replaced(line_solved_2x3, "a.non", "c.non"), "{dir}", folder.str()));
}

// A line feed and a quote in a name are escaped; a name that is not UTF-8 comes with its bytes.
TEST(Batch, FileNamesAreValidJsonWhateverTheyHold) {
    const TempFolder folder;
    put(folder.path(), "a\nb\"c\\d.non", unique_by_lines);
    put(folder.path(), "caf\xE9.non", "width 1\n");
    put(folder.path(), "tab\tbell\x07.non", "width 1\n");
    const CommandRun run = run_command({"--batch", folder.str()});
    const std::string dir = folder.str();
    EXPECT_EQ(output_lines(run.out),
              (std::vector<std::string>{replaced(line_solved_2x3, "{dir}/a.non", dir + R"(/a\nb\"c\\d.non)"),
                                        R"({"file":")" + dir + R"(/caf\ufffd.non","file_hex":")" +
                                            hex_of(dir + "/caf\xE9.non") + R"(","error":"no height given"})",
                                        R"({"file":")" + dir + R"(/tab\tbell\u0007.non","error":"no height given"})"}));
}

TEST(Batch, SummaryAloneOnStandardErrorWhenItIsNoTerminal) {
    const TempFolder folder;
    put(folder.path(), "a.non", unique_by_lines);
    const CommandRun run = run_command({"--batch", "--jobs", "1", folder.str()});
    EXPECT_EQ(without_seconds(run.err),
              "nonogram-solve: 1 puzzle checked in T s with 1 job: 1 unique, 0 multiple, 0 none, 0 timeout; 1 solved "
              "by line logic alone; 0 errors\n");
}

// On a terminal the progress is drawn over itself with carriage returns, and cleared before the
// summary, which stays the one line feed of standard error.
TEST(Batch, ProgressOnATerminalIsClearedBeforeTheSummary) {
    const TempFolder folder;
    for (int k = 0; k < 20; ++k) put(folder.path(), std::to_string(k) + ".non", unique_by_lines);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> arguments{"--batch", folder.str()};
    const int status = run_cli(arguments, in, out, err, NONOGRAM_ASSETS_DIR, Terminals{false, true});
    EXPECT_EQ(status, exit_solved);
    const std::string text = err.str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\r');
    const std::size_t summary = text.find("nonogram-solve: 20 puzzles checked");
    ASSERT_NE(summary, std::string::npos) << text;
    EXPECT_EQ(text[summary - 1], '\r') << "the progress is not cleared: " << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    const std::string lines = out.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 20);
}

}  // namespace
}  // namespace nonogram::cli::testing
