// The colour solve's vocabulary: its deductions and trace, the options of a solve and what it
// gives. Lines, cells, deadlines, stops and verdicts are those of the black-and-white solve.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "complete/colour_puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::complete {

/// One step of reasoning on a colour puzzle, as the trace reports it.
struct ColourDeduction {
    enum class Kind {
        Line,                ///< solving `line` narrowed the cells of `narrowed`
        NoArrangement,       ///< `line` has no arrangement left
        Count,               ///< `line` must put the `extreme` number of cells of `colour` on `counted` lines
        CountMismatch,       ///< the lines of `line.axis` cannot put `total` cells of `colour` on `counted` lines
        ProbeContradiction,  ///< `cell` of the colours `value` leaves `line` without an arrangement
        ProbeAgreement,      ///< every colour of `cell` leads to the cells of `narrowed`
        Search,              ///< one search call on the `total` cells left: `found` a solution or none
    };
    Kind kind = Kind::Line;
    LineRef line;
    CellRef cell;
    Colours value = 0;
    std::int32_t colour = 0;
    LineClass counted;
    Extreme extreme = Extreme::Least;
    std::int64_t total = 0;
    bool found = false;
    /// Each cell narrowed and the colours it may still have.
    std::vector<std::pair<CellRef, Colours>> narrowed;
};

/// Called with each deduction as it is made.
using ColourTraceHook = std::function<void(const ColourDeduction&)>;

/// What line solving alone gives on a colour puzzle.
struct ColourLineSolveResult {
    LineSolveResult::Status status = LineSolveResult::Status::Fixpoint;
    ColourGrid grid;
    std::optional<LineRef> failed_line;
    std::int64_t line_solves = 0;
};

struct ColourSearchOptions {
    /// The search stops once it has found this many solutions (values below 1 count as 1).
    std::int32_t solution_limit = 1;
    std::optional<Deadline> deadline;
    StopRequest stop;
    ColourTraceHook trace;
    /// Probe every open cell with each of its colours before searching.
    bool probe = false;
    /// Colours known before the solve; used only when it has the puzzle's sides.
    std::optional<ColourGrid> given;
    /// Builtin, or Cadical where it is built in; Automatic takes the builtin search first and,
    /// where CaDiCaL is built in, goes over to it past `builtin_first_conflicts`.
    Backend backend = Backend::Automatic;
    /// As SearchOptions: up to eight searches at once, the builtin search on the puzzle and on
    /// each of its turns (and CaDiCaL where it is built in), once the builtin search alone has not
    /// settled it within `race_after_conflicts`. Ignored with a trace.
    std::int32_t searches_at_once = 1;
    /// Fewer than for black and white: a colour conflict costs more to explain, and past a few
    /// hundred CaDiCaL is often the faster; 30 at most past 1024 open cells (see
    /// `builtin_first_conflicts` in colour_solver.cpp).
    std::int64_t race_after_conflicts = 250;
};

struct ColourSearchResult {
    SearchResult::Verdict verdict = SearchResult::Verdict::None;
    std::vector<ColourGrid> solutions;
    /// Colours that hold in every solution, as far as established.
    ColourGrid known;
    SearchStats stats;
};

}  // namespace nonogram::complete
