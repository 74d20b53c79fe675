// Loading a line's combinations from its clue: the generated files in both read modes, the clues
// answered without a file, and every way a load fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine_test_support.h"

namespace nonogram::testing {
namespace {

// The result also ends up in parameterized test names, where gtest accepts only letters, digits
// and underscores.
const char* mode_name(LoadMode mode) { return mode == LoadMode::WholeText ? "WholeText" : "LineByLine"; }

// Splits at line feeds without dropping blanks: a text ending in a line feed yields a last empty
// item, and an empty text yields one empty item. "a\nb\n" gives "a", "b" and "", so callers that
// read line by line must take one item off. The result is never empty.
std::vector<std::string> split_items(const std::string& set) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = set.find('\n', start);
        items.push_back(set.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return items;
        start = end + 1;
    }
}

// ---- Clues read from the generated combination files --------------------------------------

struct FileCase {
    // The count follows from the free cells: 3.1.2 on 15 needs 6 filled cells and 2 gaps, which
    // leaves 7 cells to spread over 4 places, and 10 choose 3 is 120. `first` has the blocks
    // pushed to the end of the line and `last` has them pushed to the start.
    const SizeVariant* variant;
    std::string clue;
    std::int32_t count;
    std::string first;
    std::string last;
};

struct FileLoad {
    FileCase file;
    LoadMode mode;

    friend void PrintTo(const FileLoad& c, std::ostream* os) { *os << c.file.variant->class_name << " " << c.file.clue << " " << mode_name(c.mode); }
};

class LoadFromGeneratedFiles : public ::testing::TestWithParam<FileLoad> {};

// Checks one load three ways: which path was asked for and with what byte limit, the count and the
// end items written by hand in the case, and the full list against an enumeration that reads no
// file. The last comparison also fixes the order, since both sides are vectors.
TEST_P(LoadFromGeneratedFiles, GivesEveryArrangementInFileOrder) {
    const FileCase& c = GetParam().file;
    const LoadMode mode = GetParam().mode;
    const FilesystemAssets disk(NONOGRAM_ASSETS_DIR);
    const RecordingAssets assets(disk);
    const AppSolver solver(*c.variant, assets, mode);

    // Both outputs start with leftovers, so a load that appended to the set or added to the count,
    // instead of replacing them, would fail.
    std::string set = "left over";
    std::int32_t count = -3;
    ASSERT_EQ(solver.Lecteur_de_combinaison(c.clue, set, count), std::nullopt);

    std::string expected_path = NONOGRAM_ASSETS_DIR;
    expected_path += '/';
    expected_path += combination_file_name(c.variant->size, clue_key_from_text(c.clue));
    // Comparing with a one-element list also proves that the file was asked for once, with no
    // probing read before it.
    EXPECT_EQ(assets.asked(), std::vector<std::string>{expected_path});
    // The bound is the generated file's length exactly: a sound file is never refused, and any
    // longer one is.
    EXPECT_EQ(assets.bounds(), std::vector<std::size_t>{static_cast<std::size_t>(std::filesystem::file_size(expected_path))});
    EXPECT_EQ(count, c.count);

    // Whole-text mode drops the file's last line feed; line by line ends every combination with one.
    std::vector<std::string> items = split_items(set);
    // Line by line "3" on 8 cells loads as six lines that each end in a line feed, which split
    // into seven items with an empty last one. That item is asserted to be empty before it goes,
    // so a real combination cannot be dropped by mistake.
    if (mode == LoadMode::LineByLine) {
        ASSERT_EQ(items.back(), "");
        items.pop_back();
    }
    // Must be an assertion that stops the test: on a wrong count the items compared next could not
    // be trusted to be the ends of the list.
    ASSERT_EQ(items.size(), static_cast<std::size_t>(c.count)) << set;
    EXPECT_EQ(items.front(), c.first);
    EXPECT_EQ(items.back(), c.last);

    // The loaded set is exactly what the clue allows, enumerated independently of the files.
    EXPECT_EQ(items, arrangements(blocks_of_clue(c.clue), c.variant->size));
}

// The same clue on both 15-cell variants must give the same set. "12" and "8" are here because
// each is a full line on one size and an ordinary clue on a larger one, where it has to come from
// a file.
const FileCase file_cases[] = {
    {&Resolution_x15, "3.1.2", 120, "000000011101011", "111010110000000"},
    {&Resolution_demo, "3.1.2", 120, "000000011101011", "111010110000000"},
    {&Resolution_x15, "1", 15, "000000000000001", "100000000000000"},
    {&Resolution_x15, "12", 4, "000111111111111", "111111111111000"},  // not the full line on 15
    {&Resolution_x15, "1.1.1.1", 495, "000000001010101", "101010100000000"},
    {&Resolution_x12, "11", 2, "011111111111", "111111111110"},
    {&Resolution_x10, "8", 3, "0011111111", "1111111100"},  // "8" is an ordinary clue on 10
    {&Resolution_x8, "3", 6, "00000111", "11100000"},
    {&Resolution_x8, "1.1.1.1", 5, "01010101", "10101010"},
};

// Crosses every case with both modes, so the nine cases become eighteen tests. FileLoad holds
// copies, so nothing refers back to the loop variables.
std::vector<FileLoad> file_loads() {
    std::vector<FileLoad> loads;
    for (const FileCase& c : file_cases) {
        for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) loads.push_back({c, mode});
    }
    return loads;
}

INSTANTIATE_TEST_SUITE_P(Clues, LoadFromGeneratedFiles, ::testing::ValuesIn(file_loads()),
                         [](const ::testing::TestParamInfo<FileLoad>& case_info) {
                             // The variant's class name comes first because both 15-cell variants
                             // use the clue 3.1.2, and gtest demands distinct names within one
                             // instantiation. The clue goes through name_part because its dots are
                             // not allowed in a test name.
                             std::string name(case_info.param.file.variant->class_name);
                             name += '_';
                             name += name_part(case_info.param.file.clue);
                             name += '_';
                             name += mode_name(case_info.param.mode);
                             return name;
                         });

