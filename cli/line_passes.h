// Line logic counted in passes over the grid, as a person solving on paper goes over it.
#pragma once

#include <cstdint>
#include <optional>

#include "complete/colour_puzzle.h"
#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::cli {

/// What line logic in passes reached.
struct LinePasses {
    enum class Status {
        Fixpoint,       ///< no line can fix another cell; `grid` may hold Unknown cells
        Contradiction,  ///< some line has no arrangement left
        TimedOut,       ///< the deadline passed; `grid` holds what was fixed before
    };
    Status status = Status::Fixpoint;
    complete::Grid grid;
    /// The passes that fixed at least one cell. A pass solves every row (or every column) with
    /// the cells the passes before it fixed; passes go rows, columns, rows, ... from a pass of
    /// the rows, until one fixes nothing. Rows share no cell, so the order of the rows within a
    /// pass changes nothing: the count depends on the puzzle alone.
    std::int32_t passes = 0;
};

/// Line logic on `puzzle` in passes, to the same fixpoint as complete::solve_by_lines. A line is
/// solved again only when a crossing line has fixed one of its cells since, which gives the same
/// passes as solving every line each time. The deadline is looked at before each line.
[[nodiscard]] LinePasses solve_in_passes(const complete::Puzzle& puzzle,
                                         std::optional<complete::Deadline> deadline = std::nullopt);

/// What line logic in passes reached on a colour puzzle: as LinePasses, the cells' colours.
struct ColourLinePasses {
    LinePasses::Status status = LinePasses::Status::Fixpoint;
    complete::ColourGrid grid;
    std::int32_t passes = 0;
};

/// Line logic in passes on a colour puzzle, to the fixpoint of complete::solve_colour_by_lines.
[[nodiscard]] ColourLinePasses solve_colour_in_passes(const complete::ColourPuzzle& puzzle,
                                                      std::optional<complete::Deadline> deadline = std::nullopt);

}  // namespace nonogram::cli
