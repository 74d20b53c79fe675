// The complete solver's entry: line solving alone, the whole solve, the lines at odds, and which
// searches this build has. Its types are in solve_types.h, its trace's sentences in trace_text.h.
#pragma once

#include <optional>
#include <string>

#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::complete {

/// Solves lines until none can fix another cell, starting from every line and then only from
/// lines with a newly fixed cell. The result is the same in whatever order lines are taken.
[[nodiscard]] LineSolveResult solve_by_lines(const Puzzle& puzzle, std::optional<Deadline> deadline = std::nullopt,
                                             const TraceHook& trace = {});

/// True when this build has the CaDiCaL search (the CMake option NONOGRAM_CADICAL).
[[nodiscard]] bool cadical_available();

/// The name of a backend, for people: "automatic", "builtin", "cadical".
[[nodiscard]] std::string backend_name(Backend backend);

/// Solves the puzzle completely. First line solving and counting run to a common fixpoint
/// (and probing, if asked); they solve most puzzles outright. Whatever stays Unknown goes to
/// the search chosen by `options.backend`, asked again with the solutions found so far
/// excluded until the limit is reached or none is left. Never throws for a want of solutions or
/// time: the verdict says.
[[nodiscard]] SearchResult solve_complete(const Puzzle& puzzle, const SearchOptions& options = {});

/// Finds a small set of lines that cannot hold together, for a puzzle without solution: lines
/// are left out one by one while what remains still has no solution, each step checked by a
/// solve of the remaining lines alone. The solves use `options.deadline`, `stop`, `given` and
/// `backend` (Automatic means Builtin here: it tells which lines took part, which shortens the
/// trials); the other options are ignored. The lines found are never wrong: when the deadline
/// comes first, they are the last set proved, not minimal.
[[nodiscard]] ContradictoryLines contradictory_lines(const Puzzle& puzzle, const SearchOptions& options = {});

}  // namespace nonogram::complete