// ---- "0" and the full-line clue ------------------------------------------------------------

struct AnsweredCase {
    // The expected text has no final line feed and is the same for both modes. This differs from a
    // set read line by line from a file, where the last combination is terminated too.
    const SizeVariant* variant;
    std::string clue;
    std::string expected;

    friend void PrintTo(const AnsweredCase& c, std::ostream* os) { *os << c.variant->class_name << " \"" << c.clue << "\""; }
};

class AnsweredWithoutFile : public ::testing::TestWithParam<AnsweredCase> {};

// The reader holds no files, so a load that went to it would fail, and the recorded paths show
// that it was not even asked. The leftover set and count of 7 must be replaced by one combination
// and a count of 1.
TEST_P(AnsweredWithoutFile, GivesOneCombinationAndOpensNothing) {
    const AnsweredCase& c = GetParam();
    for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
        MemoryAssets assets;
        const AppSolver solver(*c.variant, assets, mode);
        std::string set = "stale\nstale\n";
        std::int32_t count = 7;
        ASSERT_EQ(solver.Lecteur_de_combinaison(c.clue, set, count), std::nullopt) << mode_name(mode);
        EXPECT_EQ(set, c.expected) << mode_name(mode);
        EXPECT_EQ(count, 1) << mode_name(mode);
        EXPECT_TRUE(assets.asked().empty()) << mode_name(mode);
    }
}

INSTANTIATE_TEST_SUITE_P(Clues, AnsweredWithoutFile,
                         ::testing::Values(AnsweredCase{&Resolution_x8, "0", "00000000"},
                                           AnsweredCase{&Resolution_x8, "8", "11111111"},
                                           AnsweredCase{&Resolution_x10, "0", "0000000000"},
                                           AnsweredCase{&Resolution_x10, "10", "1111111111"},
                                           AnsweredCase{&Resolution_x12, "12", "111111111111"},
                                           AnsweredCase{&Resolution_x15, "0", "000000000000000"},
                                           AnsweredCase{&Resolution_x15, "15", "111111111111111"},
                                           AnsweredCase{&Resolution_demo, "15", "111111111111111"}),
                         [](const ::testing::TestParamInfo<AnsweredCase>& case_info) {
                             std::string name(case_info.param.variant->class_name);
                             name += '_';
                             // Clues here are plain digits, so unlike in the other suites they can
                             // go into the test name as they are.
                             name += case_info.param.clue;
                             return name;
                         });

// The full-line texts of the smaller grids are ordinary clues on the larger ones.
TEST(FullLineClue, IsOnlyTheGridsOwnSize) {
    MemoryAssets assets;
    const AppSolver solver(Resolution_x15, assets, LoadMode::LineByLine);
    // The full-line clue is matched as text: "015" and "15." would both read as 15 if parsed, yet
    // they go to the reader like any other clue. Since the reader is empty, each load fails, and
    // the paths collected over the five calls show which name each clue was turned into.
    for (const char* clue : {"8", "10", "12", "015", "15."}) {
        std::string set;
        std::int32_t count = 0;
        EXPECT_NE(solver.Lecteur_de_combinaison(clue, set, count), std::nullopt) << clue;
    }
    EXPECT_EQ(assets.asked(), (std::vector<std::string>{"/mem/Combi_X15_8.txt", "/mem/Combi_X15_10.txt",
                                                         "/mem/Combi_X15_12.txt", "/mem/Combi_X15_015.txt",
                                                         "/mem/Combi_X15_15-.txt"}));
}

// ---- Clues that name no file, or cannot name one -------------------------------------------

struct FailureCase {
    const SizeVariant* variant;
    std::string clue;
    LoadFailureKind kind;
    std::string asked_name;  ///< file the loader looks for; empty when it must look for none

    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.variant->class_name << " \"" << c.clue << "\""; }
};

class LoadFailures : public ::testing::TestWithParam<FailureCase> {};

