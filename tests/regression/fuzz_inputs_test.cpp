// Every file of the fuzz corpora, replayed through the checks its fuzz target runs: the seeds,
// and each input that once broke a property, kept beside them as crash_<what_broke>.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "fuzz/asset_readers.h"
#include "fuzz/damaged_folder.h"
#include "fuzz/surface_checks.h"
#include "support/case_names.h"
#include "support/temp_folder.h"

namespace nonogram::fuzz {
namespace {

// Ties each surface to a corpus folder and to a check, then runs the folder's files through that
// check. The enum value is the key: it selects the directory, the prefix of the test name and the
// function to call, whose empty return means success. The files are read into memory when the
// tests are registered, and each file becomes one parameterized test. A separate test requires at
// least one file per surface, since a missing folder would otherwise just produce no tests.
enum class Surface {
    PuzzleFile,
    ClueText,
    Keypad,
    KeypadAnySize,
    SavedResult,
    SavedResultWrites,
    CombinationFile,
    AnySizePuzzle,
    DamagedAssets,
    BatchTree,
    PuzzleImport,
    SearchTexts,
    Picture,
    PictureOutcome,
    NonText,
    WebpbnXml,
    OlsakFile,
    ClueLists,
    PbmFile,
    GameId,
    ColourKeypad
};

// C++ cannot iterate over an enum, so a new value must be added here by hand. The compiler does
// not notice an omission: the surface's files would not be replayed, and the test for empty
// folders would not look at it.
constexpr Surface every_surface[] = {Surface::PuzzleFile,      Surface::ClueText,      Surface::Keypad,
                                     Surface::KeypadAnySize,   Surface::SavedResult,   Surface::SavedResultWrites,
                                     Surface::CombinationFile, Surface::AnySizePuzzle, Surface::DamagedAssets,
                                     Surface::BatchTree,       Surface::PuzzleImport,  Surface::SearchTexts,
                                     Surface::Picture,         Surface::PictureOutcome,
                                     Surface::NonText,         Surface::WebpbnXml,     Surface::OlsakFile,
                                     Surface::ClueLists,       Surface::PbmFile,       Surface::GameId,
                                     Surface::ColourKeypad};

// Without a default label, a compiler that warns about unhandled enum values can point at a
// surface missing here. The result is both a directory below the corpus root and the start of the
// test names.
const char* folder_of(Surface surface) {
    switch (surface) {
        case Surface::PuzzleFile: return "puzzle_file";
        case Surface::ClueText: return "clue_text";
        case Surface::Keypad: return "keypad";
        case Surface::KeypadAnySize: return "keypad_any_size";
        case Surface::SavedResult: return "saved_result";
        case Surface::SavedResultWrites: return "saved_result_writes";
        case Surface::CombinationFile: return "combination_file";
        case Surface::AnySizePuzzle: return "any_size_puzzle";
        case Surface::DamagedAssets: return "damaged_assets";
        case Surface::BatchTree: return "batch_tree";
        case Surface::PuzzleImport: return "puzzle_import";
        case Surface::SearchTexts: return "search_texts";
        case Surface::Picture: return "picture";
        case Surface::PictureOutcome: return "picture_outcome";
        case Surface::NonText: return "non_text";
        case Surface::WebpbnXml: return "webpbn_xml";
        case Surface::OlsakFile: return "olsak_file";
        case Surface::ClueLists: return "clue_lists";
        case Surface::PbmFile: return "pbm_file";
        case Surface::GameId: return "game_id";
        case Surface::ColourKeypad: return "colour_keypad";
    }
    return "";
}

// Built on the first call and then shared by the checks of all later inputs in the same process.
const CachedAssets& cached() {
    static const CachedAssets assets(NONOGRAM_ASSETS_DIR);
    return assets;
}

std::string check(Surface surface, const std::string& input) {
    switch (surface) {
        case Surface::PuzzleFile: return check_puzzle_file(input, NONOGRAM_ASSETS_DIR);
        case Surface::ClueText: {
            // This check gets a reader of its own instead of the shared cached one. Being static,
            // it is built once, when the first input of this surface arrives.
            static const FilesystemAssets disk(NONOGRAM_ASSETS_DIR);
            return check_clue_text(input, disk);
        }
        case Surface::Keypad: return check_keypad_session(input, cached());
        case Surface::KeypadAnySize: return check_keypad_any_size_session(input, cached());
        case Surface::SavedResult: return check_saved_result(input, cached());
        case Surface::SavedResultWrites: return check_saved_result_writes(input, cached());
        case Surface::CombinationFile: return check_combination_file(input, cached());
        case Surface::AnySizePuzzle: return check_any_size_puzzle(input);
        case Surface::DamagedAssets: {
            // Not const, because the check takes it as something it may change. One folder serves
            // all inputs of this surface in the process.
            static DamagedFolder folder;
            return check_damaged_assets(input, cached(), folder);
        }
        case Surface::BatchTree: return check_batch_tree(input);
        case Surface::PuzzleImport: {
            // One scratch folder serves all import inputs and lives until the process ends.
            static const nonogram::testing::TempFolder scratch;
            return check_puzzle_import(input, cached(), scratch.str());
        }
        case Surface::SearchTexts: return check_search_texts(input, cached());
        case Surface::Picture: return check_picture(input);
        case Surface::PictureOutcome: return check_picture_outcome(input, cached());
        case Surface::NonText: return check_puzzle_format(PuzzleFormat::Non, input);
        case Surface::WebpbnXml: return check_puzzle_format(PuzzleFormat::WebpbnXml, input);
        case Surface::OlsakFile: return check_puzzle_format(PuzzleFormat::Olsak, input);
        case Surface::ClueLists: return check_clue_list(input);
        case Surface::PbmFile: return check_puzzle_format(PuzzleFormat::Pbm, input);
        case Surface::GameId: return check_puzzle_format(PuzzleFormat::GameId, input);
        case Surface::ColourKeypad: return check_colour_keypad_session(input, cached());
    }
    // Any non-empty text counts as a failure, so a surface without a case above fails its tests
    // instead of passing unchecked.
    return "unknown surface";
}

struct SavedInput {
    std::string name;
    Surface surface;
    std::string bytes;
};

void PrintTo(const SavedInput& input, std::ostream* os) { *os << input.name; }

// GoogleTest requires parameter names that are unique and free of characters such as the '.' of a
// file name. Two inputs whose names become equal here would clash.
std::string test_name(const ::testing::TestParamInfo<SavedInput>& case_info) {
    return nonogram::testing::name_part(case_info.param.name);
}

// ---- Every seed of the committed corpora keeps its target's properties --------------------------

std::vector<SavedInput> corpus_seeds() {
    std::vector<SavedInput> seeds;
    for (Surface surface : every_surface) {
        const std::filesystem::path folder = std::filesystem::path(NONOGRAM_FUZZ_CORPUS_DIR) / folder_of(surface);
        std::vector<std::filesystem::path> files;
        std::error_code error;
        // With the error_code argument, a folder that cannot be opened gives an empty range
        // instead of an exception. That matters because this also runs during test registration,
        // outside any test body.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
        // Directory iteration has no specified order; sorting gives the tests the same order on
        // every machine.
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            // Binary mode keeps the bytes as stored, without line-ending translation on platforms
            // that do it.
            std::ifstream in(file, std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // The folder prefix keeps equal file names apart: a file crash_x in both keypad and
            // picture gives keypad_crash_x and picture_crash_x.
            seeds.push_back({std::string(folder_of(surface)) + "_" + file.filename().string(), surface, std::move(bytes)});
        }
    }
    return seeds;
}

class CorpusSeed : public ::testing::TestWithParam<SavedInput> {};

TEST_P(CorpusSeed, KeepsItsTargetsProperties) {
    // Comparing with "" instead of testing for emptiness makes a failure print the check's own
    // description of what broke.
    EXPECT_EQ(check(GetParam().surface, GetParam().bytes), "");
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusSeed, ::testing::ValuesIn(corpus_seeds()), test_name);

TEST(CorpusSeed, EveryTargetHasSeeds) {
    const std::vector<SavedInput> seeds = corpus_seeds();
    for (Surface surface : every_surface) {
        // EXPECT rather than ASSERT lets the loop go on, so one run names every folder without
        // seeds.
        EXPECT_TRUE(std::any_of(seeds.begin(), seeds.end(), [&](const SavedInput& s) { return s.surface == surface; }))
            << folder_of(surface);
    }
}

}  // namespace
}  // namespace nonogram::fuzz
