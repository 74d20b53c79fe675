// Line logic in passes: the same fixpoint as the complete solver's line solving, the passes a few
// puzzles take, and the deadline.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/line_passes.h"
#include "complete/families.h"
#include "complete/solver.h"

namespace nonogram::cli::testing {
namespace {

using complete::Clue;
using complete::Puzzle;

Puzzle make_puzzle(std::vector<Clue> rows, std::vector<Clue> columns) {
    return std::get<Puzzle>(Puzzle::make(std::move(rows), std::move(columns)));
}

LinePasses::Status status_of(complete::LineSolveResult::Status status) {
    switch (status) {
        case complete::LineSolveResult::Status::Fixpoint: return LinePasses::Status::Fixpoint;
        case complete::LineSolveResult::Status::Contradiction: return LinePasses::Status::Contradiction;
        case complete::LineSolveResult::Status::TimedOut: break;
    }
    return LinePasses::Status::TimedOut;
}

// Random grids of several sizes and densities, and the rows of one grid with the columns of
// another (mostly without solution): the passes end where the queue of changed lines ends.
TEST(LinePasses, ReachTheFixpointOfLineSolving) {
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        const auto width = static_cast<std::int32_t>(3 + seed % 17);
        const auto height = static_cast<std::int32_t>(2 + seed % 13);
        const double density = 0.3 + 0.1 * static_cast<double>(seed % 5);
        const Puzzle own = complete::puzzle_of(complete::random_grid(width, height, density, seed));
        const Puzzle other = complete::puzzle_of(complete::random_grid(width, height, density, seed + 1000));
        for (const Puzzle& puzzle : {own, make_puzzle(own.rows(), other.columns())}) {
            const complete::LineSolveResult expected = complete::solve_by_lines(puzzle);
            const LinePasses passes = solve_in_passes(puzzle);
            ASSERT_EQ(passes.status, status_of(expected.status)) << "seed " << seed;
            if (passes.status == LinePasses::Status::Fixpoint) {
                EXPECT_EQ(passes.grid, expected.grid) << "seed " << seed;
            }
        }
    }
}

struct PassCase {
    std::string name;
    Puzzle puzzle;
    LinePasses::Status status;
    std::int32_t passes;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class PassCount : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassCount, IsThePassesThatFixedCells) {
    const LinePasses passes = solve_in_passes(GetParam().puzzle);
    EXPECT_EQ(passes.status, GetParam().status);
    EXPECT_EQ(passes.passes, GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, PassCount,
    ::testing::Values(
        // The rows fill every cell; the pass of the columns finds nothing to add.
        PassCase{"OneCell", make_puzzle({{1}}, {{1}}), LinePasses::Status::Fixpoint, 1},
        // Nothing is settled before the columns' pass empties the last column, then the rows
        // fill the rest.
        PassCase{"EmptyColumnFirst", make_puzzle({{2}, {2}}, {{2}, {2}, {}}), LinePasses::Status::Fixpoint, 2},
        // The bottom row first, the top row from the columns.
        PassCase{"BottomRowThenColumns", make_puzzle({{1}, {3}}, {{2}, {1}, {1}}), LinePasses::Status::Fixpoint, 2},
        PassCase{"TwoSolutions", make_puzzle({{1}, {1}}, {{1}, {1}}), LinePasses::Status::Fixpoint, 0},
        // Rows empty the second row, columns fill the first, and the first row then has no room.
        PassCase{"Contradiction", make_puzzle({{1}, {}}, {{1}, {1}}), LinePasses::Status::Contradiction, 2},
        PassCase{"DominoOfOrderTwo", complete::domino_puzzle(2), LinePasses::Status::Fixpoint, 4}),
    [](const ::testing::TestParamInfo<PassCase>& case_info) { return case_info.param.name; });

TEST(LinePasses, StopAtAPassedDeadline) {
    const LinePasses passes =
        solve_in_passes(complete::domino_puzzle(2), complete::Deadline::clock::now() - std::chrono::seconds(1));
    EXPECT_EQ(passes.status, LinePasses::Status::TimedOut);
    EXPECT_EQ(passes.passes, 0);
}

}  // namespace
}  // namespace nonogram::cli::testing
