// Lines left out of a solve, and the small sets of lines that cannot hold together.
#include <gtest/gtest.h>

#include "complete/families.h"
#include "complete/solver.h"
#include "complete_test_support.h"

namespace nonogram::complete {
namespace {

using testing::make_puzzle;
using testing::soon;
using testing::tested_backends;
using Verdict = SearchResult::Verdict;
using Status = ContradictoryLines::Status;

std::vector<LineRef> every_line(const Puzzle& puzzle) {
    std::vector<LineRef> lines;
    for (std::int32_t r = 0; r < puzzle.height(); ++r) lines.push_back(LineRef{Axis::Row, r});
    for (std::int32_t c = 0; c < puzzle.width(); ++c) lines.push_back(LineRef{Axis::Column, c});
    return lines;
}

// The verdict of a solve of `kept` alone, every other line left out.
Verdict verdict_of_lines(const Puzzle& puzzle, const std::vector<LineRef>& kept, Backend backend) {
    SearchOptions options;
    options.solution_limit = 1;
    options.backend = backend;
    options.deadline = soon();
    for (const LineRef line : every_line(puzzle)) {
        if (std::find(kept.begin(), kept.end(), line) == kept.end()) options.dropped_lines.push_back(line);
    }
    return solve_complete(puzzle, options).verdict;
}

// By listing every grid: whether some grid satisfies the clues of `kept`. Small grids only.
bool some_grid_fits(const Puzzle& puzzle, const std::vector<LineRef>& kept) {
    const std::int32_t cells = puzzle.width() * puzzle.height();
    for (std::uint32_t bits = 0; bits < (1u << cells); ++bits) {
        Grid grid(puzzle.width(), puzzle.height(), Cell::Empty);
        for (std::int32_t i = 0; i < cells; ++i) {
            if ((bits >> i) & 1u) grid.cells()[static_cast<std::size_t>(i)] = Cell::Filled;
        }
        bool fits = true;
        for (const LineRef line : kept) {
            std::vector<Cell> cells_of_line;
            const bool row = line.axis == Axis::Row;
            const std::int32_t length = row ? puzzle.width() : puzzle.height();
            for (std::int32_t p = 0; p < length; ++p) {
                cells_of_line.push_back(row ? grid.at(line.index, p) : grid.at(p, line.index));
            }
            const Clue& clue = (row ? puzzle.rows() : puzzle.columns())[static_cast<std::size_t>(line.index)];
            if (clue_of(cells_of_line) != clue) {
                fits = false;
                break;
            }
        }
        if (fits) return true;
    }
    return false;
}

struct ContradictionCase {
    std::string name;
    std::vector<Clue> rows;
    std::vector<Clue> columns;
    std::size_t expected_size;  // every minimal set of these clues has this many lines
};

std::ostream& operator<<(std::ostream& out, const ContradictionCase& c) { return out << c.name; }

class SmallContradiction : public ::testing::TestWithParam<ContradictionCase> {};

// The lines found admit no grid by an exhaustive check, and leaving out any one of them
// admits one: they are a minimal set, whichever search found them.
TEST_P(SmallContradiction, LinesFoundAreProvedAndMinimal) {
    const ContradictionCase& c = GetParam();
    const Puzzle puzzle = make_puzzle(c.rows, c.columns);
    ASSERT_FALSE(some_grid_fits(puzzle, every_line(puzzle)));
    for (const Backend backend : tested_backends()) {
        SCOPED_TRACE(backend_name(backend));
        SearchOptions options;
        options.backend = backend;
        options.deadline = soon();
        const ContradictoryLines found = contradictory_lines(puzzle, options);
        ASSERT_EQ(found.status, Status::Found);
        EXPECT_TRUE(found.minimal);
        EXPECT_EQ(found.lines.size(), c.expected_size);
        EXPECT_FALSE(some_grid_fits(puzzle, found.lines));
        for (std::size_t left_out = 0; left_out < found.lines.size(); ++left_out) {
            std::vector<LineRef> fewer = found.lines;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(left_out));
            EXPECT_TRUE(some_grid_fits(puzzle, fewer)) << "line " << left_out << " is not needed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, SmallContradiction,
    ::testing::Values(
        // Row 2 needs 6 cells of 5: it alone has no arrangement.
        ContradictionCase{"Clue_longer_than_its_row", {{1}, {3, 2}, {}}, {{1}, {1}, {1}, {}, {1}}, 1},
        // Row 2 is empty, so both columns put their cell in row 1, which holds one.
        ContradictionCase{"Crossing_lines_disagree", {{1}, {}}, {{1}, {1}}, 4},
        // A full row across an empty column.
        ContradictionCase{"Full_row_across_an_empty_column", {{4}, {1}, {1}, {}}, {{1}, {}, {2}, {1}}, 2},
        // Totals 6 and 7; every line alone fits, and counting sees it.
        ContradictionCase{"Totals_differ", {{2}, {1, 1}, {1}, {1}}, {{1}, {2}, {2}, {2}}, 6},
        // Only a search shows that nothing fits together; three sets of six lines each do.
        ContradictionCase{"Needs_the_search", {{2}, {1, 1}, {1, 1}, {1, 1}}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 6}),
    [](const ::testing::TestParamInfo<ContradictionCase>& tested) { return tested.param.name; });

// A puzzle of 144 cells drawn from a random grid, spoilt in one place: its first row made full
// and its sixth column empty. A small set must be found among the 24 lines, and proved.
TEST(Contradiction, FoundInALargerPuzzleIsSmallAndProved) {
    const Puzzle drawn = puzzle_of(random_grid(12, 12, 0.5, 8));
    std::vector<Clue> rows = drawn.rows();
    rows[0] = {12};
    std::vector<Clue> columns = drawn.columns();
    columns[5] = {};
    const Puzzle puzzle = make_puzzle(rows, columns);
    for (const Backend backend : tested_backends()) {
        SCOPED_TRACE(backend_name(backend));
        SearchOptions options;
        options.backend = backend;
        options.deadline = soon();
        const ContradictoryLines found = contradictory_lines(puzzle, options);
        ASSERT_EQ(found.status, Status::Found);
        EXPECT_TRUE(found.minimal);
        // The row and the column alone already contradict each other; a minimal set found
        // another way may be larger, but not by much.
        EXPECT_LE(found.lines.size(), 6u);
        for (const Backend check : tested_backends()) EXPECT_EQ(verdict_of_lines(puzzle, found.lines, check), Verdict::None);
        for (std::size_t left_out = 0; left_out < found.lines.size(); ++left_out) {
            std::vector<LineRef> fewer = found.lines;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(left_out));
            EXPECT_NE(verdict_of_lines(puzzle, fewer, backend), Verdict::None) << "line " << left_out << " is not needed";
        }
    }
}

TEST(Contradiction, NoneInAPuzzleWithASolution) {
    const Puzzle puzzle = puzzle_of(random_grid(10, 10, 0.5, 3));
    EXPECT_EQ(contradictory_lines(puzzle).status, Status::Solvable);
    EXPECT_TRUE(contradictory_lines(puzzle).lines.empty());
}

TEST(Contradiction, PassedDeadlineFindsNothing) {
    SearchOptions options;
    options.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const ContradictoryLines found = contradictory_lines(make_puzzle({{1}, {}}, {{1}, {1}}), options);
    EXPECT_EQ(found.status, Status::TimedOut);
    EXPECT_TRUE(found.lines.empty());
}

// A stop after a number of checks cuts the trials short wherever it lands: what is found is
// then still a set proved to have no solution, only perhaps not minimal.
class ContradictionStop : public ::testing::TestWithParam<int> {};

TEST_P(ContradictionStop, LinesFoundAreAlwaysProved) {
    const Puzzle puzzle = make_puzzle({{2}, {1, 1}, {1, 1}, {1, 1}, {3}}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {2}});
    ASSERT_EQ(verdict_of_lines(puzzle, every_line(puzzle), Backend::Builtin), Verdict::None);
    int checks = 0;
    SearchOptions options;
    options.stop = [&checks, limit = GetParam()] { return ++checks > limit; };
    const ContradictoryLines found = contradictory_lines(puzzle, options);
    if (found.status == Status::TimedOut) {
        EXPECT_TRUE(found.lines.empty());
        return;
    }
    ASSERT_EQ(found.status, Status::Found);
    for (const Backend check : tested_backends()) EXPECT_EQ(verdict_of_lines(puzzle, found.lines, check), Verdict::None);
}

INSTANTIATE_TEST_SUITE_P(Checks, ContradictionStop, ::testing::Values(0, 3, 10, 30, 100, 1000000),
                         [](const ::testing::TestParamInfo<int>& tested) { return "After_" + std::to_string(tested.param); });

// Leaving lines out of a solve: a contradiction goes away with one of its lines, the same for
// both searches, and a line outside the grid changes nothing.
TEST(DroppedLines, LeftOutLinesAllowAnyArrangement) {
    const Puzzle puzzle = make_puzzle({{4}, {1}, {1}, {}}, {{1}, {}, {2}, {1}});
    for (const Backend backend : tested_backends()) {
        SCOPED_TRACE(backend_name(backend));
        SearchOptions options;
        options.solution_limit = 2;
        options.backend = backend;
        options.deadline = soon();
        EXPECT_EQ(solve_complete(puzzle, options).verdict, Verdict::None);
        options.dropped_lines = {LineRef{Axis::Column, 1}};
        const SearchResult without = solve_complete(puzzle, options);
        ASSERT_NE(without.verdict, Verdict::None);
        ASSERT_NE(without.verdict, Verdict::TimedOut);
        for (const Grid& solution : without.solutions) {
            EXPECT_EQ(solution.at(0, 1), Cell::Filled) << "the full row still holds";
        }
        options.dropped_lines = {LineRef{Axis::Column, 9}, LineRef{Axis::Row, -1}};
        EXPECT_EQ(solve_complete(puzzle, options).verdict, Verdict::None);
    }
}

TEST(DroppedLines, EveryLineLeftOutAllowsEveryGrid) {
    const Puzzle puzzle = make_puzzle({{1}, {}}, {{1}, {1}});
    SearchOptions options;
    options.solution_limit = 2;
    options.dropped_lines = every_line(puzzle);
    const SearchResult result = solve_complete(puzzle, options);
    EXPECT_EQ(result.verdict, Verdict::Multiple);
    EXPECT_EQ(result.known, Grid(2, 2));
}

}  // namespace
}  // namespace nonogram::complete
