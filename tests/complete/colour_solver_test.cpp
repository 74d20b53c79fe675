// The colour solver against a listing of every arrangement: the line solver on random lines
// (narrowing, fit, counts and extremes), the whole solve on random small puzzles with every search
// and the race, and the solve's verdicts, traces, deadlines and given cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "complete/colour_line_solver.h"
#include "complete/colour_solver.h"
#include "complete/solver.h"
#include "support/colour_brute_force.h"

namespace nonogram::complete::testing {
namespace {

constexpr std::string_view symbols = "0abcdef";

// A line from characters: '0' background, 'a'.. colours, '?' any of `all`, "[ab]" a set.
std::vector<Colours> colour_line(std::string_view text, Colours all) {
    std::vector<Colours> cells;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '?') {
            cells.push_back(all);
        } else if (c == '[') {
            Colours set = 0;
            while (text[++i] != ']') set |= colour_bit(static_cast<std::int32_t>(symbols.find(text[i])));
            cells.push_back(set);
        } else {
            cells.push_back(colour_bit(static_cast<std::int32_t>(symbols.find(c))));
        }
    }
    return cells;
}

std::string text_of(const std::vector<Colours>& cells) {
    std::string text;
    for (const Colours cell : cells) {
        if (decided(cell)) {
            text += symbols[static_cast<std::size_t>(colour_of(cell))];
            continue;
        }
        text += '[';
        for (Colours left = cell; left != 0; left &= left - 1)
            text += symbols[static_cast<std::size_t>(colour_of(left & (~left + 1)))];
        text += ']';
    }
    return text;
}

// "2a 1b" -> the blocks.
ColourClue clue_of(std::string_view text) {
    ColourClue clue;
    std::int32_t length = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            length = length * 10 + (c - '0');
        } else if (c >= 'a' && c <= 'f') {
            clue.push_back(ColourBlock{length, static_cast<std::int32_t>(symbols.find(c))});
            length = 0;
        }
    }
    return clue;
}

// ---- The line solver, hand-made lines -----------------------------------------------------------

