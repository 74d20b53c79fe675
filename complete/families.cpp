// Random grids and the domino-logic family.
#include "complete/families.h"

#include <random>
#include <variant>

namespace nonogram::complete {

Grid random_grid(std::int32_t width, std::int32_t height, double density, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    // Comparing raw draws with a threshold keeps the grid the same on every standard library,
    // which the distributions of <random> do not promise. The top 53 bits of a draw are exact
    // as a double, so the comparison needs no conversion that could overflow.
    const double clamped = density < 0 ? 0 : density > 1 ? 1 : density;
    const double threshold = clamped * 9007199254740992.0;  // 2^53
    Grid grid(width, height, Cell::Empty);
    for (Cell& cell : grid.cells()) {
        if (static_cast<double>(random() >> 11) < threshold) cell = Cell::Filled;
    }
    return grid;
}

Puzzle domino_puzzle(std::int32_t n) {
    std::vector<Clue> rows{{3}, {1}};
    std::vector<Clue> columns{{1}, {1}};
    for (std::int32_t i = 1; i < n; ++i) {
        rows.push_back({3, 1});
        rows.push_back({1});
        columns.push_back({1, 3});
        columns.push_back({1});
    }
    rows.push_back({1});
    columns.push_back({3});
    return std::get<Puzzle>(Puzzle::make(std::move(rows), std::move(columns)));
}

}  // namespace nonogram::complete
