// Clue texts to block lengths, and their line-logic solve by the complete solver.
#include "screens/line_logic.h"

#include <stdexcept>

#include "complete/puzzle.h"
#include "complete/solver.h"
#include "engine/clue_text.h"

namespace nonogram::screens {

// Turns clue texts into a puzzle for the complete solver and its answer into the text a screen
// shows. solve_by_line_logic calls puzzle_of_clue_texts, which reads each line through
// blocks_of_clue_text. A clue that cannot be read comes back as an error value, while a wrong
// number of clues or a refused puzzle throws. Contradicting clues count as a result, marked by a
// flag.
std::variant<std::vector<std::int32_t>, LoadFailure> blocks_of_clue_text(std::string_view clue_text,
                                                                         std::int32_t length) {
    std::variant<std::vector<std::int32_t>, ClueTextError> read = parse_clue_text(clue_text, length);
    if (const ClueTextError* error = std::get_if<ClueTextError>(&read)) {
        // Malformed or too long, it names no file the engine could read either.
        const LoadFailureKind kind = *error == ClueTextError::InvalidCharacter ? LoadFailureKind::InvalidCharacter
                                                                               : LoadFailureKind::NoCombinationFile;
        return LoadFailure{kind, {}, {}, std::nullopt};
    }
    return std::move(std::get<std::vector<std::int32_t>>(read));
}

std::variant<complete::Puzzle, LineLoadError> puzzle_of_clue_texts(std::span<const std::string> row_clues,
                                                                   std::span<const std::string> column_clues,
                                                                   std::int32_t width, std::int32_t height) {
    // A grid 10 wide and 5 high takes 5 row clues and 10 column clues. A negative side becomes a
    // huge number in the cast and fails the comparison too.
    if (row_clues.size() != static_cast<std::size_t>(height) || column_clues.size() != static_cast<std::size_t>(width)) {
        throw std::invalid_argument("a solve takes one clue per row and one per column");
    }
    std::vector<complete::Clue> rows;
    std::vector<complete::Clue> columns;
    const auto read = [](std::span<const std::string> clues, std::int32_t length, LineKind kind,
                         std::vector<complete::Clue>& into) -> std::optional<LineLoadError> {
        for (std::size_t k = 0; k < clues.size(); ++k) {
            auto blocks = blocks_of_clue_text(clues[k], length);
            if (auto* failure = std::get_if<LoadFailure>(&blocks)) {
                // Line numbers in the error count from 1, and the clue is copied so that the error
                // outlives the caller's texts.
                return LineLoadError{kind, static_cast<std::int32_t>(k + 1), clues[k], std::move(*failure)};
            }
            into.push_back(std::move(std::get<std::vector<std::int32_t>>(blocks)));
        }
        return std::nullopt;
    };
    // A row is `width` cells long and a column `height`. On a grid 10 wide and 5 high, "7" fits a
    // row but not a column.
    if (std::optional<LineLoadError> error = read(row_clues, width, LineKind::Row, rows)) return std::move(*error);
    if (std::optional<LineLoadError> error = read(column_clues, height, LineKind::Column, columns)) {
        return std::move(*error);
    }
    auto made = complete::Puzzle::make(std::move(rows), std::move(columns));
    // Each clue has already been read against its own line, so a refusal here concerns the puzzle
    // as a whole and has no line to name.
    if (const auto* reason = std::get_if<std::string>(&made)) throw std::invalid_argument(*reason);
    return std::get<complete::Puzzle>(std::move(made));
}

ScreenSolveOutcome solve_by_line_logic(std::span<const std::string> row_clues,
                                       std::span<const std::string> column_clues, std::int32_t width,
                                       std::int32_t height) {
    auto made = puzzle_of_clue_texts(row_clues, column_clues, width, height);
    if (auto* error = std::get_if<LineLoadError>(&made)) return std::move(*error);
    const complete::LineSolveResult solved = complete::solve_by_lines(std::get<complete::Puzzle>(made));

    ScreenSolve outcome;
    // Contradicting clues leave every line of the combination files empty, which fills every
    // cell with 0: the same grid here.
    outcome.impossible = solved.status == complete::LineSolveResult::Status::Contradiction;
    // Any status but a contradiction keeps the solver's grid, so one that line logic could not
    // finish is printed as far as it got.
    const complete::Grid grid =
        outcome.impossible ? complete::Grid(width, height, complete::Cell::Empty) : solved.grid;
    outcome.printed_grid = print_grid(grid);
    // Derived from the printed text so the two cannot disagree: an impossible grid 3 wide and 2
    // high prints two lines of "000" and gives "000000".
    outcome.result_string = nonogram::result_string(outcome.printed_grid);
    return outcome;
}

}  // namespace nonogram::screens