struct LineCase {
    std::string name;
    std::string clue;
    std::string known;
    std::string narrowed;  // empty: no arrangement
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ColourLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ColourLine, NarrowsAsEveryArrangementAgrees) {
    const LineCase& c = GetParam();
    const Colours all = colour_bit(0) | colour_bit(1) | colour_bit(2);
    std::vector<Colours> cells = colour_line(c.known, all);
    ColourLineSolver solver;
    const ColourClue clue = clue_of(c.clue);
    const bool solved = solver.solve(clue, cells);
    EXPECT_EQ(solved, !c.narrowed.empty());
    if (solved) {
        EXPECT_EQ(text_of(cells), c.narrowed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ColourLine,
    ::testing::Values(
        // Two colours touch: 2a 2b fill four cells exactly.
        LineCase{"DifferentColoursTouch", "2a 2b", "????", "aabb"},
        // One colour needs a gap: 2a 1a need four cells.
        LineCase{"SameColourNeedsAGap", "2a 1a", "????", "aa0a"}, LineCase{"SameColourDoesNotFit", "2a 2a", "????", ""},
        // With a cell to spare, each block's overlap is known; the middle cell is a, b or
        // background (aabb0, aa0bb, 0aabb).
        LineCase{"OverlapOfEachBlock", "2a 2b", "?????", "[0a]a[0ab]b[0b]"},
        LineCase{"KnownCellPinsTheBlock", "1a 1b", "??b?", "[0a][0a]b0"}, LineCase{"EmptyClue", "", "???", "000"},
        LineCase{"KnownColourAgainstTheClue", "3a", "?b?", ""}, LineCase{"BackgroundOnly", "", "?a", ""}),
    [](const ::testing::TestParamInfo<LineCase>& case_info) { return case_info.param.name; });

// ---- The line solver on random lines, against the listing ---------------------------------------

ColourClue random_clue(std::mt19937& random, std::size_t length, std::int32_t colours) {
    ColourClue clue;
    std::int64_t used = 0;
    const std::int32_t blocks = std::uniform_int_distribution<std::int32_t>(0, 3)(random);
    for (std::int32_t b = 0; b < blocks; ++b) {
        const ColourBlock block{std::uniform_int_distribution<std::int32_t>(1, 3)(random),
                                std::uniform_int_distribution<std::int32_t>(1, colours)(random)};
        const std::int64_t gap = !clue.empty() && clue.back().colour == block.colour ? 1 : 0;
        if (used + gap + block.length > static_cast<std::int64_t>(length) + 1) break;
        used += gap + block.length;
        clue.push_back(block);
    }
    return clue;
}

std::vector<Colours> random_known(std::mt19937& random, std::size_t length, Colours all) {
    std::vector<Colours> known;
    for (std::size_t p = 0; p < length; ++p) {
        Colours cell = all;
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
            cell = static_cast<Colours>(std::uniform_int_distribution<std::uint32_t>(1, all)(random)) & all;
            if (cell == 0) cell = all;
        }
        known.push_back(cell);
    }
    return known;
}

// The cells of `colour` an arrangement puts on the counted positions.
std::int32_t counted_cells(const std::vector<Colours>& arrangement, const std::vector<std::uint8_t>& counted,
                           std::int32_t colour) {
    std::int32_t on = 0;
    for (std::size_t p = 0; p < arrangement.size(); ++p)
        on += counted[p] != 0 && arrangement[p] == colour_bit(colour) ? 1 : 0;
    return on;
}

// The count range of one colour on random positions, and the narrowing at either extreme,
// against the arrangements that fit `known`.
void check_counts(ColourLineSolver& solver, const ColourClue& clue, const std::vector<Colours>& known,
                  std::int32_t colour, const std::vector<std::uint8_t>& counted, int trial) {
    std::vector<std::vector<Colours>> fitting;
    for (const std::vector<Colours>& arrangement : colour_arrangements(clue, known.size())) {
        if (colour_consistent(arrangement, known)) fitting.push_back(arrangement);
    }
    std::int32_t least = 1 << 20;
    std::int32_t most = -1;
    for (const std::vector<Colours>& arrangement : fitting) {
        least = std::min(least, counted_cells(arrangement, counted, colour));
        most = std::max(most, counted_cells(arrangement, counted, colour));
    }
    EXPECT_EQ(solver.count_range(clue, known, counted, colour), (CountRange{least, most})) << "trial " << trial;
    for (const Extreme extreme : {Extreme::Least, Extreme::Most}) {
        std::vector<Colours> taken(known.size(), 0);
        for (const std::vector<Colours>& arrangement : fitting) {
            if (counted_cells(arrangement, counted, colour) != (extreme == Extreme::Least ? least : most)) continue;
            for (std::size_t p = 0; p < known.size(); ++p) taken[p] |= arrangement[p];
        }
        std::vector<Colours> narrowed = known;
        ASSERT_TRUE(solver.solve_at_extreme(clue, narrowed, counted, colour, extreme));
        EXPECT_EQ(text_of(narrowed), text_of(taken)) << "trial " << trial;
    }
}

TEST(ColourLineSolver, AgreesWithEveryArrangementOnRandomLines) {
    std::mt19937 random(7);
    ColourLineSolver solver;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::int32_t colours = 1 + trial % 3;
        const Colours all = (Colours{2} << static_cast<unsigned>(colours)) - 1;
        const std::size_t length = 1 + static_cast<std::size_t>(trial % 8);
        const ColourClue clue = random_clue(random, length, colours);
        const std::vector<Colours> known = random_known(random, length, all);
        const std::optional<std::vector<Colours>> expected = brute_force_colour_line(clue, known);
        std::vector<Colours> cells = known;
        ASSERT_EQ(solver.solve(clue, cells), expected.has_value()) << "trial " << trial << " " << text_of(known);
        ASSERT_EQ(solver.fits(clue, known), expected.has_value()) << "trial " << trial;
        if (!expected) continue;
        ASSERT_EQ(text_of(cells), text_of(*expected)) << "trial " << trial << " from " << text_of(known);
        const std::int32_t colour = 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(colours));
        std::vector<std::uint8_t> counted(length);
        for (std::uint8_t& each : counted) each = static_cast<std::uint8_t>(random() % 2);
        check_counts(solver, clue, known, colour, counted, trial);
    }
}

