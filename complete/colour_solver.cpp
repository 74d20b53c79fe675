// The colour solve: reasoning to its fixpoint, then the search, or a race of searches on the
// puzzle's turns; and the trace's sentences.
#include "complete/colour_solver.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "complete/colour_reasoning.h"
#include "complete/colour_search.h"
#if NONOGRAM_WITH_CADICAL
#include "complete/colour_sat_search.h"
#endif

namespace nonogram::complete {
namespace {

using Verdict = SearchResult::Verdict;

// The conflicts the builtin search has before the automatic choice leaves it for CaDiCaL (and
// before a race starts CaDiCaL beside it). On 106 random colour pictures of 20 x 20 to 50 x 50
// (complete/README.md) it settled most in a handful and was the faster of the two on 72, while
// from a few hundred on CaDiCaL was often the faster, and settled puzzles it did not in 5 s. A
// conflict costs more the more cells are open (its explanations try the cells of long lines one
// by one): past 1024 open cells the builtin search keeps only the puzzles it settles at once (of
// the 50 x 50 pictures with 1500 to 2100 open cells, 9 and 24 conflicts, 107 and 166 ms, against
// 98 and 219 ms on CaDiCaL), where 250 conflicts of a 100 x 100 take 4 s.
std::int64_t builtin_first_conflicts(std::int64_t open_cells) { return open_cells <= 1024 ? 250 : 30; }

Verdict verdict_of(bool timed_out, bool exhausted, std::size_t solutions) {
    if (timed_out) return Verdict::TimedOut;
    if (solutions >= 2) return Verdict::Multiple;
    if (solutions == 0) return Verdict::None;
    return exhausted ? Verdict::Unique : Verdict::Found;
}

Progress reason_to_fixpoint(ColourReasoner& reasoner, const ColourSearchOptions& options, SearchStats& stats) {
    Progress progress = reasoner.start(options.given ? &*options.given : nullptr);
    if (progress == Progress::Consistent && reasoner.past_deadline()) progress = Progress::TimedOut;
    while (progress == Progress::Consistent) {
        progress = reasoner.propagate();
        if (progress != Progress::Consistent || reasoner.open_cells() == 0) break;
        bool changed = false;
        ++stats.count_rounds;
        progress = reasoner.count(changed);
        if (progress != Progress::Consistent || changed) continue;
        if (options.probe) progress = reasoner.probe(changed, stats.probes);
        if (progress != Progress::Consistent || !changed) break;
    }
    return progress;
}

// Reasoning from the given cells; false when that alone ends the solve, as `result` then says.
bool reason(const ColourPuzzle& puzzle, const ColourSearchOptions& options, ColourSearchResult& result) {
    ColourReasoner reasoner(puzzle, options.deadline, &options.stop, &options.trace);
    const Progress progress = reason_to_fixpoint(reasoner, options, result.stats);
    result.stats.line_solves += reasoner.line_solves();
    result.known = reasoner.grid();
    if (progress != Progress::Consistent) {
        result.verdict = verdict_of(progress == Progress::TimedOut, true, 0);
        return false;
    }
    if (result.known.complete()) {
        result.solutions.push_back(result.known);
        result.verdict = Verdict::Unique;
        return false;
    }
    return true;
}

template <typename Search>
void run_search(Search& search, std::size_t limit, std::int64_t left, const ColourTraceHook& trace,
                ColourSearchResult& result) {
    bool timed_out = false;
    bool exhausted = false;
    while (result.solutions.size() < limit) {
        ColourGrid solution;
        const typename Search::Outcome outcome = search.next(solution);
        if (outcome == Search::Outcome::TimedOut) {
            timed_out = true;
            break;
        }
        if (trace) {
            ColourDeduction deduction;
            deduction.kind = ColourDeduction::Kind::Search;
            deduction.total = left;
            deduction.found = outcome == Search::Outcome::Solution;
            trace(deduction);
        }
        if (outcome == Search::Outcome::NoSolution) {
            exhausted = true;
            break;
        }
        result.solutions.push_back(std::move(solution));
    }
    result.stats.search_calls = search.calls();
    result.known = search.known();
    result.verdict = verdict_of(timed_out, exhausted, result.solutions.size());
    if (result.verdict == Verdict::Unique) result.known = result.solutions.front();
}

void take_builtin_figures(const ColourSearch& search, ColourSearchResult& result) {
    result.stats.backend = Backend::Builtin;
    result.stats.line_solves += search.line_solves();
    result.stats.conflicts = search.conflicts();
    result.stats.decisions = search.decisions();
}

// The builtin search within `budget` failures (negative: none); false, leaving `result` as it
// was, when it ran out of them.
bool run_builtin(const ColourPuzzle& puzzle, const ColourSearchOptions& options, std::size_t limit, std::int64_t left,
                 const ColourTraceHook& trace, std::int64_t budget, ColourSearchResult& result) {
    ColourSearch search(puzzle, result.known, options.deadline, &options.stop);
    search.set_conflict_budget(budget);
    ColourSearchResult searched = result;
    run_search(search, limit, left, trace, searched);
    if (search.over_budget()) return false;
    result = std::move(searched);
    take_builtin_figures(search, result);
    return true;
}

#if NONOGRAM_WITH_CADICAL
// True when CaDiCaL takes the puzzle: its encoding stays within the bound.
bool cadical_takes(const ColourPuzzle& puzzle) {
    return ColourSatSearch::estimated_clauses(puzzle) <= ColourSatSearch::most_clauses;
}

void run_cadical(const ColourPuzzle& puzzle, const std::optional<Deadline>& deadline, const StopRequest& stop,
                 std::size_t limit, std::int64_t left, const ColourTraceHook& trace, ColourSearchResult& result) {
    ColourSatSearch search(puzzle, result.known, deadline, &stop);
    run_search(search, limit, left, trace, result);
    result.stats.backend = Backend::Cadical;
    result.stats.clauses = search.clauses();
}
#endif

// One search of a race: the builtin search on the puzzle turned by `symmetry` (-1: CaDiCaL on
// the puzzle as it stands), its answers turned back.
ColourSearchResult contend(std::int32_t symmetry, const ColourPuzzle& puzzle, const ColourSearchResult& start,
                           std::size_t limit, std::int64_t left, const std::optional<Deadline>& deadline,
                           const std::atomic<bool>& stop) {
    const StopRequest stopped = [&stop] { return stop.load(std::memory_order_relaxed); };
    ColourSearchResult result = start;
#if NONOGRAM_WITH_CADICAL
    if (symmetry < 0) {
        run_cadical(puzzle, deadline, stopped, limit, left, {}, result);
        return result;
    }
#endif
    const Symmetry turn = symmetry < 0 ? 0 : symmetry;
    const ColourPuzzle turned_puzzle = turned(puzzle, turn);
    result.known = turned(start.known, turn);
    ColourSearch search(turned_puzzle, result.known, deadline, &stopped);
    run_search(search, limit, left, {}, result);
    take_builtin_figures(search, result);
    result.known = turned_back(result.known, turn);
    for (ColourGrid& solution : result.solutions) solution = turned_back(solution, turn);
    return result;
}

// The builtin search on this thread alone for `race_after_conflicts`; then, unsettled, the same
// search goes on while the others start on threads of their own: the builtin search on the seven
// other turns of the puzzle, and CaDiCaL where it is built in. The first verdict wins.
ColourSearchResult race(const ColourPuzzle& puzzle, const ColourSearchOptions& options, const ColourSearchResult& start,
                        std::size_t limit, std::int64_t left) {
    std::atomic<bool> stop{false};
    const StopRequest own_stop = [&stop, &options] {
        return stop.load(std::memory_order_relaxed) || (options.stop && options.stop());
    };
    ColourSearch own_search(puzzle, start.known, options.deadline, &own_stop);
    ColourSearchResult own = start;
    const std::int64_t alone = std::min(options.race_after_conflicts, builtin_first_conflicts(left));
    if (alone > 0) {
        own_search.set_conflict_budget(alone);
        run_search(own_search, limit, left, {}, own);
        if (!own_search.over_budget()) {
            take_builtin_figures(own_search, own);
            return own;
        }
        own_search.set_conflict_budget(-1);
    }
    std::vector<std::int32_t> others;
#if NONOGRAM_WITH_CADICAL
    if (cadical_takes(puzzle)) others.push_back(-1);
#endif
    for (std::int32_t turn = 1; turn < 8; ++turn) others.push_back(turn);
    const std::size_t count =
        std::min(others.size(), static_cast<std::size_t>(std::max(options.searches_at_once - 1, 0)));
    struct Entry {
        ColourSearchResult result;
        std::exception_ptr failure;
    };
    std::vector<Entry> entries(count);
    std::mutex mutex;
    std::optional<std::size_t> winner;  // index + 1; 0 for this thread's search
    const auto finish = [&](std::size_t index, bool reached) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!winner && reached) winner = index;
        if (winner) stop = true;
    };
    std::vector<std::thread> threads;
    try {
        for (std::size_t index = 0; index < count; ++index) {
            threads.emplace_back([&, index] {
                Entry& entry = entries[index];
                try {
                    entry.result = contend(others[index], puzzle, start, limit, left, options.deadline, stop);
                } catch (...) {
                    entry.failure = std::current_exception();
                }
                finish(index + 1, !entry.failure && entry.result.verdict != Verdict::TimedOut);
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
    finish(0, own.verdict != Verdict::TimedOut);
    stop_all();
    if (winner.value_or(0) == 0) {
        take_builtin_figures(own_search, own);
        return own;
    }
    return std::move(entries[*winner - 1].result);
}

std::string cell_name(CellRef cell) {
    return "r" + std::to_string(cell.row + 1) + "c" + std::to_string(cell.column + 1);
}

std::string colours_name(Colours colours, std::string_view symbols) {
    std::string text;
    for (Colours left = colours; left != 0; left &= left - 1) {
        const auto colour = static_cast<std::size_t>(colour_of(left & (~left + 1)));
        if (!text.empty()) text += " or ";
        text += colour < symbols.size() ? symbols[colour] : '?';
    }
    return text;
}

std::string line_name(LineRef line, const ColourPuzzle& puzzle, std::string_view symbols) {
    const bool is_row = line.axis == Axis::Row;
    const std::vector<ColourClue>& clues = is_row ? puzzle.rows() : puzzle.columns();
    std::string text = (is_row ? "row " : "column ") + std::to_string(line.index + 1) + " (";
    const auto index = static_cast<std::size_t>(line.index);
    if (index >= clues.size() || clues[index].empty()) return text + "0)";
    for (std::size_t i = 0; i < clues[index].size(); ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(clues[index][i].length);
        const auto colour = static_cast<std::size_t>(clues[index][i].colour);
        text += colour < symbols.size() ? symbols[colour] : '?';
    }
    return text + ")";
}

// "c5-c7 b, c1 0": the cells along the line by what they may still have, runs as ranges.
std::string narrowed_cells(const ColourDeduction& deduction, std::string_view symbols) {
    const bool is_row = deduction.line.axis == Axis::Row;
    std::vector<std::pair<std::int32_t, Colours>> along;
    for (const auto& [cell, colours] : deduction.narrowed)
        along.emplace_back((is_row ? cell.column : cell.row) + 1, colours);
    std::sort(along.begin(), along.end());
    std::string text;
    for (std::size_t i = 0; i < along.size();) {
        std::size_t j = i;
        while (j + 1 < along.size() && along[j + 1].first == along[j].first + 1 &&
               along[j + 1].second == along[i].second)
            ++j;
        if (!text.empty()) text += ", ";
        const char letter = is_row ? 'c' : 'r';
        text += letter + std::to_string(along[i].first);
        if (j > i) text += std::string("-") + letter + std::to_string(along[j].first);
        text += ' ' + colours_name(along[i].second, symbols);
        i = j + 1;
    }
    return text;
}

std::string class_name(Axis axis, LineClass counted) {
    const std::string lines = axis == Axis::Row ? "columns" : "rows";
    if (counted.modulus == 1) return "all the " + lines;
    return "the " + lines + " " + std::to_string(counted.residue + 1) + ", " +
           std::to_string(counted.residue + 1 + counted.modulus) + ", ...";
}

}  // namespace

ColourLineSolveResult solve_colour_by_lines(const ColourPuzzle& puzzle, std::optional<Deadline> deadline,
                                            const ColourTraceHook& trace) {
    ColourReasoner reasoner(puzzle, deadline, nullptr, &trace);
    ColourLineSolveResult result;
    Progress outcome = reasoner.past_deadline() ? Progress::TimedOut : reasoner.start(nullptr);
    if (outcome == Progress::Consistent) outcome = reasoner.propagate();
    using Status = LineSolveResult::Status;
    result.status = outcome == Progress::Consistent      ? Status::Fixpoint
                    : outcome == Progress::Contradiction ? Status::Contradiction
                                                         : Status::TimedOut;
    if (outcome == Progress::Contradiction) result.failed_line = reasoner.failed_line();
    result.grid = reasoner.grid();
    result.line_solves = reasoner.line_solves();
    return result;
}

ColourSearchResult solve_colour(const ColourPuzzle& puzzle, const ColourSearchOptions& options) {
    const std::size_t limit = static_cast<std::size_t>(std::max(options.solution_limit, 1));
    ColourSearchResult result;
    if (!reason(puzzle, options, result)) return result;
    const std::int64_t left = result.known.unknown_count();
    result.stats.searched_cells = left;
#if NONOGRAM_WITH_CADICAL
    if (options.backend == Backend::Cadical && cadical_takes(puzzle)) {
        run_cadical(puzzle, options.deadline, options.stop, limit, left, options.trace, result);
        return result;
    }
#endif
    if (options.backend != Backend::Builtin && options.searches_at_once > 1 && !options.trace) {
        return race(puzzle, options, result, limit, left);
    }
#if NONOGRAM_WITH_CADICAL
    if (options.backend == Backend::Automatic && cadical_takes(puzzle)) {
        std::vector<ColourDeduction> told;
        const ColourTraceHook keep = [&told](const ColourDeduction& deduction) { told.push_back(deduction); };
        if (run_builtin(puzzle, options, limit, left, keep, builtin_first_conflicts(left), result)) {
            if (options.trace) {
                for (const ColourDeduction& deduction : told) options.trace(deduction);
            }
            return result;
        }
        run_cadical(puzzle, options.deadline, options.stop, limit, left, options.trace, result);
        return result;
    }
#endif
    run_builtin(puzzle, options, limit, left, options.trace, -1, result);
    return result;
}

std::string describe_colour(const ColourDeduction& deduction, const ColourPuzzle& puzzle, std::string_view symbols) {
    using Kind = ColourDeduction::Kind;
    const std::string line = line_name(deduction.line, puzzle, symbols);
    const std::string colour = deduction.colour >= 0 && static_cast<std::size_t>(deduction.colour) < symbols.size()
                                   ? std::string(1, symbols[static_cast<std::size_t>(deduction.colour)])
                                   : "?";
    switch (deduction.kind) {
        case Kind::Line: return line + ": " + narrowed_cells(deduction, symbols);
        case Kind::NoArrangement: return line + ": no arrangement fits the cells known";
        case Kind::Count:
            return line + ": " + class_name(deduction.line.axis, deduction.counted) + " hold " +
                   std::to_string(deduction.total) + " cells of " + colour + ", so this line puts the " +
                   (deduction.extreme == Extreme::Least ? "fewest" : "most") +
                   " it can on them: " + narrowed_cells(deduction, symbols);
        case Kind::CountMismatch:
            return std::string(deduction.line.axis == Axis::Row ? "the rows" : "the columns") + " cannot put " +
                   std::to_string(deduction.total) + " cells of " + colour + " on " +
                   class_name(deduction.line.axis, deduction.counted);
        case Kind::ProbeContradiction:
            return "probe " + cell_name(deduction.cell) + " " + colours_name(deduction.value, symbols) + ": " + line +
                   " has no arrangement, so " + cell_name(deduction.cell) + " is not " +
                   colours_name(deduction.value, symbols);
        case Kind::ProbeAgreement: {
            std::string cells;
            for (const auto& [cell, colours] : deduction.narrowed) {
                if (!cells.empty()) cells += ", ";
                cells += cell_name(cell) + " " + colours_name(colours, symbols);
            }
            return "probe " + cell_name(deduction.cell) + ": every colour of it gives " + cells;
        }
        case Kind::Search: break;
    }
    return "search: " + std::string(deduction.found ? "a solution" : "no further solution") + " for the " +
           std::to_string(deduction.total) + " cells left";
}

}  // namespace nonogram::complete
