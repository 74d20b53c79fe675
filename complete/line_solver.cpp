// Line solving by a two-sided dynamic programme of least weights over block placements.
#include "complete/line_solver.h"

#include <algorithm>
#include <limits>
#include <utility>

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

// Bit-parallel solving, for lines of at most 63 cells: a 64-bit word holds a set of cells, or
// of boundaries 0..n between them. The forward table's row j (boundaries i where blocks 0..j-1
// fit in cells 0..i-1) becomes one word, computed from the row before in a few word operations.
using Bits = std::uint64_t;
constexpr std::int64_t bit_limit = 63;

constexpr Bits low_bits(std::int64_t count) { return count >= 64 ? ~Bits{0} : (Bits{1} << count) - 1; }

// The closure of `from` under a step from boundary i to i + 1 wherever bit i of `open` is set:
// adding `from & open` to `open` carries from each bit of `from` to the end of its run of `open`.
constexpr Bits spread(Bits from, Bits open) { return from | ((open + (from & open)) ^ open); }

// Starts s of a block of `length` whose cells s..s+length-1 all lie in `cells`.
Bits block_starts(Bits cells, std::int64_t length, std::int64_t n) {
    Bits starts = cells;
    std::int64_t covered = 1;  // starts has every cell of s..s+covered-1
    while (2 * covered <= length) {
        starts &= starts >> covered;
        covered *= 2;
    }
    if (covered < length) starts &= starts >> (length - covered);
    return starts & low_bits(n - length + 1);
}

// The cells s..s+length-1 of every start s in `starts`.
Bits block_cells(Bits starts, std::int64_t length) {
    Bits cells = starts;
    std::int64_t covered = 1;
    while (2 * covered <= length) {
        cells |= cells << covered;
        covered *= 2;
    }
    if (covered < length) cells |= cells << (length - covered);
    return cells;
}

// Bits 0..n-1 in the opposite order.
Bits reversed(Bits bits, std::int64_t n) {
    bits = ((bits >> 1) & 0x5555555555555555ULL) | ((bits & 0x5555555555555555ULL) << 1);
    bits = ((bits >> 2) & 0x3333333333333333ULL) | ((bits & 0x3333333333333333ULL) << 2);
    bits = ((bits >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((bits & 0x0F0F0F0F0F0F0F0FULL) << 4);
    bits = ((bits >> 8) & 0x00FF00FF00FF00FFULL) | ((bits & 0x00FF00FF00FF00FFULL) << 8);
    bits = ((bits >> 16) & 0x0000FFFF0000FFFFULL) | ((bits & 0x0000FFFF0000FFFFULL) << 16);
    bits = (bits >> 32) | (bits << 32);
    return bits >> (64 - n);
}

// Blocks 0..j-1 before a block starting at s, a gap between them: from forward row j.
Bits starts_after(Bits row, Bits empty, bool first) { return ((row & empty) << 1) | (first ? 1 : 0); }

}  // namespace

bool LineSolver::forward_bits(std::span<const std::int32_t> clue, Bits empty, Bits filled, std::int64_t n,
                              std::vector<Bits>& rows) {
    rows.resize(clue.size() + 1);
    rows[0] = spread(1, empty);
    for (std::size_t j = 1; j <= clue.size(); ++j) {
        const std::int64_t length = clue[j - 1];
        const Bits starts = starts_after(rows[j - 1], empty, j == 1) & block_starts(filled, length, n);
        rows[j] = spread(starts << length, empty);
        if (rows[j] == 0) return false;
    }
    return ((rows[clue.size()] >> n) & 1) != 0;
}

void LineSolver::narrow_bits(std::span<const std::int32_t> clue, Bits empty, Bits filled, std::span<Cell> cells) {
    const auto n = static_cast<std::int64_t>(cells.size());
    // The same from the other end: row k - j of the reversed line's table holds the boundaries
    // n - i where blocks j..k-1 fit in cells i..n-1.
    reversed_clue_.assign(clue.rbegin(), clue.rend());
    forward_bits(reversed_clue_, reversed(empty, n), reversed(filled, n), n, bits_backward_);
    const std::size_t k = clue.size();
    // after[j], bit p: blocks j..k-1 fit in cells p+1..n-1.
    bits_after_.resize(k + 1);
    for (std::size_t j = 0; j <= k; ++j) bits_after_[j] = reversed(bits_backward_[k - j] & low_bits(n), n);

    // A cell can be empty between blocks j-1 and j; it can be filled under a placement of a
    // block with both its sides fitting.
    Bits can_empty = 0;
    for (std::size_t j = 0; j <= k; ++j) can_empty |= bits_forward_[j] & bits_after_[j];
    can_empty &= empty;
    Bits can_fill = 0;
    for (std::size_t j = 0; j < k; ++j) {
        const std::int64_t length = clue[j];
        // Ends e where blocks j+1..k-1 fit after a gap at e, or the line ends after the last block.
        const Bits ends = (empty & bits_after_[j + 1]) | (j + 1 == k ? Bits{1} << n : 0);
        const Bits starts =
            starts_after(bits_forward_[j], empty, j == 0) & block_starts(filled, length, n) & (ends >> length);
        can_fill |= block_cells(starts, length);
    }
    for (std::size_t p = 0; p < cells.size(); ++p) {
        const bool e = ((can_empty >> p) & 1) != 0;
        const bool f = ((can_fill >> p) & 1) != 0;
        cells[p] = e && f ? Cell::Unknown : e ? Cell::Empty : Cell::Filled;
    }
}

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

namespace {

// Cells that can be empty and cells that can be filled, bit p for cell p.
std::pair<Bits, Bits> cell_bits(std::span<const Cell> cells) {
    Bits empty = 0;
    Bits filled = 0;
    for (std::size_t p = 0; p < cells.size(); ++p) {
        if (cells[p] != Cell::Filled) empty |= Bits{1} << p;
        if (cells[p] != Cell::Empty) filled |= Bits{1} << p;
    }
    return {empty, filled};
}

}  // namespace

bool LineSolver::solve(std::span<const std::int32_t> clue, std::span<Cell> cells) {
    const auto n = static_cast<std::int64_t>(cells.size());
    if (n < 1 || n > bit_limit) return narrow(clue, cells, {});
    if (!fits_at_all(clue, n)) return false;
    const auto [empty, filled] = cell_bits(cells);
    if (!forward_bits(clue, empty, filled, n, bits_forward_)) return false;
    narrow_bits(clue, empty, filled, cells);
    return true;
}

bool LineSolver::fits(std::span<const std::int32_t> clue, std::span<const Cell> cells) {
    const auto n = static_cast<std::int64_t>(cells.size());
    if (n < 1 || n > bit_limit) return forward(clue, cells, {}).has_value();
    if (!fits_at_all(clue, n)) return false;
    const auto [empty, filled] = cell_bits(cells);
    return forward_bits(clue, empty, filled, n, bits_forward_);
}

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
