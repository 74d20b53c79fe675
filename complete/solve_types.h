// The complete solver's vocabulary: lines and cells, deductions, deadlines and stops, the
// options of a solve and what it gives. Shared by the solver's entry (solver.h) and its parts.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "complete/line_solver.h"
#include "complete/puzzle.h"

namespace nonogram::complete {

enum class Axis { Row, Column };

/// One row or column, 0-based.
struct LineRef {
    Axis axis = Axis::Row;
    std::int32_t index = 0;
    friend bool operator==(const LineRef&, const LineRef&) = default;
};

/// One cell, 0-based.
struct CellRef {
    std::int32_t row = 0;
    std::int32_t column = 0;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

/// The crossing lines whose index leaves `residue` when divided by `modulus`: "the even
/// columns" is {2, 0} seen from the rows.
struct LineClass {
    std::int32_t modulus = 2;
    std::int32_t residue = 0;
    friend bool operator==(const LineClass&, const LineClass&) = default;
};

/// One step of reasoning, as the trace reports it.
struct Deduction {
    enum class Kind {
        Line,                ///< solving `line` fixed the cells of `fixed`
        NoArrangement,       ///< `line` has no arrangement left
        Count,               ///< `line` must put the `extreme` number of filled cells on `counted` lines: `fixed`
        CountMismatch,       ///< the lines of `line.axis` cannot put `total` filled cells on `counted` lines
        ProbeContradiction,  ///< `cell` = `value` leaves `line` without an arrangement, so it is the opposite
        ProbeAgreement,      ///< both values of `cell` lead to the cells of `fixed`
        Search,              ///< one search call on the `total` cells left: `value` Filled found a solution, Empty none
    };
    Kind kind = Kind::Line;
    LineRef line;
    CellRef cell;
    Cell value = Cell::Unknown;
    LineClass counted;
    Extreme extreme = Extreme::Least;
    std::int64_t total = 0;  ///< Count, CountMismatch: filled cells the crossing lines hold; Search: cells left
    std::vector<std::pair<CellRef, Cell>> fixed;
};

/// Called with each deduction as it is made.
using TraceHook = std::function<void(const Deduction&)>;

/// When a solve gives up: a point of the steady clock.
using Deadline = std::chrono::steady_clock::time_point;

/// Asked now and then, as often as the clock, whether to give up early (a cancel button, or a
/// test that wants to stop at a given point); true stops the solve as a passed deadline does.
/// Always asked on the thread that called the solve: by the reasoning and the builtin search
/// between their steps, and about once a millisecond while the SAT search's own thread encodes
/// or solves.
using StopRequest = std::function<bool()>;

/// What line solving alone gives.
struct LineSolveResult {
    enum class Status {
        Fixpoint,       ///< no line can fix any more cells; `grid` may hold Unknown cells
        Contradiction,  ///< `failed_line` has no arrangement consistent with the others
        TimedOut,       ///< the deadline passed; `grid` holds what was fixed before
    };
    Status status = Status::Fixpoint;
    Grid grid;
    std::optional<LineRef> failed_line;
    std::int64_t line_solves = 0;
};

/// Which search settles the cells that reasoning leaves open.
enum class Backend {
    /// Builtin for up to 1024 open cells (it is the faster there) and where CaDiCaL's encoding
    /// would pass 2 million clauses (about 250 MB). In between, where CaDiCaL is built in, the
    /// builtin search first for up to 50 000 conflicts, then CaDiCaL from the start.
    Automatic,
    Builtin,  ///< the search of our own over the line solver (builtin_search.h); always built in
    Cadical,  ///< the SAT search on CaDiCaL (sat_search.h); Builtin where CaDiCaL is not built in
};

struct SearchOptions {
    /// The search stops once it has found this many solutions; 2 tells a unique puzzle from one
    /// with several. Values below 1 count as 1.
    std::int32_t solution_limit = 1;
    std::optional<Deadline> deadline;
    StopRequest stop;
    TraceHook trace;
    /// Probe every undecided cell both ways before searching. The search does not need it and
    /// is usually faster without; with it more of the grid is explained step by step.
    bool probe = false;
    /// Cells known before the solve starts; Unknown ones are to be found. Used only when it has
    /// the puzzle's sides.
    std::optional<Grid> given;
    Backend backend = Backend::Automatic;
    /// Lines whose clues are left out: any arrangement of their cells is allowed (and counting,
    /// which needs every clue, is not used). Lines outside the grid are ignored.
    std::vector<LineRef> dropped_lines;
    /// Searches that may run at once, where the automatic choice would take CaDiCaL and the
    /// builtin search alone has not settled the puzzle within `race_after_conflicts`: the
    /// builtin search and CaDiCaL, then the builtin search on the puzzle mirrored or with rows
    /// and columns swapped, then those eight again from the cells probing settles (up to
    /// seventeen), each on a thread of its own. The first to reach a verdict gives the result;
    /// on a puzzle with several solutions, which two are given then depends on which search
    /// finishes first. 1 (the default) runs one search after the other, and the same puzzle
    /// always gives the same result. Ignored with a trace and in builds without CaDiCaL.
    std::int32_t searches_at_once = 1;
    /// The conflicts the builtin search has alone before a race starts (Signed needs 289, Sierp
    /// 1061, MLP 1756; Thing 18 500, Gettys 45 500); 0 races at once.
    std::int64_t race_after_conflicts = 1000;
};

struct SearchStats {
    std::int64_t line_solves = 0;
    std::int64_t count_rounds = 0;    ///< passes of counting over every class of lines
    std::int64_t probes = 0;          ///< cells tried both ways
    std::int64_t searched_cells = 0;  ///< cells still Unknown when the search started; 0 if it did not
    std::int64_t search_calls = 0;    ///< calls of the search, one per solution asked
    std::int64_t clauses = 0;         ///< clauses given to the SAT solver (fewer when its encoding was cut short)
    std::int64_t conflicts = 0;       ///< conflicts of the builtin search
    std::int64_t decisions = 0;       ///< decisions of the builtin search
    /// The search that ran, Builtin or Cadical; Automatic when reasoning alone settled the puzzle.
    Backend backend = Backend::Automatic;
};

struct SearchResult {
    enum class Verdict {
        None,      ///< the clues admit no solution
        Unique,    ///< exactly one solution, `solutions[0]`
        Multiple,  ///< at least two; `solutions` holds the first two found
        Found,     ///< one solution found; the limit stopped the search before uniqueness was known
        TimedOut,  ///< the deadline passed (or a stop was requested); `solutions` holds any found before
    };
    Verdict verdict = Verdict::None;
    std::vector<Grid> solutions;
    /// Cells that hold in every solution, as far as established: by line solving, counting,
    /// probing and the search's own certain conclusions. The solution itself when unique.
    Grid known;
    SearchStats stats;
};

/// Lines of a puzzle without solution that cannot all hold together: with every other line's
/// clue left out, these alone admit no solution.
struct ContradictoryLines {
    enum class Status {
        Found,     ///< `lines` cannot hold together; a solve of them alone has proved it
        Solvable,  ///< the puzzle has a solution: there is nothing to find
        TimedOut,  ///< the deadline passed before the puzzle was shown to have no solution
    };
    Status status = Status::TimedOut;
    /// Found: rows first, then columns, each in order.
    std::vector<LineRef> lines;
    /// Found: leaving out any one of `lines` makes them solvable (each was tried). False when
    /// the deadline cut the trials short; `lines` still cannot hold together.
    bool minimal = false;
    std::int64_t solves = 0;  ///< solves run to find and check them
};

}  // namespace nonogram::complete
