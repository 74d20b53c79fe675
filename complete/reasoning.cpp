// Line propagation over a trail of fixed cells, counting over classes of lines, and probing.
#include "complete/reasoning.h"

#include <algorithm>
#include <array>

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
      queue_(static_cast<std::size_t>(line_count_), 0),
      queued_(static_cast<std::size_t>(line_count_), 0),
      before_(static_cast<std::size_t>(std::max(width_, height_))),
      line_(before_.size()),
      deadline_(deadline),
      stop_(stop != nullptr && *stop ? stop : nullptr),
      trace_(trace != nullptr && *trace ? trace : nullptr),
      seen_value_(cells_.size(), Cell::Unknown),
      seen_round_(cells_.size(), 0) {}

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
    std::uint8_t& flag = queued_[static_cast<std::size_t>(line)];
    if (flag) return;
    flag = 1;
    queue_[(queue_head_ + queue_size_) % queue_.size()] = line;
    ++queue_size_;
}

void Reasoner::clear_queue() {
    for (std::size_t i = 0; i < queue_size_; ++i) {
        queued_[static_cast<std::size_t>(queue_[(queue_head_ + i) % queue_.size()])] = 0;
    }
    queue_head_ = 0;
    queue_size_ = 0;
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

Progress Reasoner::propagate_lines(bool report) {
    report = report && trace_ != nullptr;
    while (queue_size_ > 0) {
        const std::int32_t line = queue_[queue_head_];
        queue_head_ = (queue_head_ + 1) % queue_.size();
        --queue_size_;
        queued_[static_cast<std::size_t>(line)] = 0;
        if ((++line_solves_ & 15) == 0 && past_deadline()) {
            clear_queue();
            return Progress::TimedOut;
        }

        const bool is_row = line < height_;
        const std::int32_t number = is_row ? line : line - height_;
        std::size_t first = 0;
        std::size_t step = 1;
        std::span<Cell> cells;
        load_line(line, first, step, cells);
        const Clue& clue = is_row ? puzzle_.rows()[static_cast<std::size_t>(number)]
                                  : puzzle_.columns()[static_cast<std::size_t>(number)];
        Deduction deduction;
        deduction.line = LineRef{is_row ? Axis::Row : Axis::Column, number};
        if (!line_solver_.solve(clue, cells)) {
            failed_line_ = deduction.line;
            clear_queue();
            if (report) {
                deduction.kind = Deduction::Kind::NoArrangement;
                emit(deduction);
            }
            return Progress::Contradiction;
        }
        for (std::size_t p = 0; p < cells.size(); ++p) {
            if (cells[p] == before_[p]) continue;
            const auto index = static_cast<std::int32_t>(first + p * step);
            cells_[static_cast<std::size_t>(index)] = cells[p];
            trail_.push_back(index);
            // The line itself is at its fixpoint: only the crossing line needs another look.
            enqueue(is_row ? height_ + index % width_ : index / width_);
            if (report) deduction.fixed.emplace_back(ref(index), cells[p]);
        }
        if (report && !deduction.fixed.empty()) emit(deduction);
    }
    return Progress::Consistent;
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
    std::vector<std::uint8_t> counted;
    std::vector<CountRange> ranges;
    for (const Axis axis : {Axis::Row, Axis::Column}) {
        const bool rows = axis == Axis::Row;
        const std::vector<Clue>& lines = rows ? puzzle_.rows() : puzzle_.columns();
        const std::vector<Clue>& crossing = rows ? puzzle_.columns() : puzzle_.rows();
        const std::size_t length = crossing.size();
        for (const std::int32_t modulus : counting_moduli) {
            // A class of single lines says nothing that line solving does not.
            if (modulus > 1 && static_cast<std::size_t>(modulus) >= length) continue;
            for (std::int32_t residue = 0; residue < modulus; ++residue) {
                if (past_deadline()) return Progress::TimedOut;
                counted.assign(length, 0);
                std::int64_t total = 0;
                for (std::size_t p = static_cast<std::size_t>(residue); p < length; p += static_cast<std::size_t>(modulus)) {
                    counted[p] = 1;
                    total += clue_sum(crossing[p]);
                }
                ranges.clear();
                std::int64_t sum_least = 0;
                std::int64_t sum_most = 0;
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    const std::int32_t line = rows ? static_cast<std::int32_t>(l) : height_ + static_cast<std::int32_t>(l);
                    std::size_t first = 0;
                    std::size_t step = 1;
                    std::span<Cell> cells;
                    load_line(line, first, step, cells);
                    const std::optional<CountRange> range = line_solver_.count_range(lines[l], cells, counted);
                    if (!range) {
                        failed_line_ = LineRef{axis, static_cast<std::int32_t>(l)};
                        return Progress::Contradiction;
                    }
                    ranges.push_back(*range);
                    sum_least += range->least;
                    sum_most += range->most;
                }
                const LineClass counted_class{modulus, residue};
                if (sum_least > total || sum_most < total) {
                    Deduction deduction;
                    deduction.kind = Deduction::Kind::CountMismatch;
                    deduction.line = LineRef{axis, 0};
                    deduction.counted = counted_class;
                    deduction.total = total;
                    emit(deduction);
                    return Progress::Contradiction;
                }
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    const CountRange range = ranges[l];
                    if (range.least == range.most) continue;
                    Extreme extreme = Extreme::Least;
                    if (total - (sum_least - range.least) == range.least) {
                        extreme = Extreme::Least;
                    } else if (total - (sum_most - range.most) == range.most) {
                        extreme = Extreme::Most;
                    } else {
                        continue;
                    }
                    const std::int32_t line = rows ? static_cast<std::int32_t>(l) : height_ + static_cast<std::int32_t>(l);
                    std::size_t first = 0;
                    std::size_t step = 1;
                    std::span<Cell> cells;
                    load_line(line, first, step, cells);
                    if (!line_solver_.solve_at_extreme(lines[l], cells, counted, extreme)) return Progress::Contradiction;
                    Deduction deduction;
                    deduction.kind = Deduction::Kind::Count;
                    deduction.line = LineRef{axis, static_cast<std::int32_t>(l)};
                    deduction.counted = counted_class;
                    deduction.extreme = extreme;
                    deduction.total = total;
                    for (std::size_t p = 0; p < cells.size(); ++p) {
                        if (cells[p] == before_[p]) continue;
                        const auto index = static_cast<std::int32_t>(first + p * step);
                        assign(index, cells[p]);
                        changed = true;
                        if (trace_ != nullptr) deduction.fixed.emplace_back(ref(index), cells[p]);
                    }
                    if (!deduction.fixed.empty()) emit(deduction);
                }
            }
        }
    }
    return Progress::Consistent;
}