// Runs against the real assets folder, so a clue expected to have no file is checked against what
// is there. In each mode the leftover set and count must be cleared, and the failure must carry
// the path asked for, or an empty path when the clue was refused before one was built.
TEST_P(LoadFailures, LeaveAnEmptySetAndSayWhy) {
    const FailureCase& c = GetParam();
    const FilesystemAssets disk(NONOGRAM_ASSETS_DIR);
    for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
        const RecordingAssets assets(disk);
        const AppSolver solver(*c.variant, assets, mode);
        std::string set = "00000111\n";
        std::int32_t count = 1;
        const std::optional<LoadFailure> failure = solver.Lecteur_de_combinaison(c.clue, set, count);
        // Stops here on success, because the lines below dereference the optional.
        ASSERT_TRUE(failure.has_value()) << mode_name(mode);
        EXPECT_EQ(failure->kind, c.kind) << mode_name(mode);
        EXPECT_EQ(set, "") << mode_name(mode);
        EXPECT_EQ(count, 0) << mode_name(mode);
        if (c.asked_name.empty()) {
            // The message operands are evaluated only if the expectation fails, that is, when the
            // list is not empty. That is why calling front() here is valid.
            EXPECT_TRUE(assets.asked().empty()) << mode_name(mode) << ": asked for " << assets.asked().front();
            EXPECT_EQ(failure->path, "") << mode_name(mode);
        } else {
            const std::string path = std::string(NONOGRAM_ASSETS_DIR) + "/" + c.asked_name;
            EXPECT_EQ(assets.asked(), std::vector<std::string>{path}) << mode_name(mode);
            EXPECT_EQ(assets.bounds(), std::vector<std::size_t>{0}) << mode_name(mode);  // no file may be there
            EXPECT_EQ(failure->path, path) << mode_name(mode);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clues, LoadFailures,
    ::testing::Values(
        FailureCase{&Resolution_x15, "3..1", LoadFailureKind::NoCombinationFile, "Combi_X15_3--1.txt"},
        FailureCase{&Resolution_x15, "3.", LoadFailureKind::NoCombinationFile, "Combi_X15_3-.txt"},
        FailureCase{&Resolution_x15, "3.05", LoadFailureKind::NoCombinationFile, "Combi_X15_3-05.txt"},
        FailureCase{&Resolution_x15, "3.0", LoadFailureKind::NoCombinationFile, "Combi_X15_3-0.txt"},
        FailureCase{&Resolution_x15, "", LoadFailureKind::NoCombinationFile, "Combi_X15_.txt"},
        FailureCase{&Resolution_x15, "16", LoadFailureKind::NoCombinationFile, "Combi_X15_16.txt"},
        FailureCase{&Resolution_x15, "8.7", LoadFailureKind::NoCombinationFile, "Combi_X15_8-7.txt"},
        FailureCase{&Resolution_x8, "9", LoadFailureKind::NoCombinationFile, "Combi_X8_9.txt"},
        FailureCase{&Resolution_x8, "12", LoadFailureKind::NoCombinationFile, "Combi_X8_12.txt"},
        // Characters that could steer the path elsewhere never reach it.
        FailureCase{&Resolution_x15, "3/../1", LoadFailureKind::InvalidCharacter, ""},
        FailureCase{&Resolution_x15, "1/../../etc/passwd", LoadFailureKind::InvalidCharacter, ""},
        FailureCase{&Resolution_x15, "3-1", LoadFailureKind::InvalidCharacter, ""},
        FailureCase{&Resolution_x15, "3 1", LoadFailureKind::InvalidCharacter, ""},
        FailureCase{&Resolution_x15, "-1", LoadFailureKind::InvalidCharacter, ""},
        FailureCase{&Resolution_x8, "3\n", LoadFailureKind::InvalidCharacter, ""},
        FailureCase{&Resolution_x8, std::string("1\0", 2), LoadFailureKind::InvalidCharacter, ""},
        FailureCase{&Resolution_x8, "\xc3\xa9", LoadFailureKind::InvalidCharacter, ""}),
    [](const ::testing::TestParamInfo<FailureCase>& case_info) {
        std::string name(case_info.param.variant->class_name);
        name += '_';
        // The index keeps names distinct even if two clues come out of name_part alike, as clues
        // that differ only in punctuation might.
        name += std::to_string(case_info.index);
        name += '_';
        name += name_part(case_info.param.clue);
        return name;
    });

// ---- Files that exist but are damaged -------------------------------------------------------

struct ContentCase {
    // `damage` decides which half of the case counts: when it is filled the load must fail with
    // exactly that text and `set` is ignored, and when it is empty `set` must match byte for byte,
    // including whether it ends in a line feed.
    std::string name;
    std::string clue;  ///< of the 8-cell screen
    std::string file_text;
    LoadMode mode;
    bool complete;       ///< whether the reader promises files as the generator writes them
    std::string damage;  ///< what the failure says is wrong; empty when the file loads
    std::string set;     ///< the loaded set, when the file loads

    friend void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }
};

class FileContents : public ::testing::TestWithParam<ContentCase> {};

// One file is served from memory to the 8-cell solver. A damaged file must report its kind, detail
// and path and clear both outputs, so that no part of a rejected file reaches the solver as
// combinations.
TEST_P(FileContents, DamagedFilesAreRejected) {
    const ContentCase& c = GetParam();
    MemoryAssets assets;
    assets.set_complete(c.complete);
    // The name is built with the same two functions that the path test above uses, so the clue "1"
    // is stored as /mem/Combi_X8_1.txt, where the loader looks for it.
    assets.add(combination_file_name(8, clue_key_from_text(c.clue)), c.file_text);
    const AppSolver solver(Resolution_x8, assets, c.mode);
    std::string set = "stale";
    std::int32_t count = 9;
    const std::optional<LoadFailure> failure = solver.Lecteur_de_combinaison(c.clue, set, count);
    if (!c.damage.empty()) {
        ASSERT_TRUE(failure.has_value()) << "loaded " << count << ": " << set;
        EXPECT_EQ(failure->kind, LoadFailureKind::DamagedFile);
        EXPECT_EQ(failure->detail, c.damage);
        EXPECT_EQ(failure->path, "/mem/" + combination_file_name(8, clue_key_from_text(c.clue)));
        EXPECT_EQ(set, "");
        EXPECT_EQ(count, 0);
    } else {
        // failure->detail is evaluated only when the assertion fails, which means that a failure
        // is present to dereference.
        ASSERT_EQ(failure, std::nullopt) << failure->detail;
        EXPECT_EQ(set, c.set);
        // The expected count is derived from the expected set. "00000001\n10000000\n" splits into
        // three items, the last one empty, so one is taken off in line mode. The whole-text form
        // has no final line feed and splits into exactly two.
        EXPECT_EQ(count, static_cast<std::int32_t>(split_items(c.set).size()) - (c.mode == LoadMode::LineByLine ? 1 : 0));
    }
}

constexpr LoadMode line_mode = LoadMode::LineByLine;
constexpr LoadMode whole_mode = LoadMode::WholeText;

