// The combination files the build writes into the assets folder: one complete family per width.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <map>
#include <string>
#include <vector>

#include "support/pictures.h"
#include "test_files.h"

namespace nonogram::library::testing {
namespace {

// The folder is fixed at compile time through the NONOGRAM_ASSETS_DIR macro, and the tests here
// read it without changing it.
const std::filesystem::path assets_dir{NONOGRAM_ASSETS_DIR};

// The expected figures for one width. A clue gets a file when its block sum plus one gap between
// neighbouring blocks fits the width. For width 8 that gives 8 keys of one block, 21 of two, 20 of
// three and 5 of four, so `files` is 54.
struct FamilyCase {
    int width;
    std::size_t files;
    std::string largest;  // the file with the most lines
    std::size_t largest_lines;
};

// Name -> content of every file of one width in the assets folder.
std::map<std::string, std::string> read_family(int width) {
    // The closing underscore ends the number, so a width cannot match a longer one that begins
    // with the same digits.
    const std::string prefix = "Combi_X" + std::to_string(width) + "_";
    std::map<std::string, std::string> family;
    // Directory order is unspecified; the map sorts by name, which keeps the tests' walk through
    // the family stable. A missing folder makes the iterator throw, and so fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(assets_dir)) {
        const std::string name = entry.path().filename().string();
        // The extension is not checked here, so a stray file with this prefix is kept and upsets
        // the file count and the key check.
        if (name.starts_with(prefix)) family[name] = read_text(entry.path());
    }
    return family;
}

// The block lengths named by a file name: "Combi_X15_3-1-2.txt" -> {3, 1, 2}; empty when the
// name does not have that shape.
std::vector<int> blocks_of_name(const std::string& name, int width) {
    const std::string prefix = "Combi_X" + std::to_string(width) + "_";
    if (!name.starts_with(prefix) || !name.ends_with(".txt")) return {};
    // The 4 is the length of ".txt". For "Combi_X15_3-1-2.txt" the sizes are 19 - 10 - 4 = 5,
    // leaving "3-1-2". The prefix ends in '_' and the suffix starts with '.', so they cannot
    // overlap and the subtraction cannot wrap below zero.
    const std::string key = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    std::vector<int> blocks;
    std::size_t start = 0;
    // With `<=`, an empty key or a trailing '-' still yields one last empty part, which is
    // rejected below. After a normal last part, `start` is size + 1 and the loop ends.
    while (start <= key.size()) {
        std::size_t end = key.find('-', start);
        if (end == std::string::npos) end = key.size();
        const std::string part = key.substr(start, end - start);
        // Checking for one or two digits first means std::stoi can neither throw nor accept a sign
        // or a space.
        if (part.empty() || part.size() > 2 || part.find_first_not_of("0123456789") != std::string::npos) return {};
        blocks.push_back(std::stoi(part));
        start = end + 1;
    }
    return blocks;
}

// Multiplies before dividing, so the division is exact: after step i the result is itself a
// binomial, C(n-k+i, i). For C(10, 3) it runs 8, 36, 120. A k outside 0..n gives 0, which is also
// the count for a clue too long for its line: 4-4 in width 8 asks for C(1, 2).
std::uint64_t binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i) result = result * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return result;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing case would be shown as raw bytes.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << "width " << c.width; }

class AssetFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(AssetFamily, HasEveryFileAndEveryPatternOnce) {
    const FamilyCase& c = GetParam();
    const auto family = read_family(c.width);
    EXPECT_EQ(family.size(), c.files);

    std::size_t total_lines = 0;
    std::string most_name;
    std::size_t most_lines = 0;
    for (const auto& [name, text] : family) {
        const std::size_t lines = split_lines(text).size();
        total_lines += lines;
        // On a tie the strict comparison keeps the first file in name order. The widths tested
        // have a single largest file: in width 8, 1-1 has 21 lines and 1-1-1 has 20.
        if (lines > most_lines) {
            most_lines = lines;
            most_name = name;
        }
    }
    // With every file in order and fitting its key (below), this many lines means every
    // non-empty pattern stands in the family exactly once.
    EXPECT_EQ(total_lines, (std::size_t{1} << c.width) - 1);
    EXPECT_EQ(most_name, c.largest);
    EXPECT_EQ(most_lines, c.largest_lines);
}

