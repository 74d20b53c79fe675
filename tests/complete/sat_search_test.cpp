// The SAT search's encoding under a deadline or a stop: cut short, and never solved after that.
#include "complete/sat_search.h"

#include <gtest/gtest.h>

#include "complete_test_support.h"

namespace nonogram::complete {
namespace {

using Verdict = SearchResult::Verdict;

// Every line holds side / 4 single cells: line solving and counting fix nothing, and the
// encoding is about as large as lines of this length can make it.
Puzzle single_cells(std::int32_t side) {
    const std::vector<Clue> lines(static_cast<std::size_t>(side), Clue(static_cast<std::size_t>(side / 4), 1));
    return testing::make_puzzle(lines, lines);
}

// At 200 x 200 the encoding of single cells takes seconds: each line has 50 blocks with 101
// starts each, and the order clauses alone number 400 * 50 * 100.
constexpr std::int64_t least_whole_encoding = std::int64_t{400} * 50 * 100;

TEST(EncodingDeadline, PassedBeforeTheStartEncodesNothing) {
    const Grid open(200, 200);
    SatSearch late(single_cells(200), open, {}, std::chrono::steady_clock::now() - std::chrono::seconds(1), nullptr);
    EXPECT_TRUE(late.abandoned());
    EXPECT_EQ(late.clauses(), 0);
    Grid solution;
    EXPECT_EQ(late.next(solution), SatSearch::Outcome::TimedOut);
    EXPECT_EQ(late.calls(), 0);
    EXPECT_EQ(late.known(), open);
}

// The stop request is asked once before the encoding starts, then about once a millisecond
// while it runs.
TEST(EncodingDeadline, StopDuringTheEncodingAbandonsIt) {
    int checks = 0;
    const StopRequest stop = [&checks] { return ++checks > 1; };
    SatSearch stopped(single_cells(200), Grid(200, 200), {}, std::nullopt, &stop);
    EXPECT_TRUE(stopped.abandoned());
    EXPECT_EQ(checks, 2) << "asked once before and once during the encoding";
    EXPECT_LT(stopped.clauses(), least_whole_encoding / 2) << "the encoding went on after the stop";
    Grid solution;
    // Even a stop request that would now let it go on: an incomplete encoding is never solved.
    checks = -1000;
    EXPECT_EQ(stopped.next(solution), SatSearch::Outcome::TimedOut);
    EXPECT_EQ(stopped.calls(), 0);
}

// Through the whole solve: a stop that comes once reasoning has given up on the grid lands in
// the encoding, and the solve comes back without calling the solver.
TEST(EncodingDeadline, SolveStoppedWhileEncodingMakesNoSearchCall) {
    constexpr std::int32_t side = 80;
    const Puzzle puzzle = single_cells(side);
    const std::int64_t whole = SatSearch(puzzle, Grid(side, side), {}, std::nullopt, nullptr).clauses();
    ASSERT_GT(whole, 500000);

    // Line solving asks once per 16 lines solved, counting once per class of lines (12 here),
    // the solve and the search once each before they start; then the encoding once a millisecond.
    const int reasoning = 2 * side / 16 + 12 + 2;
    int checks = 0;
    SearchOptions options;
    options.solution_limit = 2;
    options.backend = Backend::Cadical;
    options.stop = [&checks, reasoning] { return ++checks > reasoning + 2; };
    const SearchResult result = solve_complete(puzzle, options);
    EXPECT_EQ(result.verdict, Verdict::TimedOut);
    ASSERT_EQ(result.stats.searched_cells, side * side) << "the stop came before the search";
    EXPECT_EQ(result.stats.backend, Backend::Cadical);
    EXPECT_EQ(result.stats.search_calls, 0);
    EXPECT_LT(result.stats.clauses, whole) << "the encoding went on to its end after the stop";
}

}  // namespace
}  // namespace nonogram::complete
