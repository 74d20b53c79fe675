// Line propagation over a trail of fixed cells, counting over classes of lines, and probing.
#include "complete/reasoning.h"

#include <algorithm>
#include <array>
#include <utility>

namespace nonogram::complete {
namespace {

// The classes counted: all lines together (which only compares the rows' total with the
// columns'), then lines taken by the remainder of their index divided by 2 and by 3. Parity is
// what settles puzzles built of dominoes (see `count`); 3 costs little more.
constexpr std::array<std::int32_t, 3> counting_moduli{1, 2, 3};

std::int64_t clue_sum(const Clue& clue) {
    std::int64_t sum = 0;
    for (std::int32_t block : clue) sum += block;
    return sum;
}

}  // namespace

Reasoner::Reasoner(const Puzzle& puzzle, std::optional<Deadline> deadline, const StopRequest* stop,
                   const TraceHook* trace)
    : puzzle_(puzzle),
      width_(puzzle.width()),
      height_(puzzle.height()),
      line_count_(width_ + height_),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell::Unknown),
      queue_(static_cast<std::size_t>(line_count_)),
      before_(static_cast<std::size_t>(std::max(width_, height_))),
      line_(before_.size()),
      deadline_(deadline),
      stop_(stop != nullptr && *stop ? stop : nullptr),
      trace_(trace != nullptr && *trace ? trace : nullptr),
      seen_value_(cells_.size(), Cell::Unknown),
      seen_round_(cells_.size(), 0),
      used_(static_cast<std::size_t>(line_count_), 0) {}

void Reasoner::set_enforced(std::vector<std::uint8_t> enforced) {
    if (enforced.size() != static_cast<std::size_t>(line_count_)) return;
    if (std::find(enforced.begin(), enforced.end(), 0) == enforced.end()) return;
    enforced_ = std::move(enforced);
}

Grid Reasoner::grid() const {
    Grid grid(width_, height_);
    grid.cells() = cells_;
    return grid;
}

bool Reasoner::past_deadline() const {
    return (deadline_ && std::chrono::steady_clock::now() >= *deadline_) || (stop_ != nullptr && (*stop_)());
}

void Reasoner::emit(const Deduction& deduction) const {
    if (trace_ != nullptr) (*trace_)(deduction);
}

void Reasoner::enqueue(std::int32_t line) {
    if (enforced_.empty() || enforced_[static_cast<std::size_t>(line)] != 0) queue_.push(line);
}

bool Reasoner::assign(std::int32_t index, Cell value) {
    Cell& current = cells_[static_cast<std::size_t>(index)];
    if (current == value) return true;
    if (current != Cell::Unknown) return false;
    current = value;
    trail_.push_back(index);
    enqueue(index / width_);
    enqueue(height_ + index % width_);
    return true;
}

void Reasoner::undo(std::size_t mark) {
    while (trail_.size() > mark) {
        cells_[static_cast<std::size_t>(trail_.back())] = Cell::Unknown;
        trail_.pop_back();
    }
}

Progress Reasoner::start(const Grid* given) {
    for (std::int32_t line = 0; line < line_count_; ++line) enqueue(line);
    if (given == nullptr || given->width() != width_ || given->height() != height_) return Progress::Consistent;
    const std::vector<Cell>& cells = given->cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] != Cell::Filled && cells[i] != Cell::Empty) continue;
        if (!assign(static_cast<std::int32_t>(i), cells[i])) return Progress::Contradiction;
    }
    return Progress::Consistent;
}

void Reasoner::load_line(std::int32_t line, std::size_t& first, std::size_t& step, std::span<Cell>& cells) {
    const bool is_row = line < height_;
    const std::int32_t number = is_row ? line : line - height_;
    first = is_row ? static_cast<std::size_t>(number) * static_cast<std::size_t>(width_) : static_cast<std::size_t>(number);
    step = is_row ? 1 : static_cast<std::size_t>(width_);
    cells = std::span<Cell>(line_.data(), static_cast<std::size_t>(is_row ? width_ : height_));
    for (std::size_t p = 0; p < cells.size(); ++p) {
        before_[p] = cells_[first + p * step];
        cells[p] = before_[p];
    }
}