// Clue "1": a reader that makes no promise of whole files may serve some of the arrangements.
INSTANTIATE_TEST_SUITE_P(
    Shape, FileContents,
    ::testing::Values(
        ContentCase{"Wellformed_LineByLine", "1", "00000001\n10000000\n", line_mode, false, "", "00000001\n10000000\n"},
        ContentCase{"Wellformed_WholeText", "1", "00000001\n10000000\n", whole_mode, false, "", "00000001\n10000000"},
        ContentCase{"Empty_LineByLine", "1", "", line_mode, false, "the file is empty", ""},
        ContentCase{"Empty_WholeText", "1", "", whole_mode, false, "the file is empty", ""},
        // The whole text loses its last character: here a cell of the last combination.
        ContentCase{"NoFinalLineFeed_WholeText", "1", "00000001\n10000000", whole_mode, false,
                    "line 2 has 7 cells instead of 8", ""},
        // Read line by line the last line is whole without its line feed.
        ContentCase{"NoFinalLineFeed_LineByLine", "1", "00000001\n10000000", line_mode, false, "", "00000001\n10000000\n"},
        ContentCase{"CrLf_LineByLine", "1", "00000001\r\n10000000\r\n", line_mode, false, "", "00000001\n10000000\n"},
        ContentCase{"CrLf_WholeText", "1", "00000001\r\n10000000\r\n", whole_mode, false, "line 1 has 9 cells instead of 8", ""},
        ContentCase{"OnlyLineFeed_LineByLine", "1", "\n", line_mode, false, "line 1 has 0 cells instead of 8", ""},
        ContentCase{"OnlyLineFeed_WholeText", "1", "\n", whole_mode, false, "line 1 has 0 cells instead of 8", ""},
        ContentCase{"TrailingBlankLine_LineByLine", "1", "00000001\n\n", line_mode, false, "line 2 has 0 cells instead of 8", ""},
        ContentCase{"TrailingBlankLine_WholeText", "1", "00000001\n\n", whole_mode, false, "line 2 has 0 cells instead of 8", ""},
        ContentCase{"InnerBlankLine_LineByLine", "1", "00000001\n\n10000000\n", line_mode, false,
                    "line 2 has 0 cells instead of 8", ""},
        ContentCase{"InnerBlankLine_WholeText", "1", "00000001\n\n10000000\n", whole_mode, false,
                    "line 2 has 0 cells instead of 8", ""},
        ContentCase{"ShortLine_LineByLine", "1", "0000001\n", line_mode, false, "line 1 has 7 cells instead of 8", ""},
        ContentCase{"ShortLine_WholeText", "1", "0000001\n", whole_mode, false, "line 1 has 7 cells instead of 8", ""},
        ContentCase{"LongLine_LineByLine", "1", "000000001\n", line_mode, false, "line 1 has 9 cells instead of 8", ""},
        ContentCase{"LongLine_WholeText", "1", "000000001\n", whole_mode, false, "line 1 has 9 cells instead of 8", ""},
        ContentCase{"OtherCharacter_LineByLine", "1", "0000000x\n", line_mode, false,
                    "line 1 holds a character other than 0 and 1", ""},
        ContentCase{"OtherCharacter_WholeText", "1", "00000001\n0000 001\n", whole_mode, false,
                    "line 2 holds a character other than 0 and 1", ""}),
    [](const ::testing::TestParamInfo<ContentCase>& case_info) { return case_info.param.name; });

// Lines of 8 cells of '0' and '1' that are not the arrangements of the file's clue, "3" (six lines,
// 00000111 to 11100000), in the generator's order. Each damage is read by a reader that promises
// whole files (as the app's and the command line's do) and by one that does not, in both modes.
struct Arrangement3 {
    // A complete reader allows a stronger check: line k must be the k-th arrangement, so the first
    // gap is named. Otherwise a subset is accepted as long as its lines have the right runs,
    // ascend and do not repeat. Hence one damage can give two messages, or a message for one
    // reader and a normal load for the other.
    std::string name;
    std::vector<std::string> lines;
    std::string damage_if_complete;  ///< empty: the file loads
    std::string damage_otherwise;
};

// A block of 3 has 8 - 3 + 1 = 6 places in 8 cells. The lines ascend as binary numbers, which is
// the order the checks for gaps and repeats rely on.
const std::vector<std::string> lines_of_3{"00000111", "00001110", "00011100", "00111000", "01110000", "11100000"};

// Takes the lines by value, so the shared list stays intact and calls can be nested, as the
// swapped case does. The index must be within the list.
std::vector<std::string> with(std::vector<std::string> lines, std::size_t index, const std::string& line) {
    lines[index] = line;
    return lines;
}
std::vector<std::string> without(std::vector<std::string> lines, std::size_t index) {
    // Also works on a copy. The index must name an existing line, since erasing at end() is
    // undefined.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return lines;
}

