// Conflict learning over the line solver: propagation, analysis, decisions, restarts, solutions.
#include "complete/builtin_search.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>

#include "complete/line_counts.h"

namespace nonogram::complete {
namespace {

constexpr double activity_decay = 0.95;
constexpr double clause_decay = 0.999;
constexpr double rescale_above = 1e100;
// Conflicts per unit of Luby's sequence between restarts.
constexpr std::int64_t restart_unit = 64;
// Learnt clauses kept before the first thinning out, how many more each time after, and at
// most: memory stays within the grid's own plus this many clauses.
constexpr std::int64_t first_reduce = 2000;
constexpr std::int64_t reduce_step = 500;
constexpr std::int64_t most_learnt = 50000;
// Clauses this short, or whose literals span this few decision levels, are always kept.
constexpr std::size_t kept_size = 2;
constexpr std::int32_t kept_glue = 2;
// Candidates of an explanation tried together before one by one (see explain_line).
constexpr std::size_t explain_chunk = 4;
// Probing at the root after a restart may take up to this share of the line solves so far. A
// round costs a few propagations per open cell (Frans Faase, 95 x 80: about 47 000 line solves,
// 10 ms) and fixes what single values refute; past the first rounds it rarely finds more, so
// it is kept to a small share of the search.
constexpr double probe_share = 0.1;
// Line solves for each open cell that one part of a round of probing may take (see
// probe_part_within).
constexpr std::size_t probe_part_share = 64;
// A large search decides among this many of its most active cells the one whose two values,
// each propagated, fix the most cells together: a cell that settles much either way divides the
// search in two balanced halves, where the most active cell alone may settle little.
constexpr std::size_t look_ahead_cells = 8;
// It does so once it has met this many conflicts: each decision then costs sixteen propagations,
// which a search that ends sooner does not win back (Gettys, 12 000 conflicts, 0.8 s: 1.8 s
// looking ahead from the start, 0.86 s from here; Sierp 0.04 s against 0.29 s), while the long
// ones gain most (random 200 x 200 of 60 %, seed 6: 19 s to 3.3 s).
constexpr std::int64_t look_ahead_after = 5000;
// What look_ahead gives when it learnt from a conflict instead of choosing a cell.
constexpr std::int32_t propagate_again = -2;

// Luby's sequence 1 1 2 1 1 2 4 1 1 2 1 1 2 4 8 ..., the x-th term from 0.
std::int64_t luby(std::int64_t x) {
    std::int64_t size = 1;
    std::int64_t power = 0;
    while (size < x + 1) {
        ++power;
        size = 2 * size + 1;
    }
    while (size - 1 != x) {
        size = (size - 1) / 2;
        --power;
        x %= size;
    }
    return std::int64_t{1} << power;
}

// The open cells from which each starts with the value its lines' arrangements favour and the
// search probes at its root. Below, both cost more than the search they save on the app's sizes
// (random 15 x 15 grids of 50 %: 0.086 ms a solve before, 0.121 ms with both), and on random
// 20 x 20 to 30 x 30 grids of 40 % they moved single puzzles both ways with no gain overall.
constexpr std::size_t large_search_cells = 1024;

// The line solves before the search keeps a table of them: most searches of the app's sizes end
// sooner, and the table would cost them more than it saves.
constexpr std::int64_t cache_after = 20000;

// A table of about 256 places a line (Gettys, 158 lines: 2^16), within 8 MB.
LineCache cache_for(const Puzzle& puzzle) {
    constexpr std::size_t places_a_line = 256;
    constexpr std::size_t most_bytes = std::size_t{8} << 20;
    const std::size_t words = std::max(LineSolver::word_count(puzzle.width()), LineSolver::word_count(puzzle.height()));
    const std::size_t lines = static_cast<std::size_t>(puzzle.width()) + static_cast<std::size_t>(puzzle.height());
    const std::size_t most = std::bit_floor(most_bytes / (4 * std::max<std::size_t>(words, 1) * sizeof(LineWord)));
    return LineCache(words, std::min(std::bit_ceil(places_a_line * lines), most));
}

}  // namespace

BuiltinSearch::BuiltinSearch(const Puzzle& puzzle, const Grid& known, std::vector<std::uint8_t> enforced,
                             std::optional<Deadline> deadline, const StopRequest* stop)
    : puzzle_(puzzle),
      width_(puzzle.width()),
      height_(puzzle.height()),
      line_count_(width_ + height_),
      enforced_(std::move(enforced)),
      deadline_(deadline),
      stop_(stop != nullptr && *stop ? stop : nullptr),
      known_(known) {
    const auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (enforced_.size() != static_cast<std::size_t>(line_count_)) enforced_.assign(static_cast<std::size_t>(line_count_), 1);
    used_.assign(static_cast<std::size_t>(line_count_), 0);
    if (known_.width() != width_ || known_.height() != height_) known_ = Grid(width_, height_);
    values_.assign(cells, Cell::Unknown);
    literal_truth_.assign(2 * cells, 0);
    levels_.assign(cells, 0);
    reasons_.assign(cells, Reason{});
    trail_position_.assign(cells, 0);
    trail_.reserve(cells);
    queue_ = LineQueue(static_cast<std::size_t>(line_count_));
    watchers_.resize(2 * cells);
    activity_.assign(cells, 0);
    heap_position_.assign(cells, -1);
    phase_.assign(cells, Cell::Empty);
    best_phase_.assign(cells, Cell::Unknown);
    seen_.assign(cells, 0);
    explanations_.resize(cells);
    remembered_.resize(4 * cells + static_cast<std::size_t>(line_count_));
    explained_.assign(cells, 0);
    assignment_.assign(cells, 0);
    level_seen_.assign(cells + 1, -1);
    init_line_sets();

    for (std::size_t i = 0; i < cells; ++i) {
        const auto cell = static_cast<std::int32_t>(i);
        const Cell value = known_.cells()[i];
        if (value == Cell::Filled || value == Cell::Empty) {
            assign(cell, value, Reason{}, -1);
        } else {
            open_cells_.push_back(cell);
            heap_insert(cell);
        }
    }
    for (std::int32_t line = 0; line < line_count_; ++line) enqueue(line);
    if (open_cells_.size() >= large_search_cells) {
        count_phases();
        probing_ = true;
        probe_due_ = true;
        looking_ahead_ = true;
    }
    conflicts_until_restart_ = restart_unit;
    next_reduce_ = first_reduce;
}

// Each open cell starts with the value that more of its two lines' arrangements give it: the
// share that fills it in its row and in its column, taken as independent. Over the eight turns
// of the hard public puzzles this cut the conflicts (Gettys: 2.2 s to 1.5 s as a geometric
// mean) where the old start, every cell Empty, depended on which corner the search began in.
void BuiltinSearch::count_phases() {
    LineCounter counter;
    std::vector<double> row_share(values_.size(), 0.5);
    std::vector<Cell> cells;
    std::vector<double> shares;
    for (std::int32_t line = 0; line < line_count_; ++line) {
        const auto n = static_cast<std::size_t>(line_length(line));
        cells.resize(n);
        shares.resize(n);
        for (std::size_t p = 0; p < n; ++p) {
            cells[p] = values_[static_cast<std::size_t>(cell_of(line, static_cast<std::int32_t>(p)))];
        }
        if (!counter.fill_shares(clue_of(line), cells, shares)) continue;
        for (std::size_t p = 0; p < n; ++p) {
            const auto at = static_cast<std::size_t>(cell_of(line, static_cast<std::int32_t>(p)));
            if (values_[at] != Cell::Unknown) continue;
            if (line < height_) {
                row_share[at] = shares[p];
                continue;
            }
            const double filled = row_share[at] * shares[p];
            const double empty = (1 - row_share[at]) * (1 - shares[p]);
            phase_[at] = filled > empty ? Cell::Filled : Cell::Empty;
        }
    }
}

void BuiltinSearch::init_line_sets() {
    row_words_ = LineSolver::word_count(width_);
    column_words_ = LineSolver::word_count(height_);
    const std::size_t total = 2 * (static_cast<std::size_t>(height_) * row_words_ +
                                   static_cast<std::size_t>(width_) * column_words_);
    line_sets_.assign(total, 0);
    for (std::int32_t line = 0; line < line_count_; ++line) {
        const std::size_t words = words_of(line);
        const std::size_t first = set_offset(line);
        const auto n = static_cast<std::size_t>(line_length(line));
        for (std::size_t w = 0; w < words; ++w) {
            const std::size_t from = 64 * w;
            const LineWord all = n >= from + 64 ? ~LineWord{0} : n <= from ? 0 : (LineWord{1} << (n - from)) - 1;
            line_sets_[first + w] = all;
            line_sets_[first + words + w] = all;
        }
    }
    const std::size_t widest = std::max(row_words_, column_words_);
    scratch_sets_.assign(4 * widest, 0);
}

std::size_t BuiltinSearch::set_offset(std::int32_t line) const {
    if (line < height_) return 2 * static_cast<std::size_t>(line) * row_words_;
    return 2 * (static_cast<std::size_t>(height_) * row_words_ +
                static_cast<std::size_t>(line - height_) * column_words_);
}

// Marks `cell` as having `value` (or, for Unknown, as able to take either again) in the word
// sets of its row and its column.
void BuiltinSearch::set_in_lines(std::int32_t cell, Cell value, Cell was) {
    const std::int32_t row = cell / width_;
    const std::int32_t column = cell % width_;
    const Cell gone = value == Cell::Unknown ? opposite(was) : opposite(value);
    // The set of the cells that can take the opposite value loses (or gets back) this cell.
    const std::size_t which = gone == Cell::Filled ? 1 : 0;
    const auto flip = [&](std::int32_t line, std::int32_t position) {
        const std::size_t at = set_offset(line) + which * words_of(line) + static_cast<std::size_t>(position) / 64;
        const LineWord bit = LineWord{1} << (static_cast<std::size_t>(position) % 64);
        if (value == Cell::Unknown) {
            line_sets_[at] |= bit;
        } else {
            line_sets_[at] &= ~bit;
        }
    };
    flip(row, column);
    flip(height_ + column, row);
}

const Clue& BuiltinSearch::clue_of(std::int32_t line) const {
    return line < height_ ? puzzle_.rows()[static_cast<std::size_t>(line)]
                          : puzzle_.columns()[static_cast<std::size_t>(line - height_)];
}

int BuiltinSearch::truth(Literal literal) const { return literal_truth_[static_cast<std::size_t>(literal)]; }

bool BuiltinSearch::out_of_time() {
    if ((deadline_ && std::chrono::steady_clock::now() >= *deadline_) || (stop_ != nullptr && (*stop_)())) {
        stopped_ = true;
    }
    return stopped_;
}

// ---- Assignment and propagation

void BuiltinSearch::assign(std::int32_t cell, Cell value, Reason reason, std::int32_t solved_line) {
    const auto at = static_cast<std::size_t>(cell);
    values_[at] = value;
    const Literal now_true = literal(cell, value);
    literal_truth_[static_cast<std::size_t>(now_true)] = 1;
    literal_truth_[static_cast<std::size_t>(now_true ^ 1)] = -1;
    set_in_lines(cell, value, Cell::Unknown);
    levels_[at] = level();
    reasons_[at] = reason;
    trail_position_[at] = static_cast<std::int32_t>(trail_.size());
    assignment_[at] = ++assignments_;
    trail_.push_back(cell);
    // The line that fixed the cell is at its fixpoint: only the crossing one needs a look.
    const std::int32_t row = cell / width_;
    const std::int32_t column = height_ + cell % width_;
    if (row != solved_line) enqueue(row);
    if (column != solved_line) enqueue(column);
}

void BuiltinSearch::enqueue(std::int32_t line) {
    if (enforced_[static_cast<std::size_t>(line)] != 0) queue_.push(line);
}

BuiltinSearch::Propagation BuiltinSearch::propagate(Conflict& conflict) {
    for (;;) {
        // Clauses first: they are cheap, and each cell they fix queues its lines.
        while (clause_head_ < trail_.size()) {
            const std::int32_t cell = trail_[clause_head_++];
            if (!propagate_clauses(literal(cell, values_[static_cast<std::size_t>(cell)]), conflict)) {
                queue_.clear();
                return Propagation::Conflict;
            }
        }
        if (queue_.empty()) return Propagation::Fixpoint;
        const std::int32_t line = queue_.pop();
        if ((++line_solves_ & 15) == 0 && out_of_time()) {
            queue_.clear();
            return Propagation::Stopped;
        }
        if (!solve_line(line)) {
            conflict = Conflict{Reason::Kind::Line, line};
            queue_.clear();
            return Propagation::Conflict;
        }
    }
}

// Visits the clauses that watch the literal just made false, the opposite of `now_true`: each
// finds another literal to watch, or is unit and fixes its first, or is the conflict.
bool BuiltinSearch::propagate_clauses(Literal now_true, Conflict& conflict) {
    std::vector<Watcher>& watchers = watchers_[static_cast<std::size_t>(now_true)];
    const Literal now_false = now_true ^ 1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < watchers.size(); ++i) {
        const Watcher watcher = watchers[i];
        if (truth(watcher.blocker) == 1) {
            watchers[kept++] = watcher;
            continue;
        }
        Literal* const literals = arena_.data() + watcher.start + 1;
        const auto size = static_cast<std::size_t>(arena_[watcher.start]);
        if (literals[0] == now_false) std::swap(literals[0], literals[1]);
        const Literal first = literals[0];
        if (first != watcher.blocker && truth(first) == 1) {
            watchers[kept++] = Watcher{watcher.clause, first, watcher.start};
            continue;
        }
        bool moved = false;
        for (std::size_t k = 2; k < size; ++k) {
            if (truth(literals[k]) == -1) continue;
            literals[1] = literals[k];
            literals[k] = now_false;
            watchers_[static_cast<std::size_t>(literals[1] ^ 1)].push_back(Watcher{watcher.clause, first, watcher.start});
            moved = true;
            break;
        }
        if (moved) continue;
        watchers[kept++] = watcher;
        if (truth(first) == -1) {
            for (std::size_t rest = i + 1; rest < watchers.size(); ++rest) watchers[kept++] = watchers[rest];
            watchers.resize(kept);
            conflict = Conflict{Reason::Kind::Clause, watcher.clause};
            return false;
        }
        assign(cell_of(first), value_of(first), Reason{Reason::Kind::Clause, watcher.clause, 0}, -1);
    }
    watchers.resize(kept);
    return true;
}

