// The complete solver run from the command line: its deadline and trace, and what each mode prints.
#include "cli/complete_solve.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "cli/picture.h"
#include "cli/solve_status.h"
#include "complete/solver.h"
#include "engine/grid.h"
#include "engine/solver.h"

namespace nonogram::cli {
namespace {

// The puzzle for the complete solver, or why it cannot take it.
std::variant<complete::Puzzle, std::string> complete_puzzle(const Puzzle& puzzle) {
    std::vector<complete::Clue> rows;
    std::vector<complete::Clue> columns;
    for (const PuzzleClue& clue : puzzle.rows) rows.push_back(clue.blocks);
    for (const PuzzleClue& clue : puzzle.columns) columns.push_back(clue.blocks);
    return complete::Puzzle::make(std::move(rows), std::move(columns));
}

}  // namespace

int run_complete_solver(const Options& options, const Input& input, const Puzzle& parsed, std::ostream& out,
                        std::ostream& err) {
    std::variant<complete::Puzzle, std::string> made = complete_puzzle(parsed);
    if (const std::string* fault = std::get_if<std::string>(&made)) {
        err << located(input, 0) << ": " << *fault << '\n';
        return exit_input_error;
    }
    const complete::Puzzle& puzzle = std::get<complete::Puzzle>(made);
    std::optional<complete::Deadline> deadline;
    if (options.timeout_seconds) {
        deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(*options.timeout_seconds));
    }
    complete::TraceHook trace;
    if (options.trace) {
        trace = [&err, &puzzle](const complete::Deduction& deduction) {
            err << complete::describe(deduction, puzzle) << '\n';
        };
    }
    const auto printed = [&](const complete::Grid& grid) {
        const std::string printed_grid = print_grid(grid);
        return options.picture ? draw_picture(parsed, printed_grid) : printed_grid;
    };
    const auto written = [&]() {
        out << std::flush;
        if (out) return true;
        err << program_name << ": cannot write the result to standard output\n";
        return false;
    };
    std::ostringstream timeout_message;
    if (options.timeout_seconds) {
        timeout_message << program_name << ": the time limit of " << *options.timeout_seconds
                        << " s ran out; the grid holds the cells known so far (5 or ? not yet known)\n";
    }

    if (options.mode == Mode::Line) {
        const complete::LineSolveResult result = complete::solve_by_lines(puzzle, deadline, trace);
        out << printed(result.grid);
        if (!written()) return exit_input_error;
        if (options.stats) err << "line solves: " << result.line_solves << '\n';
        if (result.status == complete::LineSolveResult::Status::TimedOut) {
            err << timeout_message.str();
            return exit_timed_out;
        }
        if (result.status == complete::LineSolveResult::Status::Contradiction) {
            err << impossible_message << '\n';
            return exit_contradiction;
        }
        return exit_solved;
    }

    complete::SearchOptions search;
    search.solution_limit = options.mode == Mode::Unique ? 2 : 1;
    search.deadline = deadline;
    search.trace = trace;
    // Probing explains, one reported step at a time, much of what the search would settle silently.
    search.probe = options.trace;
    const complete::SearchResult result = complete::solve_complete(puzzle, search);
    using Verdict = complete::SearchResult::Verdict;
    if (result.verdict == Verdict::TimedOut) {
        out << printed(result.known);
    } else if (options.mode == Mode::Unique) {
        out << (result.verdict == Verdict::None ? "none\n" : result.verdict == Verdict::Unique ? "unique\n" : "multiple\n");
        for (std::size_t i = 0; i < result.solutions.size(); ++i) {
            if (i > 0) out << '\n';
            out << printed(result.solutions[i]);
        }
    } else if (!result.solutions.empty()) {
        out << printed(result.solutions.front());
    }
    if (!written()) return exit_input_error;
    if (options.stats) {
        err << "line solves: " << result.stats.line_solves << ", counting rounds: " << result.stats.count_rounds
            << ", probes: " << result.stats.probes << ", cells searched: " << result.stats.searched_cells
            << ", search calls: " << result.stats.search_calls << '\n';
    }
    if (result.verdict == Verdict::TimedOut) {
        err << timeout_message.str();
        return exit_timed_out;
    }
    if (result.verdict == Verdict::None) {
        err << impossible_message << '\n';
        return exit_contradiction;
    }
    return exit_solved;
}

}  // namespace nonogram::cli