std::vector<ContentCase> arrangement_cases() {
    const std::vector<Arrangement3> damages{
        {"Intact", lines_of_3, "", ""},
        {"Line4OfRuns2_1", with(lines_of_3, 3, "00110100"), "line 4 has the runs 2.1 instead of 3",
         "line 4 has the runs 2.1 instead of 3"},
        {"Line4OfRuns4", with(lines_of_3, 3, "00111100"), "line 4 has the runs 4 instead of 3",
         "line 4 has the runs 4 instead of 3"},
        {"Line1Empty", with(lines_of_3, 0, "00000000"), "line 1 has no filled cell", "line 1 has no filled cell"},
        {"Line3Repeated", with(lines_of_3, 2, "00001110"), "line 3 repeats line 2", "line 3 repeats line 2"},
        {"Lines2And3Swapped", with(with(lines_of_3, 1, "00011100"), 2, "00001110"), "00001110 is missing before line 2",
         "line 3 is out of order"},
        {"LastLineFirst", with(lines_of_3, 0, "11100000"), "00000111 is missing before line 1", "line 2 is out of order"},
        // Longer than six lines of nine bytes: refused before it is read, whatever its lines.
        {"OneLineTooMany", [] {
             // Seven lines of eight cells and a line feed are 63 bytes against the 54 allowed. The
             // size check comes first, so the message speaks of bytes and not of the repeated last
             // line.
             std::vector<std::string> lines = lines_of_3;
             lines.push_back("11100000");
             return lines;
         }(),
         "it has 63 bytes, more than the 54 that its 6 combinations take",
         "it has 63 bytes, more than the 54 that its 6 combinations take"},
        // Only a reader that promises whole files tells a missing line from a chosen few.
        {"Line3Removed", without(lines_of_3, 2), "00011100 is missing before line 3", ""},
        {"Line1Removed", without(lines_of_3, 0), "00000111 is missing before line 1", ""},
        {"LastLineRemoved", without(lines_of_3, 5), "it holds 5 combinations instead of 6", ""},
    };
    // Eleven damages, two kinds of reader and two modes make 44 cases.
    std::vector<ContentCase> cases;
    for (const Arrangement3& d : damages) {
        for (const bool complete : {true, false}) {
            for (const LoadMode mode : {line_mode, whole_mode}) {
                std::string text = combination_file_text(d.lines);
                // Copied before the text is moved into the case below. It matters only for files
                // that load, because the test ignores it when a damage is expected.
                std::string set = text;
                // Mirrors whole-text mode, which drops the file's last character, so the loaded
                // set ends in a cell and not in a line feed.
                if (mode == whole_mode) set.pop_back();
                cases.push_back(ContentCase{d.name + (complete ? "_Complete_" : "_Chosen_") + mode_name(mode), "3",
                                            std::move(text), mode, complete,
                                            complete ? d.damage_if_complete : d.damage_otherwise, std::move(set)});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Arrangements, FileContents, ::testing::ValuesIn(arrangement_cases()),
                         [](const ::testing::TestParamInfo<ContentCase>& case_info) { return case_info.param.name; });

// The check never refuses a file the generator wrote: every file of every family, both ways.
TEST(GeneratedFiles, EveryOneLoadsFromAReaderThatPromisesWholeFiles) {
    // With this flag the loader compares each file with the complete list of arrangements, so one
    // missing or misplaced line in a generated file fails the test.
    const FilesystemAssets disk(NONOGRAM_ASSETS_DIR, /*generated_files=*/true);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NONOGRAM_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        for (std::int32_t width : combination_widths) {
            const std::string prefix = combination_file_prefix(width);
            if (!name.starts_with(prefix) || !name.ends_with(".txt")) continue;
            // Turns the file name back into its clue: the prefix and the four characters of ".txt"
            // are cut off, and each '-' becomes a '.'. Combi_X15_3-1-2.txt gives 3.1.2.
            std::string clue = name.substr(prefix.size(), name.size() - prefix.size() - 4);
            std::replace(clue.begin(), clue.end(), '-', '.');
            const SizeVariant& variant = variant_of_size(width);
            // Loading this clue would not read the file, so counting it would claim a check that
            // never happened.
            if (clue == variant.full_line_clue) continue;  // answered without its file
            ++files;
            for (LoadMode mode : {line_mode, whole_mode}) {
                const AppSolver solver(variant, disk, mode);
                std::string set;
                std::int32_t count = 0;
                const std::optional<LoadFailure> failure = solver.Lecteur_de_combinaison(clue, set, count);
                EXPECT_EQ(failure, std::nullopt) << name << " " << mode_name(mode) << ": " << failure->detail;
            }
        }
    }
    // The terms are the numbers of files for widths 15, 12, 10 and 8. On 8 cells there are 54
    // possible clues with a filled cell, and leaving out the full line gives 53. Without the total
    // the test would also pass on an empty folder or one with missing files.
    EXPECT_EQ(files, std::size_t{1595 + 375 + 142 + 53});
}

// The same two damages read from real files on disk.
TEST(FileContentsOnDisk, LastLineWithoutLineFeedIsDamagedOnlyAsAWholeText) {
    const TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any reader opens the file.
        std::ofstream(folder / "Combi_X8_1.txt", std::ios::binary) << "00000001\n10000000";
        std::filesystem::create_directory(folder / "Combi_X8_2.txt");  // a folder is no file
    }
    // The two extra slashes check that the reader strips trailing separators from its folder.
    // Otherwise they would show up in every path it is asked for.
    const FilesystemAssets disk(folder.string() + "//");
    EXPECT_EQ(disk.folder(), folder.string());
    for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
        const AppSolver solver(Resolution_x8, disk, mode);
        std::string set;
        std::int32_t count = 0;
        const std::optional<LoadFailure> one = solver.Lecteur_de_combinaison("1", set, count);
        if (mode == LoadMode::LineByLine) {
            EXPECT_EQ(one, std::nullopt);
            EXPECT_EQ(set, "00000001\n10000000\n");
        } else {
            // Whole-text mode takes the last character off without looking at it. Here that is a
            // cell, so the second line is left with 7 cells and the file counts as damaged.
            ASSERT_TRUE(one.has_value());
            EXPECT_EQ(one->kind, LoadFailureKind::DamagedFile);
        }
        const std::optional<LoadFailure> two = solver.Lecteur_de_combinaison("2", set, count);
        ASSERT_TRUE(two.has_value()) << mode_name(mode);
        EXPECT_EQ(two->kind, LoadFailureKind::InaccessibleFile) << mode_name(mode);
        // `found` carries the reader's own fault, which tells a folder from other causes that
        // share the kind InaccessibleFile.
        ASSERT_TRUE(two->found.has_value()) << mode_name(mode);
        EXPECT_EQ(two->found->kind, AssetFaultKind::Directory) << mode_name(mode);
    }
}