bool BuiltinSearch::solve_line(std::int32_t line) {
    const std::size_t words = words_of(line);
    const std::size_t first = set_offset(line);
    const std::span<const LineWord> can_empty(line_sets_.data() + first, words);
    const std::span<const LineWord> can_fill(line_sets_.data() + first + words, words);
    const std::span<LineWord> narrowed_empty(scratch_sets_.data(), words);
    const std::span<LineWord> narrowed_fill(scratch_sets_.data() + words, words);
    const std::span<const LineWord> known(line_sets_.data() + first, 2 * words);
    const std::span<LineWord> narrowed(scratch_sets_.data(), 2 * words);
    bool fits = false;
    if (line_cache_.entries() == 0 && line_solves_ >= cache_after) line_cache_ = cache_for(puzzle_);
    if (!line_cache_.find(line, known, narrowed, fits)) {
        fits = line_solver_.solve_words(clue_of(line), line_length(line), can_empty, can_fill, narrowed_empty,
                                        narrowed_fill);
        line_cache_.keep(line, known, narrowed, fits);
    }
    if (!fits) {
        used_[static_cast<std::size_t>(line)] = 1;
        return false;
    }
    // The cells that were open and can now take one value only, in the order of the line.
    const std::span<LineWord> fixed(scratch_sets_.data() + 2 * words, words);
    bool any = false;
    for (std::size_t w = 0; w < words; ++w) {
        fixed[w] = can_empty[w] & can_fill[w] & ~(narrowed_empty[w] & narrowed_fill[w]);
        any = any || fixed[w] != 0;
    }
    if (!any) return true;
    used_[static_cast<std::size_t>(line)] = 1;
    const Reason reason{Reason::Kind::Line, line, static_cast<std::int32_t>(trail_.size())};
    for (std::size_t w = 0; w < words; ++w) {
        for (LineWord left = fixed[w]; left != 0; left &= left - 1) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(left));
            const Cell value = ((narrowed_fill[w] >> bit) & 1) != 0 ? Cell::Filled : Cell::Empty;
            assign(cell_of(line, static_cast<std::int32_t>(64 * w + bit)), value, reason, line);
        }
    }
    return true;
}

