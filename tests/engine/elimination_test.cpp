// Line analysis and cross elimination on small hand-made sets: which crossing lines are narrowed,
// at which position, to which character, and what the narrowed sets look like.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace nonogram::testing {
namespace {

// N characters '0' with a '1' at position p (none for p < 0).
std::string one_hot(std::int32_t n, std::int32_t p) {
    std::string line(static_cast<std::size_t>(n), '0');
    if (p >= 0) line[static_cast<std::size_t>(p)] = '1';
    return line;
}

// What every crossing line holds before an analysis: the empty combination and the N one-hot
// ones, joined without a final line feed, so that a line no elimination touched is told apart
// from one that an elimination rewrote without removing anything.
std::string crossing_set(std::int32_t n) {
    std::string set = one_hot(n, -1);
    for (std::int32_t p = n - 1; p >= 0; --p) set += "\n" + one_hot(n, p);
    return set;
}

// The set a crossing line ends with, by code: 'u' untouched, '1' kept '1' at `position`,
// '0' kept '0' there, 'e' emptied.
std::pair<std::string, std::int32_t> expected_crossing(std::int32_t n, char code, std::int32_t position) {
    switch (code) {
        case '1':
            return {one_hot(n, position) + "\n", 1};
        case '0': {
            std::string set = one_hot(n, -1) + "\n";
            for (std::int32_t p = n - 1; p >= 0; --p) {
                if (p != position) set += one_hot(n, p) + "\n";
            }
            return {set, n};
        }
        case 'e':
            return {"", 0};
        default:
            return {crossing_set(n), n + 1};
    }
}

struct AnalysisCase {
    std::string name;
    const SizeVariant* variant;
    LineKind kind;        ///< the kind of the analysed line
    std::int32_t number;  ///< its 1-based number
    std::string set;
    std::int32_t count;
    std::string crossing;  ///< one code per crossing line 1..N, see expected_crossing

    friend void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.name; }
};

class Analysis : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(Analysis, NarrowsEachCrossingLineAtTheMeetingCell) {
    const AnalysisCase& c = GetParam();
    const std::int32_t n = c.variant->size;
    ASSERT_EQ(c.crossing.size(), static_cast<std::size_t>(n));
    MemoryAssets assets;
    AppSolver solver(*c.variant, assets, LoadMode::LineByLine);
    const bool row = c.kind == LineKind::Row;
    auto& own_sets = row ? solver.string_ensemble_des_combinaisons_ligne : solver.string_ensemble_des_combinaisons_colonne;
    auto& own_counts = row ? solver.nbr_combi_restante_ligne : solver.nbr_combi_restante_Colonne;
    auto& crossing_sets = row ? solver.string_ensemble_des_combinaisons_colonne : solver.string_ensemble_des_combinaisons_ligne;
    auto& crossing_counts = row ? solver.nbr_combi_restante_Colonne : solver.nbr_combi_restante_ligne;
    for (std::int32_t k = 0; k < n; ++k) {
        own_sets[static_cast<std::size_t>(k)] = "same kind";
        own_counts[static_cast<std::size_t>(k)] = 42;
        crossing_sets[static_cast<std::size_t>(k)] = crossing_set(n);
        crossing_counts[static_cast<std::size_t>(k)] = n + 1;
    }
    const auto own = static_cast<std::size_t>(c.number - 1);
    own_sets[own] = c.set;
    own_counts[own] = c.count;

    // As the driver does: the store's own set by reference, its count by value.
    if (row) {
        solver.Analyse_des_lignes(own_sets[own], own_counts[own], c.number);
    } else {
        solver.Analyse_des_colonnes(own_sets[own], own_counts[own], c.number);
    }

    for (std::int32_t k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const auto [set, count] = expected_crossing(n, c.crossing[i], c.number - 1);
        EXPECT_EQ(crossing_sets[i], set) << "crossing line " << k + 1 << " (code " << c.crossing[i] << ")";
        EXPECT_EQ(crossing_counts[i], count) << "crossing line " << k + 1 << " (code " << c.crossing[i] << ")";
        EXPECT_EQ(own_sets[i], i == own ? c.set : "same kind") << "a line of the analysed kind changed: " << k + 1;
        EXPECT_EQ(own_counts[i], i == own ? c.count : 42);
    }
}

