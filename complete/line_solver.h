// The line solver: the cells of one line that all its arrangements (or its extreme ones) agree on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "complete/puzzle.h"

namespace nonogram::complete {

/// The fewest and the most filled cells an arrangement can put on a set of positions.
struct CountRange {
    std::int32_t least = 0;
    std::int32_t most = 0;
    friend bool operator==(const CountRange&, const CountRange&) = default;
};

/// A set of a line's cells in the word form: bit p % 64 of word p / 64 stands for cell p.
using LineWord = std::uint64_t;

/// Which end of a count range to keep.
enum class Extreme { Least, Most };

/// Solves single lines. It keeps its work tables between calls, so one solver serves a whole
/// puzzle without allocating once the longest line has been seen; it is not thread-safe.
///
/// The method is a dynamic programme over (blocks placed, cells covered) run from both ends:
/// "blocks 0..j-1 fit cells 0..i-1" and "blocks j..k-1 fit cells i..n-1". A cell can be empty
/// when some j has both halves fitting around it, and can be filled when some placement of a
/// block over it has both its sides fitting. The tables hold the least weight of a fitting
/// part rather than a yes or no, so the same programme also finds the arrangements that put
/// the fewest (or the most) filled cells on a set of positions. Time and memory are O(n * k)
/// for n cells and k blocks; no arrangement is ever enumerated.
class LineSolver {
public:
    /// Narrows `cells` to what every arrangement of `clue` consistent with them agrees on: an
    /// Unknown cell becomes Empty or Filled when all such arrangements give it that state.
    /// Returns false, leaving `cells` unchanged, when no arrangement fits. Any block length is
    /// safe; one below 1 fits nowhere.
    [[nodiscard]] bool solve(std::span<const std::int32_t> clue, std::span<Cell> cells);

    /// True when some arrangement of `clue` is consistent with `cells`: `solve` without the
    /// narrowing, less than half its work.
    [[nodiscard]] bool fits(std::span<const std::int32_t> clue, std::span<const Cell> cells);

    /// The range of the number of filled cells at the positions p with `counted[p]` != 0, over
    /// the arrangements consistent with `cells`; nothing when none fits.
    /// Precondition: `counted` is as long as `cells`.
    [[nodiscard]] std::optional<CountRange> count_range(std::span<const std::int32_t> clue, std::span<const Cell> cells,
                                                        std::span<const std::uint8_t> counted);

    /// Narrows `cells` as `solve` does, over only the arrangements whose number of filled
    /// counted cells is the least (or the most) possible. False, leaving `cells` unchanged,
    /// when no arrangement fits. Precondition: `counted` is as long as `cells`.
    [[nodiscard]] bool solve_at_extreme(std::span<const std::int32_t> clue, std::span<Cell> cells,
                                        std::span<const std::uint8_t> counted, Extreme extreme);

    /// Lines of up to this many cells can be given as words.
    static constexpr std::int64_t longest_word_line = 17 * 64 - 1;

    /// The words of each set of a line of `n` cells in the word form: 1, 2, 4, 8 or 17; 0 for
    /// a line of no cells or longer than `longest_word_line`.
    [[nodiscard]] static std::size_t word_count(std::int64_t n);

    /// `solve` on a line of `n` cells given as two sets of `word_count(n)` words: `can_empty`
    /// the cells not known to be filled, `can_fill` those not known to be empty, no bit set at
    /// n or above. Writes the cells that can still be empty, and those that can still be filled,
    /// in the arrangements that fit, into `narrowed_empty` and `narrowed_fill`. False, writing
    /// nothing, when no arrangement fits, and when a set is shorter than `word_count(n)` or `n`
    /// is out of range.
    [[nodiscard]] bool solve_words(std::span<const std::int32_t> clue, std::int64_t n,
                                   std::span<const LineWord> can_empty, std::span<const LineWord> can_fill,
                                   std::span<LineWord> narrowed_empty, std::span<LineWord> narrowed_fill);