void BuiltinSearch::undo_to(std::int32_t target) {
    if (level() <= target) return;
    const auto mark = static_cast<std::size_t>(level_start_[static_cast<std::size_t>(target)]);
    while (trail_.size() > mark) {
        const std::int32_t cell = trail_.back();
        trail_.pop_back();
        const auto at = static_cast<std::size_t>(cell);
        phase_[at] = values_[at];
        set_in_lines(cell, Cell::Unknown, values_[at]);
        values_[at] = Cell::Unknown;
        literal_truth_[2 * at] = 0;
        literal_truth_[2 * at + 1] = 0;
        if (heap_position_[at] < 0) heap_insert(cell);
    }
    level_start_.resize(static_cast<std::size_t>(target));
    clause_head_ = std::min(clause_head_, trail_.size());
}

// ---- Learning

// The cells whose values made `cell` take its own: the other cells of its clause, or those of
// its line that its clue needed, among the ones known when that line was solved.
void BuiltinSearch::reason_cells(const Reason& reason, std::int32_t cell, std::vector<std::int32_t>& out) {
    if (reason.kind == Reason::Kind::Clause) {
        for (const Literal other : literals_of(reason.index)) {
            if (cell_of(other) != cell) out.push_back(cell_of(other));
        }
        return;
    }
    if (reason.kind != Reason::Kind::Line) return;
    const auto at = static_cast<std::size_t>(cell);
    if (explained_[at] != assignment_[at]) {
        explanations_[at].clear();
        explain_line(reason.index, reason.before, cell, explanations_[at]);
        explained_[at] = assignment_[at];
    }
    out.insert(out.end(), explanations_[at].begin(), explanations_[at].end());
}

void BuiltinSearch::conflict_cells(const Conflict& conflict, std::vector<std::int32_t>& out) {
    if (conflict.kind == Reason::Kind::Clause) {
        for (const Literal other : literals_of(conflict.index)) out.push_back(cell_of(other));
        return;
    }
    explain_line(conflict.index, static_cast<std::int32_t>(trail_.size()), -1, out);
}

