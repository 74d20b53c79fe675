// nonogram-solve's options: which solver runs, what it prints, and where the puzzles come from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/puzzle_formats.h"

namespace nonogram::cli {

/// Which solver runs: the app's (squares of the combination files' sizes), or the complete
/// solver's line fixpoint, whole solve or solution count (any size). --batch runs none of these
/// modes: it keeps Mode::App and checks every puzzle in its own way.
enum class Mode { App, Line, Full, Unique };

struct Options {
    bool help = false;
    bool picture = false;
    bool stats = false;
    bool trace = false;
    Mode mode = Mode::App;
    std::optional<double> timeout_seconds;
    std::optional<std::string> assets;
    /// The puzzle: one path, or "-" for standard input. With --batch, the files and folders to check.
    std::vector<std::string> inputs;
    bool batch = false;
    std::optional<std::int32_t> jobs;  ///< --batch: puzzles checked at a time
    /// --from-picture: the picture (PNG or JPEG) the puzzle is read from, instead of a .non file.
    std::optional<std::string> from_picture;
    /// --format NAME: the format the input is read in, whatever the content tells.
    std::optional<PuzzleFormat> format;
    /// --convert FORMAT: the puzzle is written in this format instead of solved.
    std::optional<PuzzleFormat> convert;
};

/// --timeout beyond this many seconds is refused: it keeps the conversion to clock ticks in range.
inline constexpr double longest_timeout_seconds = 1e6;

/// --jobs beyond this many is refused.
inline constexpr std::int32_t most_jobs = 1024;

/// The options of `arguments` (without the program name), or the one-line complaint about them.
[[nodiscard]] std::variant<Options, std::string> parse_options(std::span<const std::string> arguments);

/// True when `arguments` ask for a puzzle read from a picture (--from-picture before any "--"),
/// whatever else they hold: nonogram-solve hands such a command to the build that reads pictures.
[[nodiscard]] bool reads_picture(std::span<const std::string> arguments);

/// The usage text printed by --help.
[[nodiscard]] std::string usage_text();

}  // namespace nonogram::cli