const AnalysisCase analysis_cases[] = {
    {"X15_Row4_single", &Resolution_x15, LineKind::Row, 4, "111000000000000", 1, "111000000000000"},
    // Positions 0 and 3 are mixed and leave columns 1 and 4 alone.
    {"X15_Row2_two", &Resolution_x15, LineKind::Row, 2, "111000000000000\n011100000000000", 2, "u11u00000000000"},
    {"X15_Row2_two_line_feed_after_each", &Resolution_x15, LineKind::Row, 2, "111000000000000\n011100000000000\n", 2,
     "u11u00000000000"},
    {"X15_Row9_clue_0", &Resolution_x15, LineKind::Row, 9, "000000000000000", 1, "000000000000000"},
    {"X15_Row7_count_0_empties_every_column", &Resolution_x15, LineKind::Row, 7, "", 0, "eeeeeeeeeeeeeee"},
    // The count decides, not the text.
    {"X15_Row1_negative_count_with_text", &Resolution_x15, LineKind::Row, 1, "111000000000000", -2, "eeeeeeeeeeeeeee"},
    {"X15_Row15_reads_only_count_items", &Resolution_x15, LineKind::Row, 15, "111000000000000\n000000000000111", 1,
     "111000000000000"},
    // Items the count asks for but the text lacks have no character at any position.
    {"X15_Row6_count_above_items", &Resolution_x15, LineKind::Row, 6, "111000000000000\n", 3, "111000000000000"},
    {"X15_Row5_short_combination", &Resolution_x15, LineKind::Row, 5, "1110", 1, "1110eeeeeeeeeee"},
    {"X15_Row8_short_and_count_above_items", &Resolution_x15, LineKind::Row, 8, "1110\n", 3, "1110eeeeeeeeeee"},
    // Line feeds at every 16th character, and one more that splits the first 15 characters.
    {"X15_Row11_line_feed_inside_a_stride", &Resolution_x15, LineKind::Row, 11,
     "1\n1111111111111\n111111111111111\n", 1, "1eeeeeeeeeeeeee"},
    {"X15_Row10_items_of_mixed_lengths", &Resolution_x15, LineKind::Row, 10, "111000000000000\n11100000000000011\n", 2,
     "111000000000000"},
    {"X15_Row3_other_character", &Resolution_x15, LineKind::Row, 3, "11x000000000000", 1, "11e000000000000"},
    {"X15_Column11_single", &Resolution_x15, LineKind::Column, 11, "000000000000001", 1, "000000000000001"},
    {"Demo_Column1_three", &Resolution_demo, LineKind::Column, 1,
     "000011110000001\n000001111000001\n000000111100001", 3, "0000uu11uu00001"},
    {"X8_Row5_single", &Resolution_x8, LineKind::Row, 5, "11110000", 1, "11110000"},
    {"X8_Column3_two", &Resolution_x8, LineKind::Column, 3, "00110011\n00111001\n", 2, "0011u0u1"},
    {"X10_Column10_all_mixed", &Resolution_x10, LineKind::Column, 10, "1010101010\n0101010101", 2, "uuuuuuuuuu"},
    {"X12_Row12_count_0", &Resolution_x12, LineKind::Row, 12, "", 0, "eeeeeeeeeeee"},
    {"X12_Column6_single", &Resolution_x12, LineKind::Column, 6, "110011100111", 1, "110011100111"},
};

INSTANTIATE_TEST_SUITE_P(Lines, Analysis, ::testing::ValuesIn(analysis_cases),
                         [](const ::testing::TestParamInfo<AnalysisCase>& case_info) { return case_info.param.name; });

// ---- Elimination in one crossing line -------------------------------------------------------

// Of these three only B has '1' at position 4, where row 5 meets the column.
const std::string A = "000000000000011";
const std::string B = "000011000000000";
const std::string C = "100000000000001";

struct EliminationCase {
    std::string name;
    std::string set;
    std::int32_t count;
    std::int32_t numero_ligne;  ///< the narrowing row: position numero_ligne - 1 of the column
    char keep;
    std::string expected_set;
    std::int32_t expected_count;

    friend void PrintTo(const EliminationCase& c, std::ostream* os) { *os << c.name; }
};

class Elimination : public ::testing::TestWithParam<EliminationCase> {};

