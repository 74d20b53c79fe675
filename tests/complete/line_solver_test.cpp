// The line solver: hand-picked lines, then every small line against the list of its arrangements.
#include "complete/line_solver.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "complete_test_support.h"

namespace nonogram::complete {
namespace {

using testing::brute_force_line;
using testing::line_of;
using testing::text_of;

// `given` also sets the length of the line, and nothing ties the clue to that length, so a case
// may pair a clue with a line too short for it.
struct LineCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    std::string name;
    Clue clue;
    std::string given;     // '1', '0', '?'
    std::string expected;  // the narrowed line, or "none" when no arrangement fits
};

// GoogleTest prints a failing parameter through this operator; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const LineCase& line) { return out << line.name; }

class LineSolverCase : public ::testing::TestWithParam<LineCase> {};

// The solver narrows `cells` in place and returns whether any arrangement fits, so both the return
// value and the cells are checked.
TEST_P(LineSolverCase, NarrowsToWhatEveryArrangementAgreesOn) {
    const LineCase& line = GetParam();
    std::vector<Cell> cells = line_of(line.given);
    LineSolver solver;
    const bool fits = solver.solve(line.clue, cells);
    // The word cannot be mistaken for a line, which holds only '1', '0' and '?'. An empty text is
    // a real result: a line of no cells with an empty clue fits.
    if (line.expected == "none") {
        EXPECT_FALSE(fits);
        EXPECT_EQ(text_of(cells), line.given) << "a line without arrangement is left as it was";
    } else {
        ASSERT_TRUE(fits);
        EXPECT_EQ(text_of(cells), line.expected);
    }
}

// The largest block length the type holds. Adding two of them in 32 bits would overflow, which the
// case with two such blocks exercises.
constexpr std::int32_t huge = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Lines, LineSolverCase,
    ::testing::Values(
        LineCase{"Empty_clue_in_5", {}, "?????", "00000"},
        LineCase{"Empty_clue_against_a_filled_cell", {}, "??1??", "none"},
        LineCase{"Full_line_5_in_5", {5}, "?????", "11111"},
        LineCase{"Overlap_4_in_6", {4}, "??????", "??11??"},
        LineCase{"Row_3_1_2_in_8_exact", {3, 1, 2}, "????????", "11101011"},
        LineCase{"Row_3_1_2_in_10", {3, 1, 2}, "??????????", "??1???????"},
        LineCase{"Known_cell_pins_a_block", {3}, "1???????", "11100000"},
        LineCase{"Empty_cell_splits_the_room", {3}, "??0?????", "000??1??"},
        LineCase{"Two_blocks_around_a_filled_cell", {2, 2}, "???1???", "???1???"},
        LineCase{"Filled_cells_join_up", {4}, "?1??1???", "01111000"},
        LineCase{"Gap_forced_by_neighbours", {1, 1}, "1?1", "101"},
        LineCase{"Too_long_for_the_line", {3, 3}, "??????", "none"},
        LineCase{"Block_longer_than_the_line", {7}, "?????", "none"},
        LineCase{"Huge_block_is_safe", {huge}, "?????", "none"},
        LineCase{"Two_huge_blocks_are_safe", {huge, huge}, "?????", "none"},
        LineCase{"Zero_length_block_fits_nowhere", {0}, "???", "none"},
        LineCase{"Known_cells_against_the_clue", {2}, "1?1", "none"},
        LineCase{"Complete_and_right", {1, 2}, "10110", "10110"},
        LineCase{"Complete_and_wrong", {1, 2}, "11010", "none"},
        LineCase{"Empty_line_of_no_cells", {}, "", ""}),
    [](const ::testing::TestParamInfo<LineCase>& tested) { return tested.param.name; });

