// Line solving by a two-sided dynamic programme of least weights over block placements.
#include "complete/line_solver.h"

#include <algorithm>
#include <array>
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

// Bit-parallel solving. A set of cells, or of boundaries 0..n between them, is a word of
// 64 * W bits, W = 1 for lines of up to 63 cells; the forward table's row j (the boundaries i
// where blocks 0..j-1 fit in cells 0..i-1) becomes one such word, computed from the row before
// in a few word operations, and the backward table is the forward one of the reversed line.
using Word = std::uint64_t;

template <int W>
struct Bits {
    std::array<Word, W> word;
};

template <int W>
[[gnu::always_inline]] inline Bits<W> zero() {
    Bits<W> bits;
    bits.word.fill(0);
    return bits;
}

template <int W>
[[gnu::always_inline]] inline Bits<W> bit(std::int64_t at) {
    Bits<W> bits = zero<W>();
    bits.word[static_cast<std::size_t>(at / 64)] = Word{1} << (at % 64);
    return bits;
}

template <int W>
[[gnu::always_inline]] inline bool test(const Bits<W>& bits, std::int64_t at) {
    return ((bits.word[static_cast<std::size_t>(at / 64)] >> (at % 64)) & 1) != 0;
}

template <int W>
[[gnu::always_inline]] inline bool any(const Bits<W>& bits) {
    for (const Word each : bits.word) {
        if (each != 0) return true;
    }
    return false;
}

// Bits 0..count-1.
template <int W>
[[gnu::always_inline]] inline Bits<W> low(std::int64_t count) {
    Bits<W> bits;
    for (std::size_t i = 0; i < W; ++i) {
        const std::int64_t here = count - 64 * static_cast<std::int64_t>(i);
        bits.word[i] = here >= 64 ? ~Word{0} : here <= 0 ? 0 : (Word{1} << here) - 1;
    }
    return bits;
}

template <int W>
[[gnu::always_inline]] inline Bits<W> operator&(Bits<W> a, const Bits<W>& b) {
    for (std::size_t i = 0; i < W; ++i) a.word[i] &= b.word[i];
    return a;
}

template <int W>
[[gnu::always_inline]] inline Bits<W> operator|(Bits<W> a, const Bits<W>& b) {
    for (std::size_t i = 0; i < W; ++i) a.word[i] |= b.word[i];
    return a;
}

template <int W>
[[gnu::always_inline]] inline Bits<W> operator^(Bits<W> a, const Bits<W>& b) {
    for (std::size_t i = 0; i < W; ++i) a.word[i] ^= b.word[i];
    return a;
}

template <int W>
[[gnu::always_inline]] inline Bits<W> operator+(Bits<W> a, const Bits<W>& b) {
    Word carry = 0;
    for (std::size_t i = 0; i < W; ++i) {
        const Word with_carry = a.word[i] + carry;
        const Word sum = with_carry + b.word[i];
        carry = (with_carry < carry ? 1 : 0) | (sum < with_carry ? 1 : 0);
        a.word[i] = sum;
    }
    return a;
}

// Each bit moved `by` places up (<<) or down (>>); 0 <= by <= 64 * W. Moves of less than a
// word, the usual ones, take no branch: a word's neighbour is moved 64 - by places in two steps,
// so that by = 0 shifts by 64 nowhere.
template <int W>
[[gnu::always_inline]] inline Bits<W> operator<<(const Bits<W>& a, std::int64_t by) {
    Bits<W> moved;
    const auto rest = static_cast<unsigned>(by % 64);
    const std::int64_t words = by / 64;
    if constexpr (W == 1) {
        moved.word[0] = words == 0 ? a.word[0] << rest : 0;
        return moved;
    }
    if (words == 0) {
        moved.word[0] = a.word[0] << rest;
        for (std::size_t i = 1; i < W; ++i) moved.word[i] = (a.word[i] << rest) | ((a.word[i - 1] >> 1) >> (63 - rest));
        return moved;
    }
    for (std::int64_t i = 0; i < W; ++i) {
        const std::int64_t from = i - words;
        const Word high = from >= 0 ? a.word[static_cast<std::size_t>(from)] << rest : 0;
        const Word low_part = from >= 1 ? (a.word[static_cast<std::size_t>(from - 1)] >> 1) >> (63 - rest) : 0;
        moved.word[static_cast<std::size_t>(i)] = high | low_part;
    }
    return moved;
}

