// The generator run in memory: the same files as the build's assets folder, and a file system
// that fails the way a disk does.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "engine/size_table.h"
#include "library/memory_files.h"
#include "test_files.h"

namespace nonogram::library::testing {
namespace {

// No generated file comes near this bound.
constexpr std::size_t any_size = std::size_t{1} << 20;

// The text a read gave, or nothing when it found no file.
std::optional<std::string> text_of(AssetText read) {
    // get_if gives null when the read ended in anything but text. The argument is taken by value,
    // so its string can be moved out without touching the caller's.
    if (std::string* text = std::get_if<std::string>(&read)) return std::move(*text);
    return std::nullopt;
}

TEST(GeneratedAssets, HoldsTheBuildsAssetsFolderByteForByte) {
    auto outcome = GeneratedAssets::generate(combination_widths);
    ASSERT_TRUE(std::holds_alternative<GeneratedAssets>(outcome)) << std::get<GeneratorError>(outcome).message();
    const GeneratedAssets& assets = std::get<GeneratedAssets>(outcome);

    // Counting the files on disk makes the comparison work both ways: the loop finds each of them
    // in memory, and the equal count afterwards rules out extra ones in memory.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NONOGRAM_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        // Other files in the folder are neither compared nor counted.
        if (!name.starts_with("Combi_X")) continue;
        ++files;
        const std::optional<std::string> text = text_of(assets.read_whole(assets.folder() + "/" + name, any_size));
        ASSERT_TRUE(text.has_value()) << name;
        EXPECT_EQ(*text, read_text(entry.path())) << name;
    }
    EXPECT_EQ(assets.file_count(), files);
    EXPECT_TRUE(assets.holds_generated_files());

