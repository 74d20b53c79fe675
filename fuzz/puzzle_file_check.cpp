// The property checks of a .non text through nonogram-solve.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/solve_command.h"
#include "engine/puzzle_file.h"
#include "engine/puzzle_formats.h"
#include "fuzz/check_support.h"
#include "screens/messages.h"

namespace nonogram::fuzz {
namespace {

std::vector<std::int64_t> blocks_of(const PuzzleClue& clue) {
    return std::vector<std::int64_t>(clue.blocks.begin(), clue.blocks.end());
}

// The rows of the puzzle's goal, as 0 and 1, when it has one that fits its clues; nothing otherwise.
std::optional<std::vector<std::string>> goal_of(const Puzzle& puzzle) {
    if (!puzzle.goal || goal_mismatch(puzzle)) return std::nullopt;
    const auto n = static_cast<std::size_t>(puzzle.width);
    std::vector<std::string> rows(static_cast<std::size_t>(puzzle.height));
    for (std::size_t i = 0; i < puzzle.goal->cells.size(); ++i) rows[i / n] += puzzle.goal->cells[i] != 0 ? '1' : '0';
    return rows;
}

// The puzzle the default mode solves, read as it reads it: one black-and-white puzzle of the
// app's sizes in any format; nothing when the text is not that.
std::optional<Puzzle> solvable_puzzle(std::string_view input) {
    const std::variant<ReadPuzzles, ParseError> read = read_puzzles(input, SizeRule::AppSizes);
    const auto* puzzles = std::get_if<ReadPuzzles>(&read);
    if (puzzles == nullptr) return std::nullopt;
    for (const BundledPuzzle& each : puzzles->puzzles) {
        if (std::holds_alternative<ParseError>(each.outcome)) return std::nullopt;
    }
    if (puzzles->puzzles.size() != 1) return std::nullopt;
    const Puzzle& puzzle = std::get<Puzzle>(puzzles->puzzles.front().outcome);
    if (is_multicolour(puzzle)) return std::nullopt;
    return puzzle;
}

// An input error: one line on standard error, nothing on standard output, and only for a text
// the reader refuses.
std::string check_input_error(const CliRun& plain, const Puzzle* puzzle) {
    if (!plain.out.empty()) return "an input error wrote to standard output";
    if (plain.err.empty() || plain.err.back() != '\n' || std::count(plain.err.begin(), plain.err.end(), '\n') != 1) {
        return "an input error is not one line on standard error: " + quoted(plain.err);
    }
    // Every clue the reader lets through fits its line, and every such clue has its file.
    if (puzzle != nullptr) return "a puzzle the reader accepts was not solved: " + quoted(plain.err);
    return "";
}

// Line logic never removes an arrangement of a solution: a puzzle with one is no contradiction,
// and every settled cell is the solution's.
std::string check_goal(const Puzzle& puzzle, const CliRun& plain, const std::vector<std::string>& rows) {
    const std::optional<std::vector<std::string>> goal = goal_of(puzzle);
    if (!goal) return "";
    if (plain.status != cli::exit_solved) return "a puzzle whose goal fits its clues was found contradictory";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] != '5' && rows[r][c] != (*goal)[r][c]) {
                return "cell (" + std::to_string(r + 1) + ", " + std::to_string(c + 1) + ") settled against the goal";
            }
        }
    }
    return "";
}

// Line logic never removes a fitting arrangement of a solvable puzzle, and of any puzzle keeps
// only fitting ones: a line settled in every cell reads its own clue.
std::string check_settled_lines(const Puzzle& puzzle, const std::vector<std::string>& rows) {
    const std::int32_t n = puzzle.width;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::string& row = rows[static_cast<std::size_t>(k)];
        std::string column;
        for (const std::string& line : rows) column += line[static_cast<std::size_t>(k)];
        if (row.find('5') == std::string::npos && runs_of(row) != blocks_of(puzzle.rows[static_cast<std::size_t>(k)])) {
            return "row " + std::to_string(k + 1) + " is settled as " + row + " against its clue";
        }
        if (column.find('5') == std::string::npos &&
            runs_of(column) != blocks_of(puzzle.columns[static_cast<std::size_t>(k)])) {
            return "column " + std::to_string(k + 1) + " is settled as " + column + " against its clue";
        }
    }
    return "";
}

// The statistics line, then the contradiction message and an empty grid, or the solved lines.
std::string check_outcome(const Puzzle& puzzle, const CliRun& plain, const std::vector<std::string>& rows) {
    const std::vector<std::string> messages = lines_of(plain.err);
    if (messages.empty() || messages.front().rfind("final total: ", 0) != 0) return "no statistics line";
    if (plain.status == cli::exit_contradiction) {
        if (messages.size() != 2 || messages[1] != screens::impossible_message) return "no contradiction message";
        if (plain.out.find_first_of("15") != std::string::npos) return "a contradiction left cells that are not empty";
        return "";
    }
    if (messages.size() != 1) return "unexpected messages: " + quoted(plain.err);
    return check_settled_lines(puzzle, rows);
}

// --picture draws the same grid with the same exit status.
std::string check_picture(std::string_view input, const std::string& assets_folder, const CliRun& plain,
                          const std::vector<std::string>& rows, std::int32_t n) {
    const CliRun picture = run_tool({"--picture", "-"}, input, assets_folder);
    if (picture.status != plain.status) return "--picture changed the exit status";
    const std::vector<std::string> drawn = lines_of(picture.out);
    if (drawn.size() < static_cast<std::size_t>(n)) return "the picture has fewer lines than the grid";
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
        std::string cells;
        for (char c : drawn[drawn.size() - static_cast<std::size_t>(n) + r]) {
            if (c == '#') cells += '1';
            if (c == '.') cells += '0';
            if (c == '?') cells += '5';
        }
        if (cells != rows[r]) return "picture row " + std::to_string(r + 1) + " differs from the printed grid";
    }
    return "";
}

}  // namespace

std::string check_puzzle_file(std::string_view input, const std::string& assets_folder) {
    const CliRun plain = run_tool({"--stats", "-"}, input, assets_folder);
    const std::optional<Puzzle> solvable = solvable_puzzle(input);
    const Puzzle* puzzle = solvable ? &*solvable : nullptr;
    if (plain.status == cli::exit_input_error) return check_input_error(plain, puzzle);
    if (plain.status != cli::exit_solved && plain.status != cli::exit_contradiction) {
        return "exit status " + std::to_string(plain.status);
    }
    if (puzzle == nullptr) return "a text the reader refuses was solved";
    const std::int32_t n = puzzle->width;
    if (!is_printed_grid(plain.out, n)) return "standard output is not a printed grid: " + quoted(plain.out);
    const std::vector<std::string> rows = lines_of(plain.out);
    if (std::string fault = check_goal(*puzzle, plain, rows); !fault.empty()) return fault;
    if (std::string fault = check_outcome(*puzzle, plain, rows); !fault.empty()) return fault;
    return check_picture(input, assets_folder, plain, rows, n);
}

}  // namespace nonogram::fuzz