const Clue& Reasoner::clue_of_line(std::int32_t line) const {
    return line < height_ ? puzzle_.rows()[static_cast<std::size_t>(line)]
                          : puzzle_.columns()[static_cast<std::size_t>(line - height_)];
}

LineRef Reasoner::line_ref(std::int32_t line) const {
    return line < height_ ? LineRef{Axis::Row, line} : LineRef{Axis::Column, line - height_};
}

Progress Reasoner::propagate_lines(bool report) {
    report = report && trace_ != nullptr;
    while (!queue_.empty()) {
        const std::int32_t line = queue_.pop();
        if ((++line_solves_ & 15) == 0 && past_deadline()) {
            queue_.clear();
            return Progress::TimedOut;
        }
        if (!solve_line(line, report)) {
            queue_.clear();
            return Progress::Contradiction;
        }
    }
    return Progress::Consistent;
}

bool Reasoner::solve_line(std::int32_t line, bool report) {
    std::size_t first = 0;
    std::size_t step = 1;
    std::span<Cell> cells;
    load_line(line, first, step, cells);
    Deduction deduction;
    deduction.line = line_ref(line);
    if (!line_solver_.solve(clue_of_line(line), cells)) {
        failed_line_ = deduction.line;
        used_[static_cast<std::size_t>(line)] = 1;
        if (report) {
            deduction.kind = Deduction::Kind::NoArrangement;
            emit(deduction);
        }
        return false;
    }
    const bool is_row = line < height_;
    for (std::size_t p = 0; p < cells.size(); ++p) {
        if (cells[p] == before_[p]) continue;
        const auto index = static_cast<std::int32_t>(first + p * step);
        cells_[static_cast<std::size_t>(index)] = cells[p];
        trail_.push_back(index);
        used_[static_cast<std::size_t>(line)] = 1;
        // The line itself is at its fixpoint: only the crossing line needs another look.
        enqueue(is_row ? height_ + index % width_ : index / width_);
        if (report) deduction.fixed.emplace_back(ref(index), cells[p]);
    }
    if (report && !deduction.fixed.empty()) emit(deduction);
    return true;
}

// Counting. Take the columns of one class, say those of odd index: together they hold T filled
// cells, the sum of their clues. Each row puts between `least` and `most` filled cells on them,
// which the line solver computes from the row's clue and known cells. The rows' counts add up
// to T, so when the leasts of all rows already add up to T, every row must put its least there
// (and likewise for the mosts). Line solving sees one line at a time and cannot find this; for a
// puzzle built of dominoes that each lie across or along, it is the whole of the logic. Example:
// rows "3", "1", "3 1", "1", "1" and columns "1", "1", "1 3", "1", "3". The columns of odd index
// (from 0) hold T = 2; the rows put at least 1, 0, 1, 0, 0 filled cells on them, 2 in all, so
// each "3" covers exactly one odd column (it starts on an even one) and each "1" stands in an
// even column.
Progress Reasoner::count(bool& changed) {
    if (!enforced_.empty()) return Progress::Consistent;
    for (const Axis axis : {Axis::Row, Axis::Column}) {
        const std::int32_t crossing = axis == Axis::Row ? width_ : height_;
        for (const std::int32_t modulus : counting_moduli) {
            // A class of single lines says nothing that line solving does not.
            if (modulus > 1 && modulus >= crossing) continue;
            for (std::int32_t residue = 0; residue < modulus; ++residue) {
                if (past_deadline()) return Progress::TimedOut;
                const Progress progress = count_class(axis, LineClass{modulus, residue}, changed);
                if (progress != Progress::Consistent) return progress;
            }
        }
    }
    return Progress::Consistent;
}

