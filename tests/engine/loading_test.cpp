// Loading a line's combinations from its clue: the generated files in both read modes, the clues
// answered without a file, and every way a load fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace nonogram::testing {
namespace {

const char* mode_name(LoadMode mode) { return mode == LoadMode::WholeText ? "WholeText" : "LineByLine"; }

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

TEST_P(LoadFromGeneratedFiles, GivesEveryArrangementInFileOrder) {
    const FileCase& c = GetParam().file;
    const LoadMode mode = GetParam().mode;
    const FilesystemAssets disk(NONOGRAM_ASSETS_DIR);
    const RecordingAssets assets(disk);
    const AppSolver solver(*c.variant, assets, mode);

    std::string set = "left over";
    std::int32_t count = -3;
    ASSERT_EQ(solver.Lecteur_de_combinaison(c.clue, set, count), std::nullopt);

    std::string expected_path = NONOGRAM_ASSETS_DIR;
    expected_path += '/';
    expected_path += combination_file_name(c.variant->size, clue_key_from_text(c.clue));
    EXPECT_EQ(assets.asked(), std::vector<std::string>{expected_path});
    EXPECT_EQ(count, c.count);

    // Whole-text mode drops the file's last line feed; line by line ends every combination with one.
    std::vector<std::string> items = split_items(set);
    if (mode == LoadMode::LineByLine) {
        ASSERT_EQ(items.back(), "");
        items.pop_back();
    }
    ASSERT_EQ(items.size(), static_cast<std::size_t>(c.count)) << set;
    EXPECT_EQ(items.front(), c.first);
    EXPECT_EQ(items.back(), c.last);

    // The loaded set is exactly what the clue allows, enumerated independently of the files.
    EXPECT_EQ(items, arrangements(blocks_of_clue(c.clue), c.variant->size));
}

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

std::vector<FileLoad> file_loads() {
    std::vector<FileLoad> loads;
    for (const FileCase& c : file_cases) {
        for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) loads.push_back({c, mode});
    }
    return loads;
}

INSTANTIATE_TEST_SUITE_P(Clues, LoadFromGeneratedFiles, ::testing::ValuesIn(file_loads()),
                         [](const ::testing::TestParamInfo<FileLoad>& case_info) {
                             std::string name(case_info.param.file.variant->class_name);
                             name += '_';
                             name += name_part(case_info.param.file.clue);
                             name += '_';
                             name += mode_name(case_info.param.mode);
                             return name;
                         });

// ---- "0" and the full-line clue ------------------------------------------------------------

struct AnsweredCase {
    const SizeVariant* variant;
    std::string clue;
    std::string expected;

    friend void PrintTo(const AnsweredCase& c, std::ostream* os) { *os << c.variant->class_name << " \"" << c.clue << "\""; }
};

class AnsweredWithoutFile : public ::testing::TestWithParam<AnsweredCase> {};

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
                             name += case_info.param.clue;
                             return name;
                         });

