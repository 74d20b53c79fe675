// nonogram-solve's --line, --full and --unique: the complete solver, for puzzles of any size.
#pragma once

#include <iosfwd>
#include <string>
#include <variant>

#include "cli/options.h"
#include "cli/puzzle_input.h"
#include "complete/puzzle.h"
#include "engine/puzzle_file.h"

namespace nonogram::cli {

/// The puzzle for the complete solver, or the one-line reason it cannot take these clues.
[[nodiscard]] std::variant<complete::Puzzle, std::string> complete_puzzle(const Puzzle& puzzle);

/// Solves `puzzle` (of any width and height) with the complete solver in the mode of `options`;
/// writes the grid or grids, or their pictures, to `out` (rectangles print `height` lines of
/// `width` digits), and the trace, statistics and messages to `err`. Returns the exit status.
/// A failed write to `out` throws: run_cli makes `out` throw when it fails, and says so.
[[nodiscard]] int run_complete_solver(const Options& options, const Input& input, const Puzzle& puzzle,
                                      std::ostream& out, std::ostream& err);

}  // namespace nonogram::cli
