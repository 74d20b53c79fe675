// The line solver for colour clues: what every arrangement of coloured blocks (or every extreme
// one) consistent with a line's known colours agrees on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "complete/colour_puzzle.h"
#include "complete/line_solver.h"

namespace nonogram::complete {

/// Solves single colour lines; keeps its tables between calls (one solver serves a puzzle), and is
/// not thread-safe.
///
/// The same dynamic programme as the black-and-white line solver (line_solver.h), from both
/// ends, with each block's own colour: "blocks 0..j-1 fit cells 0..i-1" and "blocks j..k-1 fit
/// cells i..n-1", where a block fits cells that may all have its colour, and the cells between
/// two blocks must be able to be background, one at least between two blocks of one colour and
/// none needed between two of different colours. A cell may be background when some j has both
/// halves fitting around it, and colour c when some placement of a block of colour c over it has
/// both sides fitting. The tables hold least weights, so that the same programme finds the
/// arrangements that put the fewest (or most) cells of one colour on a set of positions. Each
/// block's row of the tables is filled only over the cells it can reach at all (from its
/// leftmost to its rightmost place, which the lengths alone fix), so a crowded line costs little
/// more than its length; time and memory are O(n k) for n cells and k blocks at most.
class ColourLineSolver {
public:
    /// Narrows `cells` to the colours some arrangement of `clue` consistent with them gives each.
    /// False, leaving `cells` unchanged, when no arrangement fits.
    [[nodiscard]] bool solve(std::span<const ColourBlock> clue, std::span<Colours> cells);

    /// True when some arrangement of `clue` is consistent with `cells`.
    [[nodiscard]] bool fits(std::span<const ColourBlock> clue, std::span<const Colours> cells);

    /// The range of the number of cells of colour `colour` at the positions p with `counted[p]`
    /// != 0, over the arrangements consistent with `cells`; nothing when none fits.
    /// Precondition: `counted` is as long as `cells`.
    [[nodiscard]] std::optional<CountRange> count_range(std::span<const ColourBlock> clue,
                                                        std::span<const Colours> cells,
                                                        std::span<const std::uint8_t> counted, std::int32_t colour);

    /// Narrows `cells` as `solve` does, over only the arrangements whose number of counted cells
    /// of colour `colour` is the least (or the most) possible. False, leaving `cells` unchanged,
    /// when no arrangement fits.
    [[nodiscard]] bool solve_at_extreme(std::span<const ColourBlock> clue, std::span<Colours> cells,
                                        std::span<const std::uint8_t> counted, std::int32_t colour, Extreme extreme);

private:
    // Fills both tables for `clue` on `cells`, each counted cell of `colour` weighing `weight`
    // (0: no weights); the least total weight, or nothing when no arrangement fits.
    std::optional<std::int32_t> fill(std::span<const ColourBlock> clue, std::span<const Colours> cells,
                                     std::span<const std::uint8_t> counted, std::int32_t colour, std::int32_t weight);
    // Narrows `cells` to the arrangements of total weight `least`, after `fill`: the cells that
    // can be background, then those each block can cover, into `narrowed_`.
    void narrow(std::span<Colours> cells, std::int32_t least);
    void mark_background(std::int32_t least);
    void mark_block(std::int64_t j, std::int32_t least);

    void load(std::span<const ColourBlock> clue, std::span<const Colours> cells, std::span<const std::uint8_t> counted,
              std::int32_t colour, std::int32_t weight);
    void fill_forward();
    void fill_backward();
    // Weight of the blocks before block j starting at `start` (its gap included); `infinite` when none fits.
    [[nodiscard]] std::int32_t before_block(std::int64_t j, std::int64_t start) const;
    // Weight of the blocks after block j ending before `end` (its gap included).
    [[nodiscard]] std::int32_t after_block(std::int64_t j, std::int64_t end) const;
    [[nodiscard]] std::int32_t block_weight(std::int64_t j, std::int64_t start) const;
    [[nodiscard]] bool block_fits(std::int64_t j, std::int64_t start) const;
    [[nodiscard]] bool background_between(std::int64_t from, std::int64_t to) const {
        return not_background_[static_cast<std::size_t>(to)] == not_background_[static_cast<std::size_t>(from)];
    }
    // The gap block j needs after block j - 1: 1 for the same colour, 0 for another.
    [[nodiscard]] std::int64_t gap_before(std::int64_t j) const;
    // The cells of table row j that can matter: from the earliest end of block j - 1 (0 for
    // j = 0) to the latest start of block j (n for j = k).
    [[nodiscard]] std::int64_t row_first(std::int64_t j) const {
        return j == 0 ? 0 : leftmost_[static_cast<std::size_t>(j - 1)] + clue_[static_cast<std::size_t>(j - 1)].length;
    }
    [[nodiscard]] std::int64_t row_last(std::int64_t j) const {
        return j == k_ ? n_ : rightmost_[static_cast<std::size_t>(j)];
    }
    [[nodiscard]] std::size_t at(std::int64_t j, std::int64_t i) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(n_ + 1) + static_cast<std::size_t>(i);
    }

    std::span<const ColourBlock> clue_;
    std::span<const Colours> cells_;
    std::int64_t n_ = 0;
    std::int64_t k_ = 0;
    std::int32_t weighted_colour_ = -1;
    std::vector<std::int32_t> not_background_;  // [i]: cells among 0..i-1 that cannot be background
    // Per colour of the clue, [i]: cells among 0..i-1 that cannot have it; each block's row.
    std::vector<std::int32_t> misfits_;
    std::vector<std::size_t> misfit_row_;       // per block, the start of its colour's row in misfits_
    std::vector<std::int64_t> leftmost_;        // per block, its leftmost start by the lengths alone
    std::vector<std::int64_t> rightmost_;       // and its rightmost
    std::vector<std::int32_t> weight_sum_;      // [i]: weight of counted cells among 0..i-1
    std::vector<std::int32_t> forward_;
    std::vector<std::int32_t> backward_;
    std::vector<std::int32_t> cover_;
    std::vector<std::uint8_t> can_background_;
    std::vector<Colours> narrowed_;
};

}  // namespace nonogram::complete
