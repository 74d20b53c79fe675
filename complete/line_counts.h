// How many arrangements of a line fill each of its cells: the line's own estimate of each cell.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "complete/puzzle.h"

namespace nonogram::complete {

/// Counts the arrangements of one line's clue that agree with its known cells, and for each
/// cell the share of them that fill it. The counts are doubles: a line of 1024 cells has at
/// most about 10^307 arrangements, and only the shares are kept. Keeps its tables between
/// calls; not thread-safe.
class LineCounter {
public:
    /// Writes into `filled[p]` the share (0..1) of the arrangements consistent with `cells`
    /// that fill cell p. False, writing nothing, when no arrangement fits or the count does
    /// not fit in a double. Precondition: `filled` is as long as `cells`.
    [[nodiscard]] bool fill_shares(std::span<const std::int32_t> clue, std::span<const Cell> cells,
                                   std::span<double> filled);

private:
    // The steps of one count, on the line given to `load`.
    void load(std::span<const std::int32_t> clue, std::span<const Cell> cells);
    void fill_forward();
    void fill_backward();
    [[nodiscard]] double placements(std::int64_t j, std::int64_t start) const;

    [[nodiscard]] std::size_t width() const { return static_cast<std::size_t>(n_ + 2); }
    [[nodiscard]] std::size_t at(std::int64_t j, std::int64_t i) const {
        return static_cast<std::size_t>(j) * width() + static_cast<std::size_t>(i);
    }
    [[nodiscard]] std::int64_t length_of(std::int64_t j) const { return clue_[static_cast<std::size_t>(j)]; }
    [[nodiscard]] bool can_empty(std::int64_t i) const { return cells_[static_cast<std::size_t>(i)] != Cell::Filled; }
    // No cell of from..to-1 is Empty.
    [[nodiscard]] bool can_fill(std::int64_t from, std::int64_t to) const {
        return empties_[static_cast<std::size_t>(to)] == empties_[static_cast<std::size_t>(from)];
    }

    std::span<const std::int32_t> clue_;
    std::span<const Cell> cells_;
    std::int64_t n_ = 0;                 // cells
    std::int64_t k_ = 0;                 // blocks
    std::vector<double> forward_;        // (k + 1) x (n + 2): blocks 0..j-1 within cells 0..i-1
    std::vector<double> backward_;       // (k + 1) x (n + 2): blocks j..k-1 within cells i..n-1
    std::vector<double> cover_;          // difference array of the arrangements covering each cell
    std::vector<std::int32_t> empties_;  // Empty cells among 0..i-1
};

}  // namespace nonogram::complete