    /// `fits` on a line given as words, as `solve_words` takes it.
    [[nodiscard]] bool fits_words(std::span<const std::int32_t> clue, std::int64_t n,
                                  std::span<const LineWord> can_empty, std::span<const LineWord> can_fill);

private:
    // Lines of up to 1087 cells without weights: the same programme on words of 64 bits, one
    // word (or a few) per row of each table (see line_solver.cpp). `narrowed`, empty for a fit
    // only, gets the narrowed cells. Precondition: the clue fits the length at all.
    bool solve_on_words(std::span<const std::int32_t> clue, std::span<const Cell> cells, std::span<Cell> narrowed);

    // The least total weight of a fitting arrangement, after filling the forward table; nothing
    // when none fits. An empty `weights` weighs every cell 0.
    std::optional<std::int32_t> forward(std::span<const std::int32_t> clue, std::span<const Cell> cells,
                                        std::span<const std::int32_t> weights);
    // Narrows `cells` to the arrangements of least total weight.
    bool narrow(std::span<const std::int32_t> clue, std::span<Cell> cells, std::span<const std::int32_t> weights);
    void set_weights(std::span<const std::uint8_t> counted, std::int32_t weight);

    // The steps of one solve, on the line given to `load`.
    void load(std::span<const std::int32_t> clue, std::span<const Cell> cells, std::span<const std::int32_t> weights);
    void fill_forward();
    void fill_backward();
    void mark_empty_cells(std::int32_t least);
    void mark_covered_cells(std::int32_t least);
    void write_narrowed(std::span<Cell> cells) const;
    // Least weight of blocks 0..block-1 before a block starting at `start`, a gap between them.
    [[nodiscard]] std::int32_t before_block(std::int64_t block, std::int64_t start) const;
    // Least weight of blocks block+1..k-1 after a block ending before `end`, a gap between them.
    [[nodiscard]] std::int32_t after_block(std::int64_t block, std::int64_t end) const;
    // Least weight of a whole arrangement with `block` at `start`.
    [[nodiscard]] std::int32_t placement_weight(std::int64_t block, std::int64_t start) const;

    [[nodiscard]] std::size_t at(std::int64_t j, std::int64_t i) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(n_ + 1) + static_cast<std::size_t>(i);
    }
    [[nodiscard]] bool can_be_empty(std::int64_t i) const { return cells_[static_cast<std::size_t>(i)] != Cell::Filled; }
    [[nodiscard]] std::int64_t length_of(std::int64_t block) const { return clue_[static_cast<std::size_t>(block)]; }
    // Weight of cells from..to-1, and whether none of them is Empty.
    [[nodiscard]] std::int32_t weight_of(std::int64_t from, std::int64_t to) const {
        return weight_sum_[static_cast<std::size_t>(to)] - weight_sum_[static_cast<std::size_t>(from)];
    }
    [[nodiscard]] bool no_empty(std::int64_t from, std::int64_t to) const {
        return empties_[static_cast<std::size_t>(to)] == empties_[static_cast<std::size_t>(from)];
    }

    std::span<const std::int32_t> clue_;
    std::span<const Cell> cells_;
    std::int64_t n_ = 0;  // cells
    std::int64_t k_ = 0;  // blocks
    std::vector<std::int32_t> empties_;   // empties_[i]: Empty cells among 0..i-1
    std::vector<std::int32_t> weight_sum_;  // weight_sum_[i]: weight of cells 0..i-1
    std::vector<std::int32_t> forward_;   // (k + 1) x (n + 1) least weights
    std::vector<std::int32_t> backward_;
    std::vector<std::int32_t> cover_;     // difference array of cells some block can cover
    std::vector<std::uint8_t> can_empty_;
    std::vector<std::int32_t> weights_;
    std::vector<std::uint64_t> words_forward_;
    std::vector<std::uint64_t> words_backward_;
    std::vector<std::uint64_t> words_starts_;
    std::vector<std::uint64_t> cell_sets_;
    std::vector<std::int32_t> reversed_clue_;
};

}  // namespace nonogram::complete