// Where the explanation of `cell` taking its value from `line` is remembered; with cell -1, the
// explanation of the line's conflict.
std::size_t BuiltinSearch::memory_slot(std::int32_t line, std::int32_t cell) const {
    if (cell < 0) return remembered_.size() - static_cast<std::size_t>(line_count_) + static_cast<std::size_t>(line);
    const std::size_t across = line < height_ ? 0 : 1;
    const std::size_t filled = values_[static_cast<std::size_t>(cell)] == Cell::Filled ? 1 : 0;
    return 4 * static_cast<std::size_t>(cell) + 2 * across + filled;
}

// An explanation holds wherever its cells have its values: it says that the clue cannot do with
// them otherwise. So one found before serves again when all its cells are known as it has them,
// before `before`; it is as short as it was.
bool BuiltinSearch::recall(std::size_t slot, std::int32_t before, std::vector<std::int32_t>& out) const {
    const std::vector<Literal>& remembered = remembered_[slot];
    if (remembered.empty()) return false;
    for (const Literal each : remembered) {
        const auto at = static_cast<std::size_t>(cell_of(each));
        if (truth(each) != 1 || trail_position_[at] >= before) return false;
    }
    for (const Literal each : remembered) out.push_back(cell_of(each));
    return true;
}

// The line's cells known before `before`, and `cell` the other way, as word sets in the first
// two of `scratch_sets_`, every other cell open; in `candidates_` the positions of those known
// cells but `cell`, the latest first.
void BuiltinSearch::known_before(std::int32_t line, std::int32_t before, std::int32_t cell) {
    const std::size_t words = words_of(line);
    const std::size_t first = set_offset(line);
    const std::span<LineWord> can_empty(scratch_sets_.data(), words);
    const std::span<LineWord> can_fill(scratch_sets_.data() + words, words);
    // Each candidate as its trail position above its position in the line, to sort as numbers.
    candidate_keys_.clear();
    for (std::size_t w = 0; w < words; ++w) {
        const LineWord empty_now = line_sets_[first + w];
        const LineWord fill_now = line_sets_[first + words + w];
        const LineWord open = empty_now | fill_now;  // every cell of the line
        can_empty[w] = open;
        can_fill[w] = open;
        for (LineWord known = open & ~(empty_now & fill_now); known != 0; known &= known - 1) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(known));
            const auto p = static_cast<std::int32_t>(64 * w + bit);
            const std::int32_t other = cell_of(line, p);
            const LineWord mask = LineWord{1} << bit;
            const std::int32_t position = trail_position_[static_cast<std::size_t>(other)];
            if (other != cell && position >= before) continue;
            // A cell known Filled cannot be empty, and one known Empty cannot be filled; `cell`
            // is taken the other way.
            const bool filled = ((empty_now & mask) == 0) != (other == cell);
            if (filled) {
                can_empty[w] &= ~mask;
            } else {
                can_fill[w] &= ~mask;
            }
            if (other != cell) {
                candidate_keys_.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(position)) << 32 |
                                          static_cast<std::uint32_t>(p));
            }
        }
    }
    // The latest first: what stays tends to be older, which makes for clauses that jump further back.
    std::sort(candidate_keys_.begin(), candidate_keys_.end(), std::greater<>());
    candidates_.clear();
    for (const std::uint64_t key : candidate_keys_) candidates_.push_back(static_cast<std::int32_t>(key & 0xffffffffU));
}

// Leaves out of the known cells of `known_before` those the clue does without, the latest
// first, and adds the others' cells to `out`.
void BuiltinSearch::shrink_explanation(std::int32_t line, std::vector<std::int32_t>& out) {
    const std::size_t words = words_of(line);
    const std::int32_t length = line_length(line);
    const std::span<LineWord> can_empty(scratch_sets_.data(), words);
    const std::span<LineWord> can_fill(scratch_sets_.data() + words, words);
    const Clue& clue = clue_of(line);
    // Candidates are tried a few at a time first: when the clue still forces the cell without
    // all of them, leaving them out one by one would drop each as well (every set on the way
    // keeps more cells), so one check does for them all. Otherwise they are tried one by one.
    const std::span<LineWord> saved_empty(scratch_sets_.data() + 2 * words, words);
    const std::span<LineWord> saved_fill(scratch_sets_.data() + 3 * words, words);
    const auto open_cell = [&](std::int32_t p) {
        const auto w = static_cast<std::size_t>(p) / 64;
        const LineWord mask = LineWord{1} << (static_cast<std::size_t>(p) % 64);
        can_empty[w] |= mask;
        can_fill[w] |= mask;
    };
    const auto checked = [&] {
        // Past the deadline every cell left is kept: a longer explanation, still a true one,
        // and the analysis ends at once.
        return !stopped_ && !((++line_solves_ & 15) == 0 && out_of_time());
    };
    for (std::size_t i = 0; i < candidates_.size();) {
        const std::size_t end = std::min(candidates_.size(), i + explain_chunk);
        if (end - i > 1 && !stopped_) {
            std::copy(can_empty.begin(), can_empty.end(), saved_empty.begin());
            std::copy(can_fill.begin(), can_fill.end(), saved_fill.begin());
            for (std::size_t j = i; j < end; ++j) open_cell(candidates_[j]);
            if (checked() && !line_solver_.fits_words(clue, length, can_empty, can_fill)) {
                i = end;
                continue;
            }
            std::copy(saved_empty.begin(), saved_empty.end(), can_empty.begin());
            std::copy(saved_fill.begin(), saved_fill.end(), can_fill.begin());
        }
        for (; i < end; ++i) {
            const std::int32_t p = candidates_[i];
            if (!checked()) {
                out.push_back(cell_of(line, p));
                continue;
            }
            const auto w = static_cast<std::size_t>(p) / 64;
            const LineWord kept_empty = can_empty[w];
            const LineWord kept_fill = can_fill[w];
            open_cell(p);
            if (line_solver_.fits_words(clue, length, can_empty, can_fill)) {
                can_empty[w] = kept_empty;
                can_fill[w] = kept_fill;
                out.push_back(cell_of(line, p));
            }
        }
    }
}

