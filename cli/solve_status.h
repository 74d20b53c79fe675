// What nonogram-solve tells its caller: its name in front of its own messages, and its exit statuses.
#pragma once

#include <string_view>

namespace nonogram::cli {

/// Written in front of every message that is not about a line of the puzzle.
inline constexpr std::string_view program_name = "nonogram-solve";

/// Exit status of a solve that ran, undetermined cells or not.
inline constexpr int exit_solved = 0;
/// Exit status when the clues contradict each other (final total 0).
inline constexpr int exit_contradiction = 1;
/// Exit status of any input error: bad options, unreadable or malformed puzzle, missing or damaged
/// combination files. Nothing is written to standard output then.
inline constexpr int exit_input_error = 2;
/// Exit status when --timeout ran out: the cells known so far are on standard output.
inline constexpr int exit_timed_out = 4;

}  // namespace nonogram::cli
