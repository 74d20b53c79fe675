// The complete solver's entry for colour puzzles: line solving alone, and the whole solve with
// its search or race. The black-and-white entry is solver.h; this one shares its verdicts.
#pragma once

#include <optional>

#include "complete/colour_puzzle.h"
#include "complete/colour_types.h"

namespace nonogram::complete {

/// Solves lines until none can narrow another cell (the colour line solver, from every line and
/// then only from lines with a newly narrowed cell).
[[nodiscard]] ColourLineSolveResult solve_colour_by_lines(const ColourPuzzle& puzzle,
                                                          std::optional<Deadline> deadline = std::nullopt,
                                                          const ColourTraceHook& trace = {});

/// Solves a colour puzzle completely: line solving and counting per colour to their fixpoint
/// (probing too if asked), then the search for what stays open, asked again with the solutions
/// found excluded until the limit or none is left. Never throws for a want of solutions or time.
[[nodiscard]] ColourSearchResult solve_colour(const ColourPuzzle& puzzle, const ColourSearchOptions& options = {});

/// The trace's sentence of a colour deduction, 1-based, colour c written `symbols[c]`:
/// "row 3 (3b 1d): c5-c7 b, c1 0, c2 b or d".
[[nodiscard]] std::string describe_colour(const ColourDeduction& deduction, const ColourPuzzle& puzzle,
                                          std::string_view symbols);

}  // namespace nonogram::complete