// A reader that fails after passing some lines must not leave them behind.
class FailingMidway final : public AssetReader {
public:
    [[nodiscard]] std::string folder() const override { return "/x"; }
    [[nodiscard]] AssetText read_whole(const std::string&, std::size_t) const override {
        return AssetFault{AssetFaultKind::ReadFailed, "input/output error"};
    }
    [[nodiscard]] std::optional<AssetFault> read_lines(const std::string&, std::size_t,
                                                       const std::function<void(std::string_view)>& on_line) const override {
        // Delivers one valid line before the fault, so the loader already has a combination in
        // hand when it learns that the read failed.
        on_line("00000001");
        return AssetFault{AssetFaultKind::ReadFailed, "input/output error"};
    }
};

// Checks the same fault at two levels: the loader must hand back an empty set and a zero count,
// and a whole solve must stop with a load error instead of going on with the line that did arrive.
// All sixteen clues would fail, and the message must name Row 1, the first one loaded.
TEST(LoadFailures, ReaderFailingMidwayLeavesNothing) {
    const FailingMidway assets;
    AppSolver solver(Resolution_x8, assets, LoadMode::LineByLine);
    std::string set;
    std::int32_t count = 0;
    const std::optional<LoadFailure> failure = solver.Lecteur_de_combinaison("1", set, count);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, LoadFailureKind::InaccessibleFile);
    EXPECT_EQ(set, "");
    EXPECT_EQ(count, 0);
    const SolveOutcome outcome = solver.solve(std::vector<std::string>(8, "1"), std::vector<std::string>(8, "1"));
    ASSERT_TRUE(std::holds_alternative<LineLoadError>(outcome));
    EXPECT_EQ(std::get<LineLoadError>(outcome).message(), "Row 1: the combination file for \"1\" cannot be read: input/output error");
}

// ---- Readers that do not keep to the bound, or run out of memory -------------------------------

// Serves 7282 lines (65538 bytes) whole and 100000 lines one by one, all of "3" on 8 cells, whatever
// the bound.
class BoundlessReader final : public AssetReader {
public:
    [[nodiscard]] std::string folder() const override { return "/x"; }
    [[nodiscard]] AssetText read_whole(const std::string&, std::size_t) const override {
        // 65536 / 9 is 7281 in integer division, and one more line makes 7282 lines of 9 bytes, or
        // 65538 bytes.
        return combination_file_text(std::vector<std::string>(65536 / 9 + 1, "00000111"));
    }
    [[nodiscard]] std::optional<AssetFault> read_lines(const std::string&, std::size_t,
                                                       const std::function<void(std::string_view)>& on_line) const override {
        // The callback returns nothing, so the loader has no return value with which to ask this
        // reader to stop. It has to cope with every line that is still passed to it.
        for (int i = 0; i < 100000; ++i) on_line("00000111");
        return std::nullopt;
    }
};

// The loader must enforce the limit itself and not rely on the reader to do so. A clue of "3" on 8
// cells allows six lines of nine bytes, 54 in all.
TEST(ReaderIgnoringTheBound, IsRefusedAndLeavesNothing) {
    const BoundlessReader assets;
    for (const LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
        const AppSolver solver(Resolution_x8, assets, mode);
        std::string set;
        std::int32_t count = 0;
        const std::optional<LoadFailure> failure = solver.Lecteur_de_combinaison("3", set, count);
        ASSERT_TRUE(failure.has_value()) << mode_name(mode);
        EXPECT_EQ(failure->kind, LoadFailureKind::DamagedFile) << mode_name(mode);
        // The whole text has a known length that the message can state. Line by line the loader
        // sees one line at a time, so it reports only that the limit was passed.
        EXPECT_EQ(failure->detail, mode == LoadMode::WholeText ? "it has 65538 bytes, more than the 54 that its 6 combinations take"
                                                               : "it has more than the 54 bytes that its 6 combinations take");
        EXPECT_EQ(set, "") << mode_name(mode);
        // Clearing a string normally keeps its capacity, so an empty set alone would not prove
        // that the memory was given back. The limit of 64 leaves room for the small buffer that a
        // string holds within itself.
        EXPECT_LT(set.capacity(), 64U) << mode_name(mode) << ": the refused text is still held";
        EXPECT_EQ(count, 0) << mode_name(mode);
    }
}

// Runs out of memory reading whole, and after two lines reading line by line.
class OutOfMemoryReader final : public AssetReader {
public:
    [[nodiscard]] std::string folder() const override { return "/x"; }
    [[nodiscard]] AssetText read_whole(const std::string&, std::size_t) const override { throw std::bad_alloc(); }
    [[nodiscard]] std::optional<AssetFault> read_lines(const std::string&, std::size_t,
                                                       const std::function<void(std::string_view)>& on_line) const override {
        // The two lines are valid and in order, so the load fails because of the exception and not
        // because of their content.
        on_line("00000111");
        on_line("00001110");
        throw std::bad_alloc();
    }
};

