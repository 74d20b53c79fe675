// nonogram-solve's default mode: the app's solver, on the combination files of an assets folder.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/options.h"
#include "cli/puzzle_input.h"
#include "engine/puzzle_file.h"

namespace nonogram::cli {

/// Solves `puzzle` (a square of the size table's sizes) as the app's Go does, from the combination
/// files of `assets_folder`; writes the printed grid, or its picture, to `out`, and the
/// statistics and messages to `err`. Returns the exit status.
/// A failed write to `out` throws: run_cli makes `out` throw when it fails, and says so.
[[nodiscard]] int run_app_solver(const Options& options, const Input& input, const Puzzle& puzzle,
                                 const std::string& assets_folder, std::ostream& out, std::ostream& err);

}  // namespace nonogram::cli