TEST_P(Elimination, KeepsTheAgreeingCombinationsInOrder) {
    const EliminationCase& c = GetParam();
    MemoryAssets assets;
    AppSolver solver(Resolution_x15, assets, LoadMode::LineByLine);
    solver.string_ensemble_des_combinaisons_colonne[6] = c.set;
    solver.nbr_combi_restante_Colonne[6] = c.count;

    solver.Supprimer_les_combi_ligne(6, c.keep, c.numero_ligne);

    EXPECT_EQ(solver.string_ensemble_des_combinaisons_colonne[6], c.expected_set);
    EXPECT_EQ(solver.nbr_combi_restante_Colonne[6], c.expected_count);
    for (std::size_t k = 0; k < 15; ++k) {
        if (k != 6) {
            EXPECT_EQ(solver.string_ensemble_des_combinaisons_colonne[k], "") << "column " << k + 1;
        }
        EXPECT_EQ(solver.string_ensemble_des_combinaisons_ligne[k], "") << "row " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Elimination,
    ::testing::Values(
        EliminationCase{"Row5_keeps_only_B", A + "\n" + B + "\n" + C + "\n", 3, 5, '1', B + "\n", 1},
        EliminationCase{"Row5_keeps_A_and_C_whole_text", A + "\n" + B + "\n" + C, 3, 5, '0', A + "\n" + C + "\n", 2},
        EliminationCase{"Nothing_removed_gains_final_line_feed", A + "\n" + B + "\n" + C, 3, 2, '0',
                        A + "\n" + B + "\n" + C + "\n", 3},
        EliminationCase{"Nothing_removed_already_terminated", A + "\n" + B + "\n", 2, 3, '0', A + "\n" + B + "\n", 2},
        EliminationCase{"Single_combination_without_line_feed", C, 1, 1, '1', C + "\n", 1},
        EliminationCase{"Everything_removed", A + "\n" + B + "\n", 2, 3, '1', "", 0},
        EliminationCase{"Empty_set", "", 0, 5, '1', "", 0},
        // The count falls by what is removed, whatever it was.
        EliminationCase{"Count_minus_removed", A + "\n" + B + "\n" + C + "\n", 10, 1, '0', A + "\n" + B + "\n", 9},
        EliminationCase{"Short_combination_is_removed", "0000\n" + B + "\n", 2, 6, '1', B + "\n", 1},
        EliminationCase{"Line_feed_inside_a_stride", "1\n1111111111111\n111111111111111\n", 3, 15, '1',
                        "111111111111111\n", 1},
        EliminationCase{"Row_0_has_no_position", A + "\n" + C + "\n", 2, 0, '0', "", 0},
        EliminationCase{"Row_16_has_no_position", A + "\n" + C + "\n", 2, 16, '0', "", 0},
        EliminationCase{"Row_INT_MIN_has_no_position", A + "\n", 1, INT_MIN, '0', "", 0}),
    [](const ::testing::TestParamInfo<EliminationCase>& case_info) { return case_info.param.name; });

// The mirror: a column narrows row valeur_ligne + 1 at position numero_colonne - 1.
TEST(Elimination, ColumnNarrowsTheRowAtItsOwnPosition) {
    MemoryAssets assets;
    AppSolver solver(Resolution_x8, assets, LoadMode::LineByLine);
    solver.string_ensemble_des_combinaisons_ligne[2] = "00000111\n00001110\n00011100\n";
    solver.nbr_combi_restante_ligne[2] = 3;
    solver.Supprimer_les_combi_colonne(2, '1', 5);  // row 3, position 4
    EXPECT_EQ(solver.string_ensemble_des_combinaisons_ligne[2], "00001110\n00011100\n");
    EXPECT_EQ(solver.nbr_combi_restante_ligne[2], 2);
    solver.Supprimer_les_combi_colonne(2, '0', 4);  // row 3, position 3
    EXPECT_EQ(solver.string_ensemble_des_combinaisons_ligne[2], "00001110\n");
    EXPECT_EQ(solver.nbr_combi_restante_ligne[2], 1);
}

TEST(Elimination, LinesOutsideTheGridAreLeftAlone) {
    MemoryAssets assets;
    AppSolver solver(Resolution_x8, assets, LoadMode::LineByLine);
    for (std::size_t k = 0; k < 8; ++k) {
        solver.string_ensemble_des_combinaisons_ligne[k] = "00000001";
        solver.nbr_combi_restante_ligne[k] = 1;
        solver.string_ensemble_des_combinaisons_colonne[k] = "10000000";
        solver.nbr_combi_restante_Colonne[k] = 1;
    }
    for (std::int32_t outside : {-1, 8, 9, INT_MIN, INT_MAX}) {
        solver.Supprimer_les_combi_ligne(outside, '1', 1);
        solver.Supprimer_les_combi_colonne(outside, '1', 1);
    }
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(solver.string_ensemble_des_combinaisons_ligne[k], "00000001") << "row " << k + 1;
        EXPECT_EQ(solver.nbr_combi_restante_ligne[k], 1);
        EXPECT_EQ(solver.string_ensemble_des_combinaisons_colonne[k], "10000000") << "column " << k + 1;
        EXPECT_EQ(solver.nbr_combi_restante_Colonne[k], 1);
    }
}

}  // namespace
}  // namespace nonogram::testing
