// The solvers' entry points: reasoning, then the search chosen, or a race of searches.
#include "complete/solver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "complete/builtin_search.h"
#include "complete/reasoning.h"
#include "complete/symmetry.h"
#if NONOGRAM_WITH_CADICAL
#include "complete/sat_search.h"
#endif

namespace nonogram::complete {
namespace {

SearchResult::Verdict verdict_of(bool timed_out, bool exhausted, std::size_t solutions) {
    if (timed_out) return SearchResult::Verdict::TimedOut;
    if (solutions >= 2) return SearchResult::Verdict::Multiple;
    if (solutions == 0) return SearchResult::Verdict::None;
    return exhausted ? SearchResult::Verdict::Unique : SearchResult::Verdict::Found;
}

}  // namespace

LineSolveResult solve_by_lines(const Puzzle& puzzle, std::optional<Deadline> deadline, const TraceHook& trace) {
    Reasoner reasoner(puzzle, deadline, nullptr, &trace);
    LineSolveResult result;
    Progress outcome = reasoner.past_deadline() ? Progress::TimedOut : reasoner.start(nullptr);
    if (outcome == Progress::Consistent) outcome = reasoner.propagate();
    result.status = outcome == Progress::Consistent      ? LineSolveResult::Status::Fixpoint
                    : outcome == Progress::Contradiction ? LineSolveResult::Status::Contradiction
                                                         : LineSolveResult::Status::TimedOut;
    if (outcome == Progress::Contradiction) result.failed_line = reasoner.failed_line();
    result.grid = reasoner.grid();
    result.line_solves = reasoner.line_solves();
    return result;
}

namespace {

// 1 for each line whose clue holds, rows first; empty when every line's does.
std::vector<std::uint8_t> enforced_lines(const Puzzle& puzzle, const std::vector<LineRef>& dropped) {
    if (dropped.empty()) return {};
    std::vector<std::uint8_t> enforced(static_cast<std::size_t>(puzzle.height() + puzzle.width()), 1);
    bool any = false;
    for (const LineRef line : dropped) {
        const bool row = line.axis == Axis::Row;
        if (line.index < 0 || line.index >= (row ? puzzle.height() : puzzle.width())) continue;
        enforced[static_cast<std::size_t>(row ? line.index : puzzle.height() + line.index)] = 0;
        any = true;
    }
    if (!any) return {};
    return enforced;
}

#if NONOGRAM_WITH_CADICAL
// The encoding of this many clauses takes CaDiCaL about 0.4 s and 250 MB; beyond it the builtin
// search, whose memory grows with the grid and not with the clues, takes over.
constexpr std::int64_t cadical_clause_budget = 2'000'000;

// In a race, where a search has a processor of its own, CaDiCaL takes encodings of up to this
// many clauses (about 600 MB), and the builtin search races alone beyond it.
constexpr std::int64_t cadical_race_clause_budget = 3'000'000;

// Up to this many open cells the builtin search is the faster (no thread, no encoding: the
// slowest of 250 random 15 x 15 puzzles 9 ms, against 20 ms on CaDiCaL).
constexpr std::int64_t builtin_open_cells = 1024;

// Beyond those, where CaDiCaL would be chosen, the builtin search still goes first, for this many
// conflicts: on every public puzzle but one it needs far fewer and is faster (Sierp 1061
// conflicts, 0.07 s, against 5.8 s on CaDiCaL; Thing 18 500, 1.0 s, against 1.25 s; Gettys
// 45 500, 8 s, against 6.6 s). Past them CaDiCaL starts over: on random 50 x 50 grids of 50 % it
// is the faster (5.3 s, the builtin search past 10 s).
constexpr std::int64_t builtin_first_conflicts = 50'000;
#endif

Backend chosen_backend(Backend asked, [[maybe_unused]] const Puzzle& puzzle, [[maybe_unused]] const Grid& known) {
#if NONOGRAM_WITH_CADICAL
    if (asked == Backend::Cadical) return Backend::Cadical;
    if (asked == Backend::Automatic && known.unknown_count() > builtin_open_cells &&
        SatSearch::estimated_clauses(puzzle, known) <= cadical_clause_budget) {
        return Backend::Cadical;
    }
#else
    (void)asked;
#endif
    return Backend::Builtin;
}

// What reasoning leaves to a search: solutions asked one by one until the limit or none left.
template <typename Search>
void run_search(Search& search, std::size_t limit, std::int64_t left, const TraceHook& trace, SearchResult& result) {
    bool timed_out = false;
    bool exhausted = false;
    while (result.solutions.size() < limit) {
        Grid solution;
        const typename Search::Outcome outcome = search.next(solution);
        if (outcome == Search::Outcome::TimedOut) {
            timed_out = true;
            break;
        }
        Deduction deduction;
        deduction.kind = Deduction::Kind::Search;
        deduction.total = left;
        deduction.value = outcome == Search::Outcome::Solution ? Cell::Filled : Cell::Empty;
        if (trace) trace(deduction);
        if (outcome == Search::Outcome::NoSolution) {
            exhausted = true;
            break;
        }
        result.solutions.push_back(std::move(solution));
    }
    result.stats.search_calls = search.calls();
    result.known = search.known();
    result.verdict = verdict_of(timed_out, exhausted, result.solutions.size());
    if (result.verdict == SearchResult::Verdict::Unique) result.known = result.solutions.front();
}

// Lines and counting, then probing if asked, to their common fixpoint.
Progress reason_to_fixpoint(Reasoner& reasoner, const SearchOptions& options, SearchStats& stats) {
    // The given cells count as known even when there is no time to reason from them.
    Progress progress = reasoner.start(options.given ? &*options.given : nullptr);
    if (progress == Progress::Consistent && reasoner.past_deadline()) progress = Progress::TimedOut;
    while (progress == Progress::Consistent) {
        progress = reasoner.propagate();
        if (progress != Progress::Consistent || reasoner.complete()) break;
        bool changed = false;
        ++stats.count_rounds;
        progress = reasoner.count(changed);
        if (progress != Progress::Consistent || changed) continue;
        if (options.probe) progress = reasoner.probe(changed, stats.probes);
        if (progress != Progress::Consistent || !changed) break;
    }
    return progress;
}

// Reasoning to its fixpoint from `options.given` (probing too if `options.probe`), adding its
// figures to `result` and the lines that took part to `used`; false when that alone ends the
// solve (no solution, the only one, or the deadline), as `result` then says.
bool reason(const Puzzle& puzzle, const SearchOptions& options, const std::vector<std::uint8_t>& enforced,
            SearchResult& result, std::vector<std::uint8_t>& used) {
    Reasoner reasoner(puzzle, options.deadline, &options.stop, &options.trace);
    reasoner.set_enforced(enforced);
    const Progress progress = reason_to_fixpoint(reasoner, options, result.stats);
    result.stats.line_solves += reasoner.line_solves();
    result.known = reasoner.grid();
    const std::vector<std::uint8_t>& reasoned = reasoner.used_lines();
    used.resize(std::max(used.size(), reasoned.size()), 0);
    for (std::size_t line = 0; line < reasoned.size(); ++line) used[line] |= reasoned[line];
    if (progress != Progress::Consistent) {
        result.verdict = verdict_of(progress == Progress::TimedOut, true, 0);
        return false;
    }
    if (result.known.unknown_count() == 0) {
        // Every line has been solved with these cells: reasoning alone proved them the only solution.
        result.solutions.push_back(result.known);
        result.verdict = SearchResult::Verdict::Unique;
        return false;
    }
    return true;
}

// What a builtin search that has ended adds to its result and to the lines that took part.
void take_builtin_figures(const BuiltinSearch& search, SearchResult& result, std::vector<std::uint8_t>& used) {
    result.stats.backend = Backend::Builtin;
    result.stats.line_solves += search.line_solves();
    result.stats.conflicts = search.conflicts();
    result.stats.decisions = search.decisions();
    for (std::size_t line = 0; line < used.size(); ++line) used[line] |= search.used_lines()[line];
}

// The builtin search on what reasoning left in `result`, within `budget` conflicts (negative:
// no bound); false, leaving `result` and `used` as they were, when it ran out of them first.
// `plain` starts it without counted phases and without probing (BuiltinSearch::start_plain).
bool run_builtin(const Puzzle& puzzle, const SearchOptions& options, const std::vector<std::uint8_t>& enforced,
                 std::size_t limit, std::int64_t left, const TraceHook& trace, std::int64_t budget,
                 SearchResult& result, std::vector<std::uint8_t>& used, bool plain = false) {
    BuiltinSearch search(puzzle, result.known, enforced, options.deadline, &options.stop);
    if (plain) search.start_plain();
    search.set_conflict_budget(budget);
    SearchResult searched = result;
    run_search(search, limit, left, trace, searched);
    if (search.over_budget()) return false;
    result = std::move(searched);
    take_builtin_figures(search, result, used);
    return true;
}

#if NONOGRAM_WITH_CADICAL
// CaDiCaL on what reasoning left in `result`; every enforced line counts as used.
void run_cadical(const Puzzle& puzzle, const std::optional<Deadline>& deadline, const StopRequest& stop,
                 const std::vector<std::uint8_t>& enforced, std::size_t limit, std::int64_t left, const TraceHook& trace,
                 SearchResult& result, std::vector<std::uint8_t>& used) {
    SatSearch search(puzzle, result.known, enforced, deadline, &stop);
    run_search(search, limit, left, trace, result);
    result.stats.backend = Backend::Cadical;
    result.stats.clauses = search.clauses();
    for (std::size_t line = 0; line < used.size(); ++line) used[line] = enforced.empty() || enforced[line] != 0;
}

// One of the searches of a race: a backend on the puzzle turned by a symmetry, the builtin search
// from the reasoned cells or from those that probing then settles.
struct Contender {
    Backend backend;
    Symmetry symmetry;
    bool probed = false;
};

// The searches of a race, as many as may run at once from the first. The builtin search as the
// puzzle stands and CaDiCaL come first: one of them wins where the other meets far more
// conflicts. Then the builtin search on the puzzle turned: its number of conflicts varies
// several times over between the turns of one puzzle (Gettys from 18 000 to 73 000), and which
// turn is the quick one cannot be told beforehand. Then the same turns again from the cells
// probing settles, each search started plain (every cell Empty first, no probing of its own):
// another start gives each search another way through (Frans, so, takes 58 000 conflicts and
// 3.5 to 8 s mirrored top to bottom, and over 90 s on every other turn of that start), and
// the two starts keep the race's searches apart where the search's own probing would make the
// probed ones much like the others.
constexpr std::array<Contender, 17> contenders{{{Backend::Builtin, 0},
                                                {Backend::Cadical, 0},
                                                {Backend::Builtin, 3},
                                                {Backend::Builtin, 5},
                                                {Backend::Builtin, 6},
                                                {Backend::Builtin, 1},
                                                {Backend::Builtin, 2},
                                                {Backend::Builtin, 4},
                                                {Backend::Builtin, 7},
                                                {Backend::Builtin, 0, true},
                                                {Backend::Builtin, 3, true},
                                                {Backend::Builtin, 5, true},
                                                {Backend::Builtin, 6, true},
                                                {Backend::Builtin, 1, true},
                                                {Backend::Builtin, 2, true},
                                                {Backend::Builtin, 4, true},
                                                {Backend::Builtin, 7, true}}};

// Probing from the reasoned cells of `result`, on the turned puzzle; false when that alone ends
// the solve, as `result` then says.
bool probe_start(const Puzzle& puzzle, const std::vector<std::uint8_t>& enforced, const SearchOptions& options,
                 SearchResult& result, std::vector<std::uint8_t>& used) {
    SearchOptions probing;
    probing.deadline = options.deadline;
    probing.stop = options.stop;
    probing.probe = true;
    probing.given = result.known;
    return reason(puzzle, probing, enforced, result, used);
}

// What one contender finds from the reasoned `start`, in the puzzle's own orientation; `used`
// gets the lines that took part. It stops when `stop` is set or the deadline passes.
SearchResult contend(const Contender& contender, const Puzzle& puzzle, const SearchResult& start,
                     const std::vector<std::uint8_t>& enforced, std::size_t limit, std::int64_t left,
                     const std::optional<Deadline>& deadline, const std::atomic<bool>& stop,
                     std::vector<std::uint8_t>& used) {
    const Symmetry symmetry = contender.symmetry;
    const Puzzle turned_puzzle = turned(puzzle, symmetry);
    const std::vector<std::uint8_t> turned_enforced = turned_lines(enforced, symmetry, puzzle.width(), puzzle.height());
    SearchOptions own;
    own.deadline = deadline;
    own.stop = [&stop] { return stop.load(std::memory_order_relaxed); };
    SearchResult result = start;
    result.known = turned(start.known, symmetry);
    if (contender.backend == Backend::Builtin) {
        std::vector<std::uint8_t> turned_used = turned_lines(used, symmetry, puzzle.width(), puzzle.height());
        if (!contender.probed || probe_start(turned_puzzle, turned_enforced, own, result, turned_used)) {
            run_builtin(turned_puzzle, own, turned_enforced, limit, result.known.unknown_count(), {}, -1, result,
                        turned_used, contender.probed);
        }
        used = turned_back_lines(turned_used, symmetry, puzzle.width(), puzzle.height());
    } else {
        run_cadical(turned_puzzle, own.deadline, own.stop, turned_enforced, limit, left, {}, result, used);
    }
    result.known = turned_back(result.known, symmetry);
    for (Grid& solution : result.solutions) solution = turned_back(solution, symmetry);
    return result;
}

// The race's first phase: this thread's builtin search alone for `conflicts` (0 or fewer: not
// at all). Most puzzles need no more, and they keep a result that does not depend on which
// search wins, while the cost of a race (threads, CaDiCaL's encoding of millions of clauses)
// stays for the hard ones. True when the search ended within them, as `own` says, its figures
// added and `used` given the lines that took part; false when they ran out, the search then
// unbounded, to go on where it stopped.
bool settle_alone(BuiltinSearch& search, std::int64_t conflicts, std::size_t limit, std::int64_t left,
                  SearchResult& own, std::vector<std::uint8_t>& used) {
    if (conflicts <= 0) return false;
    search.set_conflict_budget(conflicts);
    run_search(search, limit, left, {}, own);
    if (!search.over_budget()) {
        take_builtin_figures(search, own, used);
        return true;
    }
    search.set_conflict_budget(-1);
    return false;
}

// The race's second phase: this thread's search `own_search` (whose result so far is `own`)
// goes on while contenders 1 to `searches_at_once` - 1 start from `start` on threads of their
// own. The first to reach a verdict gives the result and the others are stopped through `stop`,
// which `own_search` asks too. When none does (the deadline, the caller's stop, which only this
// thread asks), this thread's search gives what it knows.
SearchResult race_contenders(const Puzzle& puzzle, const SearchOptions& options, const SearchResult& start,
                             const std::vector<std::uint8_t>& enforced, std::size_t limit, std::int64_t left,
                             std::atomic<bool>& stop, BuiltinSearch& own_search, SearchResult own,
                             std::vector<std::uint8_t>& used, const std::vector<Contender>& racing) {
    struct Entry {
        SearchResult result;
        std::vector<std::uint8_t> used;
        std::exception_ptr failure;
    };
    const std::size_t count = std::min(racing.size(), static_cast<std::size_t>(options.searches_at_once));
    std::vector<Entry> entries(count);
    std::mutex mutex;
    std::optional<std::size_t> winner;
    std::vector<std::thread> threads;
    const auto finish = [&](std::size_t index, bool reached) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!winner && reached) winner = index;
        if (winner) stop = true;
    };
    try {
        for (std::size_t index = 1; index < count; ++index) {
            entries[index].used = used;
            threads.emplace_back([&, index] {
                Entry& entry = entries[index];
                try {
                    entry.result = contend(racing[index], puzzle, start, enforced, limit, left, options.deadline, stop,
                                           entry.used);
                } catch (...) {
                    entry.failure = std::current_exception();
                }
                finish(index, !entry.failure && entry.result.verdict != SearchResult::Verdict::TimedOut);
            });
        }
    } catch (const std::system_error&) {
        // Fewer threads than asked: those started race on their own.
    }
    const auto stop_all = [&] {
        stop = true;
        for (std::thread& thread : threads) thread.join();
    };
    try {
        run_search(own_search, limit, left, {}, own);
    } catch (...) {
        stop_all();
        throw;
    }
    finish(0, own.verdict != SearchResult::Verdict::TimedOut);
    stop_all();
    if (winner.value_or(0) == 0) {
        take_builtin_figures(own_search, own, used);
        return own;
    }
    Entry& chosen = entries[*winner];
    used = std::move(chosen.used);
    return std::move(chosen.result);
}