// ---- The whole solve on random small puzzles, against the listing -------------------------------

ColourPuzzle make_colour(std::vector<ColourClue> rows, std::vector<ColourClue> columns, std::int32_t colours) {
    return std::get<ColourPuzzle>(ColourPuzzle::make(std::move(rows), std::move(columns), colours));
}

// A random picture's puzzle, with one clue changed now and then so that some have no solution.
ColourPuzzle random_puzzle(std::mt19937& random, std::int32_t width, std::int32_t height, std::int32_t colours,
                           int density) {
    ColourGrid picture(width, height, 0);
    for (Colours& cell : picture.cells()) {
        const bool coloured = std::uniform_int_distribution<int>(0, 99)(random) < density;
        cell = colour_bit(coloured ? std::uniform_int_distribution<std::int32_t>(1, colours)(random) : 0);
    }
    const ColourPuzzle drawn = colour_puzzle_of(picture, colours);
    std::vector<ColourClue> rows = drawn.rows();
    if (random() % 4 == 0 && !rows.front().empty())
        rows.front().back().colour = 1 + rows.front().back().colour % colours;
    return make_colour(std::move(rows), drawn.columns(), colours);
}

struct SolveCase {
    std::string name;
    Backend backend;
    bool probe;
    std::int32_t searches;
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }

class ColourSolveAgainstListing : public ::testing::TestWithParam<SolveCase> {};

TEST_P(ColourSolveAgainstListing, GivesTheVerdictAndSolutionsOfTheListing) {
    const SolveCase& c = GetParam();
    std::mt19937 random(11);
    for (int trial = 0; trial < 150; ++trial) {
        const std::int32_t side = 3 + trial % 3;
        const ColourPuzzle puzzle = random_puzzle(random, side, side + (trial % 2), 2 + trial % 2, 45 + trial % 30);
        const std::vector<ColourGrid> listed = brute_force_colour_solutions(puzzle, 2);
        ColourSearchOptions options;
        options.solution_limit = 2;
        options.backend = c.backend;
        options.probe = c.probe;
        options.searches_at_once = c.searches;
        options.race_after_conflicts = 0;
        options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const ColourSearchResult result = solve_colour(puzzle, options);
        const SearchResult::Verdict expected = listed.empty()       ? SearchResult::Verdict::None
                                               : listed.size() == 1 ? SearchResult::Verdict::Unique
                                                                    : SearchResult::Verdict::Multiple;
        ASSERT_EQ(result.verdict, expected) << "trial " << trial;
        for (const ColourGrid& solution : result.solutions)
            EXPECT_TRUE(satisfies(puzzle, solution)) << "trial " << trial;
        if (expected == SearchResult::Verdict::Unique) {
            EXPECT_EQ(result.solutions.front(), listed.front());
        }
        if (result.solutions.size() == 2) {
            EXPECT_NE(result.solutions[0], result.solutions[1]);
        }
        // What is known holds in every solution.
        for (const ColourGrid& solution : listed) {
            for (std::size_t i = 0; i < solution.cells().size(); ++i) {
                ASSERT_NE(result.known.cells()[i] & solution.cells()[i], 0U) << "trial " << trial << " cell " << i;
            }
        }
    }
}