// Random clues and partly known lines of 1 to 14 cells, against the intersection of all their
// arrangements listed one by one. Each seed is one case, so a failure names it.
class LineSolverAgainstEnumeration : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(LineSolverAgainstEnumeration, AgreesOnRandomLines) {
    std::mt19937 random(GetParam());
    LineSolver solver;  // one solver for every line: its tables must not leak between calls
    for (int trial = 0; trial < 300; ++trial) {
        // At most 14 cells, because the expected result comes from listing arrangements one by
        // one.
        const auto length = static_cast<std::size_t>(1 + random() % 14);
        // A clue drawn from a random line, so that most fit; some are then spoiled.
        std::vector<Cell> drawn(length);
        for (Cell& cell : drawn) cell = random() % 2 ? Cell::Filled : Cell::Empty;
        Clue clue = clue_of(drawn);
        // The longer last block may no longer fit: 1 1 drawn from "101" becomes 1 2, which needs
        // four cells. An empty clue has no last block to lengthen.
        if (random() % 5 == 0 && !clue.empty()) clue.back() += 1;
        std::vector<Cell> known(length, Cell::Unknown);
        for (std::size_t p = 0; p < length; ++p) {
            // One roll decides each cell: a sixth become Filled, a sixth Empty, the rest stay
            // Unknown. The values ignore `drawn`, so they can contradict the clue even when it was
            // not spoiled.
            const auto roll = random() % 6;
            if (roll == 0) known[p] = Cell::Filled;
            if (roll == 1) known[p] = Cell::Empty;
        }
        const std::optional<std::vector<Cell>> expected = brute_force_line(clue, known);
        std::vector<Cell> cells = known;
        const bool fits = solver.solve(clue, cells);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", line " + text_of(known));
        // Must stop the test on a mismatch, since `expected` is dereferenced below whenever the
        // solver reports a fit.
        ASSERT_EQ(fits, expected.has_value());
        if (fits) {
            EXPECT_EQ(text_of(cells), text_of(*expected));
        }
    }
}

// The generator's sequence is fixed by the standard for a given seed, so a failing seed replays
// the same lines.
INSTANTIATE_TEST_SUITE_P(Seeds, LineSolverAgainstEnumeration, ::testing::Values(1u, 2u, 3u, 4u, 5u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& tested) {
                             return "Seed_" + std::to_string(tested.param);
                         });

// Plain solving runs on words of 64 bits (1, 2, 4, 8 or 17 of them, by the length), solving at
// an extreme on the table of weights. Both must agree when nothing is counted, on lines of every
// length around each word count's bounds, and `fits` with both.
class WordAndTableAgree : public ::testing::TestWithParam<std::uint32_t> {};

// Every fourth trial takes the next bound in turn and a length from 3 below it to 2 above: 61 to
// 66 for 64, 1021 to 1026 for 1024. Over 400 trials each bound comes up 20 times. The other trials
// use 1 to 90 cells.
std::size_t line_length_for(int trial, std::mt19937& random) {
    // Around each bound of a word count: 63/64, 127/128, 255/256, 511/512, and the longest sides.
    static constexpr std::size_t bounds[] = {64, 128, 256, 512, 1024};
    if (trial % 4 == 0) return bounds[static_cast<std::size_t>(trial / 4) % 5] - 3 + random() % 6;
    return 1 + random() % 90;
}

