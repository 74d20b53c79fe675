// Arrangement counts of one line by a two-sided dynamic programme over block placements.
#include "complete/line_counts.h"

#include <cmath>

namespace nonogram::complete {

void LineCounter::load(std::span<const std::int32_t> clue, std::span<const Cell> cells) {
    clue_ = clue;
    cells_ = cells;
    n_ = static_cast<std::int64_t>(cells.size());
    k_ = static_cast<std::int64_t>(clue.size());
    empties_.assign(static_cast<std::size_t>(n_ + 1), 0);
    for (std::int64_t i = 0; i < n_; ++i) {
        empties_[static_cast<std::size_t>(i + 1)] =
            empties_[static_cast<std::size_t>(i)] + (cells[static_cast<std::size_t>(i)] == Cell::Empty ? 1 : 0);
    }
}

// forward(j, i): the arrangements of blocks 0..j-1 in cells 0..i-1, every other cell there empty.
void LineCounter::fill_forward() {
    forward_.assign(static_cast<std::size_t>(k_ + 1) * width(), 0.0);
    forward_[at(0, 0)] = 1;
    for (std::int64_t i = 1; i <= n_; ++i) forward_[at(0, i)] = can_empty(i - 1) ? forward_[at(0, i - 1)] : 0;
    for (std::int64_t j = 1; j <= k_; ++j) {
        const std::int64_t length = length_of(j - 1);
        for (std::int64_t i = 1; i <= n_; ++i) {
            double ways = can_empty(i - 1) ? forward_[at(j, i - 1)] : 0;
            // Block j-1 ending at cell i-1, after an empty cell unless it starts the line.
            const std::int64_t start = i - length;
            if (start >= 0 && can_fill(start, i)) {
                if (j == 1) {
                    ways += forward_[at(0, start)];
                } else if (start >= 1 && can_empty(start - 1)) {
                    ways += forward_[at(j - 1, start - 1)];
                }
            }
            forward_[at(j, i)] = ways;
        }
    }
}

// backward(j, i): the arrangements of blocks j..k-1 in cells i..n-1, every other cell there empty.
void LineCounter::fill_backward() {
    backward_.assign(static_cast<std::size_t>(k_ + 1) * width(), 0.0);
    backward_[at(k_, n_)] = 1;
    for (std::int64_t i = n_ - 1; i >= 0; --i) backward_[at(k_, i)] = can_empty(i) ? backward_[at(k_, i + 1)] : 0;
    for (std::int64_t j = k_ - 1; j >= 0; --j) {
        const std::int64_t length = length_of(j);
        for (std::int64_t i = n_ - 1; i >= 0; --i) {
            double ways = can_empty(i) ? backward_[at(j, i + 1)] : 0;
            const std::int64_t end = i + length;
            if (end <= n_ && can_fill(i, end)) {
                if (j == k_ - 1) {
                    ways += backward_[at(k_, end)];
                } else if (end < n_ && can_empty(end)) {
                    ways += backward_[at(j + 1, end + 1)];
                }
            }
            backward_[at(j, i)] = ways;
        }
    }
}

// The arrangements with block j at `start`: those of the blocks before it to its left, times
// those of the blocks after it to its right.
double LineCounter::placements(std::int64_t j, std::int64_t start) const {
    const std::int64_t end = start + length_of(j);
    if (!can_fill(start, end)) return 0;
    double left = 0;
    if (j == 0) {
        left = forward_[at(0, start)];
    } else if (start >= 1 && can_empty(start - 1)) {
        left = forward_[at(j, start - 1)];
    }
    if (left == 0) return 0;
    if (j == k_ - 1) return left * backward_[at(k_, end)];
    if (end < n_ && can_empty(end)) return left * backward_[at(j + 1, end + 1)];
    return 0;
}

bool LineCounter::fill_shares(std::span<const std::int32_t> clue, std::span<const Cell> cells,
                              std::span<double> filled) {
    std::int64_t needed = clue.empty() ? 0 : static_cast<std::int64_t>(clue.size()) - 1;
    for (const std::int32_t block : clue) {
        if (block < 1) return false;
        needed += block;
    }
    if (needed > static_cast<std::int64_t>(cells.size())) return false;
    load(clue, cells);
    fill_forward();
    const double total = forward_[at(k_, n_)];
    if (!(total > 0) || !std::isfinite(total)) return false;
    fill_backward();
    // Each placement covers its cells in all its arrangements: a difference array over cells.
    cover_.assign(static_cast<std::size_t>(n_ + 1), 0.0);
    for (std::int64_t j = 0; j < k_; ++j) {
        for (std::int64_t start = 0; start + length_of(j) <= n_; ++start) {
            const double ways = placements(j, start);
            cover_[static_cast<std::size_t>(start)] += ways;
            cover_[static_cast<std::size_t>(start + length_of(j))] -= ways;
        }
    }
    double running = 0;
    for (std::int64_t i = 0; i < n_; ++i) {
        running += cover_[static_cast<std::size_t>(i)];
        const double share = running / total;
        filled[static_cast<std::size_t>(i)] = share < 0 ? 0 : share > 1 ? 1 : share;
    }
    return true;
}

}  // namespace nonogram::complete