void BuiltinSearch::explain_line(std::int32_t line, std::int32_t before, std::int32_t cell, std::vector<std::int32_t>& out) {
    const std::size_t slot = memory_slot(line, cell);
    if (recall(slot, before, out)) return;
    const std::size_t out_start = out.size();
    known_before(line, before, cell);
    shrink_explanation(line, out);
    std::vector<Literal>& remembered = remembered_[slot];
    remembered.clear();
    for (std::size_t i = out_start; i < out.size(); ++i) {
        const std::int32_t kept = out[i];
        remembered.push_back(literal(kept, values_[static_cast<std::size_t>(kept)]));
    }
}

std::int32_t BuiltinSearch::conflict_level(const Conflict& conflict) {
    conflict_cells_.clear();
    conflict_cells(conflict, conflict_cells_);
    cells_.assign(conflict_cells_.begin(), conflict_cells_.end());
    std::int32_t highest = 0;
    for (const std::int32_t cell : cells_) highest = std::max(highest, levels_[static_cast<std::size_t>(cell)]);
    return highest;
}

// Walks the trail back from the conflict until one cell of the last decision level stands for
// all of it (the first unique implication point). `learnt_` then holds the clause: the opposite
// of that cell's value first, then the opposites of the earlier levels' cells involved. Returns
// the level to jump back to: the highest among those earlier cells. The conflict's cells are
// those conflict_level found: jumping back to their level changed none of them, and a line's
// explanation is the same without the later cells, which it had left out.
std::int32_t BuiltinSearch::analyze(const Conflict& conflict) {
    learnt_.assign(1, 0);
    cells_.assign(conflict_cells_.begin(), conflict_cells_.end());
    if (conflict.kind == Reason::Kind::Clause) bump_clause(clauses_[static_cast<std::size_t>(conflict.index)]);
    std::int32_t pending = 0;  // cells of the last level seen and not yet walked past
    std::size_t index = trail_.size();
    std::int32_t point = -1;
    for (;;) {
        for (const std::int32_t cell : cells_) {
            const auto at = static_cast<std::size_t>(cell);
            if (seen_[at] != 0 || levels_[at] == 0) continue;
            seen_[at] = 1;
            bump_cell(cell);
            if (levels_[at] == level()) {
                ++pending;
            } else {
                learnt_.push_back(literal(cell, values_[at]) ^ 1);
            }
        }
        do {
            --index;
        } while (seen_[static_cast<std::size_t>(trail_[index])] == 0);
        point = trail_[index];
        seen_[static_cast<std::size_t>(point)] = 0;
        if (--pending == 0) break;
        const Reason& reason = reasons_[static_cast<std::size_t>(point)];
        if (reason.kind == Reason::Kind::Clause) bump_clause(clauses_[static_cast<std::size_t>(reason.index)]);
        cells_.clear();
        reason_cells(reason, point, cells_);
    }
    learnt_[0] = literal(point, values_[static_cast<std::size_t>(point)]) ^ 1;
    minimize_learnt();

    // The literal of the highest earlier level goes second, to be watched.
    std::int32_t back = 0;
    for (std::size_t i = 1; i < learnt_.size(); ++i) {
        const std::int32_t at_level = levels_[static_cast<std::size_t>(cell_of(learnt_[i]))];
        if (at_level > back) {
            back = at_level;
            std::swap(learnt_[1], learnt_[i]);
        }
    }
    return back;
}

// Leaves out each earlier cell whose own reason lies wholly within the clause (or at level 0):
// the others imply it. Clears the marks the analysis left.
void BuiltinSearch::minimize_learnt() {
    marked_.assign(learnt_.begin() + 1, learnt_.end());
    std::size_t kept = 1;
    for (std::size_t i = 1; i < learnt_.size(); ++i) {
        const std::int32_t cell = cell_of(learnt_[i]);
        const Reason& reason = reasons_[static_cast<std::size_t>(cell)];
        bool implied = reason.kind != Reason::Kind::None;
        if (implied) {
            cells_.clear();
            reason_cells(reason, cell, cells_);
            for (const std::int32_t other : cells_) {
                const auto at = static_cast<std::size_t>(other);
                if (seen_[at] == 0 && levels_[at] != 0) {
                    implied = false;
                    break;
                }
            }
        }
        if (!implied) learnt_[kept++] = learnt_[i];
    }
    for (const Literal each : marked_) seen_[static_cast<std::size_t>(cell_of(each))] = 0;
    learnt_.resize(kept);
}

void BuiltinSearch::learn() {
    const Literal asserted = learnt_[0];
    if (learnt_.size() == 1) {
        assign(cell_of(asserted), value_of(asserted), Reason{}, -1);
        return;
    }
    std::int32_t glue = 0;
    for (const Literal each : learnt_) {
        const std::int32_t at_level = levels_[static_cast<std::size_t>(cell_of(each))];
        if (level_seen_[static_cast<std::size_t>(at_level)] == static_cast<std::int32_t>(conflicts_ & 0x3fffffff)) continue;
        level_seen_[static_cast<std::size_t>(at_level)] = static_cast<std::int32_t>(conflicts_ & 0x3fffffff);
        ++glue;
    }
    const std::int32_t clause = add_clause(learnt_, true, glue);
    assign(cell_of(asserted), value_of(asserted), Reason{Reason::Kind::Clause, clause, 0}, -1);
}

std::int32_t BuiltinSearch::add_clause(std::span<const Literal> literals, bool learnt, std::int32_t glue) {
    std::int32_t index = 0;
    if (free_clauses_.empty()) {
        index = static_cast<std::int32_t>(clauses_.size());
        clauses_.emplace_back();
    } else {
        index = free_clauses_.back();
        free_clauses_.pop_back();
    }
    Clause& clause = clauses_[static_cast<std::size_t>(index)];
    clause.start = static_cast<std::uint32_t>(arena_.size());
    clause.size = static_cast<std::uint32_t>(literals.size());
    arena_.push_back(static_cast<Literal>(literals.size()));
    arena_.insert(arena_.end(), literals.begin(), literals.end());
    clause.activity = 0;
    clause.glue = glue;
    clause.learnt = learnt;
    if (learnt) {
        ++learnt_count_;
        bump_clause(clause);
    }
    watchers_[static_cast<std::size_t>(literals[0] ^ 1)].push_back(Watcher{index, literals[1], clause.start});
    watchers_[static_cast<std::size_t>(literals[1] ^ 1)].push_back(Watcher{index, literals[0], clause.start});
    return index;
}