std::vector<SolveCase> solve_cases() {
    std::vector<SolveCase> cases{{"Builtin", Backend::Builtin, false, 1},
                                 {"BuiltinProbed", Backend::Builtin, true, 1},
                                 {"Race", Backend::Automatic, false, 9}};
    if (cadical_available()) cases.push_back({"Cadical", Backend::Cadical, false, 1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Searches, ColourSolveAgainstListing, ::testing::ValuesIn(solve_cases()),
                         [](const ::testing::TestParamInfo<SolveCase>& case_info) { return case_info.param.name; });

// Every line narrowed by the listing until nothing changes; nothing when a line has no
// arrangement left.
std::optional<std::vector<Colours>> listing_fixpoint(const ColourPuzzle& puzzle) {
    const auto width = static_cast<std::size_t>(puzzle.width());
    const auto height = static_cast<std::size_t>(puzzle.height());
    std::vector<Colours> cells(width * height, puzzle.all_colours());
    const auto at = [&](std::size_t line, std::size_t p) -> Colours& {
        return line < height ? cells[line * width + p] : cells[p * width + (line - height)];
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t line = 0; line < height + width; ++line) {
            const std::size_t count = line < height ? width : height;
            std::vector<Colours> known;
            for (std::size_t p = 0; p < count; ++p) known.push_back(at(line, p));
            const ColourClue& clue = line < height ? puzzle.rows()[line] : puzzle.columns()[line - height];
            const std::optional<std::vector<Colours>> narrowed = brute_force_colour_line(clue, known);
            if (!narrowed) return std::nullopt;
            for (std::size_t p = 0; p < count; ++p) {
                changed = changed || at(line, p) != (*narrowed)[p];
                at(line, p) = (*narrowed)[p];
            }
        }
    }
    return cells;
}

// Line solving reaches what narrowing each line by the listing until nothing changes reaches.
TEST(ColourLineSolve, ReachesTheFixpointOfTheListing) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 200; ++trial) {
        const ColourPuzzle puzzle = random_puzzle(random, 4 + trial % 2, 4, 2 + trial % 2, 55);
        const std::optional<std::vector<Colours>> expected = listing_fixpoint(puzzle);
        const ColourLineSolveResult result = solve_colour_by_lines(puzzle);
        ASSERT_EQ(result.status == LineSolveResult::Status::Contradiction, !expected) << "trial " << trial;
        if (expected) {
            EXPECT_EQ(result.grid.cells(), *expected) << "trial " << trial;
        }
    }
}

// The learning search and CaDiCaL on random puzzles larger than a listing can take: the same
// verdicts, solutions that fit, and the cells either knows within the other's solutions.
TEST(ColourSearches, AgreeOnLargerRandomPuzzles) {
    if (!cadical_available()) GTEST_SKIP() << "CaDiCaL is not built in";
    std::mt19937 random(21);
    for (int trial = 0; trial < 40; ++trial) {
        const ColourPuzzle puzzle =
            random_puzzle(random, 10 + trial % 6, 10 + trial % 4, 2 + trial % 3, 35 + trial % 30);
        ColourSearchResult results[2];
        const Backend backends[2] = {Backend::Builtin, Backend::Cadical};
        for (int b = 0; b < 2; ++b) {
            ColourSearchOptions options;
            options.solution_limit = 2;
            options.backend = backends[b];
            options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            results[b] = solve_colour(puzzle, options);
            for (const ColourGrid& solution : results[b].solutions)
                ASSERT_TRUE(satisfies(puzzle, solution)) << "trial " << trial;
        }
        ASSERT_EQ(results[0].verdict, results[1].verdict) << "trial " << trial;
        for (int b = 0; b < 2; ++b) {
            for (const ColourGrid& solution : results[1 - b].solutions) {
                for (std::size_t i = 0; i < solution.cells().size(); ++i) {
                    ASSERT_NE(results[b].known.cells()[i] & solution.cells()[i], 0U)
                        << "trial " << trial << " cell " << i;
                }
            }
        }
    }
}

