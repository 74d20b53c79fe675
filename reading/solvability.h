// Whether clues as read make a puzzle with a solution: a misread clue seldom leaves one, so the
// puzzle itself is the last check of a reading. Bounded by a budget of work, not of time, so that
// the same reading gives the same answer on any machine.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace nonogram::reading {

enum class Solvability : std::uint8_t {
    None,     ///< the clues admit no solution (line logic or the search proved it)
    Some,     ///< a solution was found
    Unknown,  ///< the budget ran out first
};

/// The solvability of the puzzle with these rows' and columns' blocks (each block >= 1; an empty
/// line has none). Each unit of `budget` is about sixteen line solves; what the solve used is
/// taken from it, and a solve starts only while some is left.
[[nodiscard]] Solvability solvability(const std::vector<std::vector<std::int32_t>>& rows,
                                      const std::vector<std::vector<std::int32_t>>& columns, std::int64_t& budget);

/// Lines of a puzzle without solution that cannot hold together: rows, and columns.
struct ClashingLines {
    std::vector<std::int32_t> rows;
    std::vector<std::int32_t> columns;
};

/// For clues that admit no solution, a small set of lines that alone admit none (the suspects
/// of a misreading); nothing when the clues have a solution, are no puzzle or the budget ran out
/// first. The budget as for solvability.
[[nodiscard]] std::optional<ClashingLines> clashing_lines(const std::vector<std::vector<std::int32_t>>& rows,
                                                          const std::vector<std::vector<std::int32_t>>& columns,
                                                          std::int64_t& budget);

}  // namespace nonogram::reading