void BuiltinSearch::bump_cell(std::int32_t cell) {
    const auto at = static_cast<std::size_t>(cell);
    activity_[at] += activity_increment_;
    if (activity_[at] > rescale_above) {
        for (double& each : activity_) each /= rescale_above;
        activity_increment_ /= rescale_above;
    }
    if (heap_position_[at] >= 0) heap_up(static_cast<std::size_t>(heap_position_[at]));
}

void BuiltinSearch::bump_clause(Clause& clause) {
    if (!clause.learnt) return;
    clause.activity += clause_increment_;
    if (clause.activity > rescale_above) {
        for (Clause& each : clauses_) each.activity /= rescale_above;
        clause_increment_ /= rescale_above;
    }
}

bool BuiltinSearch::locked(std::int32_t clause) const {
    const auto cell = static_cast<std::size_t>(cell_of(literals_of(clause)[0]));
    return values_[cell] != Cell::Unknown && reasons_[cell].kind == Reason::Kind::Clause &&
           reasons_[cell].index == clause;
}

// Drops the less active half of the learnt clauses, but never one that is the reason of a fixed
// cell, nor, while there are fewer than most_learnt, a short one or one of low glue; then the
// watchers of the dropped ones.
void BuiltinSearch::reduce_learnt() {
    const bool over = learnt_count_ >= most_learnt;
    std::vector<std::int32_t> candidates;
    for (std::size_t i = 0; i < clauses_.size(); ++i) {
        const Clause& clause = clauses_[i];
        if (!clause.learnt) continue;
        if (!over && (clause.size <= kept_size || clause.glue <= kept_glue)) continue;
        if (locked(static_cast<std::int32_t>(i))) continue;
        candidates.push_back(static_cast<std::int32_t>(i));
    }
    std::sort(candidates.begin(), candidates.end(), [this](std::int32_t a, std::int32_t b) {
        return clauses_[static_cast<std::size_t>(a)].activity < clauses_[static_cast<std::size_t>(b)].activity;
    });
    candidates.resize(candidates.size() / 2);
    if (candidates.empty()) return;
    for (const std::int32_t index : candidates) {
        Clause& clause = clauses_[static_cast<std::size_t>(index)];
        clause.size = 0;
        clause.learnt = false;
        free_clauses_.push_back(index);
        --learnt_count_;
    }
    compact_arena();
}

void BuiltinSearch::compact_arena() {
    std::vector<Literal> kept;
    kept.reserve(arena_.size());
    for (Clause& clause : clauses_) {
        if (clause.size == 0) continue;
        const auto from = arena_.begin() + clause.start;
        clause.start = static_cast<std::uint32_t>(kept.size());
        kept.insert(kept.end(), from, from + clause.size + 1);
    }
    arena_ = std::move(kept);
    for (std::vector<Watcher>& watchers : watchers_) {
        std::size_t left = 0;
        for (const Watcher& watcher : watchers) {
            const Clause& clause = clauses_[static_cast<std::size_t>(watcher.clause)];
            if (clause.size == 0) continue;
            watchers[left++] = Watcher{watcher.clause, watcher.blocker, clause.start};
        }
        watchers.resize(left);
    }
}

// ---- Decisions

void BuiltinSearch::heap_insert(std::int32_t cell) {
    heap_position_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(heap_.size());
    heap_.push_back(cell);
    heap_up(heap_.size() - 1);
}

void BuiltinSearch::heap_up(std::size_t position) {
    const std::int32_t cell = heap_[position];
    const double activity = activity_[static_cast<std::size_t>(cell)];
    while (position > 0) {
        const std::size_t parent = (position - 1) / 2;
        if (activity_[static_cast<std::size_t>(heap_[parent])] >= activity) break;
        heap_[position] = heap_[parent];
        heap_position_[static_cast<std::size_t>(heap_[position])] = static_cast<std::int32_t>(position);
        position = parent;
    }
    heap_[position] = cell;
    heap_position_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(position);
}

void BuiltinSearch::heap_down(std::size_t position) {
    const std::int32_t cell = heap_[position];
    const double activity = activity_[static_cast<std::size_t>(cell)];
    for (;;) {
        std::size_t child = 2 * position + 1;
        if (child >= heap_.size()) break;
        if (child + 1 < heap_.size() &&
            activity_[static_cast<std::size_t>(heap_[child + 1])] > activity_[static_cast<std::size_t>(heap_[child])]) {
            ++child;
        }
        if (activity_[static_cast<std::size_t>(heap_[child])] <= activity) break;
        heap_[position] = heap_[child];
        heap_position_[static_cast<std::size_t>(heap_[position])] = static_cast<std::int32_t>(position);
        position = child;
    }
    heap_[position] = cell;
    heap_position_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(position);
}

// The longest trail reached so far is the nearest the search has come to a solution: its values
// steer the decisions after it, across restarts, until a longer one is reached.
void BuiltinSearch::keep_best_phase() {
    if (trail_.size() <= best_trail_) return;
    best_trail_ = trail_.size();
    for (const std::int32_t cell : trail_) best_phase_[static_cast<std::size_t>(cell)] = values_[static_cast<std::size_t>(cell)];
}

std::int32_t BuiltinSearch::pick_branch_cell() {
    while (!heap_.empty()) {
        const std::int32_t top = heap_.front();
        heap_position_[static_cast<std::size_t>(top)] = -1;
        const std::int32_t last = heap_.back();
        heap_.pop_back();
        if (!heap_.empty()) {
            heap_[0] = last;
            heap_position_[static_cast<std::size_t>(last)] = 0;
            heap_down(0);
        }
        if (values_[static_cast<std::size_t>(top)] == Cell::Unknown) return top;
    }
    return -1;
}

