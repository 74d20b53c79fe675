// nonogram-solve's options: which solver runs, what it prints, and where the puzzle comes from.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace nonogram::cli {

/// Which solver runs: the app's (squares of the combination files' sizes), or the complete
/// solver's line fixpoint, whole solve or solution count (any size).
enum class Mode { App, Line, Full, Unique };

struct Options {
    bool help = false;
    bool picture = false;
    bool stats = false;
    bool trace = false;
    Mode mode = Mode::App;
    std::optional<double> timeout_seconds;
    std::optional<std::string> assets;
    std::optional<std::string> input;  ///< a path, or "-" for standard input
};

/// --timeout beyond this many seconds is refused: it keeps the conversion to clock ticks in range.
inline constexpr double longest_timeout_seconds = 1e6;

/// The options of `arguments` (without the program name), or the one-line complaint about them.
[[nodiscard]] std::variant<Options, std::string> parse_options(std::span<const std::string> arguments);

/// The usage text printed by --help.
[[nodiscard]] std::string usage_text();

}  // namespace nonogram::cli