// The builtin search on this thread, alone for `options.race_after_conflicts`, then, when that
// does not settle the puzzle, racing the contenders on threads of their own.
// `with_cadical` false leaves CaDiCaL out: where its encoding would be too large.
SearchResult race(const Puzzle& puzzle, const SearchOptions& options, const SearchResult& start,
                  const std::vector<std::uint8_t>& enforced, std::size_t limit, std::int64_t left,
                  std::vector<std::uint8_t>& used, bool with_cadical) {
    std::vector<Contender> racing;
    for (const Contender& contender : contenders) {
        if (with_cadical || contender.backend != Backend::Cadical) racing.push_back(contender);
    }
    std::atomic<bool> stop{false};
    const StopRequest own_stop = [&stop, &options] {
        return stop.load(std::memory_order_relaxed) || (options.stop && options.stop());
    };
    BuiltinSearch own_search(puzzle, start.known, enforced, options.deadline, &own_stop);
    SearchResult own = start;
    if (settle_alone(own_search, options.race_after_conflicts, limit, left, own, used)) return own;
    return race_contenders(puzzle, options, start, enforced, limit, left, stop, own_search, std::move(own), used,
                           racing);
}
#endif

// The whole solve over the lines of `enforced` (empty: all). `used` gets the lines that took
// part: those whose solving fixed a cell or failed, or every enforced line after CaDiCaL.
SearchResult solve_enforced(const Puzzle& puzzle, const SearchOptions& options, const std::vector<std::uint8_t>& enforced,
                            std::vector<std::uint8_t>& used) {
    const std::size_t limit = static_cast<std::size_t>(std::max(options.solution_limit, 1));
    SearchResult result;
    used.clear();
    if (!reason(puzzle, options, enforced, result, used)) return result;
    const std::int64_t left = result.known.unknown_count();

    result.stats.searched_cells = left;
    result.stats.backend = chosen_backend(options.backend, puzzle, result.known);
#if NONOGRAM_WITH_CADICAL
    if (result.stats.backend == Backend::Cadical) {
        if (options.backend == Backend::Automatic && options.searches_at_once > 1 && !options.trace) {
            return race(puzzle, options, result, enforced, limit, left, used, true);
        }
        if (options.backend == Backend::Automatic) {
            // The builtin search first, within its budget; what it told the trace is told once
            // it is known to stand.
            std::vector<Deduction> told;
            const TraceHook keep = [&told](const Deduction& deduction) { told.push_back(deduction); };
            if (run_builtin(puzzle, options, enforced, limit, left, keep, builtin_first_conflicts, result, used)) {
                if (options.trace) {
                    for (const Deduction& deduction : told) options.trace(deduction);
                }
                return result;
            }
        }
        run_cadical(puzzle, options.deadline, options.stop, enforced, limit, left, options.trace, result, used);
        return result;
    }
    // Past the size of encoding CaDiCaL takes alone, a race still starts where there are
    // processors for it, with CaDiCaL up to a larger encoding: on random 200 x 200 grids of 60 %
    // (2.6 million clauses, 420 to 610 MB) CaDiCaL takes 1.3 to 2 s on four of six where the
    // builtin search takes 1 to 25 s, and the builtin search is the quicker on the other two.
    if (options.backend == Backend::Automatic && options.searches_at_once > 1 && !options.trace &&
        left > builtin_open_cells) {
        const bool with_cadical = SatSearch::estimated_clauses(puzzle, result.known) <= cadical_race_clause_budget;
        return race(puzzle, options, result, enforced, limit, left, used, with_cadical);
    }
#endif
    run_builtin(puzzle, options, enforced, limit, left, options.trace, -1, result, used);
    return result;
}

