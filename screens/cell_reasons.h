// Why each cell of a keypad screen's grid shows what it shows: the deduction that settled it,
// the search, or nothing yet.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::screens {

/// How much reasoning a trace replays.
enum class TraceDepth {
    Lines,     ///< line solving alone, as Go does
    Counting,  ///< lines and counting to their fixpoint, as the whole solve does before it searches
    Probing,   ///< and probing, as hints do
};

/// What settled a cell.
enum class CellOrigin : std::uint8_t {
    Open,         ///< nothing yet: the cell is shown undetermined, or not at all
    Reasoned,     ///< a deduction, `CellReasons::deduction_of` tells which
    Searched,     ///< the search: no deduction of the trace settles it
    OnePicture,   ///< shown as in one of several pictures that fit
    Differs,      ///< shown as in one picture, the other way in another
    Contradicted, ///< painted by a solve that found the clues contradicting each other
};

/// The origins of the cells of one grid, with the deductions they came from. The cells that a
/// solve settled are kept as one pending trace (the reasoning from the cells known before it)
/// and explained when first asked, so that the solve itself costs nothing more.
class CellReasons {
public:
    CellReasons() = default;
    /// Every cell Open.
    CellReasons(std::int32_t width, std::int32_t height);

    /// Cell `index` (row after row) was settled by `deduction`.
    void record(const std::vector<std::pair<complete::CellRef, complete::Cell>>& cells,
                const complete::Deduction& deduction);
    /// Sets every cell to `origin` and forgets any pending trace.
    void set_all(CellOrigin origin);
    /// Sets one cell to `origin` (Open, Searched, OnePicture, Differs).
    void set(std::int32_t index, CellOrigin origin);

    /// The cells marked in `pending` (one per cell, non-zero to explain) are explained by the
    /// reasoning of `depth` from `from`, when first asked; those it does not settle get
    /// `fallback`. A trace still pending is replayed first.
    void defer(const complete::Puzzle& puzzle, const complete::Grid& from, TraceDepth depth,
               std::vector<std::uint8_t> pending, CellOrigin fallback);

    /// The origin of cell `index`, replaying a pending trace if the cell waits for it (within
    /// `budget` of reasoning; what the budget does not reach is given the fallback).
    [[nodiscard]] CellOrigin origin(std::int32_t index, std::chrono::milliseconds budget);
    /// The deduction of a Reasoned cell; nothing for any other.
    [[nodiscard]] const complete::Deduction* deduction_of(std::int32_t index) const;

private:
    struct Pending {
        complete::Puzzle puzzle;
        complete::Grid from;
        TraceDepth depth;
        std::vector<std::uint8_t> cells;
        CellOrigin fallback;
    };
    void replay(std::chrono::milliseconds budget);
    // The index of a cell of the grid, row after row; nothing for a cell outside it.
    [[nodiscard]] std::optional<std::size_t> index_of(complete::CellRef cell) const;

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<CellOrigin> origins_;
    std::vector<std::int32_t> steps_;  // Reasoned cells: index into deductions_
    std::vector<complete::Deduction> deductions_;
    std::optional<Pending> pending_;
};

/// Replays the reasoning of `depth` from `from` until it settles nothing more or the deadline
/// passes, and hands each deduction that settles a cell to `settled`, in the order they are made.
void trace_reasoning(const complete::Puzzle& puzzle, const complete::Grid& from, TraceDepth depth,
                     complete::Deadline deadline, const complete::TraceHook& settled);

}  // namespace nonogram::screens
