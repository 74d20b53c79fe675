// The colour line solver: least-weight tables from both ends over coloured blocks, then the
// colours each cell takes in the arrangements of least weight.
#include "complete/colour_line_solver.h"

#include <algorithm>

namespace nonogram::complete {
namespace {

// No arrangement: far above any total weight (at most a line's length either way).
constexpr std::int32_t infinite = 1 << 29;

constexpr bool finite(std::int32_t weight) { return weight < infinite / 2; }

}  // namespace

std::int64_t ColourLineSolver::gap_before(std::int64_t j) const {
    if (j <= 0) return 0;
    return clue_[static_cast<std::size_t>(j)].colour == clue_[static_cast<std::size_t>(j - 1)].colour ? 1 : 0;
}

bool ColourLineSolver::block_fits(std::int64_t j, std::int64_t start) const {
    const std::int64_t end = start + clue_[static_cast<std::size_t>(j)].length;
    if (start < 0 || end > n_) return false;
    const std::size_t row = misfit_row_[static_cast<std::size_t>(j)];
    return misfits_[row + static_cast<std::size_t>(end)] == misfits_[row + static_cast<std::size_t>(start)];
}

std::int32_t ColourLineSolver::block_weight(std::int64_t j, std::int64_t start) const {
    const ColourBlock& block = clue_[static_cast<std::size_t>(j)];
    if (block.colour != weighted_colour_) return 0;
    return weight_sum_[static_cast<std::size_t>(start + block.length)] - weight_sum_[static_cast<std::size_t>(start)];
}

std::int32_t ColourLineSolver::before_block(std::int64_t j, std::int64_t start) const {
    const std::int64_t gap = gap_before(j);
    const std::int64_t previous_end = start - gap;
    if (previous_end < 0 || !background_between(previous_end, start)) return infinite;
    return forward_[at(j, previous_end)];
}

std::int32_t ColourLineSolver::after_block(std::int64_t j, std::int64_t end) const {
    const std::int64_t gap = j + 1 < k_ ? gap_before(j + 1) : 0;
    const std::int64_t next_start = end + gap;
    if (next_start > n_ || !background_between(end, next_start)) return infinite;
    return backward_[at(j + 1, next_start)];
}

void ColourLineSolver::load(std::span<const ColourBlock> clue, std::span<const Colours> cells,
                            std::span<const std::uint8_t> counted, std::int32_t colour, std::int32_t weight) {
    clue_ = clue;
    cells_ = cells;
    n_ = static_cast<std::int64_t>(cells.size());
    k_ = static_cast<std::int64_t>(clue.size());
    weighted_colour_ = weight != 0 ? colour : -1;
    const auto n = static_cast<std::size_t>(n_);
    not_background_.assign(n + 1, 0);
    can_background_.assign(n, 0);
    weight_sum_.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const bool background = (cells[i] & colour_bit(0)) != 0;
        can_background_[i] = background ? 1 : 0;
        not_background_[i + 1] = not_background_[i] + (background ? 0 : 1);
        const bool weighs = weight != 0 && !counted.empty() && counted[i] != 0;
        weight_sum_[i + 1] = weight_sum_[i] + (weighs ? weight : 0);
    }
    // One row of misfits per colour the clue has, shared by its blocks.
    misfits_.clear();
    misfit_row_.assign(clue.size(), 0);
    for (std::size_t j = 0; j < clue.size(); ++j) {
        std::size_t same = j;
        for (std::size_t earlier = 0; earlier < j; ++earlier) {
            if (clue[earlier].colour == clue[j].colour) {
                same = earlier;
                break;
            }
        }
        if (same != j) {
            misfit_row_[j] = misfit_row_[same];
            continue;
        }
        misfit_row_[j] = misfits_.size();
        misfits_.resize(misfits_.size() + n + 1, 0);
        const Colours bit = colour_bit(clue[j].colour);
        std::int32_t* row = misfits_.data() + misfit_row_[j];
        for (std::size_t i = 0; i < n; ++i) row[i + 1] = row[i] + ((cells[i] & bit) != 0 ? 0 : 1);
    }
    // Each block's leftmost and rightmost start by the lengths and gaps alone.
    leftmost_.assign(clue.size(), 0);
    rightmost_.assign(clue.size(), 0);
    for (std::int64_t j = 1; j < k_; ++j) {
        const auto at_j = static_cast<std::size_t>(j);
        leftmost_[at_j] = leftmost_[at_j - 1] + clue[at_j - 1].length + gap_before(j);
    }
    if (k_ > 0) rightmost_[static_cast<std::size_t>(k_ - 1)] = n_ - clue[static_cast<std::size_t>(k_ - 1)].length;
    for (std::int64_t j = k_ - 2; j >= 0; --j) {
        const auto at_j = static_cast<std::size_t>(j);
        rightmost_[at_j] = rightmost_[at_j + 1] - gap_before(j + 1) - clue[at_j].length;
    }
    forward_.assign(static_cast<std::size_t>(k_ + 1) * (n + 1), infinite);
    backward_.assign(forward_.size(), infinite);
}

