// The nonogram-solve command: options, reading the puzzle, the solve, and what goes to each stream.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include <string_view>

#include "cli/puzzle_file.h"

namespace nonogram::cli {

/// Exit status of a solve that ran, undetermined cells or not.
inline constexpr int exit_solved = 0;
/// Exit status when the clues contradict each other (final total 0).
inline constexpr int exit_contradiction = 1;
/// Exit status of any input error: bad options, unreadable or malformed puzzle, missing or damaged
/// combination files. Nothing is written to standard output then.
inline constexpr int exit_input_error = 2;
/// Exit status when --timeout ran out: the cells known so far are on standard output.
inline constexpr int exit_timed_out = 4;

/// The usage text printed by --help.
[[nodiscard]] std::string usage_text();

/// Runs the command with `arguments` (without the program name): reads the puzzle from the file
/// named, or from `in` for "-", solves it from the combination files of `default_assets` (or of
/// --assets DIR), and writes the printed grid (or the picture) to `out` and messages to `err`.
/// Returns the exit status; never throws.
[[nodiscard]] int run_cli(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
                          std::ostream& err, const std::string& default_assets);

/// The printed grid of either solver (`print_grid`) for people: one character per cell ('#'
/// filled, '.' empty, '?' undetermined), the column clues stacked above their columns (last block
/// nearest the grid), each row's clue at its right. A cell the printed grid lacks is drawn '?'.
[[nodiscard]] std::string draw_picture(const Puzzle& puzzle, std::string_view printed_grid);

/// The folder "../assets" beside the folder of the running executable, as the build lays them
/// out; `fallback_argv0` serves when the executable's own path cannot be read.
[[nodiscard]] std::string assets_beside_executable(const char* fallback_argv0);

}  // namespace nonogram::cli
