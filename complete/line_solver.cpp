// Line solving by a two-sided dynamic programme of least weights over block placements.
#include "complete/line_solver.h"

#include <algorithm>
#include <limits>

namespace nonogram::complete {
namespace {

// Weight of a part that does not fit. Finite weights lie within +-n, far below it, and nothing
// is ever added to it.
constexpr std::int32_t unreachable = std::numeric_limits<std::int32_t>::max() / 2;

}  // namespace

std::optional<std::int32_t> LineSolver::forward(std::span<const std::int32_t> clue, std::span<const Cell> cells,
                                                std::span<const std::int32_t> weights) {
    const auto n = static_cast<std::int64_t>(cells.size());
    const auto k = static_cast<std::int64_t>(clue.size());

    // The shortest arrangement must fit; this also bounds every block by n, so the index
    // arithmetic below stays within the tables.
    std::int64_t needed = k > 0 ? k - 1 : 0;
    for (std::int32_t block : clue) {
        if (block < 1) return std::nullopt;
        needed += block;
        if (needed > n) return std::nullopt;
    }

    const auto width = static_cast<std::size_t>(n + 1);
    const auto at = [width](std::int64_t j, std::int64_t i) {
        return static_cast<std::size_t>(j) * width + static_cast<std::size_t>(i);
    };
    const auto cell = [&cells](std::int64_t i) { return cells[static_cast<std::size_t>(i)]; };

    empties_.assign(width, 0);
    weight_sum_.assign(width, 0);
    for (std::int64_t i = 0; i < n; ++i) {
        const auto here = static_cast<std::size_t>(i);
        empties_[here + 1] = empties_[here] + (cell(i) == Cell::Empty ? 1 : 0);
        weight_sum_[here + 1] = weight_sum_[here] + (weights.empty() ? 0 : weights[here]);
    }

    // forward_[j][i]: least weight of blocks 0..j-1 in cells 0..i-1, the last possibly ending at i-1.
    forward_.assign(static_cast<std::size_t>(k + 1) * width, unreachable);
    forward_[at(0, 0)] = 0;
    for (std::int64_t i = 1; i <= n; ++i) {
        if (cell(i - 1) == Cell::Filled) break;
        forward_[at(0, i)] = 0;
    }
    for (std::int64_t j = 1; j <= k; ++j) {
        const std::int64_t length = clue[static_cast<std::size_t>(j - 1)];
        for (std::int64_t i = length; i <= n; ++i) {
            std::int32_t best = cell(i - 1) != Cell::Filled ? forward_[at(j, i - 1)] : unreachable;
            const std::int64_t start = i - length;
            if (empties_[static_cast<std::size_t>(i)] == empties_[static_cast<std::size_t>(start)]) {
                const std::int32_t before = start == 0 ? (j == 1 ? 0 : unreachable)
                                            : cell(start - 1) != Cell::Filled ? forward_[at(j - 1, start - 1)]
                                                                              : unreachable;
                if (before != unreachable) {
                    const std::int32_t block_weight =
                        weight_sum_[static_cast<std::size_t>(i)] - weight_sum_[static_cast<std::size_t>(start)];
                    best = std::min(best, before + block_weight);
                }
            }
            forward_[at(j, i)] = best;
        }
    }
    const std::int32_t least = forward_[at(k, n)];
    if (least == unreachable) return std::nullopt;
    return least;
}

bool LineSolver::narrow(std::span<const std::int32_t> clue, std::span<Cell> cells,
                        std::span<const std::int32_t> weights) {
    const std::optional<std::int32_t> found = forward(clue, cells, weights);
    if (!found) return false;
    const std::int32_t least = *found;

    const auto n = static_cast<std::int64_t>(cells.size());
    const auto k = static_cast<std::int64_t>(clue.size());
    const auto width = static_cast<std::size_t>(n + 1);
    const auto at = [width](std::int64_t j, std::int64_t i) {
        return static_cast<std::size_t>(j) * width + static_cast<std::size_t>(i);
    };
    const auto cell = [&cells](std::int64_t i) { return cells[static_cast<std::size_t>(i)]; };
    const auto weight_of = [this](std::int64_t from, std::int64_t to) {
        return weight_sum_[static_cast<std::size_t>(to)] - weight_sum_[static_cast<std::size_t>(from)];
    };
    const auto no_empty = [this](std::int64_t from, std::int64_t to) {
        return empties_[static_cast<std::size_t>(to)] == empties_[static_cast<std::size_t>(from)];
    };

    // backward_[j][i]: least weight of blocks j..k-1 in cells i..n-1, the first possibly starting at i.
    backward_.assign(static_cast<std::size_t>(k + 1) * width, unreachable);
    backward_[at(k, n)] = 0;
    for (std::int64_t i = n - 1; i >= 0; --i) {
        if (cell(i) == Cell::Filled) break;
        backward_[at(k, i)] = 0;
    }
    for (std::int64_t j = k - 1; j >= 0; --j) {
        const std::int64_t length = clue[static_cast<std::size_t>(j)];
        for (std::int64_t i = n - length; i >= 0; --i) {
            std::int32_t best = cell(i) != Cell::Filled ? backward_[at(j, i + 1)] : unreachable;
            const std::int64_t end = i + length;
            if (no_empty(i, end)) {
                const std::int32_t after = end == n ? (j == k - 1 ? 0 : unreachable)
                                           : cell(end) != Cell::Filled ? backward_[at(j + 1, end + 1)]
                                                                       : unreachable;
                if (after != unreachable) best = std::min(best, weight_of(i, end) + after);
            }
            backward_[at(j, i)] = best;
        }
    }

    // A cell can be empty when, for some j, blocks 0..j-1 fit on its left and the rest on its
    // right with the least weight in all.
    can_empty_.assign(static_cast<std::size_t>(n), 0);
    for (std::int64_t i = 0; i < n; ++i) {
        if (cell(i) == Cell::Filled) continue;
        for (std::int64_t j = 0; j <= k; ++j) {
            const std::int32_t left = forward_[at(j, i)];
            const std::int32_t right = backward_[at(j, i + 1)];
            if (left != unreachable && right != unreachable && left + right == least) {
                can_empty_[static_cast<std::size_t>(i)] = 1;
                break;
            }
        }
    }

    // A cell can be filled when some block can lie over it with both its sides fitting, again
    // with the least weight in all.
    cover_.assign(width, 0);
    for (std::int64_t j = 0; j < k; ++j) {
        const std::int64_t length = clue[static_cast<std::size_t>(j)];
        for (std::int64_t start = 0; start + length <= n; ++start) {
            const std::int64_t end = start + length;
            if (!no_empty(start, end)) continue;
            const std::int32_t before = start == 0 ? (j == 0 ? 0 : unreachable)
                                        : cell(start - 1) != Cell::Filled ? forward_[at(j, start - 1)]
                                                                          : unreachable;
            if (before == unreachable) continue;
            const std::int32_t after = end == n ? (j == k - 1 ? 0 : unreachable)
                                       : cell(end) != Cell::Filled ? backward_[at(j + 1, end + 1)]
                                                                   : unreachable;
            if (after == unreachable || before + weight_of(start, end) + after != least) continue;
            ++cover_[static_cast<std::size_t>(start)];
            --cover_[static_cast<std::size_t>(end)];
        }
    }

    std::int32_t covering = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        covering += cover_[static_cast<std::size_t>(i)];
        const bool empty = can_empty_[static_cast<std::size_t>(i)] != 0;
        const bool filled = covering > 0;
        // An arrangement of least weight exists, so every cell keeps at least one state.
        cells[static_cast<std::size_t>(i)] = empty && filled ? Cell::Unknown : empty ? Cell::Empty : Cell::Filled;
    }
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
