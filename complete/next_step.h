// One step of reasoning from the cells known so far: what a hint shows a person.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::complete {

/// The step `next_step` found, or why there is none.
struct NextStep {
    enum class Status {
        Found,          ///< `deduction` settles the cells of `settled`, at least one
        Contradiction,  ///< the known cells admit no solution; `deduction` is the line or count at fault
        Complete,       ///< no cell is Unknown, and every line holds
        Stuck,          ///< no line, no count and no probe settles a cell: only a guess goes further
        TimedOut,       ///< the deadline passed (or a stop was asked) before a step was found
    };
    Status status = Status::Stuck;
    /// Found: a Line, Count, ProbeContradiction or ProbeAgreement deduction. Contradiction: a
    /// NoArrangement deduction of the line without arrangement (when one is known) or the
    /// CountMismatch.
    Deduction deduction;
    /// Found: the cells the step settles with their values (for a ProbeContradiction the probed
    /// cell, with the value that survives).
    std::vector<std::pair<CellRef, Cell>> settled;
};

/// The first step that settles at least one Unknown cell of `given`, tried in this order:
/// solving one line (of all lines that settle a cell, the one that settles the most, rows before
/// columns on a tie); counting over a class of lines; probing, where each Unknown cell in turn,
/// row after row, is tried both ways with line propagation. A `given` of other sides than the
/// puzzle's counts as every cell Unknown. The deadline and `stop` bound the counting and the
/// probing; the line step is always taken.
[[nodiscard]] NextStep next_step(const Puzzle& puzzle, const Grid& given, std::optional<Deadline> deadline = std::nullopt,
                                 const StopRequest& stop = {});

}  // namespace nonogram::complete
