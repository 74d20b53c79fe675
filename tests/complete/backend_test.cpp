// The two searches against each other and against brute force: the same verdicts, the same
// solution when it is unique; the builtin search's deadline, stop, given cells and threads.
#include "complete/builtin_search.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <variant>
#include <thread>

#include "complete/families.h"
#include "complete/solver.h"
#include "complete/trace_text.h"
#include "complete_test_support.h"

namespace nonogram::complete {
namespace {

using testing::agrees;
using testing::grid_of;
using testing::make_puzzle;
using testing::soon;
using testing::tested_backends;
using Verdict = SearchResult::Verdict;

// The default limit of 2 is the smallest that tells a unique solution from several. The deadline
// turns a search that runs on into a TimedOut verdict, which a test can assert against, where it
// would otherwise hang.
SearchResult solve_with(const Puzzle& puzzle, Backend backend, std::int32_t limit = 2) {
    SearchOptions options;
    options.solution_limit = limit;
    options.backend = backend;
    options.deadline = soon();
    return solve_complete(puzzle, options);
}

// The name also serves as the gtest name of the case, so it must be unique within the suite and
// hold nothing but letters, digits and underscores.
struct PuzzleCase {
    std::string name;
    Puzzle puzzle;
    // The grid the clues were drawn from, when they were: a unique solution must be it.
    std::optional<Grid> drawn;
};

// gtest prints a parameter through this operator, so a failure shows the case's short name.
std::ostream& operator<<(std::ostream& out, const PuzzleCase& c) { return out << c.name; }

// The density comes in whole percent to keep a decimal point out of the test name. Dividing by
// 100.0 matters: 30 / 100.0 is 0.3, while 30 / 100 in integers would be 0.
PuzzleCase random_case(std::int32_t width, std::int32_t height, std::int32_t percent, std::uint64_t seed) {
    const Grid grid = random_grid(width, height, percent / 100.0, seed);
    return PuzzleCase{"Random_" + std::to_string(width) + "x" + std::to_string(height) + "_density_" +
                          std::to_string(percent) + "_seed_" + std::to_string(seed),
                      puzzle_of(grid), grid};
}

// Rows of one random grid and columns of another: mostly no solution, sometimes several.
PuzzleCase mixed_case(std::int32_t side, std::int32_t percent, std::uint64_t seed) {
    const Grid rows = random_grid(side, side, percent / 100.0, seed);
    // The offset of 1000 keeps the second grid's seed apart from the running seeds of the other
    // cases. Where the two grids hold different numbers of filled cells, no solution can exist.
    const Grid columns = random_grid(side, side, percent / 100.0, seed + 1000);
    // Neither grid has to solve the mixed clues, so no drawn grid is given, and the test then
    // skips its checks against one.
    return PuzzleCase{"Mixed_" + std::to_string(side) + "_density_" + std::to_string(percent) + "_seed_" +
                          std::to_string(seed),
                      make_puzzle(puzzle_of(rows).rows(), puzzle_of(columns).columns()), std::nullopt};
}

// The clues are read off the picture, so at least one solution exists, though the picture need not
// be the only one.
PuzzleCase picture_case(std::string name, std::string_view picture) {
    const Grid grid = grid_of(picture);
    return PuzzleCase{std::move(name), puzzle_of(grid), grid};
}

// One running seed feeds the random and mixed cases, from 1 for the first 15x15 grid to 29 for the
// last mixed one. A random or mixed case inserted in the middle shifts the seeds, and so the
// puzzles and names, of those after it; new ones disturb nothing when added after the last use of
// the seed.
std::vector<PuzzleCase> agreement_cases() {
    std::vector<PuzzleCase> cases;
    std::uint64_t seed = 1;
    for (const std::int32_t percent : {30, 40, 50, 60, 70}) {
        for (int i = 0; i < 3; ++i) cases.push_back(random_case(15, 15, percent, seed++));
    }
    cases.push_back(random_case(10, 10, 45, seed++));
    cases.push_back(random_case(20, 15, 55, seed++));
    cases.push_back(random_case(12, 25, 50, seed++));
    cases.push_back(random_case(25, 25, 60, seed++));
    cases.push_back(random_case(30, 30, 65, seed++));
    cases.push_back(random_case(40, 30, 60, seed++));
    // Seeds 22 to 29 land here. The first case is side 6 at 40 percent with rows from seed 22 and
    // columns from seed 1022.
    for (const std::int32_t side : {6, 8, 10, 12}) {
        for (const std::int32_t percent : {40, 55}) cases.push_back(mixed_case(side, percent, seed++));
    }
    // This puzzle comes as clues without a grid to compare with, so its solutions are checked
    // against the clues and the other search alone.
    cases.push_back(PuzzleCase{"Domino_order_5", domino_puzzle(5), std::nullopt});
    // Hand-made pictures in the manner of the public puzzles: some lines settle at once, the
    // rest only together.
    cases.push_back(picture_case("Two_diagonals_in_a_frame",
                                 "1111111\n"
                                 "1100011\n"
                                 "1010101\n"
                                 "1001001\n"
                                 "1010101\n"
                                 "1100011\n"
                                 "1111111"));
    // No single line settles a cell at the start. The rows "2 2 2" need 8 of 10 cells and the
    // columns "2 2" need 5 of 8, which leaves each block at least two cells to slide, so its
    // leftmost and rightmost places don't overlap.
    cases.push_back(picture_case("Checkerboard_blocks",
                                 "1100110011\n"
                                 "1100110011\n"
                                 "0011001100\n"
                                 "0011001100\n"
                                 "1100110011\n"
                                 "1100110011\n"
                                 "0011001100\n"
                                 "0011001100"));
    // This one mixes the extremes: a full row and an empty row are settled by their own clues,
    // while the short blocks have room to move.
    cases.push_back(picture_case("Boat",
                                 "000010000000\n"
                                 "000011000000\n"
                                 "000011100000\n"
                                 "000011110000\n"
                                 "000010000000\n"
                                 "111111111111\n"
                                 "011111111110\n"
                                 "001111111100\n"
                                 "000000000000\n"
                                 "110011001100"));
    // Each line here is "1" or "1 1" in seven cells, so no line alone fixes a cell of the open
    // grid.
    cases.push_back(picture_case("Loose_dots",
                                 "1000001\n"
                                 "0010100\n"
                                 "0100010\n"
                                 "0001000\n"
                                 "0100010\n"
                                 "0010100\n"
                                 "1000001"));
    return cases;
}

class BackendAgreement : public ::testing::TestWithParam<PuzzleCase> {};

// The builtin result is first checked on its own, against the clues and the drawn grid, and then
// against CaDiCaL's. Each puzzle is a test of its own, so a fatal failure or a skip ends the work
// on that puzzle only.
TEST_P(BackendAgreement, SameVerdictAndUniqueSolution) {
    const PuzzleCase& c = GetParam();
    const SearchResult builtin = solve_with(c.puzzle, Backend::Builtin);
    ASSERT_NE(builtin.verdict, Verdict::TimedOut);
    // The check rules out CaDiCaL and does not demand Builtin, so it puts no condition on what a
    // puzzle settled without any search reports.
    EXPECT_NE(builtin.stats.backend, Backend::Cadical);
    for (const Grid& solution : builtin.solutions) {
        EXPECT_TRUE(satisfies(c.puzzle, solution));
        EXPECT_TRUE(agrees(builtin.known, solution));
    }
    // With a limit of 2, Multiple has to come with exactly two grids, and they must differ, or one
    // solution found twice would pass for two. The size is asserted because the next line indexes
    // both.
    if (builtin.verdict == Verdict::Multiple) {
        ASSERT_EQ(builtin.solutions.size(), 2u);
        EXPECT_NE(builtin.solutions[0], builtin.solutions[1]);
    }
    // The drawn grid solves its own clues, so if the solution is unique it can be no other grid.
    if (builtin.verdict == Verdict::Unique && c.drawn) {
        EXPECT_EQ(builtin.solutions, std::vector<Grid>{*c.drawn});
    }
    if (c.drawn) {
        EXPECT_NE(builtin.verdict, Verdict::None);
        EXPECT_TRUE(agrees(builtin.known, *c.drawn)) << "known cells hold in every solution, the drawn grid too";
    }
    // The skip stands after the builtin checks so that they run in builds without CaDiCaL too.
    if (!cadical_available()) GTEST_SKIP() << "no CaDiCaL in this build to compare with";
    const SearchResult cadical = solve_with(c.puzzle, Backend::Cadical);
    ASSERT_NE(cadical.verdict, Verdict::TimedOut);
    EXPECT_EQ(builtin.verdict, cadical.verdict);
    // Solutions and known cells are compared for equality only here. When there are several
    // solutions, each search may rightly return a different pair and know different cells.
    if (cadical.verdict == Verdict::Unique) {
        EXPECT_EQ(builtin.solutions, cadical.solutions);
        EXPECT_EQ(builtin.known, cadical.known);
    }
    // Each one's known cells hold in the other's solutions.
    for (const Grid& solution : cadical.solutions) EXPECT_TRUE(agrees(builtin.known, solution));
    // With no solution both loops run zero times, and the verdicts compared above carry the whole
    // check.
    for (const Grid& solution : builtin.solutions) EXPECT_TRUE(agrees(cadical.known, solution));
}

INSTANTIATE_TEST_SUITE_P(Puzzles, BackendAgreement, ::testing::ValuesIn(agreement_cases()),
                         [](const ::testing::TestParamInfo<PuzzleCase>& tested) { return tested.param.name; });

// Small puzzles, many without a solution or with several: each backend's verdict, and its
// solution when unique, against an exhaustive count.
struct SmallCase {
    std::int32_t width;
    std::int32_t height;
    std::int32_t density_percent;
    // The test multiplies this by 1000 to get a block of grid seeds, so cases with different seeds
    // draw from separate blocks.
    std::uint64_t seed;
    Backend backend;
};

// The backend is part of the name because the same shapes run once for each backend, and gtest
// rejects duplicate names in a suite.
std::string small_name(const SmallCase& c) {
    return backend_name(c.backend) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height) + "_density_" +
           std::to_string(c.density_percent) + "_seed_" + std::to_string(c.seed);
}

std::ostream& operator<<(std::ostream& out, const SmallCase& c) { return out << small_name(c); }

class BruteForceAgreement : public ::testing::TestWithParam<SmallCase> {};

// Each of the 80 puzzles is solved by exhaustion, then twice by the backend: with a limit of 2 for
// the full verdict and with a limit of 1 for the early end.
TEST_P(BruteForceAgreement, VerdictMatchesAnExhaustiveCount) {
    const SmallCase& c = GetParam();
    // These tallies are checked after the loop, so the test can't pass on puzzles that are all of
    // one kind.
    int seen[3] = {0, 0, 0};  // none, unique, multiple
    for (std::uint64_t k = 0; k < 80; ++k) {
        const double density = c.density_percent / 100.0;
        // For seed 2 the row grids use seeds 2000 to 2079 and the separate column grids 2500 to
        // 2579, so the two ranges never meet, nor do they reach the block of seed 3.
        const Grid rows_from = random_grid(c.width, c.height, density, c.seed * 1000 + k);
        // Every third puzzle, 27 of the 80, takes rows and columns from the same grid and so
        // surely has a solution. The others mix two grids, which is where puzzles without one come
        // from.
        const Grid columns_from =
            k % 3 == 0 ? rows_from : random_grid(c.width, c.height, density, c.seed * 1000 + k + 500);
        const Puzzle puzzle = make_puzzle(puzzle_of(rows_from).rows(), puzzle_of(columns_from).columns());
        const std::vector<Grid> expected = testing::brute_force_solutions(puzzle, 3);
        SCOPED_TRACE("puzzle " + std::to_string(k));
        // Counts of two and more share the last slot: sizes 0, 1 and 3 go to slots 0, 1 and 2. The
        // template argument is needed because size() and the literal 2 have different types.
        ++seen[std::min<std::size_t>(expected.size(), 2)];
        const SearchResult result = solve_with(puzzle, c.backend);
        // The backend is checked only when cells were left for it; a puzzle settled before any
        // search says nothing about which one ran.
        if (result.stats.searched_cells > 0) {
            EXPECT_EQ(result.stats.backend, c.backend);
        }
        switch (expected.size()) {
            case 0:
                EXPECT_EQ(result.verdict, Verdict::None);
                break;
            case 1:
                EXPECT_EQ(result.verdict, Verdict::Unique);
                EXPECT_EQ(result.solutions, expected);
                break;
            default:
                // This has to be fatal, since the next line indexes two solutions that another
                // verdict might not supply.
                ASSERT_EQ(result.verdict, Verdict::Multiple);
                EXPECT_NE(result.solutions[0], result.solutions[1]);
                for (const Grid& solution : result.solutions) EXPECT_TRUE(satisfies(puzzle, solution));
                // Known cells are held against the exhaustive solutions too, not just the pair the
                // backend returned, so a cell wrongly taken as known shows up even if both
                // returned grids share it.
                for (const Grid& solution : expected) EXPECT_TRUE(agrees(result.known, solution));
        }
        // Asked for one solution only.
        const SearchResult one = solve_with(puzzle, c.backend, 1);
        // With a limit of 1 a found solution leaves open whether there is another, so the verdict
        // is checked only for puzzles without a solution; otherwise it is the single grid that
        // counts.
        if (expected.empty()) {
            EXPECT_EQ(one.verdict, Verdict::None);
        } else {
            ASSERT_EQ(one.solutions.size(), 1u);
            EXPECT_TRUE(satisfies(puzzle, one.solutions[0]));
        }
    }
    // A change to the shapes, densities or seeds can leave one of the three kinds without a
    // puzzle, and the test then fails here even if each verdict was right.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// The list covers every shape for every backend in this build. The shapes of unequal sides, 5x4
// and 3x6, would expose a mix-up of width and height.
std::vector<SmallCase> small_cases() {
    std::vector<SmallCase> cases;
    for (const Backend backend : tested_backends()) {
        for (const SmallCase shape : {SmallCase{4, 4, 50, 1, backend}, SmallCase{5, 4, 45, 2, backend},
                                      SmallCase{5, 5, 50, 3, backend}, SmallCase{3, 6, 50, 4, backend},
                                      SmallCase{5, 5, 35, 5, backend}}) {
            cases.push_back(shape);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Small, BruteForceAgreement, ::testing::ValuesIn(small_cases()),
                         [](const ::testing::TestParamInfo<SmallCase>& tested) { return small_name(tested.param); });

// Given cells (some against the drawn grid) and lines left out, drawn at random: the two
// searches agree, and every solution keeps the given cells and fits the lines kept.
class GivenAndDroppedAgreement : public ::testing::TestWithParam<std::uint32_t> {};

// Each kept line is read from the grid, turned back into a clue and compared with the puzzle's. A
// plain check of all clues would not do, as a solution may break the dropped ones. The grid must
// have the puzzle's size.
bool fits_kept_lines(const Puzzle& puzzle, const Grid& grid, const std::vector<LineRef>& dropped) {
    for (std::int32_t r = 0; r < puzzle.height(); ++r) {
        if (std::count(dropped.begin(), dropped.end(), LineRef{Axis::Row, r}) != 0) continue;
        std::vector<Cell> line;
        for (std::int32_t c = 0; c < puzzle.width(); ++c) line.push_back(grid.at(r, c));
        if (clue_of(line) != puzzle.rows()[static_cast<std::size_t>(r)]) return false;
    }
    for (std::int32_t c = 0; c < puzzle.width(); ++c) {
        if (std::count(dropped.begin(), dropped.end(), LineRef{Axis::Column, c}) != 0) continue;
        std::vector<Cell> line;
        for (std::int32_t r = 0; r < puzzle.height(); ++r) line.push_back(grid.at(r, c));
        if (clue_of(line) != puzzle.columns()[static_cast<std::size_t>(c)]) return false;
    }
    return true;
}

TEST_P(GivenAndDroppedAgreement, SameVerdictsAndSolutionsThatKeepThem) {
    // The standard fixes the sequence of mt19937, so a seed repeats the same trials. Each draw
    // moves the generator on, so a draw added or removed changes what follows it.
    std::mt19937 random(GetParam());
    int seen[3] = {0, 0, 0};  // none, unique, multiple
    for (int trial = 0; trial < 40; ++trial) {
        // The side runs from 5 to 10 and the density from 0.35 to 0.60 in steps of 0.05.
        const auto side = static_cast<std::int32_t>(5 + random() % 6);
        const double density = 0.35 + 0.05 * static_cast<double>(random() % 6);
        const Grid drawn = random_grid(side, side, density, random());
        const Puzzle puzzle = puzzle_of(drawn);
        // No given cells, some from the drawn grid, or some at random; lines left out in half the trials.
        Grid given(side, side);
        for (std::size_t i = 0; i < given.cells().size(); ++i) {
            // In trials 0, 3, 6 and so on the first test ends the condition before a number is
            // drawn. In the others about one cell in twelve is given, some 8 of the 100 at side
            // 10.
            if (trial % 3 == 0 || random() % 12 != 0) continue;
            // Cells copied from the drawn grid always leave it as a solution. Cells chosen at
            // random may contradict the clues, which is how trials without a solution arise.
            given.cells()[i] = trial % 3 == 1 ? drawn.cells()[i] : random() % 2 == 0 ? Cell::Filled : Cell::Empty;
        }
        std::vector<LineRef> dropped;
        for (std::int32_t line = 0; line < 2 * side && trial % 2 == 1; ++line) {
            if (random() % 6 == 0) dropped.push_back(line < side ? LineRef{Axis::Row, line} : LineRef{Axis::Column, line - side});
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<SearchResult> results;
        for (const Backend backend : tested_backends()) {
            SearchOptions options;
            options.solution_limit = 2;
            options.backend = backend;
            options.deadline = soon();
            options.given = given;
            options.dropped_lines = dropped;
            results.push_back(solve_complete(puzzle, options));
            const SearchResult& result = results.back();
            ASSERT_NE(result.verdict, Verdict::TimedOut);
            for (const Grid& solution : result.solutions) {
                // The given cells and the kept lines are all a solution owes here, so it is not
                // compared with the drawn grid, which random given cells may rule out.
                EXPECT_TRUE(fits_kept_lines(puzzle, solution, dropped));
                EXPECT_TRUE(agrees(given, solution));
                EXPECT_TRUE(agrees(result.known, solution));
            }
            if (result.verdict == Verdict::Multiple) {
                EXPECT_NE(result.solutions[0], result.solutions[1]);
            }
        }
        // The tally follows the first backend; the comparison below makes the second one answer
        // for the same verdict.
        const Verdict verdict = results[0].verdict;
        ++seen[verdict == Verdict::None ? 0 : verdict == Verdict::Unique ? 1 : 2];
        // With a single backend in the build there is nothing to compare, and the checks inside
        // the loop above stand alone.
        if (results.size() < 2) continue;
        EXPECT_EQ(results[0].verdict, results[1].verdict);
        if (results[0].verdict == Verdict::Unique) {
            EXPECT_EQ(results[0].solutions, results[1].solutions);
        }
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GivenAndDroppedAgreement, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& tested) {
                             return "Seed_" + std::to_string(tested.param);
                         });

TEST(Backend, CadicalAskedWithoutCadicalRunsTheBuiltinSearch) {
    // The two diagonals leave every cell to the search.
    const SearchResult result = solve_with(make_puzzle({{1}, {1}}, {{1}, {1}}), Backend::Cadical);
    EXPECT_EQ(result.verdict, Verdict::Multiple);
    // The statistics name the search that ran, not the one asked for, so a caller can see that the
    // builtin search stepped in.
    EXPECT_EQ(result.stats.backend, cadical_available() ? Backend::Cadical : Backend::Builtin);
    EXPECT_EQ(solve_with(make_puzzle({{1}, {1}}, {{1}, {1}}), Backend::Builtin).stats.backend, Backend::Builtin);
}

// The deadline is already a second old when the search is made. The first request must give up
// before it counts a call or settles a cell, so the known cells are still the open grid passed in.
TEST(BuiltinSearch, PassedDeadlineMakesNoCall) {
    const Puzzle puzzle = make_puzzle({{1}, {1}}, {{1}, {1}});
    const Grid open(2, 2);
    BuiltinSearch search(puzzle, open, {}, std::chrono::steady_clock::now() - std::chrono::seconds(1), nullptr);
    Grid solution;
    EXPECT_EQ(search.next(solution), BuiltinSearch::Outcome::TimedOut);
    EXPECT_EQ(search.calls(), 0);
    EXPECT_EQ(search.known(), open);
}

TEST(BuiltinSearch, CountsSolutionsOneByOneAndThenNone) {
    // Three rows and columns of one cell each: the six permutation matrices.
    const Puzzle puzzle = make_puzzle({{1}, {1}, {1}}, {{1}, {1}, {1}});
    BuiltinSearch search(puzzle, Grid(3, 3), {}, soon(), nullptr);
    std::vector<Grid> found;
    Grid solution;
    // Each call goes on from the last and must give a solution not given before, so the loop ends
    // only when all have come out.
    while (search.next(solution) == BuiltinSearch::Outcome::Solution) {
        EXPECT_TRUE(satisfies(puzzle, solution));
        EXPECT_EQ(std::count(found.begin(), found.end(), solution), 0) << "a solution found twice";
        found.push_back(solution);
        // This bounds the loop: a search that kept handing back grids would otherwise never let it
        // end.
        ASSERT_LE(found.size(), 6u);
    }
    EXPECT_EQ(found.size(), 6u);
    EXPECT_EQ(search.next(solution), BuiltinSearch::Outcome::NoSolution) << "and none ever after";
}

// Three searches run on the same puzzle and open cells: one without a budget to learn how many
// conflicts it needs, one with too few, and one with just enough.
TEST(BuiltinSearch, ConflictBudgetEndsTheSearchAndSaysSo) {
    const Puzzle puzzle = puzzle_of(random_grid(15, 15, 0.4, 9));
    const Grid open = solve_by_lines(puzzle).grid;
    BuiltinSearch unbounded(puzzle, open, {}, soon(), nullptr);
    Grid solution;
    ASSERT_EQ(unbounded.next(solution), BuiltinSearch::Outcome::Solution);
    // At least 10 conflicts are required so that the budget of 5 below is sure to run out before
    // the first solution.
    ASSERT_GE(unbounded.conflicts(), 10) << "the puzzle should need the search";

    BuiltinSearch bounded(puzzle, open, {}, soon(), nullptr);
    bounded.set_conflict_budget(5);
    EXPECT_EQ(bounded.next(solution), BuiltinSearch::Outcome::TimedOut);
    // A passed deadline and a spent budget both give TimedOut; this flag is what tells them apart.
    EXPECT_TRUE(bounded.over_budget());
    EXPECT_EQ(bounded.conflicts(), 5);
    // Asking again without raising the budget gets no further, as the budget counts the conflicts
    // of the whole search and not of one call.
    EXPECT_EQ(bounded.next(solution), BuiltinSearch::Outcome::TimedOut);

    BuiltinSearch roomy(puzzle, open, {}, soon(), nullptr);
    // The search above stopped with its conflicts equal to its budget, so one more than the number
    // needed keeps this one from touching the limit.
    roomy.set_conflict_budget(unbounded.conflicts() + 1);
    EXPECT_EQ(roomy.next(solution), BuiltinSearch::Outcome::Solution);
    EXPECT_FALSE(roomy.over_budget());
}

// Probing at the root takes its share of the work, not a whole round at any cost: on a grid where
// each probe fixes much of it (every line "1 1 ... 1": a round of about 1.3 million line solves
// at 60 x 60, 358 a cell) the first solution comes after a part of a round.
TEST(BuiltinSearch, ProbingKeepsToItsShare) {
    constexpr std::int32_t side = 60;
    // Thirty blocks of one cell and the 29 gaps between them take 59 of the 60 cells. Each line
    // has one cell of slack and 31 placements, and no cell is the same in all of them, so line
    // reasoning leaves the grid open.
    const Clue ones(side / 2, 1);
    const Puzzle puzzle = make_puzzle(std::vector<Clue>(side, ones), std::vector<Clue>(side, ones));
    const Grid open = solve_by_lines(puzzle).grid;
    ASSERT_GT(open.unknown_count(), 1024) << "the search probes only with this many open cells";
    BuiltinSearch search(puzzle, open, {}, soon(), nullptr);
    Grid solution;
    ASSERT_EQ(search.next(solution), BuiltinSearch::Outcome::Solution);
    EXPECT_TRUE(satisfies(puzzle, solution));
    // With all 3600 cells open the bound is 360,000 line solves, well under the 1.3 million or so
    // of a whole round, so a search that finished a round first would fail here.
    EXPECT_LT(search.line_solves(), 100 * open.unknown_count());
}

// A budget raised after it stopped the search lets it go on as if it had never stopped: the
// same solutions after the same number of conflicts, and one call counted per solution asked.
// Past 1024 open cells the search also probes, and after 5000 conflicts it tries a few cells
// both ways before each decision: the budget can stop it in either.
struct BudgetCase {
    std::int32_t side;
    double density;
    std::uint64_t seed;
    std::int64_t step;  // conflicts added to the budget each time it stops the search
};

// The step is not part of the name, so two cases that differ only in it would clash. The cast cuts
// off decimals: 0.4 gives 40, but a density such as 0.29 can come out as 28 because its product
// falls just short.
std::string budget_name(const BudgetCase& c) {
    return std::to_string(c.side) + "x" + std::to_string(c.side) + "_density_" +
           std::to_string(static_cast<int>(c.density * 100)) + "_seed_" + std::to_string(c.seed);
}

std::ostream& operator<<(std::ostream& out, const BudgetCase& c) { return out << budget_name(c); }

class RaisedBudget : public ::testing::TestWithParam<BudgetCase> {};

// A search without a budget sets the standard: two outcomes, their grids and the conflicts spent.
// A second search reaches the same point through many small budgets and must match it in each.
TEST_P(RaisedBudget, GoesOnWhereTheSearchStopped) {
    const BudgetCase& c = GetParam();
    const Puzzle puzzle = puzzle_of(random_grid(c.side, c.side, c.density, c.seed));
    const Grid open = solve_by_lines(puzzle).grid;
    BuiltinSearch unbounded(puzzle, open, {}, soon(), nullptr);
    Grid first;
    Grid second;
    ASSERT_EQ(unbounded.next(first), BuiltinSearch::Outcome::Solution);
    // The puzzle may have one solution or more, so the second outcome is kept as it comes and the
    // resumed search is held to the same.
    const BuiltinSearch::Outcome then = unbounded.next(second);
    ASSERT_GE(unbounded.conflicts(), 10) << "the puzzle should need the search";

    BuiltinSearch resumed(puzzle, open, {}, soon(), nullptr);
    Grid solution;
    std::int64_t budget = c.step;
    resumed.set_conflict_budget(budget);
    BuiltinSearch::Outcome outcome = resumed.next(solution);
    // Testing the flag as well as the outcome keeps a passed deadline from looping forever; the
    // assertion after the loop then reports it.
    while (outcome == BuiltinSearch::Outcome::TimedOut && resumed.over_budget()) {
        // The budget is a running total, so it has to grow: with a step of 3 it goes 3, 6, 9.
        // Setting the same value again would stop the search at once.
        budget += c.step;
        resumed.set_conflict_budget(budget);
        outcome = resumed.next(solution);
    }
    ASSERT_EQ(outcome, BuiltinSearch::Outcome::Solution);
    EXPECT_EQ(solution, first);
    // A negative budget lifts the limit, so the second solution is searched for in one go.
    resumed.set_conflict_budget(-1);
    EXPECT_EQ(resumed.next(solution), then);
    if (then == BuiltinSearch::Outcome::Solution) {
        EXPECT_EQ(solution, second);
    }
    // Equal conflicts show that no stop made the search repeat or skip work, which equal solutions
    // alone would not.
    EXPECT_EQ(resumed.conflicts(), unbounded.conflicts());
    // The search was entered many times, but a call that resumes after a spent budget belongs to
    // the request it continues, which leaves one for each of the two outcomes.
    EXPECT_EQ(resumed.calls(), 2);
}

// The 15x15 grid has 225 cells and stays below the probing threshold, while 33x33 already has 1089
// and so can pass 1024.
INSTANTIATE_TEST_SUITE_P(BuiltinSearch, RaisedBudget,
                         ::testing::Values(BudgetCase{15, 0.4, 9, 3}, BudgetCase{36, 0.5, 3, 3},
                                           BudgetCase{33, 0.5, 2, 3}, BudgetCase{38, 0.4, 2, 50}),
                         [](const ::testing::TestParamInfo<BudgetCase>& tested) { return budget_name(tested.param); });

// Above 1024 open cells the automatic choice still tries the builtin search first: where it
// settles the puzzle within its budget, the verdict, the solutions and the trace are the
// builtin search's own.
TEST(Backend, AutomaticTriesTheBuiltinSearchFirstOnLargeGrids) {
    const Puzzle puzzle = puzzle_of(random_grid(36, 36, 0.3, 1));
    std::vector<std::string> builtin_trace;
    std::vector<std::string> automatic_trace;
    SearchOptions options;
    options.solution_limit = 2;
    options.deadline = soon();
    options.backend = Backend::Builtin;
    options.trace = [&](const Deduction& deduction) { builtin_trace.push_back(describe(deduction, puzzle)); };
    const SearchResult builtin = solve_complete(puzzle, options);
    // The comparison means something only above the threshold, so the test fails here if reasoning
    // leaves too few of the 1296 cells open.
    ASSERT_GT(builtin.stats.searched_cells, 1024);
    ASSERT_NE(builtin.verdict, Verdict::TimedOut);
    options.backend = Backend::Automatic;
    // The options are reused, so the callback must be replaced along with the backend; otherwise
    // both runs would write to the first trace.
    options.trace = [&](const Deduction& deduction) { automatic_trace.push_back(describe(deduction, puzzle)); };
    const SearchResult automatic = solve_complete(puzzle, options);
    EXPECT_EQ(automatic.stats.backend, Backend::Builtin);
    EXPECT_EQ(automatic.verdict, builtin.verdict);
    EXPECT_EQ(automatic.solutions, builtin.solutions);
    EXPECT_EQ(automatic_trace, builtin_trace);
}

// A stop requested after a number of checks lands in reasoning or in the builtin search by
// turns; whatever it interrupts, a time-out's known cells hold in every solution.
class BuiltinStop : public ::testing::TestWithParam<int> {};

TEST_P(BuiltinStop, KnownCellsHoldInEverySolution) {
    const Grid grid = random_grid(15, 15, 0.4, 9);
    const Puzzle puzzle = puzzle_of(grid);
    // The uninterrupted result is the yardstick: its solutions test the known cells of a stopped
    // run, and its verdict that of a run that finished in spite of the limit.
    const SearchResult full = solve_with(puzzle, Backend::Builtin);
    ASSERT_FALSE(full.solutions.empty());
    ASSERT_GT(full.stats.conflicts, 10) << "the puzzle should need the search";

    int checks = 0;
    SearchOptions options;
    options.solution_limit = 2;
    options.backend = Backend::Builtin;
    // The limit is copied into the lambda and the counter shared with the test. A limit of 0 stops
    // at the first check, a limit of 5 at the sixth, and every later check also says stop.
    options.stop = [&checks, limit = GetParam()] { return ++checks > limit; };
    const SearchResult result = solve_complete(puzzle, options);
    if (result.verdict == Verdict::TimedOut) {
        EXPECT_TRUE(agrees(result.known, grid));
        for (const Grid& solution : full.solutions) EXPECT_TRUE(agrees(result.known, solution));
        // Two solutions would have settled the verdict as Multiple, so a time-out can hold one at
        // most.
        EXPECT_LE(result.solutions.size(), 1u);
        // This test sets no deadline, so a time-out has to come from the stop, which first says so
        // on the check after the limit.
        EXPECT_GT(checks, GetParam());
    } else {
        EXPECT_EQ(result.verdict, full.verdict);
    }
}

INSTANTIATE_TEST_SUITE_P(Checks, BuiltinStop, ::testing::Values(0, 5, 50, 500, 5000, 1000000),
                         [](const ::testing::TestParamInfo<int>& tested) { return "After_" + std::to_string(tested.param); });

TEST(BuiltinSearch, GivenCellsChooseAmongSolutionsOrContradict) {
    // Row 1 takes columns 1-2 and row 2 columns 2-3, or the other way round.
    const Puzzle puzzle = make_puzzle({{2}, {2}, {1}}, {{1}, {3}, {1}});
    SearchOptions options;
    options.solution_limit = 2;
    options.backend = Backend::Builtin;
    // The filled corner forces row 1 into columns 1-2. Column 1 is then used up, so row 2 moves to
    // columns 2-3, and column 2 needs its third cell in row 3.
    options.given = grid_of("1??\n???\n???");
    const SearchResult chosen = solve_complete(puzzle, options);
    EXPECT_EQ(chosen.verdict, Verdict::Unique);
    EXPECT_EQ(chosen.solutions, std::vector<Grid>{grid_of("110\n011\n010")});
    // With column 3 empty in rows 1 and 2, both blocks of two must start in column 1, whose clue
    // allows a single cell, so nothing fits.
    options.given = grid_of("??0\n??0\n???");
    EXPECT_EQ(solve_complete(puzzle, options).verdict, Verdict::None);
}

// Each search keeps all its state to itself: several at once on other threads give what one
// at a time gives.
TEST(BuiltinSearch, SearchesOnSeveralThreadsAgreeWithOneAtATime) {
    std::vector<Puzzle> puzzles;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) puzzles.push_back(puzzle_of(random_grid(15, 15, 0.4, seed)));
    std::vector<SearchResult> alone;
    for (const Puzzle& puzzle : puzzles) alone.push_back(solve_with(puzzle, Backend::Builtin));

    // The results are sized beforehand so that each thread writes to elements of its own, with no
    // growth of the vector and no lock.
    std::vector<SearchResult> together(puzzles.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        // The start index is captured by value because the loop goes on changing it. Thread 1
        // takes puzzles 1 and 5. The rest is captured by reference, which holds because the
        // threads are joined before those objects go away.
        threads.emplace_back([&, t] {
            for (std::size_t i = t; i < puzzles.size(); i += 4) together[i] = solve_with(puzzles[i], Backend::Builtin);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        SCOPED_TRACE("puzzle " + std::to_string(i));
        EXPECT_EQ(together[i].verdict, alone[i].verdict);
        EXPECT_EQ(together[i].solutions, alone[i].solutions) << "the search is deterministic";
        // Equal conflict counts show the same path through the search and not just the same
        // answer.
        EXPECT_EQ(together[i].stats.conflicts, alone[i].stats.conflicts);
    }
}

// Searches that race on one puzzle (the builtin search on the puzzle and on it turned, from the
// reasoned cells or from those probing settles, and CaDiCaL) give the verdict one search at a
// time gives; whichever wins, its solutions are turned back to the puzzle as it stands and
// satisfy it.
TEST(Backend, SearchesThatRaceAgreeWithOneAtATime) {
    if (!cadical_available()) GTEST_SKIP() << "searches race only where CaDiCaL is built in";
    struct Case {
        std::int32_t width;
        std::int32_t height;
        double density;
        std::uint64_t seed;
        bool first_rows_swapped = false;  // the clues of rows 1 and 2 exchanged: no solution left
    };
    // The 45x30 grid is there because turning it exchanges width and height, which a square would
    // not reveal.
    for (const Case c : {Case{34, 34, 0.3, 1}, Case{36, 36, 0.4, 1}, Case{40, 40, 0.3, 2}, Case{36, 36, 0.5, 3},
                         Case{34, 34, 0.5, 2}, Case{45, 30, 0.4, 1}, Case{36, 36, 0.5, 1, true}}) {
        const Grid picture = random_grid(c.width, c.height, c.density, c.seed);
        Puzzle puzzle = puzzle_of(picture);
        if (c.first_rows_swapped) {
            std::vector<Clue> rows = puzzle.rows();
            // Exchanging two row clues leaves the total of filled cells as it was, so rows and
            // columns still add up alike and the contradiction has to be found by solving.
            std::swap(rows[0], rows[1]);
            puzzle = std::get<Puzzle>(Puzzle::make(rows, puzzle.columns()));
        }
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " seed " + std::to_string(c.seed));
        SearchOptions options;
        options.solution_limit = 2;
        options.deadline = soon();
        const SearchResult alone = solve_complete(puzzle, options);
        for (const std::int32_t at_once : {2, 4, 9, 50}) {
            options.searches_at_once = at_once;
            // Two at once race from the start; the larger numbers begin only after 100 conflicts,
            // so both ways into a race are covered.
            options.race_after_conflicts = at_once == 2 ? 0 : 100;
            const SearchResult raced = solve_complete(puzzle, options);
            ASSERT_GT(raced.stats.searched_cells, 1024) << "below, the builtin search runs alone";
            EXPECT_EQ(raced.verdict, alone.verdict) << at_once << " at once";
            if (c.first_rows_swapped) {
                EXPECT_EQ(raced.verdict, Verdict::None);
            }
            // Only the number of solutions is compared with the single run. Which search wins can
            // vary, and with several solutions each may find a different pair, so the grids are
            // checked against the clues instead.
            ASSERT_EQ(raced.solutions.size(), alone.solutions.size());
            for (const Grid& solution : raced.solutions) {
                EXPECT_TRUE(satisfies(puzzle, solution));
                EXPECT_TRUE(agrees(raced.known, solution));
            }
            if (raced.solutions.size() == 2) {
                EXPECT_NE(raced.solutions[0], raced.solutions[1]);
            }
        }
    }
}

// A stop ends every search of a race; what the result gives as known holds in the picture the
// clues were taken from, as in every solution.
TEST(Backend, StoppedRaceTimesOutWithCellsThatHold) {
    if (!cadical_available()) GTEST_SKIP() << "searches race only where CaDiCaL is built in";
    const Grid picture = random_grid(40, 40, 0.4, 2);
    for (const int checks : {1, 30, 300}) {
        SearchOptions options;
        options.solution_limit = 2;
        options.deadline = soon();
        options.searches_at_once = 9;
        options.race_after_conflicts = 0;
        // The counter is made anew for each limit, so every run counts its checks from zero.
        int asked = 0;
        options.stop = [&asked, checks] { return ++asked > checks; };
        const SearchResult result = solve_complete(puzzle_of(picture), options);
        EXPECT_EQ(result.verdict, Verdict::TimedOut) << checks;
        // The picture solves its own clues, so a cell known to hold in every solution must match
        // it, even if the puzzle has others.
        EXPECT_TRUE(agrees(result.known, picture)) << checks;
    }
}

}  // namespace
}  // namespace nonogram::complete