// Of the most active open cells, the one whose two values fix the most cells in all, each
// value decided at a level of its own, propagated and undone; the cells stay in the heap. -1
// when no cell is open. A value that meets a conflict is learnt from as any conflict, and then
// the search propagates again before its next decision (propagate_again; `ended` when that
// ended it).
std::int32_t BuiltinSearch::look_ahead(std::optional<Outcome>& ended) {
    look_cells_.clear();
    while (look_cells_.size() < look_ahead_cells) {
        const std::int32_t cell = pick_branch_cell();
        if (cell < 0) break;
        look_cells_.push_back(cell);
    }
    const auto put_back = [this] {
        for (const std::int32_t cell : look_cells_) {
            if (heap_position_[static_cast<std::size_t>(cell)] < 0) heap_insert(cell);
        }
    };
    if (look_cells_.size() <= 1) {
        put_back();
        return look_cells_.empty() ? -1 : look_cells_.front();
    }
    std::int32_t best = -1;
    std::size_t best_fixed = 0;
    for (const std::int32_t cell : look_cells_) {
        std::size_t fixed = 0;
        for (const Cell value : {Cell::Filled, Cell::Empty}) {
            const std::size_t from = trail_.size();
            level_start_.push_back(static_cast<std::int32_t>(from));
            assign(cell, value, Reason{}, -1);
            Conflict conflict;
            const Propagation state = propagate(conflict);
            if (state == Propagation::Stopped) {
                put_back();
                record_known();
                ended = Outcome::TimedOut;
                return propagate_again;
            }
            if (state == Propagation::Conflict) {
                ended = resolve(conflict);
                put_back();
                return propagate_again;
            }
            fixed += trail_.size() - from;
            undo_to(level() - 1);
        }
        if (best < 0 || fixed > best_fixed) {
            best = cell;
            best_fixed = fixed;
        }
    }
    put_back();
    return best;
}

// ---- Probing

// One value of a probe, decided at level 1 and propagated. Holds leaves its trail at level 1;
// Refuted has learnt from the conflict (a clause that fixes the other value at level 0) and
// propagated that.
BuiltinSearch::Probe BuiltinSearch::probe_value(std::int32_t cell, Cell value, std::optional<Outcome>& ended) {
    level_start_.push_back(static_cast<std::int32_t>(trail_.size()));
    assign(cell, value, Reason{}, -1);
    Conflict conflict;
    Propagation state = propagate(conflict);
    if (state == Propagation::Fixpoint) return Probe::Holds;
    // The round moves past the cell before learning: a budget that stops the search in
    // `resolve` then resumes it with the next cell, as it would have gone on.
    if (state == Propagation::Conflict) ++probe_next_;
    while (state == Propagation::Conflict) {
        ended = resolve(conflict);
        if (ended) return Probe::Ended;
        state = propagate(conflict);
    }
    if (state == Propagation::Stopped) {
        undo_to(0);
        record_known();
        ended = Outcome::TimedOut;
        return Probe::Ended;
    }
    return Probe::Refuted;
}

// Tries each open cell both ways from level 0. A value that leads to a conflict is learnt from
// as any conflict is, which fixes the other value; the cells that both values fix alike hold
// whatever the cell holds, so they are fixed at level 0 (where no reason is needed: analysis
// never walks past level 0). An outcome when that ends the search. This is probing as the
// reasoning does it, but with the clauses learnt so far taking part, so it finds more as the
// search goes on (MLP, 59 x 50, whose cells line logic leaves all open: 1756 conflicts to 255).
std::optional<BuiltinSearch::Outcome> BuiltinSearch::probe_root() {
    if (probe_mark_.size() != values_.size()) probe_mark_.assign(values_.size(), 0);
    const std::int64_t part_start = line_solves_;
    std::int64_t counted = line_solves_;
    const auto count_solves = [&] {
        probe_solves_ += line_solves_ - counted;
        counted = line_solves_;
    };
    while (probe_next_ < static_cast<std::int64_t>(open_cells_.size())) {
        const std::int32_t cell = open_cells_[static_cast<std::size_t>(probe_next_)];
        const auto at = static_cast<std::size_t>(cell);
        if (values_[at] != Cell::Unknown) {
            ++probe_next_;
            continue;
        }
        count_solves();
        if (!probe_part_within(line_solves_ - part_start)) {
            probe_paused_ = true;
            return std::nullopt;
        }
        const Cell first = best_phase_[at] != Cell::Unknown ? best_phase_[at] : phase_[at];
        std::optional<Outcome> ended;
        const Probe one = probe_value(cell, first, ended);
        if (one == Probe::Ended) {
            count_solves();
            return ended;
        }
        if (one == Probe::Refuted) continue;
        // What the first value fixed, each cell marked with this round's number and its value.
        ++probe_round_;
        const auto implied_from = static_cast<std::size_t>(level_start_[0]) + 1;
        for (std::size_t i = implied_from; i < trail_.size(); ++i) {
            const auto other = static_cast<std::size_t>(trail_[i]);
            probe_mark_[other] = probe_mark(other);
        }
        undo_to(0);
        const Probe two = probe_value(cell, opposite(first), ended);
        if (two == Probe::Ended) {
            count_solves();
            return ended;
        }
        if (two == Probe::Refuted) continue;
        ++probe_next_;
        if (std::optional<Outcome> agreed_end = fix_agreed(implied_from)) {
            count_solves();
            return agreed_end;
        }
    }
    count_solves();
    probe_next_ = -1;
    return std::nullopt;
}

// With the second value of a probe on the trail from `implied_from`: fixes at level 0 the cells
// it fixed as the first value did, and propagates them; an outcome when that ends the search.
std::optional<BuiltinSearch::Outcome> BuiltinSearch::fix_agreed(std::size_t implied_from) {
    agreed_.clear();
    for (std::size_t i = implied_from; i < trail_.size(); ++i) {
        const auto other = static_cast<std::size_t>(trail_[i]);
        if (probe_mark_[other] == probe_mark(other)) agreed_.push_back(literal(trail_[i], values_[other]));
    }
    undo_to(0);
    if (agreed_.empty()) return std::nullopt;
    for (const Literal each : agreed_) assign(cell_of(each), value_of(each), Reason{}, -1);
    Conflict conflict;
    const Propagation state = propagate(conflict);
    if (state == Propagation::Conflict) {
        exhausted_ = true;
        record_known();
        return Outcome::NoSolution;
    }
    if (state == Propagation::Stopped) {
        record_known();
        return Outcome::TimedOut;
    }
    return std::nullopt;
}

// A round of probing starts, or goes on after a pause, while probing has taken at most a tenth
// of the line solves so far.
bool BuiltinSearch::probe_within_share() const {
    return static_cast<double>(probe_solves_) <= probe_share * static_cast<double>(line_solves_);
}

