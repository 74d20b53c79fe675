// Arrangement counts: each cell's share of the fitting arrangements against the list of them.
#include "complete/line_counts.h"

#include <gtest/gtest.h>

#include <random>

#include "complete_test_support.h"

namespace nonogram::complete {
namespace {

using testing::line_of;
using testing::text_of;

// The share of the listed arrangements consistent with `known` that fill each cell, in `shares`;
// returns how many there are.
double listed_shares(const Clue& clue, const std::vector<Cell>& known, std::vector<double>& shares) {
    shares.assign(known.size(), 0.0);
    double fitting = 0;
    for (const auto& arrangement : testing::arrangements(clue, known.size())) {
        if (!testing::consistent(arrangement, known)) continue;
        ++fitting;
        for (std::size_t p = 0; p < known.size(); ++p) shares[p] += arrangement[p] == Cell::Filled ? 1 : 0;
    }
    for (double& share : shares) share = fitting > 0 ? share / fitting : 0;
    return fitting;
}

// Random clues and partly known lines of 1 to 14 cells (some clues spoiled so that nothing fits),
// each share against the arrangements listed one by one. One counter serves every line, so its
// tables must not leak between calls.
class LineCounterAgainstEnumeration : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(LineCounterAgainstEnumeration, SharesMatchTheListedArrangements) {
    std::mt19937 random(GetParam());
    LineCounter counter;
    for (int trial = 0; trial < 300; ++trial) {
        const auto length = static_cast<std::size_t>(1 + random() % 14);
        std::vector<Cell> drawn(length);
        for (Cell& cell : drawn) cell = random() % 2 ? Cell::Filled : Cell::Empty;
        Clue clue = clue_of(drawn);
        if (random() % 5 == 0 && !clue.empty()) clue.back() += 1;
        std::vector<Cell> known(length, Cell::Unknown);
        for (std::size_t p = 0; p < length; ++p) {
            const auto roll = random() % 6;
            if (roll == 0) known[p] = Cell::Filled;
            if (roll == 1) known[p] = Cell::Empty;
        }
        std::vector<double> expected;
        const double fitting = listed_shares(clue, known, expected);
        std::vector<double> shares(length, -1.0);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", line " + text_of(known));
        const bool fits = counter.fill_shares(clue, known, shares);
        ASSERT_EQ(fits, fitting > 0);
        for (std::size_t p = 0; p < length; ++p) {
            EXPECT_NEAR(shares[p], fits ? expected[p] : -1.0, 1e-12) << "cell " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LineCounterAgainstEnumeration, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& tested) {
                             return "Seed_" + std::to_string(tested.param);
                         });

TEST(LineCounter, EdgeLinesAndBadClues) {
    LineCounter counter;
    std::vector<double> shares(5, -1.0);
    // No blocks: the one arrangement fills nothing.
    ASSERT_TRUE(counter.fill_shares(Clue{}, line_of("?????"), shares));
    EXPECT_EQ(shares, std::vector<double>(5, 0.0));
    // A block as long as the line fills every cell.
    ASSERT_TRUE(counter.fill_shares(Clue{5}, line_of("?????"), shares));
    EXPECT_EQ(shares, std::vector<double>(5, 1.0));
    // Blocks below 1 or too long fit nowhere, and leave the shares as they were.
    EXPECT_FALSE(counter.fill_shares(Clue{0}, line_of("?????"), shares));
    EXPECT_FALSE(counter.fill_shares(Clue{3, 2}, line_of("?????"), shares));
    EXPECT_EQ(shares, std::vector<double>(5, 1.0));
}

// The longest lines the solver takes still count: C(1024, 256) arrangements and more are far
// beyond any integer, yet below the largest double.
TEST(LineCounter, CountsTheLongestLines) {
    LineCounter counter;
    const std::vector<Cell> cells(1024, Cell::Unknown);
    std::vector<double> shares(cells.size());
    ASSERT_TRUE(counter.fill_shares(Clue(256, 1), cells, shares));
    double total = 0;
    for (const double share : shares) total += share;
    EXPECT_NEAR(total, 256.0, 1e-6) << "every arrangement fills 256 cells";
    EXPECT_NEAR(shares[0], shares[1023], 1e-12) << "the line is symmetric";
}

}  // namespace
}  // namespace nonogram::complete
