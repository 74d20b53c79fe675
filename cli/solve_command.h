// The nonogram-solve command: from its arguments and streams to its exit status.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "cli/batch_run.h"
#include "cli/options.h"
#include "cli/picture_input.h"
#include "cli/solve_status.h"

namespace nonogram::cli {

/// Runs the command with `arguments` (without the program name): reads the puzzle from the file
/// named, or from `in` for "-", solves it with the app's solver from the combination files of
/// `default_assets` (or of --assets DIR), or with the complete solver in its modes, and writes
/// the printed grid (or the picture) to `out` and messages to `err`. Returns the exit status;
/// never throws. A write to `out` that fails (a DescriptorOutput's WriteFailure, or `out` set
/// bad) ends the command with one line on `err` and status 2.
/// With --batch, checks the puzzle files and folders named (run_batch); `terminals` says whether
/// to draw its progress on `err`. With --from-picture, reads the puzzle from the picture with
/// `pictures` (none: this build reads no pictures, and says so).
[[nodiscard]] int run_cli(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
                          std::ostream& err, const std::string& default_assets, Terminals terminals = {},
                          const PictureServices* pictures = nullptr);

/// The folder "../assets" beside the folder of the running executable, as the build lays them
/// out; `fallback_argv0` serves when the executable's own path cannot be read.
[[nodiscard]] std::string assets_beside_executable(const char* fallback_argv0);

}  // namespace nonogram::cli
