// Line solving by a two-sided dynamic programme of least weights over block placements.
#include "complete/line_solver.h"

#include <algorithm>
#include <limits>

namespace nonogram::complete {
namespace {

// Weight of a part that does not fit. Finite weights lie within +-n, far below it, and nothing
// is ever added to it.
constexpr std::int32_t unreachable = std::numeric_limits<std::int32_t>::max() / 2;

// The shortest arrangement of `clue` fits in `length` cells and every block is at least 1 long.
// This also bounds every block by the length, which keeps the index arithmetic of the tables
// within them.
bool fits_at_all(std::span<const std::int32_t> clue, std::int64_t length) {
    std::int64_t needed = clue.empty() ? 0 : static_cast<std::int64_t>(clue.size()) - 1;
    for (std::int32_t block : clue) {
        if (block < 1) return false;
        needed += block;
        if (needed > length) return false;
    }
    return true;
}

}  // namespace

void LineSolver::load(std::span<const std::int32_t> clue, std::span<const Cell> cells,
                      std::span<const std::int32_t> weights) {
    clue_ = clue;
    cells_ = cells;
    n_ = static_cast<std::int64_t>(cells.size());
    k_ = static_cast<std::int64_t>(clue.size());
    const auto width = static_cast<std::size_t>(n_ + 1);
    empties_.assign(width, 0);
    weight_sum_.assign(width, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        empties_[i + 1] = empties_[i] + (cells[i] == Cell::Empty ? 1 : 0);
        weight_sum_[i + 1] = weight_sum_[i] + (weights.empty() ? 0 : weights[i]);
    }
}

std::int32_t LineSolver::before_block(std::int64_t block, std::int64_t start) const {
    if (start == 0) return block == 0 ? 0 : unreachable;
    return can_be_empty(start - 1) ? forward_[at(block, start - 1)] : unreachable;
}

std::int32_t LineSolver::after_block(std::int64_t block, std::int64_t end) const {
    if (end == n_) return block == k_ - 1 ? 0 : unreachable;
    return can_be_empty(end) ? backward_[at(block + 1, end + 1)] : unreachable;
}

std::int32_t LineSolver::placement_weight(std::int64_t block, std::int64_t start) const {
    const std::int64_t end = start + length_of(block);
    if (!no_empty(start, end)) return unreachable;
    const std::int32_t before = before_block(block, start);
    if (before == unreachable) return unreachable;
    const std::int32_t after = after_block(block, end);
    if (after == unreachable) return unreachable;
    return before + weight_of(start, end) + after;
}

void LineSolver::fill_forward() {
    // forward_[j][i]: least weight of blocks 0..j-1 in cells 0..i-1, the last possibly ending at i-1.
    forward_.assign(static_cast<std::size_t>(k_ + 1) * static_cast<std::size_t>(n_ + 1), unreachable);
    forward_[at(0, 0)] = 0;
    for (std::int64_t i = 1; i <= n_ && can_be_empty(i - 1); ++i) forward_[at(0, i)] = 0;
    for (std::int64_t j = 1; j <= k_; ++j) {
        const std::int64_t length = length_of(j - 1);
        for (std::int64_t i = length; i <= n_; ++i) {
            // Cell i-1 is left empty, or block j-1 ends there.
            std::int32_t best = can_be_empty(i - 1) ? forward_[at(j, i - 1)] : unreachable;
            const std::int64_t start = i - length;
            if (no_empty(start, i)) {
                const std::int32_t before = before_block(j - 1, start);
                if (before != unreachable) best = std::min(best, before + weight_of(start, i));
            }
            forward_[at(j, i)] = best;
        }
    }
}

void LineSolver::fill_backward() {
    // backward_[j][i]: least weight of blocks j..k-1 in cells i..n-1, the first possibly starting at i.
    backward_.assign(static_cast<std::size_t>(k_ + 1) * static_cast<std::size_t>(n_ + 1), unreachable);
    backward_[at(k_, n_)] = 0;
    for (std::int64_t i = n_ - 1; i >= 0 && can_be_empty(i); --i) backward_[at(k_, i)] = 0;
    for (std::int64_t j = k_ - 1; j >= 0; --j) {
        const std::int64_t length = length_of(j);
        for (std::int64_t i = n_ - length; i >= 0; --i) {
            // Cell i is left empty, or block j starts there.
            std::int32_t best = can_be_empty(i) ? backward_[at(j, i + 1)] : unreachable;
            const std::int64_t end = i + length;
            if (no_empty(i, end)) {
                const std::int32_t after = after_block(j, end);
                if (after != unreachable) best = std::min(best, weight_of(i, end) + after);
            }
            backward_[at(j, i)] = best;
        }
    }
}

void LineSolver::mark_empty_cells(std::int32_t least) {
    // A cell can be empty when, for some j, blocks 0..j-1 fit on its left and the rest on its
    // right with the least weight in all.
    can_empty_.assign(static_cast<std::size_t>(n_), 0);
    for (std::int64_t i = 0; i < n_; ++i) {
        if (!can_be_empty(i)) continue;
        for (std::int64_t j = 0; j <= k_; ++j) {
            const std::int32_t left = forward_[at(j, i)];
            const std::int32_t right = backward_[at(j, i + 1)];
            if (left != unreachable && right != unreachable && left + right == least) {
                can_empty_[static_cast<std::size_t>(i)] = 1;
                break;
            }
        }
    }
}

void LineSolver::mark_covered_cells(std::int32_t least) {
    // A cell can be filled when some block can lie over it with both its sides fitting, again
    // with the least weight in all. cover_ is a difference array of such placements.
    cover_.assign(static_cast<std::size_t>(n_ + 1), 0);
    for (std::int64_t j = 0; j < k_; ++j) {
        const std::int64_t length = length_of(j);
        for (std::int64_t start = 0; start + length <= n_; ++start) {
            if (placement_weight(j, start) != least) continue;
            ++cover_[static_cast<std::size_t>(start)];
            --cover_[static_cast<std::size_t>(start + length)];
        }
    }
}

void LineSolver::write_narrowed(std::span<Cell> cells) const {
    std::int32_t covering = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        covering += cover_[i];
        const bool empty = can_empty_[i] != 0;
        const bool filled = covering > 0;
        // An arrangement of least weight exists, so every cell keeps at least one state.
        cells[i] = empty && filled ? Cell::Unknown : empty ? Cell::Empty : Cell::Filled;
    }
}

