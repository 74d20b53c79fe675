// Property test: for random grids of every size, the solve over the generated files marks only
// cells that agree with the grid, and its whole result equals a brute-force fixpoint computed
// here from the clues alone. Clues with one line swapped for another's check the same on puzzles
// that may contradict themselves.
//
// Every case is named by one line, "size:seed"; set NONOGRAM_PROPERTY_CASE to that line to run
// just that case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace nonogram::testing {
namespace {

constexpr int grids_per_size = 300;
constexpr int perturbed_per_size = 100;

// ---- The brute-force fixpoint ------------------------------------------------------------------

struct Fixpoint {
    std::string result;  ///< N*N codes '0', '1', '5', row after row
    std::int32_t total;  ///< arrangements left in all lines
};

// Which values every arrangement of a line has at position p: bit 0 set when all have '0', bit 1
// when all have '1'. A line without arrangements has both, so it rules out every crossing one.
int agreement(const std::vector<std::string>& line, std::size_t p) {
    bool all_zero = true;
    bool all_one = true;
    for (const std::string& arrangement : line) {
        if (arrangement[p] == '1') all_zero = false;
        if (arrangement[p] == '0') all_one = false;
    }
    return (all_zero ? 1 : 0) | (all_one ? 2 : 0);
}

Fixpoint brute_force(const PictureClues& clues, int n) {
    const auto size = static_cast<std::size_t>(n);
    // lines[0..N) rows, lines[N..2N) columns, each every arrangement of its clue.
    std::vector<std::vector<std::string>> lines;
    for (const auto* side : {&clues.rows, &clues.columns}) {
        for (const std::string& clue : *side) {
            lines.push_back(clue == "0" ? std::vector<std::string>{std::string(size, '0')}
                                        : arrangements(blocks_of_clue(clue), n));
        }
    }
    for (bool changed = true; changed;) {
        changed = false;
        // agree[line][p]: what every arrangement of the line has at its position p, taken before
        // any line is narrowed in this round.
        std::vector<std::vector<int>> agree(2 * size, std::vector<int>(size));
        for (std::size_t line = 0; line < 2 * size; ++line) {
            for (std::size_t p = 0; p < size; ++p) agree[line][p] = agreement(lines[line], p);
        }
        for (std::size_t line = 0; line < 2 * size; ++line) {
            const bool row = line < size;
            std::vector<std::string> kept;
            for (const std::string& arrangement : lines[line]) {
                bool fits = true;
                for (std::size_t p = 0; p < size && fits; ++p) {
                    // Position p of row r is column p's position r, and the other way round.
                    const int crossing = row ? agree[size + p][line] : agree[p][line - size];
                    if ((crossing & 1) != 0 && arrangement[p] != '0') fits = false;
                    if ((crossing & 2) != 0 && arrangement[p] != '1') fits = false;
                }
                if (fits) kept.push_back(arrangement);
            }
            if (kept.size() != lines[line].size()) {
                lines[line] = std::move(kept);
                changed = true;
            }
        }
    }
    Fixpoint fixpoint{"", 0};
    for (const auto& line : lines) fixpoint.total += static_cast<std::int32_t>(line.size());
    for (std::size_t r = 0; r < size; ++r) {
        for (std::size_t p = 0; p < size; ++p) {
            const int agree = agreement(lines[r], p);
            fixpoint.result += (agree & 1) != 0 ? '0' : (agree & 2) != 0 ? '1' : '5';
        }
    }
    return fixpoint;
}

// ---- Cases -----------------------------------------------------------------------------------

// A random picture from one seed: a density of 25..75 % drawn first, then every cell.
std::vector<std::string> random_picture(int n, std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto density = static_cast<std::uint32_t>(25 + random() % 51);
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '0'));
    for (std::string& row : rows) {
        for (char& cell : row) cell = random() % 100 < density ? '1' : '0';
    }
    return rows;
}

// The clues of a random picture with one line's clue replaced by that of a line of another
// random picture, so that they may no longer fit together.
PictureClues perturbed_clues(int n, std::uint32_t seed) {
    PictureClues clues = clues_of_picture(random_picture(n, seed));
    const PictureClues other = clues_of_picture(random_picture(n, seed ^ 0x9e3779b9U));
    std::mt19937 random(seed + 1);
    const auto line = static_cast<std::uint32_t>(random() % static_cast<std::uint32_t>(2 * n));
    const auto from = static_cast<std::uint32_t>(random() % static_cast<std::uint32_t>(2 * n));
    const auto at = [&](const PictureClues& c, std::uint32_t i) -> const std::string& {
        return i < static_cast<std::uint32_t>(n) ? c.rows[i] : c.columns[i - static_cast<std::uint32_t>(n)];
    };
    const std::string& replacement = at(other, from);
    if (line < static_cast<std::uint32_t>(n)) {
        clues.rows[line] = replacement;
    } else {
        clues.columns[line - static_cast<std::uint32_t>(n)] = replacement;
    }
    return clues;
}

std::string joined(const std::vector<std::string>& texts, char separator) {
    std::string text;
    for (const std::string& t : texts) {
        if (!text.empty()) text += separator;
        text += t;
    }
    return text;
}

// The single case asked for in NONOGRAM_PROPERTY_CASE ("15:4711"), if any.
struct OnlyCase {
    int size = 0;
    std::uint32_t seed = 0;
};
std::optional<OnlyCase> only_case() {
    const char* text = std::getenv("NONOGRAM_PROPERTY_CASE");
    if (text == nullptr || *text == '\0') return std::nullopt;
    std::istringstream in(text);
    OnlyCase only;
    char colon = 0;
    if (!(in >> only.size >> colon >> only.seed) || colon != ':') return std::nullopt;
    return only;
}

