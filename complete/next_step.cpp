// One step from given cells: the best single line, else the reasoner's first count or probe.
#include "complete/next_step.h"

#include <span>

#include "complete/line_solver.h"
#include "complete/reasoning.h"

namespace nonogram::complete {
namespace {

// The cells of one line of `grid` into `cells`, and their grid indices into `at`.
void read_line(const Grid& grid, LineRef line, std::vector<Cell>& cells, std::vector<CellRef>& at) {
    const bool row = line.axis == Axis::Row;
    const std::int32_t length = row ? grid.width() : grid.height();
    cells.clear();
    at.clear();
    for (std::int32_t p = 0; p < length; ++p) {
        const CellRef cell = row ? CellRef{line.index, p} : CellRef{p, line.index};
        cells.push_back(grid.at(cell.row, cell.column));
        at.push_back(cell);
    }
}

// Every line solved alone from `known`: the one that settles the most cells (Found), the first
// without arrangement (Contradiction), or Stuck when none settles a cell.
NextStep best_line_step(const Puzzle& puzzle, const Grid& known) {
    LineSolver solver;
    NextStep best;
    std::vector<Cell> cells;
    std::vector<CellRef> at;
    for (const Axis axis : {Axis::Row, Axis::Column}) {
        const std::vector<Clue>& clues = axis == Axis::Row ? puzzle.rows() : puzzle.columns();
        for (std::size_t index = 0; index < clues.size(); ++index) {
            const LineRef line{axis, static_cast<std::int32_t>(index)};
            read_line(known, line, cells, at);
            const std::vector<Cell> before = cells;
            if (!solver.solve(clues[index], std::span<Cell>(cells))) {
                NextStep failed;
                failed.status = NextStep::Status::Contradiction;
                failed.deduction.kind = Deduction::Kind::NoArrangement;
                failed.deduction.line = line;
                return failed;
            }
            std::vector<std::pair<CellRef, Cell>> fixed;
            for (std::size_t p = 0; p < cells.size(); ++p) {
                if (cells[p] != before[p]) fixed.emplace_back(at[p], cells[p]);
            }
            if (fixed.size() <= best.settled.size()) continue;
            best.status = NextStep::Status::Found;
            best.deduction = Deduction{};
            best.deduction.kind = Deduction::Kind::Line;
            best.deduction.line = line;
            best.deduction.fixed = fixed;
            best.settled = std::move(fixed);
        }
    }
    return best;
}

NextStep found(const Deduction& deduction) {
    NextStep step;
    step.deduction = deduction;
    switch (deduction.kind) {
        case Deduction::Kind::NoArrangement:
        case Deduction::Kind::CountMismatch:
            step.status = NextStep::Status::Contradiction;
            return step;
        case Deduction::Kind::ProbeContradiction:
            step.settled.emplace_back(deduction.cell, opposite(deduction.value));
            break;
        default:
            step.settled = deduction.fixed;
            break;
    }
    step.status = NextStep::Status::Found;
    return step;
}

NextStep without_step(Progress progress, const Reasoner& reasoner) {
    NextStep step;
    if (progress == Progress::TimedOut) {
        step.status = NextStep::Status::TimedOut;
    } else if (progress == Progress::Contradiction) {
        step.status = NextStep::Status::Contradiction;
        step.deduction.kind = Deduction::Kind::NoArrangement;
        step.deduction.line = reasoner.failed_line().value_or(LineRef{});
    }
    return step;
}

}  // namespace

NextStep next_step(const Puzzle& puzzle, const Grid& given, std::optional<Deadline> deadline,
                   const StopRequest& stop) {
    const bool fits = given.width() == puzzle.width() && given.height() == puzzle.height();
    const Grid known = fits ? given : Grid(puzzle.width(), puzzle.height());
    NextStep step = best_line_step(puzzle, known);
    if (step.status != NextStep::Status::Stuck) return step;
    if (known.complete()) {
        step.status = NextStep::Status::Complete;
        return step;
    }

    // Every line is at its fixpoint: the reasoner's first count or probe is a step from `known`
    // itself. Once it is reported the reasoner is stopped; what it did after is dropped.
    std::optional<Deduction> first;
    const TraceHook keep_first = [&first](const Deduction& deduction) {
        if (!first) first = deduction;
    };
    const StopRequest stop_after_first = [&first, &stop] { return first.has_value() || (stop && stop()); };
    Reasoner reasoner(puzzle, deadline, &stop_after_first, &keep_first);
    Progress progress = reasoner.start(&known);
    if (progress == Progress::Consistent) progress = reasoner.propagate();
    bool changed = false;
    if (progress == Progress::Consistent) progress = reasoner.count(changed);
    if (first) return found(*first);
    std::int64_t probes = 0;
    if (progress == Progress::Consistent) progress = reasoner.probe(changed, probes);
    if (first) return found(*first);
    return without_step(progress, reasoner);
}

}  // namespace nonogram::complete