std::int64_t Reasoner::mark_class(Axis axis, LineClass counted) {
    const std::vector<Clue>& crossing = axis == Axis::Row ? puzzle_.columns() : puzzle_.rows();
    counted_.assign(crossing.size(), 0);
    std::int64_t total = 0;
    const auto modulus = static_cast<std::size_t>(counted.modulus);
    for (auto p = static_cast<std::size_t>(counted.residue); p < crossing.size(); p += modulus) {
        counted_[p] = 1;
        total += clue_sum(crossing[p]);
    }
    return total;
}

bool Reasoner::gather_ranges(Axis axis, CountSums& sums) {
    const std::int32_t lines = axis == Axis::Row ? height_ : width_;
    ranges_.clear();
    for (std::int32_t l = 0; l < lines; ++l) {
        const std::int32_t line = axis == Axis::Row ? l : height_ + l;
        std::size_t first = 0;
        std::size_t step = 1;
        std::span<Cell> cells;
        load_line(line, first, step, cells);
        const std::optional<CountRange> range = line_solver_.count_range(clue_of_line(line), cells, counted_);
        if (!range) {
            failed_line_ = LineRef{axis, l};
            used_[static_cast<std::size_t>(line)] = 1;
            return false;
        }
        ranges_.push_back(*range);
        sums.least += range->least;
        sums.most += range->most;
    }
    return true;
}

Progress Reasoner::count_class(Axis axis, LineClass counted, bool& changed) {
    const std::int64_t total = mark_class(axis, counted);
    CountSums sums;
    if (!gather_ranges(axis, sums)) return Progress::Contradiction;
    if (sums.least > total || sums.most < total) {
        std::fill(used_.begin(), used_.end(), 1);
        Deduction deduction;
        deduction.kind = Deduction::Kind::CountMismatch;
        deduction.line = LineRef{axis, 0};
        deduction.counted = counted;
        deduction.total = total;
        emit(deduction);
        return Progress::Contradiction;
    }
    for (std::size_t l = 0; l < ranges_.size(); ++l) {
        const CountRange range = ranges_[l];
        if (range.least == range.most) continue;
        // The other lines put at least (at most) the rest of their sum there; what they leave of
        // the total is this line's share.
        Extreme extreme = Extreme::Least;
        if (total - (sums.least - range.least) == range.least) {
            extreme = Extreme::Least;
        } else if (total - (sums.most - range.most) == range.most) {
            extreme = Extreme::Most;
        } else {
            continue;
        }
        Deduction settled;
        settled.kind = Deduction::Kind::Count;
        settled.line = LineRef{axis, static_cast<std::int32_t>(l)};
        settled.counted = counted;
        settled.extreme = extreme;
        settled.total = total;
        if (!settle_at_extreme(std::move(settled), changed)) return Progress::Contradiction;
    }
    return Progress::Consistent;
}

bool Reasoner::settle_at_extreme(Deduction deduction, bool& changed) {
    const std::int32_t line =
        deduction.line.axis == Axis::Row ? deduction.line.index : height_ + deduction.line.index;
    std::size_t first = 0;
    std::size_t step = 1;
    std::span<Cell> cells;
    load_line(line, first, step, cells);
    if (!line_solver_.solve_at_extreme(clue_of_line(line), cells, counted_, deduction.extreme)) {
        std::fill(used_.begin(), used_.end(), 1);
        return false;
    }
    for (std::size_t p = 0; p < cells.size(); ++p) {
        if (cells[p] == before_[p]) continue;
        const auto index = static_cast<std::int32_t>(first + p * step);
        assign(index, cells[p]);
        changed = true;
        std::fill(used_.begin(), used_.end(), 1);
        if (trace_ != nullptr) deduction.fixed.emplace_back(ref(index), cells[p]);
    }
    if (!deduction.fixed.empty()) emit(deduction);
    return true;
}