std::vector<LineRef> line_refs(const Puzzle& puzzle, const std::vector<std::uint8_t>& chosen) {
    std::vector<LineRef> lines;
    for (std::size_t line = 0; line < chosen.size(); ++line) {
        if (chosen[line] == 0) continue;
        const auto index = static_cast<std::int32_t>(line);
        lines.push_back(index < puzzle.height() ? LineRef{Axis::Row, index} : LineRef{Axis::Column, index - puzzle.height()});
    }
    return lines;
}

}  // namespace

bool cadical_available() { return NONOGRAM_WITH_CADICAL != 0; }

std::string backend_name(Backend backend) {
    switch (backend) {
        case Backend::Automatic: return "automatic";
        case Backend::Builtin: return "builtin";
        case Backend::Cadical: return "cadical";
    }
    return {};
}

SearchResult solve_complete(const Puzzle& puzzle, const SearchOptions& options) {
    std::vector<std::uint8_t> used;
    return solve_enforced(puzzle, options, enforced_lines(puzzle, options.dropped_lines), used);
}

// Deletion. The set starts as every line, proved to have no solution, and shrinks to the lines
// its refutation used, each smaller set proved again by a solve of its own. Then each line in
// turn is left out, and stays out when the rest still has no solution (shrunk again the same
// way). A line needed by a set is needed by every smaller one, so one pass makes the set minimal.
ContradictoryLines contradictory_lines(const Puzzle& puzzle, const SearchOptions& options) {
    using Verdict = SearchResult::Verdict;
    SearchOptions trial;
    trial.deadline = options.deadline;
    trial.stop = options.stop;
    trial.given = options.given;
    trial.backend = options.backend == Backend::Automatic ? Backend::Builtin : options.backend;
    ContradictoryLines found;
    const auto line_count = static_cast<std::size_t>(puzzle.height()) + static_cast<std::size_t>(puzzle.width());
    std::vector<std::uint8_t> proved;  // the smallest set proved so far
    std::vector<std::uint8_t> used;
    bool out_of_time = false;
    const auto solve = [&](const std::vector<std::uint8_t>& lines) {
        ++found.solves;
        const Verdict verdict = solve_enforced(puzzle, trial, lines, used).verdict;
        if (verdict == Verdict::TimedOut) out_of_time = true;
        return verdict;
    };
    // None when `lines` alone have no solution: `proved` is then them or fewer.
    const auto prove = [&](const std::vector<std::uint8_t>& lines) {
        const Verdict verdict = solve(lines);
        if (verdict != Verdict::None) return verdict;
        proved = lines;
        for (;;) {
            std::vector<std::uint8_t> shrunk = proved;
            for (std::size_t line = 0; line < line_count; ++line) shrunk[line] = shrunk[line] != 0 && used[line] != 0;
            if (shrunk == proved || solve(shrunk) != Verdict::None) break;
            proved = std::move(shrunk);
        }
        return Verdict::None;
    };

    const Verdict whole = prove(std::vector<std::uint8_t>(line_count, 1));
    if (whole != Verdict::None) {
        found.status = whole == Verdict::TimedOut ? ContradictoryLines::Status::TimedOut
                                                  : ContradictoryLines::Status::Solvable;
        return found;
    }
    for (std::size_t line = 0; line < line_count && !out_of_time; ++line) {
        if (proved[line] == 0) continue;
        std::vector<std::uint8_t> fewer = proved;
        fewer[line] = 0;
        prove(fewer);
    }
    found.status = ContradictoryLines::Status::Found;
    found.lines = line_refs(puzzle, proved);
    found.minimal = !out_of_time;
    return found;
}

}  // namespace nonogram::complete