// Each part of a round, from its start or from a pause, may take this many line solves: a whole
// round over Frans Faase (47 000 for 6176 open cells), while on a grid where each probe fixes
// much of it (200 x 200, every line "1 1 ... 1": 16 million a round) the search goes on between
// the parts.
bool BuiltinSearch::probe_part_within(std::int64_t part_solves) const {
    return part_solves <= static_cast<std::int64_t>(probe_part_share * open_cells_.size());
}

// ---- Solutions

void BuiltinSearch::record_known() {
    if (excluded_any_) return;
    for (const std::int32_t cell : open_cells_) {
        const auto at = static_cast<std::size_t>(cell);
        if (values_[at] != Cell::Unknown && levels_[at] == 0) known_.cells()[at] = values_[at];
    }
}

// Adds the clause that every later solution differs from the one just found, whose cells are
// all fixed, in some decision; false when it took none, so that no other solution is left.
bool BuiltinSearch::exclude() {
    // Every cell fixed after a decision follows from the decisions and from what every solution
    // not yet excluded satisfies (the clues, the clauses learnt from them and those excluding
    // earlier solutions): a solution with the decisions' values is this one. So the clause
    // needs only the decisions, not every open cell, and a later conflict on it explains few
    // cells.
    std::vector<Literal> literals;
    for (const std::int32_t start : level_start_) {
        const std::int32_t cell = trail_[static_cast<std::size_t>(start)];
        literals.push_back(literal(cell, values_[static_cast<std::size_t>(cell)]) ^ 1);
    }
    undo_to(0);
    excluded_any_ = true;
    if (literals.empty()) return false;  // the solution followed from the clues alone
    if (literals.size() == 1) {
        assign(cell_of(literals[0]), value_of(literals[0]), Reason{}, -1);
        return true;
    }
    add_clause(literals, false, 0);
    return true;
}

// Learns from a conflict and jumps back; an outcome when the search ends here: no solution at
// all (a conflict before any decision), or the deadline.
std::optional<BuiltinSearch::Outcome> BuiltinSearch::resolve(const Conflict& conflict) {
    ++conflicts_;
    keep_best_phase();
    // The conflict lies at the level of its latest cell: normally the last one.
    const std::int32_t at = conflict_level(conflict);
    if (at == 0) {
        exhausted_ = true;
        record_known();
        return Outcome::NoSolution;
    }
    undo_to(at);
    undo_to(analyze(conflict));
    learn();
    activity_increment_ /= activity_decay;
    clause_increment_ /= clause_decay;
    --conflicts_until_restart_;
    // Stopped here, a search resumed with a larger budget goes on exactly as without one.
    if (!stopped_ && conflict_budget_ >= 0 && conflicts_ >= conflict_budget_) {
        over_budget_ = true;
        stopped_ = true;
    }
    if (stopped_) {
        record_known();
        return Outcome::TimedOut;
    }
    return std::nullopt;
}

void BuiltinSearch::restart_and_reduce() {
    if (conflicts_until_restart_ <= 0) {
        conflicts_until_restart_ = restart_unit * luby(++restart_index_);
        undo_to(0);
        probe_due_ = probing_;
    }
    if (learnt_count_ >= next_reduce_) {
        reduce_learnt();
        next_reduce_ = std::min(learnt_count_ + first_reduce + reduce_step * restart_index_, most_learnt);
    }
}

void BuiltinSearch::start_plain() {
    std::fill(phase_.begin(), phase_.end(), Cell::Empty);
    probing_ = false;
    probe_due_ = false;
    looking_ahead_ = false;
}

// At a fixpoint before a decision: restarts and thinning out, then probing when it is due. True
// when probing ran, after which the search propagates again; `ended` when that ended the search.
bool BuiltinSearch::between_decisions(std::optional<Outcome>& ended) {
    // A round of probing stopped by the conflict budget goes on first, with nothing in between,
    // as it would have without the stop; one that used up its share of the work waits for a
    // restart.
    if (probe_next_ < 0 || probe_paused_) restart_and_reduce();
    if (probe_due_ && level() == 0) {
        probe_due_ = false;
        if (probe_within_share()) {
            if (probe_next_ < 0) probe_next_ = 0;
            probe_paused_ = false;
        }
    }
    if (probe_next_ < 0 || probe_paused_) return false;
    ended = probe_root();
    return true;
}

void BuiltinSearch::set_conflict_budget(std::int64_t conflicts) {
    conflict_budget_ = conflicts;
    // Stopped by the budget alone, the search stands after a conflict learnt, as at any step.
    if (over_budget_ && (conflicts < 0 || conflicts_ < conflicts)) {
        over_budget_ = false;
        stopped_ = false;
        resumed_ = true;
    }
}

BuiltinSearch::Outcome BuiltinSearch::next(Grid& solution) {
    if (exhausted_) return Outcome::NoSolution;
    if (stopped_ || out_of_time()) return Outcome::TimedOut;
    if (!std::exchange(resumed_, false)) ++calls_;
    Conflict conflict;
    for (;;) {
        const Propagation state = propagate(conflict);
        if (state == Propagation::Stopped) {
            record_known();
            return Outcome::TimedOut;
        }
        if (state == Propagation::Conflict) {
            if (const std::optional<Outcome> ended = resolve(conflict)) return *ended;
            continue;
        }
        std::optional<Outcome> ended;
        if (between_decisions(ended)) {
            if (ended) return *ended;
            continue;
        }
        const std::int32_t cell =
            looking_ahead_ && conflicts_ >= look_ahead_after ? look_ahead(ended) : pick_branch_cell();
        if (ended) return *ended;
        if (cell == propagate_again) continue;
        if (cell < 0) break;
        ++decisions_;
        level_start_.push_back(static_cast<std::int32_t>(trail_.size()));
        const auto at = static_cast<std::size_t>(cell);
        assign(cell, best_phase_[at] != Cell::Unknown ? best_phase_[at] : phase_[at], Reason{}, -1);
    }
    // Every cell is fixed and every line was solved after its last cell: a solution.
    solution = Grid(width_, height_);
    solution.cells() = values_;
    record_known();
    if (!exclude()) exhausted_ = true;
    return Outcome::Solution;
}

}  // namespace nonogram::complete