void ColourLineSolver::fill_forward() {
    for (std::int64_t j = 0; j <= k_; ++j) {
        const std::int64_t first = row_first(j);
        const std::int64_t last = row_last(j);
        for (std::int64_t i = first; i <= last; ++i) {
            std::int32_t best = j == 0 && i == 0 ? 0 : infinite;
            if (i > first && can_background_[static_cast<std::size_t>(i - 1)] != 0) best = forward_[at(j, i - 1)];
            if (j > 0) {
                const std::int64_t start = i - clue_[static_cast<std::size_t>(j - 1)].length;
                if (start >= leftmost_[static_cast<std::size_t>(j - 1)] &&
                    start <= rightmost_[static_cast<std::size_t>(j - 1)] && block_fits(j - 1, start)) {
                    const std::int32_t before = before_block(j - 1, start);
                    if (finite(before)) best = std::min(best, before + block_weight(j - 1, start));
                }
            }
            forward_[at(j, i)] = finite(best) ? best : infinite;
        }
    }
}

void ColourLineSolver::fill_backward() {
    for (std::int64_t j = k_; j >= 0; --j) {
        const std::int64_t first = row_first(j);
        const std::int64_t last = row_last(j);
        for (std::int64_t i = last; i >= first; --i) {
            std::int32_t best = j == k_ && i == n_ ? 0 : infinite;
            if (i < last && can_background_[static_cast<std::size_t>(i)] != 0) best = backward_[at(j, i + 1)];
            if (j < k_ && i >= leftmost_[static_cast<std::size_t>(j)] && i <= rightmost_[static_cast<std::size_t>(j)] &&
                block_fits(j, i)) {
                const std::int32_t after = after_block(j, i + clue_[static_cast<std::size_t>(j)].length);
                if (finite(after)) best = std::min(best, after + block_weight(j, i));
            }
            backward_[at(j, i)] = finite(best) ? best : infinite;
        }
    }
}

std::optional<std::int32_t> ColourLineSolver::fill(std::span<const ColourBlock> clue, std::span<const Colours> cells,
                                                   std::span<const std::uint8_t> counted, std::int32_t colour,
                                                   std::int32_t weight) {
    // A clue longer than the line fits nowhere: no table is needed to say so.
    std::int64_t needed = 0;
    for (std::size_t i = 0; i < clue.size(); ++i) {
        if (clue[i].length < 1) return std::nullopt;
        needed += clue[i].length + (i > 0 && clue[i].colour == clue[i - 1].colour ? 1 : 0);
    }
    if (needed > static_cast<std::int64_t>(cells.size())) return std::nullopt;
    load(clue, cells, counted, colour, weight);
    fill_forward();
    const std::int32_t least = forward_[at(k_, n_)];
    if (!finite(least)) return std::nullopt;
    fill_backward();
    return least;
}