// A bad_alloc thrown inside the reader must come back as an ordinary load failure with cleared
// outputs, in both modes. Nothing may escape from Lecteur_de_combinaison, and solve must turn the
// failure into its usual message.
TEST(ReaderOutOfMemory, IsAFailureThatSaysSo) {
    const OutOfMemoryReader assets;
    for (const LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
        AppSolver solver(Resolution_x8, assets, mode);
        std::string set = "stale";
        std::int32_t count = 3;
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own, and the result is needed afterwards.
        std::optional<LoadFailure> failure;
        ASSERT_NO_THROW(failure = solver.Lecteur_de_combinaison("3", set, count)) << mode_name(mode);
        ASSERT_TRUE(failure.has_value()) << mode_name(mode);
        EXPECT_EQ(failure->kind, LoadFailureKind::InaccessibleFile) << mode_name(mode);
        EXPECT_EQ(set, "") << mode_name(mode);
        EXPECT_EQ(count, 0) << mode_name(mode);
        // The clue "0" is answered without a file, so row 3 is the one line that reaches the
        // reader, and the message has to name it.
        std::vector<std::string> rows(8, "0");
        rows[2] = "3";
        const SolveOutcome outcome = solver.solve(rows, std::vector<std::string>(8, "0"));
        ASSERT_TRUE(std::holds_alternative<LineLoadError>(outcome)) << mode_name(mode);
        EXPECT_EQ(std::get<LineLoadError>(outcome).message(), "Row 3: the combination file for \"3\" cannot be read: out of memory");
    }
}

// ---- What the filesystem reader finds at a path -------------------------------------------------

struct PathCase {
    std::string name;
    // `make` puts something at `file`, or does nothing, before the reader looks. It also receives
    // the folder because some cases need a second entry there, or change the folder itself.
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& file)> make;
    std::optional<AssetFaultKind> fault;  ///< nothing: the file is read
    std::string detail;
    bool needs_permissions = false;  ///< only meaningful when permissions hold: not as root

    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class FilesystemReader : public ::testing::TestWithParam<PathCase> {};

// Node's emulated file system, under which the WebAssembly suite runs, has no FIFOs; the browser
// reads no folder at all.
void make_fifo(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    (void)file;
    // GTEST_SKIP returns from this helper only and not from the test that called it, so the test
    // has to ask IsSkipped() afterwards.
    GTEST_SKIP() << "no FIFOs under node's emulated file system";
#else
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A reader that opened the path before checking its type would hang the suite.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
#endif
}

