// Colour line propagation over a trail, counting colour by colour, and probing each colour.
#include "complete/colour_reasoning.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>

namespace nonogram::complete {
namespace {

// As for black and white (reasoning.cpp): all lines, then by index modulo 2 and 3.
constexpr std::array<std::int32_t, 3> counting_moduli{1, 2, 3};

std::int64_t colour_sum(const ColourClue& clue, std::int32_t colour) {
    std::int64_t sum = 0;
    for (const ColourBlock block : clue) sum += block.colour == colour ? block.length : 0;
    return sum;
}

}  // namespace

ColourReasoner::ColourReasoner(const ColourPuzzle& puzzle, std::optional<Deadline> deadline, const StopRequest* stop,
                               const ColourTraceHook* trace)
    : puzzle_(puzzle),
      width_(puzzle.width()),
      height_(puzzle.height()),
      line_count_(width_ + height_),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), puzzle.all_colours()),
      queue_(static_cast<std::size_t>(line_count_)),
      before_(static_cast<std::size_t>(std::max(width_, height_))),
      line_(before_.size()),
      deadline_(deadline),
      stop_(stop != nullptr && *stop ? stop : nullptr),
      trace_(trace != nullptr && *trace ? trace : nullptr) {}

ColourGrid ColourReasoner::grid() const {
    ColourGrid grid(width_, height_, 0);
    grid.cells() = cells_;
    return grid;
}

std::int64_t ColourReasoner::open_cells() const {
    return static_cast<std::int64_t>(
        std::count_if(cells_.begin(), cells_.end(), [](Colours cell) { return !decided(cell); }));
}

bool ColourReasoner::past_deadline() const {
    return (deadline_ && std::chrono::steady_clock::now() >= *deadline_) || (stop_ != nullptr && (*stop_)());
}

void ColourReasoner::emit(const ColourDeduction& deduction) const {
    if (trace_ != nullptr) (*trace_)(deduction);
}

void ColourReasoner::set(std::int32_t index, Colours value) {
    Colours& cell = cells_[static_cast<std::size_t>(index)];
    trail_.emplace_back(index, cell);
    cell = value;
}

bool ColourReasoner::restrict(std::int32_t index, Colours allowed) {
    const Colours current = cells_[static_cast<std::size_t>(index)];
    const Colours narrowed = current & allowed;
    if (narrowed == current) return true;
    if (narrowed == 0) return false;
    set(index, narrowed);
    queue_.push(index / width_);
    queue_.push(height_ + index % width_);
    return true;
}

void ColourReasoner::undo(std::size_t mark) {
    while (trail_.size() > mark) {
        cells_[static_cast<std::size_t>(trail_.back().first)] = trail_.back().second;
        trail_.pop_back();
    }
}

Progress ColourReasoner::start(const ColourGrid* given) {
    for (std::int32_t line = 0; line < line_count_; ++line) queue_.push(line);
    if (given == nullptr || given->width() != width_ || given->height() != height_) return Progress::Consistent;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (!restrict(static_cast<std::int32_t>(i), given->cells()[i])) return Progress::Contradiction;
    }
    return Progress::Consistent;
}

void ColourReasoner::load_line(std::int32_t line, std::size_t& first, std::size_t& step, std::span<Colours>& cells) {
    const bool is_row = line < height_;
    const std::int32_t number = is_row ? line : line - height_;
    first =
        is_row ? static_cast<std::size_t>(number) * static_cast<std::size_t>(width_) : static_cast<std::size_t>(number);
    step = is_row ? 1 : static_cast<std::size_t>(width_);
    cells = std::span<Colours>(line_.data(), static_cast<std::size_t>(is_row ? width_ : height_));
    for (std::size_t p = 0; p < cells.size(); ++p) {
        before_[p] = cells_[first + p * step];
        cells[p] = before_[p];
    }
}

const ColourClue& ColourReasoner::clue_of_line(std::int32_t line) const {
    return line < height_ ? puzzle_.rows()[static_cast<std::size_t>(line)]
                          : puzzle_.columns()[static_cast<std::size_t>(line - height_)];
}

LineRef ColourReasoner::line_ref(std::int32_t line) const {
    return line < height_ ? LineRef{Axis::Row, line} : LineRef{Axis::Column, line - height_};
}

