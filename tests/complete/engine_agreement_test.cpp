// The complete solver's line fixpoint against the app engine's, on the engine's own sizes.
//
// Two different methods (a cell-level dynamic programme; elimination of listed combinations)
// must settle exactly the same cells, and find the same contradictions.
#include <gtest/gtest.h>

#include <random>

#include "complete/families.h"
#include "complete/solver.h"
#include "complete_test_support.h"
#include "engine/assets.h"
#include "engine/size_table.h"
#include "engine/solver.h"

namespace nonogram::complete {
namespace {

using testing::grid_of;

// The app's clue text: "3.1.2", "0" for an empty line.
std::string app_clue(const Clue& clue) {
    if (clue.empty()) return "0";
    std::string text;
    for (std::size_t i = 0; i < clue.size(); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(clue[i]);
    }
    return text;
}

std::vector<std::string> app_clues(const std::vector<Clue>& clues) {
    std::vector<std::string> texts;
    for (const Clue& clue : clues) texts.push_back(app_clue(clue));
    return texts;
}

class EngineAgreement {
public:
    EngineAgreement() : assets_(NONOGRAM_ASSETS_DIR) {}

    // Checks one square puzzle of an engine size; false when the engine hit its pass limit, so
    // that its grid is not a fixpoint and cannot be compared.
    bool check(const Puzzle& puzzle, const std::string& label) {
        SCOPED_TRACE(label);
        const std::optional<SizeVariant> variant = keypad_variant_for_size(puzzle.width());
        EXPECT_TRUE(variant.has_value());
        if (!variant) return true;
        AppSolver engine(*variant, assets_, LoadMode::LineByLine);
        const SolveOutcome outcome = engine.solve(app_clues(puzzle.rows()), app_clues(puzzle.columns()));
        const auto* solved = std::get_if<SolvedGrid>(&outcome);
        EXPECT_NE(solved, nullptr) << "the engine could not load a clue";
        if (solved == nullptr) return true;
        if (solved->passes >= max_passes) return false;

        const LineSolveResult mine = solve_by_lines(puzzle);
        if (solved->total == 0) {
            EXPECT_EQ(mine.status, LineSolveResult::Status::Contradiction);
        } else {
            EXPECT_EQ(mine.status, LineSolveResult::Status::Fixpoint);
            EXPECT_EQ(print_grid(mine.grid), solved->printed_grid);
        }
        return true;
    }

private:
    FilesystemAssets assets_;
};

struct RandomCase {
    std::int32_t size;
    std::int32_t density_percent;
    std::uint64_t seed;
};

std::string case_name(const RandomCase& c) {
    return "Size_" + std::to_string(c.size) + "_density_" + std::to_string(c.density_percent) + "_seed_" +
           std::to_string(c.seed);
}

std::ostream& operator<<(std::ostream& out, const RandomCase& c) { return out << case_name(c); }

class EngineAgreementOnRandomPuzzles : public ::testing::TestWithParam<RandomCase> {};

// Puzzles drawn from random grids: each has a solution, and line logic settles some of it.
TEST_P(EngineAgreementOnRandomPuzzles, SameCellsSettled) {
    const RandomCase& c = GetParam();
    EngineAgreement agreement;
    int compared = 0;
    for (std::uint64_t k = 0; k < 12; ++k) {
        const Grid grid = random_grid(c.size, c.size, c.density_percent / 100.0, c.seed * 1000 + k);
        if (agreement.check(puzzle_of(grid), "puzzle " + std::to_string(k))) ++compared;
    }
    EXPECT_GE(compared, 10) << "too few puzzles within the engine's pass limit to compare";
}

// Rows of one random grid with the columns of another of the same total: mostly contradictory,
// sometimes not, and each way both solvers must agree.
TEST_P(EngineAgreementOnRandomPuzzles, SameContradictionsFound) {
    const RandomCase& c = GetParam();
    EngineAgreement agreement;
    for (std::uint64_t k = 0; k < 8; ++k) {
        const Grid rows_from = random_grid(c.size, c.size, c.density_percent / 100.0, c.seed * 7919 + k);
        const Grid columns_from = random_grid(c.size, c.size, c.density_percent / 100.0, c.seed * 7919 + k + 100);
        const Puzzle puzzle =
            testing::make_puzzle(puzzle_of(rows_from).rows(), puzzle_of(columns_from).columns());
        agreement.check(puzzle, "mixed puzzle " + std::to_string(k));
    }
}

std::vector<RandomCase> random_cases() {
    std::vector<RandomCase> cases;
    for (std::int32_t size : combination_widths) {
        for (std::int32_t density : {35, 50, 65}) cases.push_back(RandomCase{size, density, 1});
    }
    cases.push_back(RandomCase{15, 50, 2});
    cases.push_back(RandomCase{15, 60, 3});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineAgreementOnRandomPuzzles, ::testing::ValuesIn(random_cases()),
                         [](const ::testing::TestParamInfo<RandomCase>& tested) { return case_name(tested.param); });

struct PictureCase {
    std::string name;
    std::string picture;
};

std::ostream& operator<<(std::ostream& out, const PictureCase& c) { return out << c.name; }

class EngineAgreementOnPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(EngineAgreementOnPictures, SameCellsSettled) {
    EngineAgreement agreement;
    EXPECT_TRUE(agreement.check(puzzle_of(grid_of(GetParam().picture)), GetParam().name));
}

// Hand-made: full and empty lines, a picture line logic solves, and ones it cannot finish.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineAgreementOnPictures,
    ::testing::Values(
        PictureCase{"Empty_8", "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000"},
        PictureCase{"Frame_8", "11111111\n10000001\n10000001\n10000001\n10000001\n10000001\n10000001\n11111111"},
        PictureCase{"Diagonals_8", "10000001\n01000010\n00100100\n00011000\n00011000\n00100100\n01000010\n10000001"},
        PictureCase{"Heart_10", "0110001100\n1111011110\n1111111111\n1111111111\n0111111110\n"
                                "0011111100\n0001111000\n0000110000\n0000000000\n0000000000"},
        PictureCase{"Checker_corner_12", "100000000000\n010000000000\n000000000000\n000000000000\n"
                                         "000000000000\n000000000000\n000000000000\n000000000000\n"
                                         "000000000000\n000000000000\n000000000011\n000000000011"},
        PictureCase{"Stripes_15", "111111111111111\n000000000000000\n101010101010101\n000000000000000\n"
                                  "111000111000111\n000000000000000\n110110110110110\n000000000000000\n"
                                  "100000000000001\n010000000000010\n001000000000100\n000100000001000\n"
                                  "000010000010000\n000001000100000\n000000101000000"}),
    [](const ::testing::TestParamInfo<PictureCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace nonogram::complete
