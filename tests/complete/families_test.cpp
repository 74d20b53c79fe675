// The generated puzzles: reproducible random grids, and the domino family that counting settles.
#include "complete/families.h"

#include <gtest/gtest.h>

#include "complete/solver.h"

namespace nonogram::complete {
namespace {

TEST(RandomGrid, IsReproducibleAndFollowsItsDensity) {
    const Grid grid = random_grid(40, 30, 0.3, 5);
    EXPECT_EQ(grid, random_grid(40, 30, 0.3, 5));
    EXPECT_NE(grid, random_grid(40, 30, 0.3, 6));
    EXPECT_EQ(grid.width(), 40);
    EXPECT_EQ(grid.height(), 30);
    const auto filled = std::count(grid.cells().begin(), grid.cells().end(), Cell::Filled);
    EXPECT_GT(filled, 1200 * 0.25);
    EXPECT_LT(filled, 1200 * 0.35);
    EXPECT_EQ(random_grid(5, 5, 0.0, 1), Grid(5, 5, Cell::Empty));
    EXPECT_EQ(random_grid(5, 5, 1.0, 1), Grid(5, 5, Cell::Filled));
}

TEST(DominoPuzzle, FollowsTheFamilyRule) {
    const Puzzle puzzle = domino_puzzle(4);
    EXPECT_EQ(puzzle.width(), 9);
    EXPECT_EQ(puzzle.height(), 9);
    EXPECT_EQ(puzzle.rows(), (std::vector<Clue>{{3}, {1}, {3, 1}, {1}, {3, 1}, {1}, {3, 1}, {1}, {1}}));
    EXPECT_EQ(puzzle.columns(), (std::vector<Clue>{{1}, {1}, {1, 3}, {1}, {1, 3}, {1}, {1, 3}, {1}, {3}}));
}

class DominoOrder : public ::testing::TestWithParam<std::int32_t> {};

// Line solving alone settles nothing beyond the smallest orders and plain backtracking grows
// exponentially; counting over the odd and even lines settles the whole puzzle, so the search
// is never reached and uniqueness is proved by reasoning alone.
TEST_P(DominoOrder, IsUniqueWithoutSearch) {
    const Puzzle puzzle = domino_puzzle(GetParam());
    SearchOptions options;
    options.solution_limit = 2;
    // Without counting the search would take exponential time: fail instead of hanging.
    options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const SearchResult result = solve_complete(puzzle, options);
    ASSERT_EQ(result.verdict, SearchResult::Verdict::Unique);
    EXPECT_TRUE(satisfies(puzzle, result.solutions.front()));
    EXPECT_EQ(result.stats.searched_cells, 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, DominoOrder, ::testing::Values(1, 2, 3, 5, 9, 12, 20, 24, 40),
                         [](const ::testing::TestParamInfo<std::int32_t>& tested) {
                             const std::int32_t side = 2 * tested.param + 1;
                             return "Order_" + std::to_string(tested.param) + "_" + std::to_string(side) + "x" +
                                    std::to_string(side);
                         });

}  // namespace
}  // namespace nonogram::complete
