// One step from given cells: which step comes first, that it is never wrong, and what ends a
// run of steps.
#include <gtest/gtest.h>

#include <chrono>

#include "complete/families.h"
#include "complete/next_step.h"
#include "complete_test_support.h"

namespace nonogram::complete {
namespace {

using testing::grid_of;
using testing::make_puzzle;
using Status = NextStep::Status;

Grid with(Grid grid, const std::vector<std::pair<CellRef, Cell>>& cells) {
    for (const auto& [cell, value] : cells) grid.set(cell.row, cell.column, value);
    return grid;
}

// True when no solution of the puzzle with `known` gives `cell` another value than `value`.
bool holds_in_every_solution(const Puzzle& puzzle, const Grid& known, CellRef cell, Cell value) {
    SearchOptions options;
    Grid other = known;
    other.set(cell.row, cell.column, opposite(value));
    options.given = other;
    return solve_complete(puzzle, options).verdict == SearchResult::Verdict::None;
}

TEST(NextStep, TakesTheLineThatSettlesTheMostCells) {
    // Row 1 "3" settles all three of its cells; column 2 "2" one of the second row's.
    const Puzzle puzzle = make_puzzle({{3}, {1}}, {{1}, {2}, {1}});
    const NextStep step = next_step(puzzle, Grid(3, 2));
    ASSERT_EQ(step.status, Status::Found);
    EXPECT_EQ(step.deduction.kind, Deduction::Kind::Line);
    EXPECT_EQ(step.deduction.line, (LineRef{Axis::Row, 0}));
    EXPECT_EQ(step.settled.size(), 3U);
}

TEST(NextStep, GoesOnFromTheGivenCells) {
    const Puzzle puzzle = make_puzzle({{3}, {1}}, {{1}, {2}, {1}});
    const Grid first_row = *grid_from_text("111\n???");
    const NextStep step = next_step(puzzle, first_row);
    ASSERT_EQ(step.status, Status::Found);
    EXPECT_EQ(step.deduction.kind, Deduction::Kind::Line);
    EXPECT_EQ(step.deduction.line.axis, Axis::Column);
    for (const auto& [cell, value] : step.settled) EXPECT_EQ(cell.row, 1) << "the first row was given";
}

TEST(NextStep, NamesTheLineThatTheGivenCellsLeaveWithoutArrangement) {
    const Puzzle puzzle = make_puzzle({{3}, {1}}, {{1}, {2}, {1}});
    const NextStep step = next_step(puzzle, *grid_from_text("110\n???"));
    ASSERT_EQ(step.status, Status::Contradiction);
    EXPECT_EQ(step.deduction.kind, Deduction::Kind::NoArrangement);
    EXPECT_EQ(step.deduction.line, (LineRef{Axis::Row, 0}));
}

TEST(NextStep, SaysWhenEveryCellIsSettled) {
    const Puzzle puzzle = make_puzzle({{3}, {1}}, {{1}, {2}, {1}});
    EXPECT_EQ(next_step(puzzle, grid_of("111\n010")).status, Status::Complete);
}

TEST(NextStep, IsStuckWhereOnlyAGuessGoesFurther) {
    // Two diagonals fit: no line, count or probe tells them apart.
    const Puzzle puzzle = make_puzzle({{1}, {1}}, {{1}, {1}});
    EXPECT_EQ(next_step(puzzle, Grid(2, 2)).status, Status::Stuck);
}

TEST(NextStep, StopsAtTheDeadlineWhenNoLineSettlesACell) {
    const Puzzle puzzle = make_puzzle({{1}, {1}}, {{1}, {1}});
    const Deadline passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    EXPECT_EQ(next_step(puzzle, Grid(2, 2), passed).status, Status::TimedOut);
}

TEST(NextStep, CountsWhereLinesStop) {
    // The domino puzzles: lines alone settle little, counting the rest.
    const Puzzle puzzle = domino_puzzle(3);
    const LineSolveResult lines = solve_by_lines(puzzle);
    ASSERT_EQ(lines.status, LineSolveResult::Status::Fixpoint);
    ASSERT_FALSE(lines.grid.complete());
    const NextStep step = next_step(puzzle, lines.grid);
    ASSERT_EQ(step.status, Status::Found);
    EXPECT_EQ(step.deduction.kind, Deduction::Kind::Count);
    for (const auto& [cell, value] : step.settled) {
        EXPECT_EQ(lines.grid.at(cell.row, cell.column), Cell::Unknown);
        EXPECT_TRUE(holds_in_every_solution(puzzle, lines.grid, cell, value));
    }
}

// Steps taken one after another on random puzzles: each settles at least one cell that was
// Unknown, none is ever wrong (no solution has the cell the other way), and they end where only
// a guess goes further or with every cell settled. Some of these puzzles need probes.
TEST(NextStep, StepsInARowAreNeverWrongAndEndSettledOrStuck) {
    int probes = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const Puzzle puzzle = puzzle_of(random_grid(8, 7, 0.5, seed));
        Grid known(puzzle.width(), puzzle.height());
        NextStep step;
        for (int guard = 0; guard < 56; ++guard) {
            step = next_step(puzzle, known);
            if (step.status != Status::Found) break;
            ASSERT_FALSE(step.settled.empty());
            if (step.deduction.kind == Deduction::Kind::ProbeContradiction ||
                step.deduction.kind == Deduction::Kind::ProbeAgreement) {
                ++probes;
            }
            for (const auto& [cell, value] : step.settled) {
                ASSERT_EQ(known.at(cell.row, cell.column), Cell::Unknown) << "seed " << seed;
                ASSERT_TRUE(holds_in_every_solution(puzzle, known, cell, value)) << "seed " << seed;
            }
            known = with(known, step.settled);
        }
        EXPECT_TRUE(step.status == Status::Complete || step.status == Status::Stuck) << "seed " << seed;
        if (step.status == Status::Complete) {
            EXPECT_TRUE(satisfies(puzzle, known)) << "seed " << seed;
        }
    }
    EXPECT_GT(probes, 0) << "no puzzle here needed a probe";
}

}  // namespace
}  // namespace nonogram::complete