// The full-line texts of the smaller grids are ordinary clues on the larger ones.
TEST(FullLineClue, IsOnlyTheGridsOwnSize) {
    MemoryAssets assets;
    const AppSolver solver(Resolution_x15, assets, LoadMode::LineByLine);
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

TEST_P(LoadFailures, LeaveAnEmptySetAndSayWhy) {
    const FailureCase& c = GetParam();
    const FilesystemAssets disk(NONOGRAM_ASSETS_DIR);
    for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
        const RecordingAssets assets(disk);
        const AppSolver solver(*c.variant, assets, mode);
        std::string set = "00000111\n";
        std::int32_t count = 1;
        const std::optional<LoadFailure> failure = solver.Lecteur_de_combinaison(c.clue, set, count);
        ASSERT_TRUE(failure.has_value()) << mode_name(mode);
        EXPECT_EQ(failure->kind, c.kind) << mode_name(mode);
        EXPECT_EQ(set, "") << mode_name(mode);
        EXPECT_EQ(count, 0) << mode_name(mode);
        if (c.asked_name.empty()) {
            EXPECT_TRUE(assets.asked().empty()) << mode_name(mode) << ": asked for " << assets.asked().front();
            EXPECT_EQ(failure->path, "") << mode_name(mode);
        } else {
            const std::string path = std::string(NONOGRAM_ASSETS_DIR) + "/" + c.asked_name;
            EXPECT_EQ(assets.asked(), std::vector<std::string>{path}) << mode_name(mode);
            // The failure names the file looked up, so that a caller need not build its path again.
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
        name += std::to_string(case_info.index);
        name += '_';
        name += name_part(case_info.param.clue);
        return name;
    });

// ---- Files that exist but are damaged -------------------------------------------------------

struct DamageCase {
    std::string name;
    std::string file_text;
    LoadMode mode;
    bool damaged;
    std::int32_t count;  ///< when not damaged
    std::string set;     ///< when not damaged

    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class FileContents : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FileContents, DamagedFilesAreRejected) {
    const DamageCase& c = GetParam();
    MemoryAssets assets;
    assets.add("Combi_X8_1.txt", c.file_text);
    const AppSolver solver(Resolution_x8, assets, c.mode);
    std::string set = "stale";
    std::int32_t count = 9;
    const std::optional<LoadFailure> failure = solver.Lecteur_de_combinaison("1", set, count);
    if (c.damaged) {
        ASSERT_TRUE(failure.has_value()) << "loaded " << count << ": " << set;
        EXPECT_EQ(failure->kind, LoadFailureKind::DamagedFile);
        EXPECT_FALSE(failure->detail.empty());
        EXPECT_EQ(set, "");
        EXPECT_EQ(count, 0);
    } else {
        ASSERT_EQ(failure, std::nullopt) << failure->detail;
        EXPECT_EQ(set, c.set);
        EXPECT_EQ(count, c.count);
    }
}

constexpr LoadMode line_mode = LoadMode::LineByLine;
constexpr LoadMode whole_mode = LoadMode::WholeText;

INSTANTIATE_TEST_SUITE_P(
    Files, FileContents,
    ::testing::Values(
        DamageCase{"Wellformed_LineByLine", "00000001\n10000000\n", line_mode, false, 2, "00000001\n10000000\n"},
        DamageCase{"Wellformed_WholeText", "00000001\n10000000\n", whole_mode, false, 2, "00000001\n10000000"},
        DamageCase{"Empty_LineByLine", "", line_mode, true, 0, ""},
        DamageCase{"Empty_WholeText", "", whole_mode, true, 0, ""},
        // The whole text loses its last character: here a cell of the last combination.
        DamageCase{"NoFinalLineFeed_WholeText", "00000001\n10000000", whole_mode, true, 0, ""},
        // Read line by line the last line is whole without its line feed.
        DamageCase{"NoFinalLineFeed_LineByLine", "00000001\n10000000", line_mode, false, 2, "00000001\n10000000\n"},
        DamageCase{"CrLf_LineByLine", "00000001\r\n10000000\r\n", line_mode, false, 2, "00000001\n10000000\n"},
        DamageCase{"CrLf_WholeText", "00000001\r\n10000000\r\n", whole_mode, true, 0, ""},
        DamageCase{"OnlyLineFeed_LineByLine", "\n", line_mode, true, 0, ""},
        DamageCase{"OnlyLineFeed_WholeText", "\n", whole_mode, true, 0, ""},
        DamageCase{"TrailingBlankLine_LineByLine", "00000001\n\n", line_mode, true, 0, ""},
        DamageCase{"TrailingBlankLine_WholeText", "00000001\n\n", whole_mode, true, 0, ""},
        DamageCase{"InnerBlankLine_LineByLine", "00000001\n\n10000000\n", line_mode, true, 0, ""},
        DamageCase{"InnerBlankLine_WholeText", "00000001\n\n10000000\n", whole_mode, true, 0, ""},
        DamageCase{"ShortLine_LineByLine", "0000001\n", line_mode, true, 0, ""},
        DamageCase{"ShortLine_WholeText", "0000001\n", whole_mode, true, 0, ""},
        DamageCase{"LongLine_LineByLine", "000000001\n", line_mode, true, 0, ""},
        DamageCase{"LongLine_WholeText", "000000001\n", whole_mode, true, 0, ""},
        DamageCase{"OtherCharacter_LineByLine", "0000000x\n", line_mode, true, 0, ""},
        DamageCase{"OtherCharacter_WholeText", "00000001\n0000 001\n", whole_mode, true, 0, ""}),
    [](const ::testing::TestParamInfo<DamageCase>& case_info) { return case_info.param.name; });

// The same two damages read from real files on disk.
TEST(FileContentsOnDisk, LastLineWithoutLineFeedIsDamagedOnlyAsAWholeText) {
    const TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    {
        std::ofstream(folder / "Combi_X8_1.txt", std::ios::binary) << "00000001\n10000000";
        std::filesystem::create_directory(folder / "Combi_X8_2.txt");  // a folder is no file
    }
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
            ASSERT_TRUE(one.has_value());
            EXPECT_EQ(one->kind, LoadFailureKind::DamagedFile);
        }
        const std::optional<LoadFailure> two = solver.Lecteur_de_combinaison("2", set, count);
        ASSERT_TRUE(two.has_value()) << mode_name(mode);
        EXPECT_EQ(two->kind, LoadFailureKind::UnreadableFile) << mode_name(mode);
    }
}

// A reader that fails after passing some lines must not leave them behind.
class FailingMidway final : public AssetReader {
public:
    [[nodiscard]] std::string folder() const override { return "/x"; }
    [[nodiscard]] std::optional<std::string> read_whole(const std::string&) const override { return std::nullopt; }
    [[nodiscard]] bool read_lines(const std::string&, const std::function<void(std::string_view)>& on_line) const override {
        on_line("00000001");
        return false;
    }
};

TEST(LoadFailures, ReaderFailingMidwayLeavesNothing) {
    const FailingMidway assets;
    const AppSolver solver(Resolution_x8, assets, LoadMode::LineByLine);
    std::string set;
    std::int32_t count = 0;
    const std::optional<LoadFailure> failure = solver.Lecteur_de_combinaison("1", set, count);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, LoadFailureKind::UnreadableFile);
    EXPECT_EQ(set, "");
    EXPECT_EQ(count, 0);
}

// ---- Line splitting of the file reader --------------------------------------------------------

struct SplitCase {
    std::string name;
    std::string text;
    std::vector<std::string> lines;

    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class TextLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TextLines, SplitAtEveryTerminator) {
    std::vector<std::string> lines;
    for_each_text_line(GetParam().text, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, GetParam().lines);
}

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
