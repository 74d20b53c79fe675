// Puzzles, grids and their text forms.
#include "complete/puzzle.h"

#include <gtest/gtest.h>

#include "complete_test_support.h"

namespace nonogram::complete {
namespace {

using testing::grid_of;

// Checks how puzzles and grids are built from clues and text, and how the two relate. Bad clue
// lists go through one parameterized test that compares the whole reason text. The remaining tests
// read a grid from text, derive a puzzle from a grid and check solutions against it.
struct BadPuzzle {
    std::string name;
    std::vector<Clue> rows;
    std::vector<Clue> columns;
    std::string fault;
};

std::ostream& operator<<(std::ostream& out, const BadPuzzle& bad) { return out << bad.name; }

class PuzzleRejects : public ::testing::TestWithParam<BadPuzzle> {};

TEST_P(PuzzleRejects, WithAReason) {
    const BadPuzzle& bad = GetParam();
    const std::variant<Puzzle, std::string> made = Puzzle::make(bad.rows, bad.columns);
    // Stops here if a puzzle was made, since std::get for the string would then throw.
    ASSERT_TRUE(std::holds_alternative<std::string>(made));
    EXPECT_EQ(std::get<std::string>(made), bad.fault);
}

// The 1025 rows are one past the limit of 1024. Reasons count lines from 1, so the bad second
// column is reported as column 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, PuzzleRejects,
    ::testing::Values(
        BadPuzzle{"No_rows", {}, {{1}}, "the puzzle has 0 rows: it needs 1 to 1024"},
        BadPuzzle{"No_columns", {{1}}, {}, "the puzzle has 0 columns: it needs 1 to 1024"},
        BadPuzzle{"Too_many_rows", std::vector<Clue>(1025), {{}}, "the puzzle has 1025 rows: it needs 1 to 1024"},
        BadPuzzle{"Zero_block", {{1, 0}}, {{1}}, "row 1 has a block of length 0 (blocks are at least 1 long; an empty line has no blocks)"},
        BadPuzzle{"Negative_block", {{1}}, {{}, {-2}}, "column 2 has a block of length -2 (blocks are at least 1 long; an empty line has no blocks)"}),
    [](const ::testing::TestParamInfo<BadPuzzle>& tested) { return tested.param.name; });

// The 9 is longer than the 3 cells of its row, yet make accepts it: whether clues fit is left to
// solving.
TEST(Puzzle, KeepsRectangularCluesAndAcceptsOnesThatDoNotFit) {
    const std::variant<Puzzle, std::string> made = Puzzle::make({{1}, {9}}, {{1}, {}, {2}});
    ASSERT_TRUE(std::holds_alternative<Puzzle>(made));
    const Puzzle& puzzle = std::get<Puzzle>(made);
    EXPECT_EQ(puzzle.width(), 3);
    EXPECT_EQ(puzzle.height(), 2);
    EXPECT_EQ(puzzle.rows()[1], (Clue{9}));
}

TEST(Grid, ReadsAndPrintsRectangles) {
    const Grid grid = grid_of("1.#\n0?1\n");
    EXPECT_EQ(grid.width(), 3);
    EXPECT_EQ(grid.height(), 2);
    EXPECT_EQ(grid.at(0, 2), Cell::Filled);
    EXPECT_EQ(grid.at(1, 1), Cell::Unknown);
    EXPECT_EQ(grid.unknown_count(), 1);
    // Input may use . for empty and # for filled, but printing gives 0 and 1, with 5 for an
    // unknown cell.
    EXPECT_EQ(print_grid(grid), "101\n051\n");
    EXPECT_FALSE(grid_from_text("").has_value());
    // Rows of unequal length are refused, as is a single row without cells below.
    EXPECT_FALSE(grid_from_text("11\n1\n").has_value());
    EXPECT_FALSE(grid_from_text("\n").has_value());
}

TEST(Puzzle, OfAGridHasItsClues) {
    const Grid grid = grid_of("1101\n0000\n1111");
    const Puzzle puzzle = puzzle_of(grid);
    EXPECT_EQ(puzzle.rows(), (std::vector<Clue>{{2, 1}, {}, {4}}));
    EXPECT_EQ(puzzle.columns(), (std::vector<Clue>{{1, 1}, {1, 1}, {1}, {1, 1}}));
    EXPECT_TRUE(satisfies(puzzle, grid));
    // Clearing the last cell leaves row 3 with a block of 3 where its clue says 4.
    EXPECT_FALSE(satisfies(puzzle, grid_of("1101\n0000\n1110")));
    EXPECT_FALSE(satisfies(puzzle, grid_of("1101\n0?00\n1111"))) << "an unknown cell is no solution";
    EXPECT_FALSE(satisfies(puzzle, grid_of("110\n000\n111"))) << "nor is a grid of other sides";
}

}  // namespace
}  // namespace nonogram::complete