std::vector<std::uint32_t> seeds_for(int n, int how_many, std::uint32_t base) {
    if (const std::optional<OnlyCase> only = only_case()) {
        if (only->size != n) return {};
        return {only->seed};
    }
    std::vector<std::uint32_t> seeds;
    for (int i = 0; i < how_many; ++i) seeds.push_back(base + static_cast<std::uint32_t>(n * 100000 + i));
    return seeds;
}

// Compares both read modes' solves with the fixpoint; the picture, when given, must agree with
// every cell the solve marks. Returns false after reporting a failure.
bool check(AppSolver& by_line, AppSolver& whole, const PictureClues& clues, const std::vector<std::string>* picture, int n,
           std::uint32_t seed) {
    const Fixpoint expected = brute_force(clues, n);
    const std::string name = std::to_string(n) + ":" + std::to_string(seed);
    const std::string context = "\nreproduce: NONOGRAM_PROPERTY_CASE=" + name + "\nrows: " + joined(clues.rows, ' ') +
                                "\ncolumns: " + joined(clues.columns, ' ') +
                                (picture != nullptr ? "\npicture: " + joined(*picture, '/') : std::string());
    for (AppSolver* solver : {&by_line, &whole}) {
        const SolveOutcome outcome = solver->solve(clues.rows, clues.columns);
        const auto* result = std::get_if<SolvedGrid>(&outcome);
        if (result == nullptr) {
            ADD_FAILURE() << describe(outcome) << context;
            return false;
        }
        bool ok = true;
        if (picture != nullptr) {
            for (std::size_t i = 0; i < result->result_string.size(); ++i) {
                const char code = result->result_string[i];
                const char truth = (*picture)[i / static_cast<std::size_t>(n)][i % static_cast<std::size_t>(n)];
                if (code != '5' && code != truth) {
                    ADD_FAILURE() << "cell " << i << " marked " << code << " but is " << truth << context;
                    ok = false;
                    break;
                }
            }
        }
        if (result->passes >= max_passes) {
            ADD_FAILURE() << "the pass limit ended the solve" << context;
            ok = false;
        }
        if (result->result_string != expected.result || result->total != expected.total) {
            ADD_FAILURE() << "solve: total " << result->total << ", " << result->result_string << "\nfixpoint: total "
                          << expected.total << ", " << expected.result << context;
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

class RandomGrids : public ::testing::TestWithParam<int> {};

TEST_P(RandomGrids, SolveMatchesTheGridAndTheFixpoint) {
    const int n = GetParam();
    const FilesystemAssets assets(NONOGRAM_ASSETS_DIR);
    // One object per mode for every grid: a solve must not depend on the ones before it.
    AppSolver by_line(variant_of_size(n), assets, LoadMode::LineByLine);
    AppSolver whole(variant_of_size(n), assets, LoadMode::WholeText);
    int failures = 0;
    for (std::uint32_t seed : seeds_for(n, grids_per_size, 1)) {
        const std::vector<std::string> picture = random_picture(n, seed);
        if (!check(by_line, whole, clues_of_picture(picture), &picture, n, seed) && ++failures == 3) break;
    }
}

TEST_P(RandomGrids, PerturbedCluesMatchTheFixpoint) {
    const int n = GetParam();
    const FilesystemAssets assets(NONOGRAM_ASSETS_DIR);
    AppSolver by_line(variant_of_size(n), assets, LoadMode::LineByLine);
    AppSolver whole(variant_of_size(n), assets, LoadMode::WholeText);
    int failures = 0;
    int contradictions = 0;
    for (std::uint32_t seed : seeds_for(n, perturbed_per_size, 50000)) {
        const PictureClues clues = perturbed_clues(n, seed);
        if (brute_force(clues, n).total == 0) ++contradictions;
        if (!check(by_line, whole, clues, nullptr, n, seed) && ++failures == 3) break;
    }
    // The swaps must actually reach the contradiction rule now and then.
    if (!only_case()) {
        EXPECT_GT(contradictions, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomGrids, ::testing::Values(8, 10, 12, 15),
                         [](const ::testing::TestParamInfo<int>& case_info) { return "Size_" + std::to_string(case_info.param); });

// The oracle itself on a puzzle worked out by hand: a 2 x 2 block in the corner of an 8 x 8 grid
// whose rows and columns 1 and 2 read "1" leaves four open cells and two arrangements per line.
TEST(BruteForce, AgreesWithAHandWorkedPuzzle) {
    PictureClues clues{std::vector<std::string>(8, "0"), std::vector<std::string>(8, "0")};
    clues.rows[0] = clues.rows[1] = clues.columns[0] = clues.columns[1] = "1";
    const Fixpoint fixpoint = brute_force(clues, 8);
    EXPECT_EQ(fixpoint.total, 20);
    EXPECT_EQ(fixpoint.result.substr(0, 16), "5500000055000000");
    EXPECT_EQ(fixpoint.result.substr(16), std::string(48, '0'));
    clues.columns[1] = "0";  // two filled cells in the rows, one in the columns
    EXPECT_EQ(brute_force(clues, 8).total, 0);
    EXPECT_EQ(brute_force(clues, 8).result, std::string(64, '0'));
}

}  // namespace
}  // namespace nonogram::testing
