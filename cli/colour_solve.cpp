// The colour solve run from the command line: deadline, trace and what each mode prints.
#include "cli/colour_solve.h"

#include <chrono>
#include <optional>
#include <ostream>

#include "cli/colour_picture.h"
#include "cli/solve_status.h"
#include "complete/colour_solver.h"
#include "complete/processors.h"
#include "engine/solver.h"

namespace nonogram::cli {
namespace {

std::optional<complete::Deadline> deadline_of(const Options& options) {
    if (!options.timeout_seconds) return std::nullopt;
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(*options.timeout_seconds));
}

// What one colour solve writes, and where.
class ColourReport {
public:
    ColourReport(const Options& options, const Puzzle& parsed, std::ostream& out, std::ostream& err, bool shades)
        : options_(options),
          parsed_(parsed),
          out_(out),
          err_(err),
          shades_(shades),
          symbols_(printed_symbols(parsed)) {}

    [[nodiscard]] complete::ColourTraceHook trace(const complete::ColourPuzzle& puzzle) const {
        if (!options_.trace) return {};
        return [&err = err_, &puzzle, symbols = symbols_](const complete::ColourDeduction& deduction) {
            err << complete::describe_colour(deduction, puzzle, symbols) << '\n';
        };
    }

    void grid(const complete::ColourGrid& grid) const {
        out_ << (options_.picture ? draw_colour_picture(parsed_, grid, shades_)
                                  : print_colour_solve(parsed_, grid, shades_));
    }

    void verdict(const complete::ColourSearchResult& result) const {
        using Verdict = complete::SearchResult::Verdict;
        out_ << (result.verdict == Verdict::None     ? "none\n"
                 : result.verdict == Verdict::Unique ? "unique\n"
                                                     : "multiple\n");
        for (std::size_t i = 0; i < result.solutions.size(); ++i) {
            if (i > 0) out_ << '\n';
            grid(result.solutions[i]);
        }
    }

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
             << " s ran out; the grid holds the cells known so far (? not yet known)\n";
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
    bool shades_;
    std::string symbols_;
};

int run_line_solve(const complete::ColourPuzzle& puzzle, const Options& options, const ColourReport& report) {
    const complete::ColourLineSolveResult result =
        complete::solve_colour_by_lines(puzzle, deadline_of(options), report.trace(puzzle));
    report.grid(result.grid);
    report.flush();
    report.line_stats(result.line_solves);
    if (result.status == complete::LineSolveResult::Status::TimedOut) return report.timed_out();
    if (result.status == complete::LineSolveResult::Status::Contradiction) return report.contradiction();
    return exit_solved;
}

int run_search(const complete::ColourPuzzle& puzzle, const Options& options, const ColourReport& report) {
    complete::ColourSearchOptions search;
    search.solution_limit = options.mode == Mode::Unique ? 2 : 1;
    search.deadline = deadline_of(options);
    search.trace = report.trace(puzzle);
    search.probe = options.trace;
    search.searches_at_once = complete::usable_processors();
    const complete::ColourSearchResult result = complete::solve_colour(puzzle, search);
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

std::variant<complete::ColourPuzzle, std::string> colour_puzzle(const Puzzle& puzzle) {
    const auto convert = [](const std::vector<PuzzleClue>& clues) {
        std::vector<complete::ColourClue> converted;
        converted.reserve(clues.size());
        for (const PuzzleClue& clue : clues) {
            complete::ColourClue blocks;
            for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
                blocks.push_back(complete::ColourBlock{clue.blocks[i], block_colour(clue, i)});
            }
            converted.push_back(std::move(blocks));
        }
        return converted;
    };
    return complete::ColourPuzzle::make(convert(puzzle.rows), convert(puzzle.columns), block_colour_count(puzzle));
}

int run_colour_solver(const Options& options, const Input& input, const Puzzle& parsed, std::ostream& out,
                      std::ostream& err, bool shades) {
    std::variant<complete::ColourPuzzle, std::string> made = colour_puzzle(parsed);
    if (const std::string* fault = std::get_if<std::string>(&made)) {
        err << located(input, 0) << ": " << *fault << '\n';
        return exit_input_error;
    }
    const complete::ColourPuzzle& puzzle = std::get<complete::ColourPuzzle>(made);
    const ColourReport report(options, parsed, out, err, shades);
    return options.mode == Mode::Line ? run_line_solve(puzzle, options, report) : run_search(puzzle, options, report);
}

}  // namespace nonogram::cli
