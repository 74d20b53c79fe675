// The solve driver: whole solves of small pictures, contradictions, repeated solves on one
// object, load failures as values, and the pass count up to its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine_test_support.h"

namespace nonogram::testing {
namespace {

const SolvedGrid& solved(const SolveOutcome& outcome) {
    if (const auto* error = std::get_if<LineLoadError>(&outcome)) {
        ADD_FAILURE() << error->message();
        static const SolvedGrid nothing{CellGrid(0), "", "", -1, 0};
        return nothing;
    }
    return std::get<SolvedGrid>(outcome);
}

// ---- Whole solves with the generated files ---------------------------------------------------

struct PictureCase {
    std::string name;
    const SizeVariant* variant;
    std::vector<std::string> rows;     ///< clue texts of rows 1..N
    std::vector<std::string> columns;  ///< clue texts of columns 1..N
    std::vector<std::string> result;   ///< the expected grid, rows of 0, 1, 5
    std::int32_t total;
    std::int32_t passes;

    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

PictureCase from_picture(std::string name, const SizeVariant& variant, const std::vector<std::string>& picture,
                         std::int32_t passes) {
    PictureClues clues = clues_of_picture(picture);
    const auto n = static_cast<std::int32_t>(picture.size());
    return {std::move(name), &variant, clues.rows, clues.columns, picture, 2 * n, passes};
}

std::vector<std::string> repeated(std::size_t n, const std::string& text) { return std::vector<std::string>(n, text); }

// Lines 1..k carry `clue`, the others "0".
std::vector<std::string> first_lines(std::size_t n, std::size_t k, const std::string& clue) {
    std::vector<std::string> clues(n, "0");
    std::fill_n(clues.begin(), k, clue);
    return clues;
}

const std::vector<std::string> frame_8{
    "11111111", "10000001", "10000001", "10000001", "10000001", "10000001", "10000001", "11111111",
};

// A cup with a handle and steam; line logic needs several passes to finish it.
const std::vector<std::string> cup_15{
    "000100100100000", "001001001000000", "000100100100000", "000000000000000", "011111111111000",
    "011111111111110", "011111111110011", "011111111110011", "011111111110011", "001111111100110",
    "001111111111100", "000111111110000", "000011111100000", "111111111111111", "011111111111110",
};

std::vector<PictureCase> picture_cases() {
    return {
        // Rows 1 and 8 fill every column's ends; the columns then fix the rows in the same pass.
        from_picture("X8_frame", Resolution_x8, frame_8, 2),
        from_picture("X15_cup", Resolution_x15, cup_15, 5),
        {"X8_two_by_two_open", &Resolution_x8, first_lines(8, 2, "1"), first_lines(8, 2, "1"),
         {"55000000", "55000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"}, 20, 2},
        // Every row and column "1": nothing is known and nothing is removed.
        {"X10_one_per_line", &Resolution_x10, repeated(10, "1"), repeated(10, "1"), repeated(10, "5555555555"), 200, 2},
        {"Demo_all_0", &Resolution_demo, repeated(15, "0"), repeated(15, "0"), repeated(15, "000000000000000"), 30, 2},
        {"X12_all_full", &Resolution_x12, repeated(12, "12"), repeated(12, "12"), repeated(12, "111111111111"), 24, 2},
        // Contradictions: one impossible line empties every line, and every cell reads 0.
        {"X15_full_row_against_empty_column", &Resolution_x15, first_lines(15, 1, "15"), repeated(15, "0"),
         repeated(15, "000000000000000"), 0, 2},
        {"X8_more_rows_than_columns_fill", &Resolution_x8, first_lines(8, 3, "8"), first_lines(8, 8, "2"),
         repeated(8, "00000000"), 0, 2},
        {"X10_empty_rows_full_column", &Resolution_x10, repeated(10, "0"), first_lines(10, 1, "10"),
         repeated(10, "0000000000"), 0, 3},
    };
}

class PictureSolve : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureSolve, GivesTheExpectedGridTotalAndPasses) {
    const PictureCase& c = GetParam();
    const FilesystemAssets assets(NONOGRAM_ASSETS_DIR);
    for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
        AppSolver solver(*c.variant, assets, mode);
        const SolveOutcome outcome = solver.solve(c.rows, c.columns);
        const SolvedGrid& result = solved(outcome);
        EXPECT_EQ(result.printed_grid, printed(c.result)) << describe(outcome);
        std::string flat;
        for (const std::string& row : c.result) flat += row;
        EXPECT_EQ(result.result_string, flat);
        EXPECT_EQ(result.total, c.total);
        EXPECT_EQ(solver.total_combi_restante, c.total);
        EXPECT_EQ(result.passes, c.passes) << describe(outcome);
        EXPECT_EQ(solver.nbr_combi_du_dernier_tour, -10);
        for (std::int32_t r = 0; r < result.grid.size(); ++r) {
            for (std::int32_t col = 0; col < result.grid.size(); ++col) {
                EXPECT_EQ(result.grid.at(r, col), c.result[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] - '0');
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureSolve, ::testing::ValuesIn(picture_cases()),
                         [](const ::testing::TestParamInfo<PictureCase>& case_info) { return case_info.param.name; });

// Solving the same clues again on the same object changes nothing, after any earlier solve.
TEST(RepeatedSolves, SameCluesGiveTheSameResultOnOneObject) {
    const FilesystemAssets assets(NONOGRAM_ASSETS_DIR);
    AppSolver solver(Resolution_x15, assets, LoadMode::LineByLine);
    std::vector<std::pair<std::string, SolvedGrid>> first;
    const std::vector<PictureCase> cases = picture_cases();
    for (int round = 0; round < 2; ++round) {
        std::size_t i = 0;
        for (const PictureCase& c : cases) {
            if (c.variant->size != 15) continue;
            const SolvedGrid result = solved(solver.solve(c.rows, c.columns));
            if (round == 0) {
                first.emplace_back(c.name, result);
                continue;
            }
            const SolvedGrid& before = first[i++].second;
            EXPECT_EQ(result.printed_grid, before.printed_grid) << c.name;
            EXPECT_EQ(result.total, before.total) << c.name;
            EXPECT_EQ(result.passes, before.passes) << c.name;
        }
    }
}

// ---- Fake combination sets that uncover two cells per pass -----------------------------------
//
// A chain of cells c0, c1, ... where c(i) and c(i+1) share a column for even i and a row for odd
// i. Every line's true combination is all '0'. Line L0 (the row of c0) knows c0 from the start;
// line L(i+1) meets the chain at c(i) (where it learns) and c(i+1) (which it then knows). For each
// place a line learns, it holds a decoy with '1' at that cell and at every later chain cell of the
// line, so one decoy goes each time the line learns and nothing is known early. In one pass the
// row analyses carry the news one step, into a column, and that column's analysis in the same
// pass carries it one step more, into a row: a chain of n cells needs ceil(n / 2) passes that
// remove something, then one that finds nothing left.
//
// The cells: the chain's k-th pair is (column k mod 15, row C(k)) and (column k mod 15, row C(k+1))
// with C(k) = (k + 13 * (k / 15)) mod 15, which keeps 210 cells distinct.
//
// No combination file could hold such sets (the loader accepts only the arrangements of a file's
// clue), so the tests place them in the line store and run the passes on it.

struct Cell {
    std::int32_t row;
    std::int32_t column;
};

std::vector<Cell> chain_cells(std::size_t n) {
    const auto c_of = [](std::int32_t k) { return (k + 13 * (k / 15)) % 15; };
    std::vector<Cell> cells;
    for (std::int32_t k = 0; cells.size() < n; ++k) {
        cells.push_back({c_of(k), k % 15});
        if (cells.size() < n) cells.push_back({c_of(k + 1), k % 15});
    }
    return cells;
}

// Sets placed into a solver's line store with their counts, as its loads would leave them: each
// combination followed by a line feed.
struct LineStore {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> columns;

    void place(AppSolver& solver) const {
        for (std::size_t k = 0; k < rows.size(); ++k) {
            solver.string_ensemble_des_combinaisons_ligne[k] = combination_file_text(rows[k]);
            solver.nbr_combi_restante_ligne[k] = static_cast<std::int32_t>(rows[k].size());
        }
        for (std::size_t k = 0; k < columns.size(); ++k) {
            solver.string_ensemble_des_combinaisons_colonne[k] = combination_file_text(columns[k]);
            solver.nbr_combi_restante_Colonne[k] = static_cast<std::int32_t>(columns[k].size());
        }
    }
};

struct ChainPuzzle {
    LineStore store;
    std::vector<Cell> cells;
};

// Line i of the chain: L0 is a row, then columns and rows alternate.
std::pair<LineKind, std::int32_t> chain_line(const std::vector<Cell>& cells, std::size_t i) {
    if (i == 0) return {LineKind::Row, cells[0].row};
    const Cell& enter = cells[i - 1];
    return i % 2 == 1 ? std::pair{LineKind::Column, enter.column} : std::pair{LineKind::Row, enter.row};
}

ChainPuzzle chain_puzzle(std::size_t n) {
    ChainPuzzle puzzle;
    puzzle.cells = chain_cells(n);
    // For every line, its chain positions grouped by the place it learns (the first group of L0
    // has nothing to learn).
    struct Visit {
        std::vector<std::int32_t> positions;
        bool learns;
    };
    std::vector<std::vector<Visit>> visits(30);
    const auto slot = [](LineKind kind, std::int32_t index) {
        return static_cast<std::size_t>(kind == LineKind::Row ? index : 15 + index);
    };
    for (std::size_t i = 0; n > 0 && i <= n; ++i) {
        const auto [kind, index] = chain_line(puzzle.cells, i);
        const auto position = [&, kind = kind](const Cell& cell) { return kind == LineKind::Row ? cell.column : cell.row; };
        Visit visit{{}, i > 0};
        if (i > 0) visit.positions.push_back(position(puzzle.cells[i - 1]));
        if (i < n) visit.positions.push_back(position(puzzle.cells[i]));
        visits[slot(kind, index)].push_back(visit);
    }
    for (std::size_t line = 0; line < 30; ++line) {
        const std::string all_zero(15, '0');
        std::vector<std::string> combinations{all_zero};
        const std::vector<Visit>& line_visits = visits[line];
        for (std::size_t j = 0; j < line_visits.size(); ++j) {
            if (!line_visits[j].learns) continue;
            std::string decoy = all_zero;
            for (std::size_t later = j; later < line_visits.size(); ++later) {
                for (std::int32_t p : line_visits[later].positions) decoy[static_cast<std::size_t>(p)] = '1';
            }
            combinations.push_back(decoy);
        }
        (line < 15 ? puzzle.store.rows : puzzle.store.columns).push_back(std::move(combinations));
    }
    return puzzle;
}

TEST(ChainPuzzle, CellsAreDistinctAndAlternate) {
    const std::vector<Cell> cells = chain_cells(210);
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(seen.insert({cells[i].row, cells[i].column}).second) << "cell " << i;
        if (i + 1 < cells.size()) {
            const bool same_column = cells[i].column == cells[i + 1].column;
            const bool same_row = cells[i].row == cells[i + 1].row;
            EXPECT_EQ(same_column, i % 2 == 0) << "cell " << i;
            EXPECT_EQ(same_row, i % 2 == 1) << "cell " << i;
        }
    }
}

struct ChainCase {
    std::size_t cells;
    std::int32_t passes;
    std::int32_t total;
    std::int32_t undetermined;  ///< cells left 5

    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.cells << " cells"; }
};

class PassCount : public ::testing::TestWithParam<ChainCase> {};

TEST_P(PassCount, RunsUntilAPassRemovesNothingOrTheLimit) {
    const ChainCase& c = GetParam();
    const ChainPuzzle puzzle = chain_puzzle(c.cells);
    const MemoryAssets no_files;
    AppSolver solver(Resolution_x15, no_files, LoadMode::LineByLine);
    puzzle.store.place(solver);
    const SolveOutcome outcome = solver.solve_loaded();
    const SolvedGrid& result = solved(outcome);
    EXPECT_EQ(result.passes, c.passes);
    EXPECT_EQ(result.total, c.total);
    EXPECT_EQ(std::count(result.result_string.begin(), result.result_string.end(), '5'), c.undetermined)
        << describe(outcome);
    EXPECT_EQ(std::count(result.result_string.begin(), result.result_string.end(), '1'), 0) << describe(outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, PassCount,
    ::testing::Values(
        // Even a solve that removes nothing runs two passes: the first is compared with -1.
        ChainCase{0, 2, 30, 0}, ChainCase{1, 2, 30, 0}, ChainCase{2, 2, 30, 0}, ChainCase{3, 3, 30, 0},
        ChainCase{10, 6, 30, 0}, ChainCase{198, 100, 30, 0}, ChainCase{200, 101, 30, 0},
        // Pass 101 still removes the last decoys, but no pass 102 runs to find that nothing is left.
        ChainCase{202, 101, 30, 0},
        // Pass 102 would have removed column L203's decoy, and then row L204's, which leaves the one
        // cell where it learns open. With 210 cells rows L204, L206 and L208 keep two open cells
        // each and the last line L210 one.
        ChainCase{203, 101, 31, 0}, ChainCase{204, 101, 32, 1}, ChainCase{210, 101, 38, 7}),
    [](const ::testing::TestParamInfo<ChainCase>& case_info) { return "Cells_" + std::to_string(case_info.param.cells); });

// A solve whose first pass ends on the previous solve's final total still runs on: the result does
// not depend on what the object solved before.
TEST(RepeatedSolves, PreviousTotalNeverEndsTheFirstPass) {
    const ChainPuzzle chain = chain_puzzle(20);
    const MemoryAssets no_files;

    // The chain's total after one pass, measured with the operations a pass is made of.
    AppSolver probe(Resolution_x15, no_files, LoadMode::LineByLine);
    chain.store.place(probe);
    for (std::int32_t k = 1; k <= 15; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        probe.Analyse_des_lignes(probe.string_ensemble_des_combinaisons_ligne[i], probe.nbr_combi_restante_ligne[i], k);
    }
    for (std::int32_t k = 1; k <= 15; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        probe.Analyse_des_colonnes(probe.string_ensemble_des_combinaisons_colonne[i], probe.nbr_combi_restante_Colonne[i], k);
    }
    probe.Total_nombre_combi_restante();
    const std::int32_t first_pass_total = probe.total_combi_restante;
    ASSERT_GT(first_pass_total, 30);

    // A store whose final total is that number: row 1 holds the empty line that many times over,
    // every other line holds it once.
    const std::vector<std::string> empty_line{std::string(15, '0')};
    LineStore other{std::vector<std::vector<std::string>>(15, empty_line), std::vector<std::vector<std::string>>(15, empty_line)};
    other.rows[0].assign(static_cast<std::size_t>(first_pass_total - 29), empty_line.front());

    AppSolver fresh(Resolution_x15, no_files, LoadMode::LineByLine);
    chain.store.place(fresh);
    const SolvedGrid expected = fresh.solve_loaded();
    ASSERT_EQ(expected.passes, 11);

    AppSolver reused(Resolution_x15, no_files, LoadMode::LineByLine);
    other.place(reused);
    ASSERT_EQ(reused.solve_loaded().total, first_pass_total);
    chain.store.place(reused);
    const SolvedGrid result = reused.solve_loaded();
    EXPECT_EQ(result.passes, expected.passes);
    EXPECT_EQ(result.total, expected.total);
    EXPECT_EQ(result.printed_grid, expected.printed_grid) << describe(result);
}

// ---- Load failures -----------------------------------------------------------------------------

struct FailureCase {
    std::string name;
    const SizeVariant* variant;
    LineKind kind;
    std::int32_t number;
    std::string clue;
    std::string message;

    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class SolveLoadFailure : public ::testing::TestWithParam<FailureCase> {};

// Two valid puzzles of the size: the one solved first, and the one the failing line is put into.
std::pair<PictureClues, PictureClues> two_puzzles(std::int32_t n) {
    std::vector<std::string> first(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '0'));
    std::vector<std::string> second = first;
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i][i] = '1';
        first[i][(i + 1) % first.size()] = '1';
        second[i].replace(0, i % 4 + 1, std::string(i % 4 + 1, '1'));
    }
    return {clues_of_picture(first), clues_of_picture(second)};
}

TEST_P(SolveLoadFailure, StopsAtTheLineAndNamesIt) {
    const FailureCase& c = GetParam();
    const auto n = static_cast<std::size_t>(c.variant->size);
    const FilesystemAssets assets(NONOGRAM_ASSETS_DIR);
    AppSolver solver(*c.variant, assets, LoadMode::LineByLine);
    const auto [before, clues] = two_puzzles(c.variant->size);
    const SolvedGrid earlier = solved(solver.solve(before.rows, before.columns));
    const auto rows_left = solver.string_ensemble_des_combinaisons_ligne;
    const auto columns_left = solver.string_ensemble_des_combinaisons_colonne;
    const auto row_counts_left = solver.nbr_combi_restante_ligne;
    const auto column_counts_left = solver.nbr_combi_restante_Colonne;

    PictureClues failing = clues;
    const bool row = c.kind == LineKind::Row;
    (row ? failing.rows : failing.columns)[static_cast<std::size_t>(c.number - 1)] = c.clue;
    const SolveOutcome outcome = solver.solve(failing.rows, failing.columns);

    const auto* error = std::get_if<LineLoadError>(&outcome);
    ASSERT_NE(error, nullptr) << describe(outcome);
    EXPECT_EQ(error->kind, c.kind);
    EXPECT_EQ(error->number, c.number);
    EXPECT_EQ(error->clue_text, c.clue);
    EXPECT_EQ(error->message(), c.message);
    EXPECT_EQ(solver.total_combi_restante, earlier.total);
    EXPECT_EQ(solver.nbr_combi_du_dernier_tour, -10);

    // Rows, then columns: every line before the failing one is loaded afresh, none after it.
    const std::size_t failing_index = (row ? 0 : n) + static_cast<std::size_t>(c.number - 1);
    for (std::size_t line = 0; line < 2 * n; ++line) {
        const bool is_row = line < n;
        const std::size_t k = line % n;
        const std::string& set = (is_row ? solver.string_ensemble_des_combinaisons_ligne : solver.string_ensemble_des_combinaisons_colonne)[k];
        const std::int32_t count = (is_row ? solver.nbr_combi_restante_ligne : solver.nbr_combi_restante_Colonne)[k];
        const std::string what = line_name(is_row ? LineKind::Row : LineKind::Column, static_cast<std::int32_t>(k + 1));
        if (line < failing_index) {
            std::string fresh_set;
            std::int32_t fresh_count = 0;
            ASSERT_EQ(solver.Lecteur_de_combinaison((is_row ? clues.rows : clues.columns)[k], fresh_set, fresh_count),
                      std::nullopt);
            EXPECT_EQ(set, fresh_set) << what;
            EXPECT_EQ(count, fresh_count) << what;
        } else if (line == failing_index) {
            EXPECT_EQ(set, "") << what;
            EXPECT_EQ(count, 0) << what;
        } else {
            EXPECT_EQ(set, (is_row ? rows_left : columns_left)[k]) << what;
            EXPECT_EQ(count, (is_row ? row_counts_left : column_counts_left)[k]) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clues, SolveLoadFailure,
    ::testing::Values(
        FailureCase{"X8_Row3_empty_part", &Resolution_x8, LineKind::Row, 3, "3..2", "Row 3: no arrangement fits \"3..2\""},
        FailureCase{"X15_Column12_leading_zero", &Resolution_x15, LineKind::Column, 12, "3.05",
                    "Column 12: no arrangement fits \"3.05\""},
        FailureCase{"X15_Row1_letter", &Resolution_x15, LineKind::Row, 1, "a",
                    "Row 1: \"a\" holds a character other than a digit or '.'"},
        FailureCase{"X10_Column1_empty", &Resolution_x10, LineKind::Column, 1, "", "Column 1: no arrangement fits \"\""},
        FailureCase{"X12_Row12_too_long", &Resolution_x12, LineKind::Row, 12, "6.6", "Row 12: no arrangement fits \"6.6\""},
        FailureCase{"X8_Column8_block_of_0", &Resolution_x8, LineKind::Column, 8, "3.0",
                    "Column 8: no arrangement fits \"3.0\""}),
    [](const ::testing::TestParamInfo<FailureCase>& case_info) { return case_info.param.name; });

TEST(SolveLoadFailure, FreshObjectKeepsItsStartingTotal) {
    const FilesystemAssets assets(NONOGRAM_ASSETS_DIR);
    AppSolver solver(Resolution_x8, assets, LoadMode::WholeText);
    const SolveOutcome outcome = solver.solve(repeated(8, "0"), first_lines(8, 1, "9"));
    ASSERT_TRUE(std::holds_alternative<LineLoadError>(outcome));
    EXPECT_EQ(std::get<LineLoadError>(outcome).message(), "Column 1: no arrangement fits \"9\"");
    EXPECT_EQ(solver.total_combi_restante, -1);
    EXPECT_EQ(solver.nbr_combi_du_dernier_tour, -10);
}

TEST(SolveLoadFailure, DamagedFileIsNamedInTheMessage) {
    MemoryAssets assets;
    assets.add("Combi_X8_1.txt", "00000001\n0000001\n");
    AppSolver solver(Resolution_x8, assets, LoadMode::LineByLine);
    const SolveOutcome outcome = solver.solve(first_lines(8, 2, "1") /* row 1 fails first */, repeated(8, "0"));
    ASSERT_TRUE(std::holds_alternative<LineLoadError>(outcome));
    EXPECT_EQ(std::get<LineLoadError>(outcome).message(),
              "Row 1: the combination file for \"1\" is damaged (line 2 has 7 cells instead of 8)");
}

}  // namespace
}  // namespace nonogram::testing