// A search stopped after any number of looks at the stop request holds only what every
// solution has: on unique puzzles, the solution's colour in every cell it keeps.
TEST(ColourSearch, StoppedAnywhereKnowsOnlyWhatTheSolutionHas) {
    std::mt19937 random(8);
    int stopped = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const ColourPuzzle puzzle = random_puzzle(random, 8, 8, 2 + trial % 2, 40);
        ColourSearchOptions whole;
        whole.solution_limit = 2;
        whole.backend = Backend::Builtin;
        const ColourSearchResult full = solve_colour(puzzle, whole);
        if (full.verdict != SearchResult::Verdict::Unique || full.stats.searched_cells == 0) continue;
        for (const int checks : {1, 5, 25, 125}) {
            int asked = 0;
            ColourSearchOptions options = whole;
            options.stop = [&asked, checks] { return ++asked > checks; };
            const ColourSearchResult cut = solve_colour(puzzle, options);
            if (cut.verdict == SearchResult::Verdict::TimedOut) ++stopped;
            for (std::size_t i = 0; i < cut.known.cells().size(); ++i) {
                ASSERT_NE(cut.known.cells()[i] & full.solutions.front().cells()[i], 0U)
                    << "trial " << trial << " cell " << i;
            }
        }
    }
    EXPECT_GT(stopped, 0) << "no search was stopped before its end";
}

// ---- The solve's other promises -----------------------------------------------------------------

TEST(ColourSolve, CountingCatchesTotalsTheLinesCannotSee) {
    // Each row and column alone fits, but the rows hold two cells of b and the columns one.
    const ColourPuzzle puzzle = make_colour({{{1, 1}, {1, 2}}, {{1, 2}}}, {{{1, 1}}, {{1, 2}}}, 2);
    const ColourLineSolveResult lines = solve_colour_by_lines(puzzle);
    const ColourSearchResult result = solve_colour(puzzle);
    EXPECT_EQ(result.verdict, SearchResult::Verdict::None);
    EXPECT_EQ(result.stats.searched_cells, 0);
    EXPECT_NE(lines.status, LineSolveResult::Status::Fixpoint);
}

TEST(ColourSolve, TracesEachDeductionInOneLine) {
    // 2a 2b across four cells: one line settles the row; the columns follow.
    const ColourPuzzle puzzle = make_colour({{{2, 1}, {2, 2}}}, {{{1, 1}}, {{1, 1}}, {{1, 2}}, {{1, 2}}}, 2);
    std::vector<std::string> said;
    ColourSearchOptions options;
    options.trace = [&](const ColourDeduction& deduction) {
        said.push_back(describe_colour(deduction, puzzle, symbols));
    };
    const ColourSearchResult result = solve_colour(puzzle, options);
    EXPECT_EQ(result.verdict, SearchResult::Verdict::Unique);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "row 1 (2a 2b): c1-c2 a, c3-c4 b");
}

TEST(ColourSolve, StopsAtAPassedDeadlineWithTheGivenCells) {
    std::mt19937 random(5);
    const ColourPuzzle puzzle = random_puzzle(random, 30, 30, 3, 50);
    ColourGrid given(30, 30, puzzle.all_colours());
    given.set(0, 0, colour_bit(0));
    ColourSearchOptions options;
    options.given = given;
    options.deadline = std::chrono::steady_clock::now();
    const ColourSearchResult result = solve_colour(puzzle, options);
    EXPECT_EQ(result.verdict, SearchResult::Verdict::TimedOut);
    EXPECT_EQ(result.known.at(0, 0), colour_bit(0));
}

TEST(ColourSolve, GivenCellsChooseAmongSolutions) {
    // Two a cells on a diagonal of a 2 x 2: either diagonal fits.
    const ColourPuzzle puzzle = make_colour({{{1, 1}}, {{1, 1}}}, {{{1, 1}}, {{1, 1}}}, 1);
    ColourSearchOptions options;
    options.solution_limit = 2;
    EXPECT_EQ(solve_colour(puzzle, options).verdict, SearchResult::Verdict::Multiple);
    ColourGrid given(2, 2, puzzle.all_colours());
    given.set(0, 0, colour_bit(1));
    options.given = given;
    const ColourSearchResult chosen = solve_colour(puzzle, options);
    EXPECT_EQ(chosen.verdict, SearchResult::Verdict::Unique);
    EXPECT_EQ(print_colour_grid(chosen.solutions.front(), symbols), "a0\n0a\n");
}

}  // namespace
}  // namespace nonogram::complete::testing