TEST_P(WordAndTableAgree, OnLongRandomLines) {
    std::mt19937 random(GetParam());
    LineSolver solver;
    for (int trial = 0; trial < 400; ++trial) {
        const std::size_t length = line_length_for(trial, random);
        std::vector<Cell> drawn(length);
        // Tenths of the line to fill, 1 to 9, so that both sparse lines and lines of long blocks
        // occur.
        const auto density = static_cast<std::uint32_t>(1 + random() % 9);
        for (Cell& cell : drawn) cell = random() % 10 < density ? Cell::Filled : Cell::Empty;
        Clue clue = clue_of(drawn);
        if (random() % 6 == 0 && !clue.empty()) clue.front() += 1;
        std::vector<Cell> known(length, Cell::Unknown);
        // Tenths of the cells to reveal, 0 to 4; at 0 the solver starts from a wholly unknown
        // line.
        const auto shown = static_cast<std::uint32_t>(random() % 5);
        for (std::size_t p = 0; p < length; ++p) {
            // One revealed cell in eight is flipped, so some lines contradict their clue and the
            // failing path is compared too.
            if (random() % 10 < shown) known[p] = random() % 8 == 0 ? opposite(drawn[p]) : drawn[p];
        }
        SCOPED_TRACE("trial " + std::to_string(trial) + ", line " + text_of(known));
        std::vector<Cell> by_words = known;
        const bool fits = solver.solve(clue, by_words);
        std::vector<Cell> by_table = known;
        // With no cell counted, every arrangement has count 0 and so is at the extreme. Narrowing
        // over those arrangements is then the same as plain narrowing.
        const std::vector<std::uint8_t> nothing_counted(length, 0);
        ASSERT_EQ(solver.solve_at_extreme(clue, by_table, nothing_counted, Extreme::Least), fits);
        EXPECT_EQ(solver.fits(clue, known), fits);
        if (fits) {
            EXPECT_EQ(text_of(by_words), text_of(by_table));
        } else {
            // A failed solve must leave the cells as they were given.
            EXPECT_EQ(text_of(by_words), text_of(known));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WordAndTableAgree, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& tested) {
                             return "Seed_" + std::to_string(tested.param);
                         });

// The counting forms: ranges and the narrowing to the fewest or most counted filled cells,
// against the same enumeration restricted by hand.
TEST(LineSolverCounting, RangesAndExtremesMatchEnumeration) {
    std::mt19937 random(11);
    LineSolver solver;
    for (int trial = 0; trial < 400; ++trial) {
        // Kept short because every arrangement of the clue is listed below.
        const auto length = static_cast<std::size_t>(1 + random() % 12);
        std::vector<Cell> drawn(length);
        for (Cell& cell : drawn) cell = random() % 2 ? Cell::Filled : Cell::Empty;
        const Clue clue = clue_of(drawn);
        std::vector<Cell> known(length, Cell::Unknown);
        for (std::size_t p = 0; p < length; ++p) {
            // Only true values of the drawn line are revealed and the clue is not altered, so at
            // least one arrangement fits in every trial. The unconditional asserts below depend on
            // this.
            if (random() % 7 == 0) known[p] = drawn[p];
        }
        std::vector<std::uint8_t> counted(length);
        for (auto& flag : counted) flag = random() % 2 ? 1 : 0;

        std::vector<std::vector<Cell>> fitting;
        for (const auto& arrangement : testing::arrangements(clue, length)) {
            if (testing::consistent(arrangement, known)) fitting.push_back(arrangement);
        }
        ASSERT_FALSE(fitting.empty());  // the drawn line itself fits
        const auto count_of = [&](const std::vector<Cell>& arrangement) {
            std::int32_t n = 0;
            for (std::size_t p = 0; p < length; ++p) n += counted[p] && arrangement[p] == Cell::Filled ? 1 : 0;
            return n;
        };
        // Both start outside the possible counts, so the first arrangement replaces them; `most`
        // starts at -1 because a count of 0 must register.
        std::int32_t least = std::numeric_limits<std::int32_t>::max();
        std::int32_t most = -1;
        for (const auto& arrangement : fitting) {
            least = std::min(least, count_of(arrangement));
            most = std::max(most, count_of(arrangement));
        }
        SCOPED_TRACE("trial " + std::to_string(trial) + ", line " + text_of(known));
        const std::optional<CountRange> range = solver.count_range(clue, known, counted);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(*range, (CountRange{least, most}));

        // Clue 1 in three unknown cells with the outer two counted gives counts 1, 0, 1. Least
        // leaves only 010; Most leaves 100 and 001, which agree on "?0?".
        for (const Extreme extreme : {Extreme::Least, Extreme::Most}) {
            const std::int32_t target = extreme == Extreme::Least ? least : most;
            std::optional<std::vector<Cell>> agreed;
            for (const auto& arrangement : fitting) {
                if (count_of(arrangement) != target) continue;
                if (!agreed) {
                    agreed = arrangement;
                } else {
                    for (std::size_t p = 0; p < length; ++p) {
                        // A cell that becomes Unknown stays so, since no listed arrangement holds
                        // Unknown there.
                        if ((*agreed)[p] != arrangement[p]) (*agreed)[p] = Cell::Unknown;
                    }
                }
            }
            // A fresh copy for each extreme, as the previous call narrowed its own cells in place.
            std::vector<Cell> cells = known;
            ASSERT_TRUE(solver.solve_at_extreme(clue, cells, counted, extreme));
            EXPECT_EQ(text_of(cells), text_of(*agreed)) << (extreme == Extreme::Least ? "least" : "most");
        }
    }
}

// The empty middle cell leaves no two neighbouring cells for the block of 2.
TEST(LineSolverCounting, NoArrangementGivesNoRange) {
    LineSolver solver;
    const std::vector<Cell> cells = line_of("?0?");
    const std::vector<std::uint8_t> counted{1, 0, 1};
    EXPECT_FALSE(solver.count_range(Clue{2}, cells, counted).has_value());
    std::vector<Cell> narrowed = cells;
    EXPECT_FALSE(solver.solve_at_extreme(Clue{2}, narrowed, counted, Extreme::Most));
    EXPECT_EQ(text_of(narrowed), "?0?");
    // Clue 1 does fit "?0?", so the missing range comes from the flags alone: one flag for three
    // cells.
    const std::vector<std::uint8_t> too_short{1};
    EXPECT_FALSE(solver.count_range(Clue{1}, cells, too_short).has_value());
}

}  // namespace
}  // namespace nonogram::complete
