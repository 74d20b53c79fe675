// The trace: each deduction in one line, and enough of them to rebuild the result.
#include <gtest/gtest.h>

#include "complete/families.h"
#include "complete/solver.h"
#include "complete/trace_text.h"
#include "complete_test_support.h"

namespace nonogram::complete {
namespace {

using testing::grid_of;
using testing::make_puzzle;

struct Recorder {
    std::vector<Deduction> deductions;
    std::vector<std::string> lines;
    TraceHook hook(const Puzzle& puzzle) {
        return [this, &puzzle](const Deduction& deduction) {
            deductions.push_back(deduction);
            lines.push_back(describe(deduction, puzzle));
        };
    }
};

TEST(Trace, DescribesEachLineDeduction) {
    const Puzzle puzzle = make_puzzle({{3}, {1}}, {{1}, {2}, {1}});
    Recorder recorder;
    const LineSolveResult result = solve_by_lines(puzzle, std::nullopt, recorder.hook(puzzle));
    EXPECT_EQ(result.status, LineSolveResult::Status::Fixpoint);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"row 1 (3): filled c1-c3", "column 1 (1): empty r2",
                                                        "column 2 (2): filled r2", "column 3 (1): empty r2"}));
}

TEST(Trace, ReportsTheLineWithoutArrangement) {
    const Puzzle puzzle = make_puzzle({{1}, {3, 2}, {}}, {{1}, {1}, {1}, {}, {1}});
    Recorder recorder;
    (void)solve_by_lines(puzzle, std::nullopt, recorder.hook(puzzle));
    ASSERT_FALSE(recorder.lines.empty());
    EXPECT_EQ(recorder.lines.back(), "row 2 (3 2): no arrangement fits");
}

TEST(Trace, ReportsTotalsThatDiffer) {
    const Puzzle puzzle = make_puzzle({{2}, {1, 1}, {1}, {1}}, {{1}, {2}, {2}, {2}});
    Recorder recorder;
    SearchOptions options;
    options.trace = recorder.hook(puzzle);
    EXPECT_EQ(solve_complete(puzzle, options).verdict, SearchResult::Verdict::None);
    ASSERT_FALSE(recorder.lines.empty());
    EXPECT_EQ(recorder.lines.back(), "counting: the columns together hold 7 filled cells, which the rows cannot put on them");
}

// Replaying the deductions in order, each fixing only Unknown cells of its own line, rebuilds
// the grid the solver ends with: nothing is fixed without a reported reason.
TEST(Trace, ReplayRebuildsTheResult) {
    const Puzzle puzzle = puzzle_of(random_grid(25, 20, 0.55, 4));
    Recorder recorder;
    const LineSolveResult result = solve_by_lines(puzzle, std::nullopt, recorder.hook(puzzle));
    Grid replay(puzzle.width(), puzzle.height());
    for (const Deduction& deduction : recorder.deductions) {
        ASSERT_EQ(deduction.kind, Deduction::Kind::Line);
        for (const auto& [cell, value] : deduction.fixed) {
            const std::int32_t along = deduction.line.axis == Axis::Row ? cell.row : cell.column;
            EXPECT_EQ(along, deduction.line.index) << "a cell outside its line";
            EXPECT_EQ(replay.at(cell.row, cell.column), Cell::Unknown) << "a cell fixed twice";
            replay.set(cell.row, cell.column, value);
        }
    }
    EXPECT_EQ(replay, result.grid);
    EXPECT_GT(result.grid.cells().size() - static_cast<std::size_t>(result.grid.unknown_count()), 0u);
}

TEST(Trace, ShowsCountingOnDominoes) {
    const Puzzle puzzle = domino_puzzle(4);
    Recorder recorder;
    SearchOptions options;
    options.trace = recorder.hook(puzzle);
    const SearchResult result = solve_complete(puzzle, options);
    ASSERT_EQ(result.verdict, SearchResult::Verdict::Unique);
    const auto counted = std::find_if(recorder.deductions.begin(), recorder.deductions.end(),
                                      [](const Deduction& d) { return d.kind == Deduction::Kind::Count; });
    ASSERT_NE(counted, recorder.deductions.end());
    const std::string line = recorder.lines[static_cast<std::size_t>(counted - recorder.deductions.begin())];
    EXPECT_NE(line.find(" hold "), std::string::npos) << line;
    EXPECT_NE(line.find(" filled cells, so this line puts the "), std::string::npos) << line;

    Grid replay(puzzle.width(), puzzle.height());
    for (const Deduction& deduction : recorder.deductions) {
        for (const auto& [cell, value] : deduction.fixed) replay.set(cell.row, cell.column, value);
    }
    EXPECT_EQ(replay, result.solutions.front()) << "lines and counting explain every cell";
}

