// The solvers' entry points (reasoning, then search) and the trace's sentences.
#include "complete/solver.h"

#include <algorithm>

#include "complete/reasoning.h"
#include "complete/sat_search.h"

namespace nonogram::complete {
namespace {

std::string cell_name(CellRef cell) {
    // Appending piece by piece: "r" + std::to_string(...) trips a false -Wrestrict in GCC 12.
    std::string text = "r";
    text += std::to_string(cell.row + 1);
    text += 'c';
    text += std::to_string(cell.column + 1);
    return text;
}

std::string value_name(Cell value) {
    return value == Cell::Filled ? "filled" : value == Cell::Empty ? "empty" : "unknown";
}

std::string line_name(LineRef line, const Puzzle& puzzle) {
    const bool is_row = line.axis == Axis::Row;
    const std::vector<Clue>& clues = is_row ? puzzle.rows() : puzzle.columns();
    std::string text = is_row ? "row " : "column ";
    text += std::to_string(line.index + 1);
    text += " (";
    const auto index = static_cast<std::size_t>(line.index);
    if (index >= clues.size() || clues[index].empty()) {
        text += '0';
    } else {
        for (std::size_t i = 0; i < clues[index].size(); ++i) {
            if (i > 0) text += ' ';
            text += std::to_string(clues[index][i]);
        }
    }
    return text + ")";
}

// "c5-c7 c9": the positions along the deduction's line that took `value`, runs as ranges.
std::string positions(const Deduction& deduction, Cell value) {
    const bool is_row = deduction.line.axis == Axis::Row;
    const char letter = is_row ? 'c' : 'r';
    std::vector<std::int32_t> at;
    for (const auto& [cell, fixed] : deduction.fixed) {
        if (fixed == value) at.push_back((is_row ? cell.column : cell.row) + 1);
    }
    std::sort(at.begin(), at.end());
    std::string text;
    for (std::size_t i = 0; i < at.size();) {
        std::size_t j = i;
        while (j + 1 < at.size() && at[j + 1] == at[j] + 1) ++j;
        if (!text.empty()) text += ' ';
        text += letter;
        text += std::to_string(at[i]);
        if (j > i) {
            text += '-';
            text += letter;
            text += std::to_string(at[j]);
        }
        i = j + 1;
    }
    return text;
}

std::string cells_with(const Deduction& deduction, Cell value) {
    std::string text;
    for (const auto& [cell, fixed] : deduction.fixed) {
        if (fixed != value) continue;
        if (!text.empty()) text += ' ';
        text += cell_name(cell);
    }
    return text;
}

std::string filled_and_empty(const std::string& filled, const std::string& empty) {
    std::string text;
    if (!filled.empty()) text += "filled " + filled;
    if (!filled.empty() && !empty.empty()) text += ", ";
    if (!empty.empty()) text += "empty " + empty;
    return text;
}

// "columns 2, 4, 6, ..." in 1-based numbers (index residue r modulo m is number r + 1), or
// "columns together" for all of them.
std::string class_name(const Deduction& deduction, const Puzzle& puzzle) {
    const bool rows_counted = deduction.line.axis == Axis::Column;
    if (deduction.counted.modulus <= 1) return rows_counted ? "rows together" : "columns together";
    const std::int32_t lines = rows_counted ? puzzle.height() : puzzle.width();
    std::string text = rows_counted ? "rows" : "columns";
    const std::int32_t step = deduction.counted.modulus;
    std::int32_t shown = 0;
    for (std::int32_t number = deduction.counted.residue + 1; number <= lines; number += step) {
        if (shown == 3) {
            text += ", ...";
            break;
        }
        text += shown == 0 ? " " : ", ";
        text += std::to_string(number);
        ++shown;
    }
    return text;
}

SearchResult::Verdict verdict_of(bool timed_out, bool exhausted, std::size_t solutions) {
    if (timed_out) return SearchResult::Verdict::TimedOut;
    if (solutions >= 2) return SearchResult::Verdict::Multiple;
    if (solutions == 0) return SearchResult::Verdict::None;
    return exhausted ? SearchResult::Verdict::Unique : SearchResult::Verdict::Found;
}

}  // namespace

std::string describe(const Deduction& deduction, const Puzzle& puzzle) {
    const std::string cell = cell_name(deduction.cell);
    switch (deduction.kind) {
        case Deduction::Kind::Line:
            return line_name(deduction.line, puzzle) + ": " +
                   filled_and_empty(positions(deduction, Cell::Filled), positions(deduction, Cell::Empty));
        case Deduction::Kind::NoArrangement:
            return line_name(deduction.line, puzzle) + ": no arrangement fits";
        case Deduction::Kind::Count:
            return line_name(deduction.line, puzzle) + ": the " + class_name(deduction, puzzle) + " hold " +
                   std::to_string(deduction.total) + " filled cells, so this line puts the " +
                   (deduction.extreme == Extreme::Least ? "fewest" : "most") + " it can on them: " +
                   filled_and_empty(positions(deduction, Cell::Filled), positions(deduction, Cell::Empty));
        case Deduction::Kind::CountMismatch:
            return "counting: the " + class_name(deduction, puzzle) + " hold " + std::to_string(deduction.total) +
                   " filled cells, which the " + (deduction.line.axis == Axis::Row ? "rows" : "columns") +
                   " cannot put on them";
        case Deduction::Kind::ProbeContradiction:
            return "probe " + cell + " " + value_name(deduction.value) + ": " + line_name(deduction.line, puzzle) +
                   " has no arrangement, so " + cell + " is " + value_name(opposite(deduction.value));
        case Deduction::Kind::ProbeAgreement:
            return "probe " + cell + ": both values give " +
                   filled_and_empty(cells_with(deduction, Cell::Filled), cells_with(deduction, Cell::Empty));
        case Deduction::Kind::Search:
            if (deduction.value == Cell::Filled) {
                return "search: a solution for the " + std::to_string(deduction.total) + " cells left";
            }
            return "search: no other solution for the " + std::to_string(deduction.total) + " cells left";
    }
    return {};
}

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

SearchResult solve_complete(const Puzzle& puzzle, const SearchOptions& options) {
    const std::size_t limit = static_cast<std::size_t>(std::max(options.solution_limit, 1));
    Reasoner reasoner(puzzle, options.deadline, &options.stop, &options.trace);
    SearchResult result;

    // Reasoning first: lines, then counting and probing whenever the lines are at their fixpoint.
    // The given cells count as known even when there is no time to reason from them.
    Progress progress = reasoner.start(options.given ? &*options.given : nullptr);
    if (progress == Progress::Consistent && reasoner.past_deadline()) progress = Progress::TimedOut;
    while (progress == Progress::Consistent) {
        progress = reasoner.propagate();
        if (progress != Progress::Consistent || reasoner.complete()) break;
        bool changed = false;
        ++result.stats.count_rounds;
        progress = reasoner.count(changed);
        if (progress != Progress::Consistent || changed) continue;
        if (options.probe) progress = reasoner.probe(changed, result.stats.probes);
        if (progress != Progress::Consistent || !changed) break;
    }
    result.stats.line_solves = reasoner.line_solves();
    result.known = reasoner.grid();
    if (progress != Progress::Consistent) {
        result.verdict = verdict_of(progress == Progress::TimedOut, true, 0);
        return result;
    }
    const std::int64_t left = result.known.unknown_count();
    if (left == 0) {
        // Every line has been solved with these cells: reasoning alone proved them the only solution.
        result.solutions.push_back(result.known);
        result.verdict = SearchResult::Verdict::Unique;
        return result;
    }

    result.stats.searched_cells = left;
    SatSearch search(puzzle, result.known, options.deadline, &options.stop);
    bool timed_out = false;
    bool exhausted = false;
    while (result.solutions.size() < limit) {
        Grid solution;
        const SatSearch::Outcome outcome = search.next(solution);
        if (outcome == SatSearch::Outcome::TimedOut) {
            timed_out = true;
            break;
        }
        Deduction deduction;
        deduction.kind = Deduction::Kind::Search;
        deduction.total = left;
        deduction.value = outcome == SatSearch::Outcome::Solution ? Cell::Filled : Cell::Empty;
        if (options.trace) options.trace(deduction);
        if (outcome == SatSearch::Outcome::NoSolution) {
            exhausted = true;
            break;
        }
        result.solutions.push_back(std::move(solution));
    }
    result.stats.search_calls = search.calls();
    result.stats.clauses = search.clauses();
    result.known = search.known();
    result.verdict = verdict_of(timed_out, exhausted, result.solutions.size());
    if (result.verdict == SearchResult::Verdict::Unique) result.known = result.solutions.front();
    return result;
}

}  // namespace nonogram::complete
