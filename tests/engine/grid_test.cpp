// Filling rows of the cell grid from their combinations, by both methods, and the printed grid
// and result string built from it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/grid.h"
#include "engine_test_support.h"

namespace nonogram::testing {
namespace {

// The codes of one row of a grid as digits.
std::string row_codes(const CellGrid& grid, std::int32_t row) {
    // Row and column are 0-based here, while the two fill functions take a 1-based row. Each code
    // must be a single digit for character k of the result to be column k, which holds for the 0,
    // 1 and 5 used in this suite.
    std::string codes;
    for (std::int32_t column = 0; column < grid.size(); ++column) codes += std::to_string(grid.at(row, column));
    return codes;
}

enum class Method { Classique, Partiel };

// The row in `codes` is always `size` characters long, even when the set is shorter. A '5' stands
// for a cell left undetermined: "101" on 8 cells is expected to read "10155555".
struct FillCase {
    std::string name;
    Method method;
    std::int32_t size;
    std::string set;
    std::string codes;  ///< what the filled row reads

    // As a friend defined inside the struct it is found by argument-dependent lookup, so gtest
    // prints the case name instead of the raw bytes of the struct.
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

class Filling : public ::testing::TestWithParam<FillCase> {};

// A fresh grid reads 5 everywhere, so after one fill the target row must hold the expected codes
// and each other row must still be all '5'. A write that lands one row too high or too low
// therefore fails twice: at the row it hit and at the row it missed.
TEST_P(Filling, WritesOneRowFromItsCombinations) {
    const FillCase& c = GetParam();
    CellGrid grid(c.size);
    // Half the size gives a row with neighbours on both sides: size 8 fills row 4, which is index
    // 3, and size 15 fills row 7, index 6.
    const std::int32_t row = c.size / 2;  // 1-based
    if (c.method == Method::Classique) {
        Remplissage_ligne_classique(row, grid, c.set);
    } else {
        Remplissage_partiel_ligne(row, grid, c.set);
    }
    const std::string untouched(static_cast<std::size_t>(c.size), '5');
    for (std::int32_t r = 0; r < c.size; ++r) {
        EXPECT_EQ(row_codes(grid, r), r == row - 1 ? c.codes : untouched) << "row " << r + 1;
    }
}

// The first method copies one combination, the second merges the whole set: a cell is '0' or '1'
// where the items agree and '5' where they differ. For 110000000000, 011000000000 and 001100000000
// the first four columns each hold both digits, which gives 5555, and the rest stay 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, Filling,
    ::testing::Values(
        FillCase{"Classique_single", Method::Classique, 8, "10110001", "10110001"},
        // Only the first N characters are read; the line feed and what follows are not.
        FillCase{"Classique_line_feed_never_read", Method::Classique, 8, "10110001\n", "10110001"},
        FillCase{"Classique_reads_first_combination_only", Method::Classique, 8, "10110001\n01111111\n", "10110001"},
        FillCase{"Classique_X15", Method::Classique, 15, "111000000000111", "111000000000111"},
        FillCase{"Classique_short_combination", Method::Classique, 8, "101", "10155555"},
        FillCase{"Classique_empty_text", Method::Classique, 8, "", "55555555"},
        FillCase{"Classique_other_character", Method::Classique, 8, "10x10001", "10510001"},
        FillCase{"Partiel_single", Method::Partiel, 8, "10110001\n", "10110001"},
        FillCase{"Partiel_single_without_line_feed", Method::Partiel, 8, "10110001", "10110001"},
        FillCase{"Partiel_empty_set_is_all_0", Method::Partiel, 8, "", "00000000"},
        FillCase{"Partiel_duplicate_counts_twice", Method::Partiel, 8, "10110001\n10110001\n", "10110001"},
        FillCase{"Partiel_two_differing_at_3", Method::Partiel, 10, "1110000001\n1111000001\n", "1115000001"},
        FillCase{"Partiel_three", Method::Partiel, 12, "110000000000\n011000000000\n001100000000",
                 "555500000000"},
        FillCase{"Partiel_blank_items_skipped", Method::Partiel, 8, "\n11000000\n\n10000000\n\n", "15000000"},
        FillCase{"Partiel_short_combination", Method::Partiel, 8, "11111111\n111\n", "11155555"},
        FillCase{"Partiel_other_character", Method::Partiel, 8, "11111111\n11x11111\n", "11511111"},
        // A missing or other character is unknown, not '0', even where no item has '1'.
        FillCase{"Partiel_short_among_zeros", Method::Partiel, 8, "00000000\n000\n", "00055555"},
        FillCase{"Partiel_other_character_alone", Method::Partiel, 8, "00x00000", "00500000"},
        FillCase{"Partiel_X15_all_mixed", Method::Partiel, 15, "101010101010101\n010101010101010",
                 "555555555555555"}),
    [](const ::testing::TestParamInfo<FillCase>& case_info) { return case_info.param.name; });

// Valid rows on this grid are 1 to 8, so 0 and 9 are the nearest values outside. Both methods
// share one grid and write only '1' if they write at all, so a single check at the end catches a
// stray write by either.
TEST(Filling, RowsOutsideTheGridWriteNothing) {
    CellGrid grid(8);
    for (std::int32_t row : {0, -1, 9, 1000}) {
        Remplissage_ligne_classique(row, grid, "11111111");
        Remplissage_partiel_ligne(row, grid, "11111111");
    }
    for (std::int32_t r = 0; r < 8; ++r) EXPECT_EQ(row_codes(grid, r), "55555555");
}

// ---- Printed grid and result string ----------------------------------------------------------

class Printing : public ::testing::TestWithParam<std::int32_t> {};

// Each position is compared separately in both texts, so swapped rows and columns would show: the
// pattern at (r, c) and at (c, r) differs unless r and c are equal mod 3.
TEST_P(Printing, WritesRowsOfDigitsThenDropsTheLineFeeds) {
    const std::int32_t n = GetParam();
    CellGrid grid(n);
    // Every cell a code that tells its place: row r, column c holds (r + 2c) mod 3 mapped to 0/1/5.
    const std::int32_t codes[] = {cell_empty, cell_filled, cell_undetermined};
    // Row 0 starts with indices 0, 2, 1, which are the codes 0, 5, 1. One step right or one step
    // down changes the index, so a shift by one cell cannot pass unnoticed.
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) grid.set(r, c, codes[(r + 2 * c) % 3]);
    }
    const std::string printed_grid = print_grid(grid);
    const std::string result = result_string(printed_grid);
    const auto width = static_cast<std::size_t>(n);
    // On 8 cells this is 72 characters with line feeds and 64 without. The sizes are asserted, not
    // just expected, because the loops below index both strings up to these lengths.
    ASSERT_EQ(printed_grid.size(), width * (width + 1));
    ASSERT_EQ(result.size(), width * width);
    for (std::int32_t r = 0; r < n; ++r) {
        // Each printed row takes width + 1 characters. On 8 cells row index 2 starts at 18 and its
        // line feed stands at 26.
        const auto line = static_cast<std::size_t>(r) * (width + 1);
        EXPECT_EQ(printed_grid[line + width], '\n');
        for (std::int32_t c = 0; c < n; ++c) {
            const char digit = static_cast<char>('0' + codes[(r + 2 * c) % 3]);
            EXPECT_EQ(printed_grid[line + static_cast<std::size_t>(c)], digit) << "row " << r + 1 << " column " << c + 1;
            // Character i of the result is row i / N + 1, column i mod N + 1.
            EXPECT_EQ(result[static_cast<std::size_t>(r * n + c)], digit) << "row " << r + 1 << " column " << c + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Printing, ::testing::Values(8, 10, 12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& case_info) {
                             return "Size_" + std::to_string(case_info.param);
                         });

TEST(Printing, FreshGridIsAllUndetermined) {
    EXPECT_EQ(print_grid(CellGrid(8)), printed(std::vector<std::string>(8, "55555555")));
}

}  // namespace
}  // namespace nonogram::testing