TEST(Trace, DescribesCountsAndProbes) {
    const Puzzle puzzle = make_puzzle({{3}, {1}, {3, 1}, {1}, {1}}, {{1}, {1}, {1, 3}, {1}, {3}});
    Deduction count;
    count.kind = Deduction::Kind::Count;
    count.line = LineRef{Axis::Row, 2};
    count.counted = LineClass{2, 1};
    count.extreme = Extreme::Least;
    count.total = 2;
    count.fixed = {{CellRef{2, 0}, Cell::Filled}, {CellRef{2, 3}, Cell::Empty}};
    EXPECT_EQ(describe(count, puzzle),
              "row 3 (3 1): the columns 2, 4 hold 2 filled cells, so this line puts the fewest it can on them: "
              "filled c1, empty c4");

    Deduction mismatch;
    mismatch.kind = Deduction::Kind::CountMismatch;
    mismatch.line = LineRef{Axis::Column, 0};
    mismatch.counted = LineClass{1, 0};
    mismatch.total = 6;
    EXPECT_EQ(describe(mismatch, puzzle), "counting: the rows together hold 6 filled cells, which the columns cannot put on them");

    Deduction probe;
    probe.kind = Deduction::Kind::ProbeContradiction;
    probe.line = LineRef{Axis::Column, 8 - 4};
    probe.cell = CellRef{3, 6 - 6};
    probe.value = Cell::Filled;
    EXPECT_EQ(describe(probe, puzzle), "probe r4c1 filled: column 5 (3) has no arrangement, so r4c1 is empty");

    Deduction agreement;
    agreement.kind = Deduction::Kind::ProbeAgreement;
    agreement.cell = CellRef{0, 1};
    agreement.fixed = {{CellRef{1, 1}, Cell::Empty}, {CellRef{0, 4}, Cell::Filled}};
    EXPECT_EQ(describe(agreement, puzzle), "probe r1c2: both values give filled r1c5, empty r2c2");
}

TEST(Trace, ProbingExplainsWhatLinesCannot) {
    // Lines alone stall on this puzzle; probing finishes it without the search, and the reported
    // probes and lines together account for every cell.
    const Puzzle puzzle = puzzle_of(random_grid(12, 12, 0.45, 42));
    ASSERT_GT(solve_by_lines(puzzle).grid.unknown_count(), 0);
    Recorder recorder;
    SearchOptions options;
    options.probe = true;
    options.trace = recorder.hook(puzzle);
    const SearchResult result = solve_complete(puzzle, options);
    ASSERT_EQ(result.verdict, SearchResult::Verdict::Unique);
    EXPECT_EQ(result.stats.searched_cells, 0);
    Grid replay(puzzle.width(), puzzle.height());
    bool contradicted = false;
    bool agreed = false;
    for (const Deduction& deduction : recorder.deductions) {
        if (deduction.kind == Deduction::Kind::ProbeContradiction) {
            contradicted = true;
            replay.set(deduction.cell.row, deduction.cell.column, opposite(deduction.value));
        }
        if (deduction.kind == Deduction::Kind::ProbeAgreement) agreed = true;
        for (const auto& [cell, value] : deduction.fixed) replay.set(cell.row, cell.column, value);
    }
    EXPECT_TRUE(contradicted);
    EXPECT_TRUE(agreed);
    EXPECT_EQ(replay, result.solutions.front());
    for (const std::string& line : recorder.lines) EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(Trace, ReportsEachSearchCall) {
    // Two diagonals: nothing to reason, two solutions.
    const Puzzle puzzle = make_puzzle({{1}, {1}}, {{1}, {1}});
    Recorder recorder;
    SearchOptions options;
    options.solution_limit = 3;
    options.trace = recorder.hook(puzzle);
    const SearchResult result = solve_complete(puzzle, options);
    EXPECT_EQ(result.verdict, SearchResult::Verdict::Multiple);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"search: a solution for the 4 cells left",
                                                        "search: a solution for the 4 cells left",
                                                        "search: no other solution for the 4 cells left"}));
}

}  // namespace
}  // namespace nonogram::complete