template <int W>
[[gnu::always_inline]] inline Bits<W> operator>>(const Bits<W>& a, std::int64_t by) {
    Bits<W> moved;
    const auto rest = static_cast<unsigned>(by % 64);
    const std::int64_t words = by / 64;
    if constexpr (W == 1) {
        moved.word[0] = words == 0 ? a.word[0] >> rest : 0;
        return moved;
    }
    if (words == 0) {
        for (std::size_t i = 0; i + 1 < W; ++i) moved.word[i] = (a.word[i] >> rest) | ((a.word[i + 1] << 1) << (63 - rest));
        moved.word[W - 1] = a.word[W - 1] >> rest;
        return moved;
    }
    for (std::int64_t i = 0; i < W; ++i) {
        const std::int64_t from = i + words;
        const Word low_part = from < W ? a.word[static_cast<std::size_t>(from)] >> rest : 0;
        const Word high = from + 1 < W ? (a.word[static_cast<std::size_t>(from + 1)] << 1) << (63 - rest) : 0;
        moved.word[static_cast<std::size_t>(i)] = low_part | high;
    }
    return moved;
}

// Two words as one 128-bit integer, which compilers shift and add in a few instructions.
__extension__ using Wide = unsigned __int128;

[[gnu::always_inline]] inline Wide wide(const Bits<2>& bits) { return (Wide{bits.word[1]} << 64) | bits.word[0]; }

[[gnu::always_inline]] inline Bits<2> narrow_of(Wide value) {
    return Bits<2>{{static_cast<Word>(value), static_cast<Word>(value >> 64)}};
}

template <>
[[gnu::always_inline]] inline Bits<2> operator+(Bits<2> a, const Bits<2>& b) {
    return narrow_of(wide(a) + wide(b));
}

template <>
[[gnu::always_inline]] inline Bits<2> operator<<(const Bits<2>& a, std::int64_t by) {
    return by >= 128 ? zero<2>() : narrow_of(wide(a) << static_cast<unsigned>(by));
}

template <>
[[gnu::always_inline]] inline Bits<2> operator>>(const Bits<2>& a, std::int64_t by) {
    return by >= 128 ? zero<2>() : narrow_of(wide(a) >> static_cast<unsigned>(by));
}

template <>
[[gnu::always_inline]] inline Bits<2> low<2>(std::int64_t count) {
    if (count >= 128) return narrow_of(~Wide{0});
    return count <= 0 ? zero<2>() : narrow_of((Wide{1} << static_cast<unsigned>(count)) - 1);
}