// Probing: each Unknown cell is tried both ways with line propagation. A value that ends in a
// contradiction fixes the other; cells that both values fix alike are fixed. The cells are
// visited round and round until a whole round fixes nothing.
Progress Reasoner::probe(bool& changed, std::int64_t& probes) {
    const auto count = static_cast<std::int32_t>(cells_.size());
    std::int32_t quiet = 0;  // cells visited since the last one that fixed something
    std::int32_t cell = count > 0 ? count - 1 : 0;
    while (quiet < count) {
        cell = cell + 1 == count ? 0 : cell + 1;
        ++quiet;
        if (cells_[static_cast<std::size_t>(cell)] != Cell::Unknown) continue;
        if (past_deadline()) return Progress::TimedOut;
        ++probes;
        bool fixed = false;
        const Progress progress = probe_cell(cell, fixed);
        if (progress != Progress::Consistent) return progress;
        if (fixed) {
            changed = true;
            quiet = 0;
        }
    }
    return Progress::Consistent;
}

Reasoner::Branch Reasoner::try_value(std::int32_t cell, Cell value) {
    assign(cell, value);
    const Progress progress = propagate_lines(false);
    return Branch{progress, failed_line_};
}

void Reasoner::remember_branch(std::size_t mark) {
    for (std::size_t p = mark; p < trail_.size(); ++p) {
        const auto fixed = static_cast<std::size_t>(trail_[p]);
        seen_value_[fixed] = cells_[fixed];
        seen_round_[fixed] = round_;
    }
}

Progress Reasoner::probe_cell(std::int32_t cell, bool& fixed) {
    const std::size_t mark = trail_.size();
    const Branch filled = try_value(cell, Cell::Filled);
    // A new round number, so that what an earlier probe saw never counts as seen in this one.
    ++round_;
    if (filled.progress == Progress::Consistent) remember_branch(mark);
    undo(mark);
    if (filled.progress == Progress::TimedOut) return Progress::TimedOut;

    const Branch empty = try_value(cell, Cell::Empty);
    if (empty.progress == Progress::TimedOut) {
        undo(mark);
        return Progress::TimedOut;
    }
    const bool filled_fails = filled.progress == Progress::Contradiction;
    const bool empty_fails = empty.progress == Progress::Contradiction;
    if (!filled_fails && !empty_fails) return settle_agreement(cell, mark, fixed);
    undo(mark);
    if (filled_fails && empty_fails) return Progress::Contradiction;
    const Branch& failed = filled_fails ? filled : empty;
    return settle_contradiction(cell, filled_fails ? Cell::Filled : Cell::Empty, failed.failure, fixed);
}

Progress Reasoner::settle_contradiction(std::int32_t cell, Cell wrong, std::optional<LineRef> failure, bool& fixed) {
    Deduction deduction;
    deduction.kind = Deduction::Kind::ProbeContradiction;
    deduction.line = failure.value_or(LineRef{});
    deduction.cell = ref(cell);
    deduction.value = wrong;
    emit(deduction);
    // The surviving value is redone as a certain one, so that its line deductions are reported.
    assign(cell, opposite(wrong));
    const Progress again = propagate_lines(true);
    if (again == Progress::Consistent) fixed = true;
    return again;
}

Progress Reasoner::settle_agreement(std::int32_t cell, std::size_t mark, bool& fixed) {
    // The trail from `mark` holds the empty branch; what the filled branch gave alike is agreed.
    agreed_.clear();
    for (std::size_t p = mark; p < trail_.size(); ++p) {
        const std::int32_t at_cell = trail_[p];
        const auto at = static_cast<std::size_t>(at_cell);
        if (at_cell != cell && seen_round_[at] == round_ && seen_value_[at] == cells_[at]) {
            agreed_.emplace_back(at_cell, cells_[at]);
        }
    }
    undo(mark);
    if (agreed_.empty()) return Progress::Consistent;
    if (trace_ != nullptr) {
        Deduction deduction;
        deduction.kind = Deduction::Kind::ProbeAgreement;
        deduction.cell = ref(cell);
        for (const auto& [at_cell, value] : agreed_) deduction.fixed.emplace_back(ref(at_cell), value);
        emit(deduction);
    }
    for (const auto& [at_cell, value] : agreed_) assign(at_cell, value);
    const Progress again = propagate_lines(true);
    if (again == Progress::Consistent) fixed = true;
    return again;
}

}  // namespace nonogram::complete
