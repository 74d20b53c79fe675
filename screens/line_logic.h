// Line logic for grids without combination files: the clue texts of a keypad screen solved by the
// complete solver's line solver, in the form the screens show and save.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "complete/puzzle.h"
#include "engine/solver.h"

namespace nonogram::screens {

/// What a solve of a screen's clues hands the screen, whichever solver ran.
struct ScreenSolve {
    std::string printed_grid;   ///< H lines of W digits 0, 1, 5, each ended by a line feed
    std::string result_string;  ///< the printed grid without its line feeds
    bool impossible = false;    ///< the clues contradict each other; every cell is then 0
};

using ScreenSolveOutcome = std::variant<ScreenSolve, LineLoadError>;

/// The block lengths of a clue text on a line of `length` cells, read as combination files are
/// named: "0" is the empty line; otherwise numbers of at least 1 without leading zeros joined by
/// single '.' that fit the line ("3.1.2"). Any other text has no arrangement, as it has no file:
/// "3.", "3..2", "05", "3.0", a clue longer than the line; one holding another character than a
/// digit or '.' is `InvalidCharacter`.
[[nodiscard]] std::variant<std::vector<std::int32_t>, LoadFailure> blocks_of_clue_text(std::string_view clue_text,
                                                                                      std::int32_t length);

/// The puzzle of `height` row clue texts (each of a line of `width` cells) and `width` column clue
/// texts (each of `height` cells), each read by `blocks_of_clue_text`; the first that has no
/// arrangement is the error, rows before columns, as the engine loads them.
/// Precondition: the spans hold `height` and `width` texts, and both sides are within 1..1024.
[[nodiscard]] std::variant<complete::Puzzle, LineLoadError> puzzle_of_clue_texts(std::span<const std::string> row_clues,
                                                                                std::span<const std::string> column_clues,
                                                                                std::int32_t width, std::int32_t height);

/// Solves `height` row clues (each of a line of `width` cells) and `width` column clues (each of
/// `height` cells) by line logic alone, to the same fixpoint the combination files reach. The
/// first clue that has no arrangement is the error, rows before columns, as the engine loads them.
/// Precondition: the spans hold `height` and `width` texts, and both sides are within 1..1024.
[[nodiscard]] ScreenSolveOutcome solve_by_line_logic(std::span<const std::string> row_clues,
                                                     std::span<const std::string> column_clues, std::int32_t width,
                                                     std::int32_t height);

}  // namespace nonogram::screens