[[gnu::always_inline]] inline Word reversed_word(Word bits) {
    bits = ((bits >> 1) & 0x5555555555555555ULL) | ((bits & 0x5555555555555555ULL) << 1);
    bits = ((bits >> 2) & 0x3333333333333333ULL) | ((bits & 0x3333333333333333ULL) << 2);
    bits = ((bits >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((bits & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return __builtin_bswap64(bits);
}

// Bits 0..n-1 in the opposite order. Precondition: 1 <= n <= 64 * W.
template <int W>
[[gnu::always_inline]] inline Bits<W> reversed(const Bits<W>& bits, std::int64_t n) {
    Bits<W> turned;
    for (std::size_t i = 0; i < W; ++i) turned.word[W - 1 - i] = reversed_word(bits.word[i]);
    return turned >> (static_cast<std::int64_t>(64 * W) - n);
}

// The closure of `from` under a step from boundary i to i + 1 wherever bit i of `open` is set:
// adding `from & open` to `open` carries from each bit of `from` to the end of its run of `open`.
template <int W>
[[gnu::always_inline]] inline Bits<W> spread(const Bits<W>& from, const Bits<W>& open) {
    return from | ((open + (from & open)) ^ open);
}

// Starts s of a block of `length` whose cells s..s+length-1 all lie in `cells`. With no cell at
// n or above, none starts past n - length.
template <int W>
[[gnu::always_inline]] inline Bits<W> block_starts(const Bits<W>& cells, std::int64_t length) {
    Bits<W> starts = cells;
    std::int64_t covered = 1;  // starts has every cell of s..s+covered-1
    while (2 * covered <= length) {
        starts = starts & (starts >> covered);
        covered *= 2;
    }
    if (covered < length) starts = starts & (starts >> (length - covered));
    return starts;
}

// The cells s..s+length-1 of every start s in `starts`.
template <int W>
[[gnu::always_inline]] inline Bits<W> block_cells(const Bits<W>& starts, std::int64_t length) {
    Bits<W> cells = starts;
    std::int64_t covered = 1;
    while (2 * covered <= length) {
        cells = cells | (cells << covered);
        covered *= 2;
    }
    if (covered < length) cells = cells | (cells << (length - covered));
    return cells;
}

// The starts s with blocks 0..j-1 before them and a gap between, from forward row j.
template <int W>
[[gnu::always_inline]] inline Bits<W> starts_after(const Bits<W>& row, const Bits<W>& empty, bool first) {
    const Bits<W> after = (row & empty) << 1;
    return first ? after | bit<W>(0) : after;
}

// The forward table of a line into `rows` (row j: the boundaries i where blocks 0..j-1 fit in
// cells 0..i-1); whether the whole clue fits. Rows past the first that has none are not written.
template <int W>
[[gnu::always_inline]] inline Bits<W> row_of(const Word* rows, std::size_t j) {
    Bits<W> bits;
    std::copy_n(rows + j * W, W, bits.word.begin());
    return bits;
}

template <int W>
[[gnu::always_inline]] inline void set_row(Word* rows, std::size_t j, const Bits<W>& bits) {
    std::copy(bits.word.begin(), bits.word.end(), rows + j * W);
}

template <int W>
bool forward_rows(std::span<const std::int32_t> clue, const Bits<W>& empty, const Bits<W>& filled, std::int64_t n,
                  Word* rows) {
    Bits<W> row = spread(bit<W>(0), empty);
    set_row(rows, 0, row);
    for (std::size_t j = 1; j <= clue.size(); ++j) {
        const std::int64_t length = clue[j - 1];
        const Bits<W> starts = starts_after(row, empty, j == 1) & block_starts(filled, length);
        row = spread(starts << length, empty);
        if (!any(row)) return false;
        set_row(rows, j, row);
    }
    return test(row, n);
}

// The tables of one word solve, W words a row: k + 1 rows forward and backward, k rows of
// starts, and the clue reversed.
struct Tables {
    Word* forward;
    Word* backward;
    Word* starts;  // per block, the starts where its cells can all be filled
    std::int32_t* reversed_clue;
};

// Whether the whole clue fits, by the forward table without keeping it. A block of no cells,
// or of more than the line has, fits nowhere (and is never shifted by).
template <int W>
bool fits_forward(std::span<const std::int32_t> clue, const Bits<W>& empty, const Bits<W>& filled, std::int64_t n) {
    Bits<W> row = spread(bit<W>(0), empty);
    for (std::size_t j = 1; j <= clue.size(); ++j) {
        const std::int64_t length = clue[j - 1];
        if (length < 1 || length > n) return false;
        const Bits<W> starts = starts_after(row, empty, j == 1) & block_starts(filled, length);
        row = spread(starts << length, empty);
        if (!any(row)) return false;
    }
    return test(row, n);
}

// The forward table into `tables.forward` and each block's starts into `tables.starts`; whether
// the whole clue fits.
template <int W>
bool forward_with_starts(std::span<const std::int32_t> clue, const Bits<W>& empty, const Bits<W>& filled,
                         std::int64_t n, const Tables& tables) {
    Bits<W> row = spread(bit<W>(0), empty);
    set_row(tables.forward, 0, row);
    for (std::size_t j = 1; j <= clue.size(); ++j) {
        const std::int64_t length = clue[j - 1];
        if (length < 1 || length > n) return false;
        const Bits<W> can_start = block_starts(filled, length);
        set_row(tables.starts, j - 1, can_start);
        row = spread((starts_after(row, empty, j == 1) & can_start) << length, empty);
        if (!any(row)) return false;
        set_row(tables.forward, j, row);
    }
    return test(row, n);
}

// The cells that can still be empty and those that can still be filled, once `tables` hold the
// forward table and the starts of a fit.
template <int W>
void narrow_rows(std::span<const std::int32_t> clue, const Bits<W>& empty, const Bits<W>& filled, std::int64_t n,
                 const Tables& tables, Bits<W>& can_empty, Bits<W>& can_fill) {
    const std::size_t k = clue.size();
    std::reverse_copy(clue.begin(), clue.end(), tables.reversed_clue);
    forward_rows(std::span<const std::int32_t>(tables.reversed_clue, k), reversed(empty, n), reversed(filled, n), n,
                 tables.backward);
    // Blocks j..k-1 fit in cells p+1..n-1, bit p: row k - j of the reversed table, turned back.
    const Bits<W> line = low<W>(n);
    const auto after = [&](std::size_t j) { return reversed(row_of<W>(tables.backward, k - j) & line, n); };

    // A cell can be empty between blocks j-1 and j; it can be filled under a placement of a
    // block with both its sides fitting.
    can_empty = zero<W>();
    can_fill = zero<W>();
    Bits<W> after_this = after(0);
    for (std::size_t j = 0; j <= k; ++j) {
        const Bits<W> before_this = row_of<W>(tables.forward, j);
        can_empty = can_empty | (before_this & after_this);
        if (j == k) break;
        const Bits<W> after_next = after(j + 1);
        const std::int64_t length = clue[j];
        // Ends e where blocks j+1..k-1 fit after a gap at e, or the line ends after the last block.
        const Bits<W> ends = j + 1 == k ? (empty & after_next) | bit<W>(n) : empty & after_next;
        const Bits<W> starts = starts_after(before_this, empty, j == 0) & row_of<W>(tables.starts, j) & (ends >> length);
        can_fill = can_fill | block_cells(starts, length);
        after_this = after_next;
    }
    can_empty = can_empty & empty;
}

template <int W>
Bits<W> bits_of(std::span<const Word> words) {
    Bits<W> bits;
    std::copy_n(words.begin(), W, bits.word.begin());
    return bits;
}

template <int W>
void put_bits(const Bits<W>& bits, std::span<Word> words) {
    std::copy(bits.word.begin(), bits.word.end(), words.begin());
}

// The heap tables a word solve of a long line uses, kept between calls.
struct WordTables {
    std::vector<Word>& forward;
    std::vector<Word>& backward;
    std::vector<Word>& starts;
    std::vector<std::int32_t>& reversed_clue;
};

// Solves (or, without `narrowed_empty`, only fits) a line of fewer than 64 * W cells given as
// words. A line of fewer than 128 cells has at most 64 blocks: its tables are on the stack.
template <int W>
bool solve_word_sets(std::span<const std::int32_t> clue, std::int64_t n, std::span<const Word> can_empty,
                     std::span<const Word> can_fill, std::span<Word> narrowed_empty, std::span<Word> narrowed_fill,
                     const WordTables& heap) {
    const Bits<W> line = low<W>(n);
    const Bits<W> empty = bits_of<W>(can_empty) & line;
    const Bits<W> filled = bits_of<W>(can_fill) & line;
    if (narrowed_empty.empty()) return fits_forward(clue, empty, filled, n);
    const std::size_t k = clue.size();
    constexpr std::size_t stack_blocks = W <= 2 ? 32 * W : 0;
    std::array<Word, (stack_blocks + 1) * W> forward;
    std::array<Word, (stack_blocks + 1) * W> backward;
    std::array<Word, (stack_blocks + 1) * W> starts;
    std::array<std::int32_t, stack_blocks + 1> reversed_clue;
    Tables tables{forward.data(), backward.data(), starts.data(), reversed_clue.data()};
    if (k > stack_blocks) {
        heap.forward.resize((k + 1) * W);
        heap.backward.resize((k + 1) * W);
        heap.starts.resize((k + 1) * W);
        heap.reversed_clue.resize(k + 1);
        tables = Tables{heap.forward.data(), heap.backward.data(), heap.starts.data(), heap.reversed_clue.data()};
    }
    if (!forward_with_starts(clue, empty, filled, n, tables)) return false;
    Bits<W> empty_after;
    Bits<W> fill_after;
    narrow_rows(clue, empty, filled, n, tables, empty_after, fill_after);
    put_bits(empty_after, narrowed_empty);
    put_bits(fill_after, narrowed_fill);
    return true;
}

// Lines up to this long are solved on words, of 1, 2, 4, 8 or 17 of them.
constexpr std::int64_t word_limit = LineSolver::longest_word_line;

// The two word sets of a line of cells.
void sets_of(std::span<const Cell> cells, std::span<Word> can_empty, std::span<Word> can_fill) {
    std::fill(can_empty.begin(), can_empty.end(), 0);
    std::fill(can_fill.begin(), can_fill.end(), 0);
    for (std::size_t p = 0; p < cells.size(); ++p) {
        const Word at = Word{1} << (p % 64);
        if (cells[p] != Cell::Filled) can_empty[p / 64] |= at;
        if (cells[p] != Cell::Empty) can_fill[p / 64] |= at;
    }
}

}  // namespace

std::size_t LineSolver::word_count(std::int64_t n) {
    if (n < 1 || n > word_limit) return 0;
    if (n < 64) return 1;
    if (n < 128) return 2;
    if (n < 256) return 4;
    if (n < 512) return 8;
    return 17;
}

bool LineSolver::solve_words(std::span<const std::int32_t> clue, std::int64_t n, std::span<const LineWord> can_empty,
                             std::span<const LineWord> can_fill, std::span<LineWord> narrowed_empty,
                             std::span<LineWord> narrowed_fill) {
    const std::size_t words = word_count(n);
    if (words == 0 || can_empty.size() < words || can_fill.size() < words) return false;
    if (!narrowed_empty.empty() && (narrowed_empty.size() < words || narrowed_fill.size() < words)) return false;
    const WordTables tables{words_forward_, words_backward_, words_starts_, reversed_clue_};
    switch (words) {
        case 1: return solve_word_sets<1>(clue, n, can_empty, can_fill, narrowed_empty, narrowed_fill, tables);
        case 2: return solve_word_sets<2>(clue, n, can_empty, can_fill, narrowed_empty, narrowed_fill, tables);
        case 4: return solve_word_sets<4>(clue, n, can_empty, can_fill, narrowed_empty, narrowed_fill, tables);
        case 8: return solve_word_sets<8>(clue, n, can_empty, can_fill, narrowed_empty, narrowed_fill, tables);
        default: return solve_word_sets<17>(clue, n, can_empty, can_fill, narrowed_empty, narrowed_fill, tables);
    }
}

bool LineSolver::fits_words(std::span<const std::int32_t> clue, std::int64_t n, std::span<const LineWord> can_empty,
                            std::span<const LineWord> can_fill) {
    return solve_words(clue, n, can_empty, can_fill, {}, {});
}

bool LineSolver::solve_on_words(std::span<const std::int32_t> clue, std::span<const Cell> cells, std::span<Cell> narrowed) {
    const auto n = static_cast<std::int64_t>(cells.size());
    const std::size_t words = word_count(n);
    cell_sets_.resize(4 * words);
    const std::span<Word> sets(cell_sets_);
    const std::span<Word> can_empty = sets.subspan(0, words);
    const std::span<Word> can_fill = sets.subspan(words, words);
    sets_of(cells, can_empty, can_fill);
    if (narrowed.empty()) return fits_words(clue, n, can_empty, can_fill);
    const std::span<Word> empty_after = sets.subspan(2 * words, words);
    const std::span<Word> fill_after = sets.subspan(3 * words, words);
    if (!solve_words(clue, n, can_empty, can_fill, empty_after, fill_after)) return false;
    for (std::size_t p = 0; p < narrowed.size(); ++p) {
        const bool e = ((empty_after[p / 64] >> (p % 64)) & 1) != 0;
        const bool f = ((fill_after[p / 64] >> (p % 64)) & 1) != 0;
        narrowed[p] = e && f ? Cell::Unknown : e ? Cell::Empty : Cell::Filled;
    }
    return true;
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

bool LineSolver::solve(std::span<const std::int32_t> clue, std::span<Cell> cells) {
    const auto n = static_cast<std::int64_t>(cells.size());
    if (n < 1 || n > word_limit) return narrow(clue, cells, {});
    return solve_on_words(clue, cells, cells);
}

bool LineSolver::fits(std::span<const std::int32_t> clue, std::span<const Cell> cells) {
    const auto n = static_cast<std::int64_t>(cells.size());
    if (n < 1 || n > word_limit) return forward(clue, cells, {}).has_value();
    return solve_on_words(clue, cells, {});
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