    std::vector<std::string> lines;
    // An empty result means the read succeeded. The lines are copied into strings because a
    // string_view does not own its text.
    ASSERT_FALSE(assets.read_lines("/assets/Combi_X8_7.txt", any_size, [&](std::string_view line) { lines.emplace_back(line); }));
    // A run of 7 fits 8 cells in two positions, listed in ascending order.
    EXPECT_EQ(lines, (std::vector<std::string>{"01111111", "11111110"}));
}

TEST(GeneratedAssets, AnswersNothingOutsideItsFolder) {
    // Only width 8 is generated, so the well-formed X10 name below must not be found.
    const std::array<std::int32_t, 1> widths{8};
    auto assets = std::get<GeneratedAssets>(GeneratedAssets::generate(widths));
    // Each path misses in its own way: another width, the folder without a file name, a bare name,
    // another folder, or the folder name without the separating slash.
    for (const char* path : {"/assets/Combi_X10_1.txt", "/assets/", "/assets", "Combi_X8_1.txt", "/other/Combi_X8_1.txt",
                             "/assetsCombi_X8_1.txt", ""}) {
        EXPECT_FALSE(text_of(assets.read_whole(path, any_size)).has_value()) << path;
        EXPECT_TRUE(assets.read_lines(path, any_size, [](std::string_view) {}).has_value()) << path;
    }
    // The counterpart to the refusals: the same file name under the right folder is found.
    EXPECT_TRUE(text_of(assets.read_whole("/assets/Combi_X8_1.txt", any_size)).has_value());
}

TEST(GeneratedAssets, RefusesAWidthWithoutCombinationFiles) {
    // Width 8 alone would succeed; the 9 beside it makes the whole call fail, and the message has
    // to name it.
    const std::array<std::int32_t, 2> widths{8, 9};
    auto outcome = GeneratedAssets::generate(widths);
    ASSERT_TRUE(std::holds_alternative<GeneratorError>(outcome));
    EXPECT_NE(std::get<GeneratorError>(outcome).message().find('9'), std::string::npos);
}

TEST(OnDemandAssets, MakesEachWidthWhenAFileOfItIsFirstRead) {
    OnDemandAssets assets;
    EXPECT_EQ(assets.prepared_count(), 0U);
    EXPECT_FALSE(text_of(assets.read_whole("/assets/Combi_X9_1.txt", any_size)).has_value());  // no such width: nothing made
    EXPECT_FALSE(text_of(assets.read_whole("/elsewhere/Combi_X8_1.txt", any_size)).has_value());
    // Neither failed read caused a width to be generated.
    EXPECT_EQ(assets.prepared_count(), 0U);

    // A run of 12 fills all 12 cells, so the file has one line. The optional is compared directly
    // with the text, so a missing file fails the check too.
    EXPECT_EQ(text_of(assets.read_whole("/assets/Combi_X12_12.txt", any_size)), "111111111111\n");
    EXPECT_EQ(assets.prepared_count(), 1U);
    std::vector<std::string> lines;
    EXPECT_FALSE(assets.read_lines("/assets/Combi_X12_11.txt", any_size, [&](std::string_view line) { lines.emplace_back(line); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"011111111111", "111111111110"}));
    // Another file of width 12 reuses what the first read made.
    EXPECT_EQ(assets.prepared_count(), 1U);

    // The rest one width at a time, each a file for file equal to the build's assets folder.
    int prepared = 0;
    while (assets.prepare_next()) ++prepared;
    // Width 12 was made by the read above, so three of the four widths remain.
    EXPECT_EQ(prepared, 3);
    EXPECT_EQ(assets.prepared_count(), 4U);
    EXPECT_FALSE(assets.failure().has_value());
    // A clue of k runs totalling s cells has C(n - s + 1, k) patterns in n cells: 1-1 in 8 gives
    // C(7, 2) = 21, and 3-2 in 10 gives C(6, 2) = 15. Both X15 clues fill the width with their
    // gaps and have one pattern.
    for (const char* name : {"Combi_X8_1-1.txt", "Combi_X10_3-2.txt", "Combi_X15_7-7.txt", "Combi_X15_1-1-1-1-1-1-1-1.txt"}) {
        EXPECT_EQ(text_of(assets.read_whole(std::string("/assets/") + name, any_size)), read_text(std::filesystem::path(NONOGRAM_ASSETS_DIR) / name))
            << name;
    }
}

TEST(MemoryFileSystem, FailsWhereADiskWould) {
    // The calls below build on each other, so their order matters. A returned value is an error;
    // an empty result is success.
    MemoryFileSystem files;
    EXPECT_TRUE(files.create_empty("/missing/a.txt").has_value());  // no such directory
    EXPECT_FALSE(files.create_directory("/d").has_value());
    EXPECT_FALSE(files.create_directory("/d").has_value());  // already there: fine
    EXPECT_TRUE(files.create_directory("/x/y").has_value());  // parent missing
    EXPECT_TRUE(files.append("/d", "text").has_value());       // a directory
    // Appending to a file that does not exist creates it, provided its directory does.
    EXPECT_FALSE(files.append("/d/a.txt", "1\r\n2").has_value());
    EXPECT_FALSE(files.append("/d/a.txt", "\n3").has_value());
    EXPECT_TRUE(files.create_directory("/d/a.txt").has_value());  // a file stands there
    EXPECT_TRUE(files.exists("/d/a.txt"));
    // exists answers for files only; the directory /d is there and still gives false.
    EXPECT_FALSE(files.exists("/d"));

    std::vector<std::string> lines;
    EXPECT_FALSE(files.read_lines("/d/a.txt", [&](std::string_view line) { lines.emplace_back(line); }).has_value());
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(files.read_lines("/d/none.txt", [](std::string_view) {}).has_value());

    // On an existing file this succeeds and discards the contents.
    EXPECT_FALSE(files.create_empty("/d/a.txt").has_value());
    EXPECT_EQ(*files.file("/d/a.txt"), "");
    const auto taken = files.take_files_in("/d");
    // The emptied file still counts as a file, and taking it removes it from the file system.
    EXPECT_EQ(taken.size(), 1U);
    EXPECT_FALSE(files.exists("/d/a.txt"));
}

}  // namespace
}  // namespace nonogram::library::testing