std::optional<std::int32_t> LineSolver::forward(std::span<const std::int32_t> clue, std::span<const Cell> cells,
                                                std::span<const std::int32_t> weights) {
    if (!fits_at_all(clue, static_cast<std::int64_t>(cells.size()))) return std::nullopt;
    load(clue, cells, weights);
    fill_forward();
    const std::int32_t least = forward_[at(k_, n_)];
    if (least == unreachable) return std::nullopt;
    return least;
}

bool LineSolver::narrow(std::span<const std::int32_t> clue, std::span<Cell> cells,
                        std::span<const std::int32_t> weights) {
    const std::optional<std::int32_t> least = forward(clue, cells, weights);
    if (!least) return false;
    fill_backward();
    mark_empty_cells(*least);
    mark_covered_cells(*least);
    write_narrowed(cells);
    return true;
}

void LineSolver::set_weights(std::span<const std::uint8_t> counted, std::int32_t weight) {
    weights_.resize(counted.size());
    for (std::size_t i = 0; i < counted.size(); ++i) weights_[i] = counted[i] != 0 ? weight : 0;
}

bool LineSolver::solve(std::span<const std::int32_t> clue, std::span<Cell> cells) { return narrow(clue, cells, {}); }

std::optional<CountRange> LineSolver::count_range(std::span<const std::int32_t> clue, std::span<const Cell> cells,
                                                  std::span<const std::uint8_t> counted) {
    if (counted.size() != cells.size()) return std::nullopt;
    set_weights(counted, 1);
    const std::optional<std::int32_t> least = forward(clue, cells, weights_);
    if (!least) return std::nullopt;
    // The most is the least with every counted cell weighing -1.
    set_weights(counted, -1);
    const std::optional<std::int32_t> most = forward(clue, cells, weights_);
    if (!most) return std::nullopt;
    return CountRange{*least, -*most};
}

bool LineSolver::solve_at_extreme(std::span<const std::int32_t> clue, std::span<Cell> cells,
                                  std::span<const std::uint8_t> counted, Extreme extreme) {
    if (counted.size() != cells.size()) return false;
    set_weights(counted, extreme == Extreme::Least ? 1 : -1);
    return narrow(clue, cells, weights_);
}

}  // namespace nonogram::complete
