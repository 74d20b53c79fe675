// The complete solver run from the command line: its deadline and trace, and what each mode prints.
#include "cli/complete_solve.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cli/picture.h"
#include "cli/solve_status.h"
#include "complete/processors.h"
#include "complete/solver.h"
#include "complete/trace_text.h"
#include "engine/grid.h"
#include "engine/solver.h"

namespace nonogram::cli {
namespace {

std::optional<complete::Deadline> deadline_of(const Options& options) {
    if (!options.timeout_seconds) return std::nullopt;
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(*options.timeout_seconds));
}

// What one run of the complete solver writes, and where.
class Report {
public:
    Report(const Options& options, const Puzzle& parsed, std::ostream& out, std::ostream& err)
        : options_(options), parsed_(parsed), out_(out), err_(err) {}

    // Each deduction on `err`, when --trace asks for them.
    [[nodiscard]] complete::TraceHook trace(const complete::Puzzle& puzzle) const {
        if (!options_.trace) return {};
        return [&err = err_, &puzzle](const complete::Deduction& deduction) {
            err << complete::describe(deduction, puzzle) << '\n';
        };
    }

    // A grid as digits, or its picture.
    void grid(const complete::Grid& grid) const {
        const std::string printed_grid = print_grid(grid);
        out_ << (options_.picture ? draw_picture(parsed_, printed_grid) : printed_grid);
    }

    // "none", "unique" or "multiple", then every solution found, a blank line between two.
    void verdict(const complete::SearchResult& result) const {
        using Verdict = complete::SearchResult::Verdict;
        out_ << (result.verdict == Verdict::None ? "none\n" : result.verdict == Verdict::Unique ? "unique\n" : "multiple\n");
        for (std::size_t i = 0; i < result.solutions.size(); ++i) {
            if (i > 0) out_ << '\n';
            grid(result.solutions[i]);
        }
    }

    // Sends what was written to `out` before anything goes to `err`, so that a failed write
    // (which throws) is all the run says.
    void flush() const { out_ << std::flush; }

    void line_stats(std::int64_t line_solves) const {
        if (options_.stats) err_ << "line solves: " << line_solves << '\n';
    }

    void search_stats(const complete::SearchStats& stats) const {
        if (!options_.stats) return;
        err_ << "line solves: " << stats.line_solves << ", counting rounds: " << stats.count_rounds
             << ", probes: " << stats.probes << ", cells searched: " << stats.searched_cells
             << ", search calls: " << stats.search_calls << '\n';
    }

    [[nodiscard]] int timed_out() const {
        err_ << program_name << ": the time limit of " << *options_.timeout_seconds
             << " s ran out; the grid holds the cells known so far (5 or ? not yet known)\n";
        return exit_timed_out;
    }

    [[nodiscard]] int contradiction() const {
        err_ << impossible_message << '\n';
        return exit_contradiction;
    }

private:
    const Options& options_;
    const Puzzle& parsed_;
    std::ostream& out_;
    std::ostream& err_;
};

// --line: the line solver's fixpoint, printed as far as it got, even on a contradiction.
int run_line_solve(const complete::Puzzle& puzzle, const Options& options, const Report& report) {
    const complete::LineSolveResult result = complete::solve_by_lines(puzzle, deadline_of(options), report.trace(puzzle));
    report.grid(result.grid);
    report.flush();
    report.line_stats(result.line_solves);
    if (result.status == complete::LineSolveResult::Status::TimedOut) return report.timed_out();
    if (result.status == complete::LineSolveResult::Status::Contradiction) return report.contradiction();
    return exit_solved;
}

// --full and --unique: the search for one solution, or for two to tell a unique one.
int run_search(const complete::Puzzle& puzzle, const Options& options, const Report& report) {
    complete::SearchOptions search;
    search.solution_limit = options.mode == Mode::Unique ? 2 : 1;
    search.deadline = deadline_of(options);
    search.trace = report.trace(puzzle);
    // Probing explains, one reported step at a time, much of what the search would settle silently.
    search.probe = options.trace;
    // A hard puzzle is raced on every processor it may use (a batch runs one search per puzzle instead).
    search.searches_at_once = complete::usable_processors();
    const complete::SearchResult result = complete::solve_complete(puzzle, search);
    using Verdict = complete::SearchResult::Verdict;
    if (result.verdict == Verdict::TimedOut) {
        report.grid(result.known);
    } else if (options.mode == Mode::Unique) {
        report.verdict(result);
    } else if (!result.solutions.empty()) {
        report.grid(result.solutions.front());
    }
    report.flush();
    report.search_stats(result.stats);
    if (result.verdict == Verdict::TimedOut) return report.timed_out();
    if (result.verdict == Verdict::None) return report.contradiction();
    return exit_solved;
}

}  // namespace

std::variant<complete::Puzzle, std::string> complete_puzzle(const Puzzle& puzzle) {
    std::vector<complete::Clue> rows;
    std::vector<complete::Clue> columns;
    for (const PuzzleClue& clue : puzzle.rows) rows.push_back(clue.blocks);
    for (const PuzzleClue& clue : puzzle.columns) columns.push_back(clue.blocks);
    return complete::Puzzle::make(std::move(rows), std::move(columns));
}

int run_complete_solver(const Options& options, const Input& input, const Puzzle& parsed, std::ostream& out,
                        std::ostream& err) {
    std::variant<complete::Puzzle, std::string> made = complete_puzzle(parsed);
    if (const std::string* fault = std::get_if<std::string>(&made)) {
        err << located(input, 0) << ": " << *fault << '\n';
        return exit_input_error;
    }
    const complete::Puzzle& puzzle = std::get<complete::Puzzle>(made);
    const Report report(options, parsed, out, err);
    return options.mode == Mode::Line ? run_line_solve(puzzle, options, report) : run_search(puzzle, options, report);
}

}  // namespace nonogram::cli