// Both ways of reading find the same thing, and neither waits on a FIFO or reads a device.
TEST_P(FilesystemReader, SaysWhatStandsAtThePath) {
    const PathCase& c = GetParam();
    // Root bypasses permission bits, so the files in these cases would be read and the expected
    // PermissionDenied would never come.
    if (c.needs_permissions && ::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    const TempFolder temp;
    const std::filesystem::path file = temp.path() / "Combi_X8_3.txt";
    c.make(temp.path(), file);
    // Needed because a skip raised inside make() does not end this function. Without it the checks
    // would run against a path where nothing was created.
    if (IsSkipped()) return;
    const FilesystemAssets disk(temp.str());

    // The limit of 9 is the exact length of "00000111\n", so the file is accepted at its full
    // size.
    const AssetText whole = disk.read_whole(file.string(), 9);
    std::vector<std::string> lines;
    const std::optional<AssetFault> by_line =
        disk.read_lines(file.string(), 9, [&](std::string_view line) { lines.emplace_back(line); });
    std::error_code ignored;
    // Must come after both reads, which need the restricted folder, and before the first
    // assertion, which may leave the function. One case leaves the folder without search
    // permission, and the temporary folder could not be emptied that way. The error_code overload
    // keeps a failure here from throwing.
    std::filesystem::permissions(temp.path(), std::filesystem::perms::owner_all, ignored);  // to clean up
    if (!c.fault) {
        ASSERT_TRUE(std::holds_alternative<std::string>(whole));
        EXPECT_EQ(std::get<std::string>(whole), "00000111\n");
        EXPECT_EQ(by_line, std::nullopt);
        EXPECT_EQ(lines, std::vector<std::string>{"00000111"});
        return;
    }
    ASSERT_TRUE(std::holds_alternative<AssetFault>(whole));
    EXPECT_EQ(std::get<AssetFault>(whole).kind, *c.fault);
    EXPECT_EQ(std::get<AssetFault>(whole).detail, c.detail);
    ASSERT_TRUE(by_line.has_value());
    EXPECT_EQ(by_line->kind, *c.fault);
    EXPECT_EQ(by_line->detail, c.detail);
    // A fault must be found before the first line is passed on, so the caller has nothing to undo.
    EXPECT_TRUE(lines.empty());
}

// Nine bytes: eight cells and the line feed. The limits of 9 and 8 in the tests below are chosen
// around this length.
void plain_file(const std::filesystem::path& file) { write_text(file, "00000111\n"); }

// A file longer than the bound is refused from its size, before anything is read: a sparse file
// of 3 GiB costs nothing.
TEST(FilesystemReader, RefusesAFileLongerThanTheBoundBeforeReadingIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's emulated file system makes no sparse files of 3 GiB; the browser reads no folder";
#endif
    const TempFolder temp;
    const std::filesystem::path nine_bytes = temp.path() / "nine.txt";
    const std::filesystem::path huge = temp.path() / "huge.txt";
    plain_file(nine_bytes);
    write_text(huge, "");
    // Growing an empty file this way leaves a hole that takes almost no disk space. The size,
    // 3221225472, does not fit in a signed 32-bit integer, so it also checks that the reported
    // size is kept in a wider type. The shift is done on uintmax_t for the same reason.
    std::filesystem::resize_file(huge, std::uintmax_t{3} << 30);
    const FilesystemAssets disk(temp.str());
    // Returns 0 for a text that was read and for any other fault. As 0 is not one of the expected
    // sizes, one comparison checks both the kind of fault and the size it reports.
    const auto refused_size = [](const AssetText& text) -> std::uint64_t {
        const AssetFault* fault = std::get_if<AssetFault>(&text);
        return fault != nullptr && fault->kind == AssetFaultKind::TooLarge ? fault->size : 0;
    };
    // The same nine-byte file is accepted at a limit of 9 and refused at 8, which shows that the
    // limit is inclusive.
    EXPECT_EQ(std::get<std::string>(disk.read_whole(nine_bytes.string(), 9)), "00000111\n");
    EXPECT_EQ(refused_size(disk.read_whole(nine_bytes.string(), 8)), 9U);
    EXPECT_EQ(refused_size(disk.read_whole(huge.string(), 7920)), std::uint64_t{3} << 30);

    for (const std::filesystem::path& file : {nine_bytes, huge}) {
        int lines = 0;
        const std::optional<AssetFault> fault = disk.read_lines(file.string(), 8, [&](std::string_view) { ++lines; });
        ASSERT_TRUE(fault.has_value()) << file;
        EXPECT_EQ(fault->kind, AssetFaultKind::TooLarge) << file;
        EXPECT_EQ(fault->size, std::filesystem::file_size(file)) << file;
        // The refusal must come from the size alone. A reader that counted bytes while passing
        // lines on would already have called back for the huge file's content.
        EXPECT_EQ(lines, 0) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FilesystemReader,
    ::testing::Values(
        PathCase{"RegularFile", [](const auto&, const auto& file) { plain_file(file); }, std::nullopt, ""},
        PathCase{"LinkToAFile",
                 [](const auto& folder, const auto& file) {
                     plain_file(folder / "elsewhere.txt");
                     // A relative link target is resolved from the folder that holds the link, so
                     // this finds the file created just above whatever the working directory is.
                     std::filesystem::create_symlink("elsewhere.txt", file);
                 },
                 std::nullopt, ""},
        PathCase{"Nothing", [](const auto&, const auto&) {}, AssetFaultKind::Missing, ""},
        PathCase{"LinkToNothing", [](const auto&, const auto& file) { std::filesystem::create_symlink("gone.txt", file); },
                 AssetFaultKind::Missing, ""},
        PathCase{"UnderAFile",
                 [](const auto& folder, const auto& file) {
                     // The assets folder itself is a file: nothing can stand inside it.
                     std::filesystem::remove(folder);
                     // With a regular file in the folder's place, the system reports that a path
                     // component is not a directory instead of that the entry does not exist. Both
                     // must count as Missing.
                     plain_file(folder);
                     (void)file;
                 },
                 AssetFaultKind::Missing, ""},
        PathCase{"Folder", [](const auto&, const auto& file) { std::filesystem::create_directory(file); },
                 AssetFaultKind::Directory, ""},
        PathCase{"Fifo", [](const auto&, const auto& file) { make_fifo(file); },
                 AssetFaultKind::NotRegularFile, "a FIFO"},
        PathCase{"LinkToDevZero", [](const auto&, const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
                 AssetFaultKind::NotRegularFile, "a character device"},
        PathCase{"LinkToItself",
                 [](const auto&, const auto& file) { std::filesystem::create_symlink(file.filename(), file); },
                 AssetFaultKind::SymlinkLoop, ""},
        PathCase{"TwoLinksInALoop",
                 [](const auto& folder, const auto& file) {
                     // Each link names the other, so resolving either one never reaches a file and
                     // the system gives up with a loop error. The first link is created while its
                     // target does not exist yet, which symlinks allow.
                     std::filesystem::create_symlink("other.txt", file);
                     std::filesystem::create_symlink(file.filename(), folder / "other.txt");
                 },
                 AssetFaultKind::SymlinkLoop, ""},
        PathCase{"NoReadPermission",
                 [](const auto&, const auto& file) {
                     plain_file(file);
                     // The link cases aside, this is the plain refusal: the file can be found and
                     // its type seen, but it cannot be opened for reading.
                     std::filesystem::permissions(file, std::filesystem::perms::none);
                 },
                 AssetFaultKind::PermissionDenied, "", true},
        PathCase{"FolderNotSearchable",
                 [](const auto& folder, const auto& file) {
                     plain_file(file);
                     // Read permission without search permission lets the folder be listed but not
                     // entered. The file keeps its own permissions, so the refusal comes from the
                     // folder.
                     std::filesystem::permissions(folder, std::filesystem::perms::owner_read);
                 },
                 AssetFaultKind::PermissionDenied, "", true}),
    [](const ::testing::TestParamInfo<PathCase>& case_info) { return case_info.param.name; });

// ---- Line splitting of the file reader --------------------------------------------------------

struct SplitCase {
    // An empty text has no lines, while a single line feed ends one empty line. A final terminator
    // adds no further line, so "ab\ncd\n" and "ab\ncd" give the same list.
    std::string name;
    std::string text;
    std::vector<std::string> lines;

    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class TextLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TextLines, SplitAtEveryTerminator) {
    std::vector<std::string> lines;
    // Copies each view into a string of its own, so the comparison does not depend on how long the
    // views passed to the callback stay valid.
    for_each_text_line(GetParam().text, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, GetParam().lines);
}

// A line ends at a line feed, at a carriage return, or at the pair, which counts once. In
// "ab\r\r\ncd" the first return ends "ab", and the second pairs with the line feed to end an empty
// line, which gives "ab", "" and "cd".
INSTANTIATE_TEST_SUITE_P(Texts, TextLines,
                         ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OneLineFeed", "\n", {""}},
                                           SplitCase{"Terminated", "ab\ncd\n", {"ab", "cd"}},
                                           SplitCase{"Unterminated", "ab\ncd", {"ab", "cd"}},
                                           SplitCase{"BlankInside", "ab\n\ncd\n", {"ab", "", "cd"}},
                                           SplitCase{"CrLf", "ab\r\ncd\r\n", {"ab", "cd"}},
                                           SplitCase{"LoneCr", "ab\rcd\r", {"ab", "cd"}},
                                           SplitCase{"CrThenLf", "ab\r\r\ncd", {"ab", "", "cd"}}),
                         [](const ::testing::TestParamInfo<SplitCase>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace nonogram::testing