void ColourLineSolver::mark_background(std::int32_t least) {
    // Background: some j has blocks 0..j-1 before the cell and j..k-1 after it.
    for (std::int64_t j = 0; j <= k_; ++j) {
        const std::int64_t last = row_last(j);
        for (std::int64_t p = row_first(j); p < last; ++p) {
            if (can_background_[static_cast<std::size_t>(p)] == 0) continue;
            const std::int32_t before = forward_[at(j, p)];
            const std::int32_t after = backward_[at(j, p + 1)];
            if (finite(before) && finite(after) && before + after == least)
                narrowed_[static_cast<std::size_t>(p)] |= colour_bit(0);
        }
    }
}

void ColourLineSolver::mark_block(std::int64_t j, std::int32_t least) {
    // The block's colour over the cells of its places in some arrangement of least weight.
    const ColourBlock& block = clue_[static_cast<std::size_t>(j)];
    const std::int64_t from = leftmost_[static_cast<std::size_t>(j)];
    const std::int64_t to = rightmost_[static_cast<std::size_t>(j)] + block.length;
    std::fill(cover_.begin() + static_cast<std::ptrdiff_t>(from), cover_.begin() + static_cast<std::ptrdiff_t>(to + 1),
              0);
    bool any = false;
    for (std::int64_t start = from; start + block.length <= to; ++start) {
        if (!block_fits(j, start)) continue;
        const std::int32_t before = before_block(j, start);
        if (!finite(before)) continue;
        const std::int32_t after = after_block(j, start + block.length);
        if (!finite(after) || before + block_weight(j, start) + after != least) continue;
        ++cover_[static_cast<std::size_t>(start)];
        --cover_[static_cast<std::size_t>(start + block.length)];
        any = true;
    }
    if (!any) return;
    const Colours bit = colour_bit(block.colour);
    std::int32_t running = 0;
    for (auto p = static_cast<std::size_t>(from); p < static_cast<std::size_t>(to); ++p) {
        running += cover_[p];
        if (running > 0) narrowed_[p] |= bit;
    }
}

void ColourLineSolver::narrow(std::span<Colours> cells, std::int32_t least) {
    const auto n = static_cast<std::size_t>(n_);
    narrowed_.assign(n, 0);
    mark_background(least);
    cover_.resize(n + 1);
    for (std::int64_t j = 0; j < k_; ++j) mark_block(j, least);
    for (std::size_t p = 0; p < n; ++p) cells[p] &= narrowed_[p];
}

bool ColourLineSolver::solve(std::span<const ColourBlock> clue, std::span<Colours> cells) {
    const std::optional<std::int32_t> least = fill(clue, cells, {}, -1, 0);
    if (!least) return false;
    narrow(cells, *least);
    return true;
}

bool ColourLineSolver::fits(std::span<const ColourBlock> clue, std::span<const Colours> cells) {
    std::int64_t needed = 0;
    for (std::size_t i = 0; i < clue.size(); ++i) {
        if (clue[i].length < 1) return false;
        needed += clue[i].length + (i > 0 && clue[i].colour == clue[i - 1].colour ? 1 : 0);
    }
    if (needed > static_cast<std::int64_t>(cells.size())) return false;
    load(clue, cells, {}, -1, 0);
    fill_forward();
    return finite(forward_[at(k_, n_)]);
}

std::optional<CountRange> ColourLineSolver::count_range(std::span<const ColourBlock> clue,
                                                        std::span<const Colours> cells,
                                                        std::span<const std::uint8_t> counted, std::int32_t colour) {
    const std::optional<std::int32_t> least = fill(clue, cells, counted, colour, 1);
    if (!least) return std::nullopt;
    const std::optional<std::int32_t> most = fill(clue, cells, counted, colour, -1);
    if (!most) return std::nullopt;
    return CountRange{*least, -*most};
}

bool ColourLineSolver::solve_at_extreme(std::span<const ColourBlock> clue, std::span<Colours> cells,
                                        std::span<const std::uint8_t> counted, std::int32_t colour, Extreme extreme) {
    const std::optional<std::int32_t> least = fill(clue, cells, counted, colour, extreme == Extreme::Least ? 1 : -1);
    if (!least) return false;
    narrow(cells, *least);
    return true;
}

}  // namespace nonogram::complete