Progress ColourReasoner::propagate(bool report) {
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

bool ColourReasoner::solve_line(std::int32_t line, bool report) {
    std::size_t first = 0;
    std::size_t step = 1;
    std::span<Colours> cells;
    load_line(line, first, step, cells);
    ColourDeduction deduction;
    deduction.line = line_ref(line);
    if (!line_solver_.solve(clue_of_line(line), cells)) {
        failed_line_ = deduction.line;
        failed_index_ = line;
        if (report) {
            deduction.kind = ColourDeduction::Kind::NoArrangement;
            emit(deduction);
        }
        return false;
    }
    const bool is_row = line < height_;
    for (std::size_t p = 0; p < cells.size(); ++p) {
        if (cells[p] == before_[p]) continue;
        const auto index = static_cast<std::int32_t>(first + p * step);
        set(index, cells[p]);
        // The line itself is at its fixpoint: only the crossing line needs another look.
        queue_.push(is_row ? height_ + index % width_ : index / width_);
        if (report) deduction.narrowed.emplace_back(ref(index), cells[p]);
    }
    if (report && !deduction.narrowed.empty()) emit(deduction);
    return true;
}

// Counting, colour by colour, as reasoning.cpp counts filled cells: the crossing lines of one
// class hold T cells of colour c, the sum of their clues' blocks of that colour; when the fewest
// each line can put there already add up to T (or the most do), every line takes its extreme.
Progress ColourReasoner::count(bool& changed) {
    for (std::int32_t colour = 1; colour <= puzzle_.colour_count(); ++colour) {
        for (const Axis axis : {Axis::Row, Axis::Column}) {
            const std::int32_t crossing = axis == Axis::Row ? width_ : height_;
            for (const std::int32_t modulus : counting_moduli) {
                if (modulus > 1 && modulus >= crossing) continue;
                for (std::int32_t residue = 0; residue < modulus; ++residue) {
                    if (past_deadline()) return Progress::TimedOut;
                    const Progress progress = count_class(axis, LineClass{modulus, residue}, colour, changed);
                    if (progress != Progress::Consistent) return progress;
                }
            }
        }
    }
    return Progress::Consistent;
}

std::int64_t ColourReasoner::mark_class(Axis axis, LineClass counted, std::int32_t colour) {
    const std::vector<ColourClue>& crossing = axis == Axis::Row ? puzzle_.columns() : puzzle_.rows();
    counted_.assign(crossing.size(), 0);
    std::int64_t total = 0;
    const auto modulus = static_cast<std::size_t>(counted.modulus);
    for (auto p = static_cast<std::size_t>(counted.residue); p < crossing.size(); p += modulus) {
        counted_[p] = 1;
        total += colour_sum(crossing[p], colour);
    }
    return total;
}

bool ColourReasoner::gather_ranges(Axis axis, std::int32_t colour, CountSums& sums) {
    const std::int32_t lines = axis == Axis::Row ? height_ : width_;
    ranges_.clear();
    for (std::int32_t l = 0; l < lines; ++l) {
        const std::int32_t line = axis == Axis::Row ? l : height_ + l;
        std::size_t first = 0;
        std::size_t step = 1;
        std::span<Colours> cells;
        load_line(line, first, step, cells);
        const std::optional<CountRange> range = line_solver_.count_range(clue_of_line(line), cells, counted_, colour);
        if (!range) {
            failed_line_ = LineRef{axis, l};
            failed_index_ = line;
            return false;
        }
        ranges_.push_back(*range);
        sums.least += range->least;
        sums.most += range->most;
    }
    return true;
}

Progress ColourReasoner::count_class(Axis axis, LineClass counted, std::int32_t colour, bool& changed) {
    const std::int64_t total = mark_class(axis, counted, colour);
    CountSums sums;
    if (!gather_ranges(axis, colour, sums)) return Progress::Contradiction;
    if (sums.least > total || sums.most < total) {
        ColourDeduction deduction;
        deduction.kind = ColourDeduction::Kind::CountMismatch;
        deduction.line = LineRef{axis, 0};
        deduction.counted = counted;
        deduction.colour = colour;
        deduction.total = total;
        emit(deduction);
        failed_index_ = -1;
        return Progress::Contradiction;
    }
    for (std::size_t l = 0; l < ranges_.size(); ++l) {
        const CountRange range = ranges_[l];
        if (range.least == range.most) continue;
        Extreme extreme = Extreme::Least;
        if (total - (sums.least - range.least) == range.least) {
            extreme = Extreme::Least;
        } else if (total - (sums.most - range.most) == range.most) {
            extreme = Extreme::Most;
        } else {
            continue;
        }
        ColourDeduction settled;
        settled.kind = ColourDeduction::Kind::Count;
        settled.line = LineRef{axis, static_cast<std::int32_t>(l)};
        settled.counted = counted;
        settled.colour = colour;
        settled.extreme = extreme;
        settled.total = total;
        if (!settle_at_extreme(std::move(settled), changed)) return Progress::Contradiction;
    }
    return Progress::Consistent;
}

bool ColourReasoner::settle_at_extreme(ColourDeduction deduction, bool& changed) {
    const std::int32_t line = deduction.line.axis == Axis::Row ? deduction.line.index : height_ + deduction.line.index;
    std::size_t first = 0;
    std::size_t step = 1;
    std::span<Colours> cells;
    load_line(line, first, step, cells);
    if (!line_solver_.solve_at_extreme(clue_of_line(line), cells, counted_, deduction.colour, deduction.extreme)) {
        failed_index_ = line;
        return false;
    }
    for (std::size_t p = 0; p < cells.size(); ++p) {
        if (cells[p] == before_[p]) continue;
        const auto index = static_cast<std::int32_t>(first + p * step);
        restrict(index, cells[p]);
        changed = true;
        if (trace_ != nullptr) deduction.narrowed.emplace_back(ref(index), cells[p]);
    }
    if (!deduction.narrowed.empty()) emit(deduction);
    return true;
}

// Probing: each open cell is tried with each of its colours, with line propagation. A colour
// that ends in a contradiction is taken away; a cell that every other colour's branch narrows is
// narrowed to what those branches allow it together. Rounds go on until one narrows nothing.
Progress ColourReasoner::probe(bool& changed, std::int64_t& probes) {
    const auto count = static_cast<std::int32_t>(cells_.size());
    std::int32_t quiet = 0;
    std::int32_t cell = count > 0 ? count - 1 : 0;
    while (quiet < count) {
        cell = cell + 1 == count ? 0 : cell + 1;
        ++quiet;
        if (decided(cells_[static_cast<std::size_t>(cell)])) continue;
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

namespace {

// The cells a consistent branch narrowed, and what they may have there, into the cells narrowed
// in every branch so far with the union of their colours.
void merge_branch(std::map<std::int32_t, Colours>& agreed, const std::map<std::int32_t, Colours>& here, bool first) {
    if (first) {
        agreed = here;
        return;
    }
    for (auto it = agreed.begin(); it != agreed.end();) {
        const auto found = here.find(it->first);
        if (found == here.end()) {
            it = agreed.erase(it);
            continue;
        }
        it->second |= found->second;
        ++it;
    }
}

}  // namespace

Progress ColourReasoner::try_colours(std::int32_t cell, Probe& probe) {
    bool first_branch = true;
    for (Colours left = probe.options; left != 0; left &= left - 1) {
        const Colours value = left & (~left + 1);
        const std::size_t at = mark();
        restrict(cell, value);
        const Progress progress = propagate(false);
        if (progress == Progress::TimedOut) {
            undo(at);
            return progress;
        }
        if (progress == Progress::Contradiction) {
            probe.wrong |= value;
            probe.failure = failed_line_;
        } else {
            std::map<std::int32_t, Colours> here;
            for (std::size_t p = at; p < trail_.size(); ++p) {
                const std::int32_t index = trail_[p].first;
                if (index != cell) here[index] = cells_[static_cast<std::size_t>(index)];
            }
            merge_branch(probe.agreed, here, first_branch);
            first_branch = false;
        }
        undo(at);
    }
    return Progress::Consistent;
}

Progress ColourReasoner::probe_cell(std::int32_t cell, bool& fixed) {
    Probe probe;
    probe.options = cells_[static_cast<std::size_t>(cell)];
    if (try_colours(cell, probe) == Progress::TimedOut) return Progress::TimedOut;
    if (probe.wrong == probe.options) return Progress::Contradiction;
    if (probe.wrong != 0) {
        ColourDeduction deduction;
        deduction.kind = ColourDeduction::Kind::ProbeContradiction;
        deduction.line = probe.failure.value_or(LineRef{});
        deduction.cell = ref(cell);
        deduction.value = probe.wrong;
        emit(deduction);
        restrict(cell, probe.options & ~probe.wrong);
        fixed = true;
        return propagate(true);
    }
    // Cells narrowed alike whatever the colour: the branches' union is all they may have.
    ColourDeduction deduction;
    deduction.kind = ColourDeduction::Kind::ProbeAgreement;
    deduction.cell = ref(cell);
    for (const auto& [index, allowed] : probe.agreed) {
        const Colours current = cells_[static_cast<std::size_t>(index)];
        if ((current & allowed) != current) deduction.narrowed.emplace_back(ref(index), current & allowed);
    }
    if (deduction.narrowed.empty()) return Progress::Consistent;
    emit(deduction);
    for (const auto& [place, allowed] : deduction.narrowed) restrict(place.row * width_ + place.column, allowed);
    fixed = true;
    return propagate(true);
}

}  // namespace nonogram::complete