// Probing: each Unknown cell is tried both ways with line propagation. A value that ends in a
// contradiction fixes the other; cells that both values fix alike are fixed. The cells are
// visited round and round until a whole round fixes nothing.
Progress Reasoner::probe(bool& changed, std::int64_t& probes) {
    const auto count = static_cast<std::int32_t>(cells_.size());
    std::vector<std::pair<std::int32_t, Cell>> agreed;
    std::int32_t quiet = 0;  // cells visited since the last one that fixed something
    std::int32_t cell = count > 0 ? count - 1 : 0;
    while (quiet < count) {
        cell = cell + 1 == count ? 0 : cell + 1;
        ++quiet;
        if (cells_[static_cast<std::size_t>(cell)] != Cell::Unknown) continue;
        if (past_deadline()) return Progress::TimedOut;
        ++probes;

        const std::size_t mark = trail_.size();
        assign(cell, Cell::Filled);
        const Progress filled = propagate_lines(false);
        const std::optional<LineRef> filled_failure = failed_line_;
        ++round_;
        if (filled == Progress::Consistent) {
            for (std::size_t p = mark; p < trail_.size(); ++p) {
                const auto fixed = static_cast<std::size_t>(trail_[p]);
                seen_value_[fixed] = cells_[fixed];
                seen_round_[fixed] = round_;
            }
        }
        undo(mark);
        if (filled == Progress::TimedOut) return Progress::TimedOut;

        assign(cell, Cell::Empty);
        const Progress empty = propagate_lines(false);
        const std::optional<LineRef> empty_failure = failed_line_;
        if (empty == Progress::TimedOut) {
            undo(mark);
            return Progress::TimedOut;
        }
        if (filled == Progress::Contradiction && empty == Progress::Contradiction) {
            undo(mark);
            return Progress::Contradiction;
        }
        if (filled == Progress::Contradiction || empty == Progress::Contradiction) {
            const Cell wrong = filled == Progress::Contradiction ? Cell::Filled : Cell::Empty;
            // Redo the surviving value as a certain one, so that its line deductions are reported.
            undo(mark);
            Deduction deduction;
            deduction.kind = Deduction::Kind::ProbeContradiction;
            deduction.line = (wrong == Cell::Filled ? filled_failure : empty_failure).value_or(LineRef{});
            deduction.cell = ref(cell);
            deduction.value = wrong;
            emit(deduction);
            assign(cell, opposite(wrong));
            const Progress again = propagate_lines(true);
            if (again != Progress::Consistent) return again;
            changed = true;
            quiet = 0;
            continue;
        }

        // Both values are possible: keep what they agree on.
        agreed.clear();
        for (std::size_t p = mark; p < trail_.size(); ++p) {
            const std::int32_t fixed = trail_[p];
            const auto at = static_cast<std::size_t>(fixed);
            if (fixed != cell && seen_round_[at] == round_ && seen_value_[at] == cells_[at]) {
                agreed.emplace_back(fixed, cells_[at]);
            }
        }
        undo(mark);
        if (agreed.empty()) continue;
        if (trace_ != nullptr) {
            Deduction deduction;
            deduction.kind = Deduction::Kind::ProbeAgreement;
            deduction.cell = ref(cell);
            for (const auto& [fixed, value] : agreed) deduction.fixed.emplace_back(ref(fixed), value);
            emit(deduction);
        }
        for (const auto& [fixed, value] : agreed) assign(fixed, value);
        const Progress again = propagate_lines(true);
        if (again != Progress::Consistent) return again;
        changed = true;
        quiet = 0;
    }
    return Progress::Consistent;
}

}  // namespace nonogram::complete