// Proves each file complete without a reference copy: the lines fit the key, strict ascent rules
// out repeats, and the line count equals the number of possible arrangements.
TEST_P(AssetFamily, EveryFileListsItsCluesArrangementsInAscendingOrder) {
    const int width = GetParam().width;
    const auto w = static_cast<std::size_t>(width);
    for (const auto& [name, text] : read_family(width)) {
        SCOPED_TRACE(name);
        const std::vector<int> blocks = blocks_of_name(name, width);
        ASSERT_FALSE(blocks.empty()) << "not a clue key";
        // Stops the test here on an empty file, because `text.back()` below needs at least one
        // character.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.find("\n\n"), std::string::npos);
        const std::vector<std::string> lines = split_lines(text);
        int sum = 0;
        for (int b : blocks) sum += b;
        // The empty cells, width - sum, leave width - sum + 1 places where a block can stand, at
        // most one block in each. For 3-1-2 in width 15 that is C(10, 3) = 120.
        EXPECT_EQ(lines.size(), binomial(width - sum + 1, static_cast<int>(blocks.size())));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            ASSERT_EQ(line.size(), w) << "line " << i + 1;
            ASSERT_EQ(line.find_first_not_of("01"), std::string::npos) << "line " << i + 1;
            EXPECT_EQ(nonogram::testing::blocks_of(line), blocks) << line;
            // Equal widths of '0'/'1': text order is binary order.
            if (i > 0) {
                EXPECT_LT(lines[i - 1], line);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, AssetFamily,
                         ::testing::Values(FamilyCase{8, 54, "Combi_X8_1-1.txt", 21},
                                           FamilyCase{10, 143, "Combi_X10_1-1-1.txt", 56},
                                           FamilyCase{12, 376, "Combi_X12_1-1-1-1.txt", 126},
                                           FamilyCase{15, 1596, "Combi_X15_1-1-1-1.txt", 495}),
                         [](const auto& param_info) { return case_name("Width_", param_info.param.width); });

// `first` is the arrangement with the blocks pushed fully right and `last` the one pushed fully
// left, the smallest and largest in text order.
struct NamedFileCase {
    std::string name;
    std::size_t lines;
    std::string first;
    std::string last;
};

void PrintTo(const NamedFileCase& c, std::ostream* os) { *os << c.name; }

class NamedAssetFile : public ::testing::TestWithParam<NamedFileCase> {};

TEST_P(NamedAssetFile, HoldsItsArrangements) {
    const NamedFileCase& c = GetParam();
    const std::filesystem::path path = assets_dir / c.name;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const std::vector<std::string> lines = split_lines(read_text(path));
    // An assertion rather than an expectation, since `front()` and `back()` need a non-empty
    // vector.
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.front(), c.first);
    EXPECT_EQ(lines.back(), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NamedAssetFile,
    ::testing::Values(NamedFileCase{"Combi_X15_3-1-2.txt", 120, "000000011101011", "111010110000000"},
                      NamedFileCase{"Combi_X15_1.txt", 15, "000000000000001", "100000000000000"},
                      NamedFileCase{"Combi_X15_15.txt", 1, "111111111111111", "111111111111111"},
                      NamedFileCase{"Combi_X15_1-1-1-1.txt", 495, "000000001010101", "101010100000000"},
                      NamedFileCase{"Combi_X8_3.txt", 6, "00000111", "11100000"},
                      NamedFileCase{"Combi_X8_8.txt", 1, "11111111", "11111111"},
                      NamedFileCase{"Combi_X10_1-8.txt", 1, "1011111111", "1011111111"},
                      NamedFileCase{"Combi_X12_6-5.txt", 1, "111111011111", "111111011111"}),
    [](const auto& param_info) {
        // GoogleTest allows only letters, digits and underscores in these names, so ".txt" is cut
        // off and each '-' replaced: "Combi_X15_3-1-2.txt" becomes "Combi_X15_3_1_2".
        std::string name = param_info.param.name.substr(0, param_info.param.name.size() - 4);
        for (char& ch : name) {
            if (ch == '-') ch = '_';
        }
        return name;
    });

// Both spellings of an empty clue, no key and "0", must be absent. The others do not fit: 4-4
// needs 4 + 1 + 4 = 9 cells in a line of 8.
TEST(AssetFolder, HasNoFileForTheEmptyLineOrAClueTooLong) {
    for (const char* name : {"Combi_X8_.txt", "Combi_X8_0.txt", "Combi_X8_9.txt", "Combi_X8_4-4.txt",
                             "Combi_X15_16.txt", "Combi_X15_.txt", "Combi_X10_11.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(assets_dir / name)) << name;
    }
}

}  // namespace
}  // namespace nonogram::library::testing
