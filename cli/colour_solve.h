// nonogram-solve's --line, --full and --unique on colour puzzles: the complete solver's colour
// solve, for puzzles of any size.
#pragma once

#include <iosfwd>
#include <string>
#include <variant>

#include "cli/options.h"
#include "cli/puzzle_input.h"
#include "complete/colour_puzzle.h"
#include "engine/puzzle_file.h"

namespace nonogram::cli {

/// The colour puzzle for the complete solver, or the one-line reason it cannot take these clues.
[[nodiscard]] std::variant<complete::ColourPuzzle, std::string> colour_puzzle(const Puzzle& puzzle);

/// Solves a colour puzzle in the mode of `options`, as run_complete_solver does a black-and-white
/// one: the same outputs, messages and exit statuses, the grid written a character per cell
/// (print_colour_solve), in shades when `shades`.
[[nodiscard]] int run_colour_solver(const Options& options, const Input& input, const Puzzle& puzzle, std::ostream& out,
                                    std::ostream& err, bool shades);

}  // namespace nonogram::cli
