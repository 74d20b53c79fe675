// The eight symmetries of a grid: mirrored left to right, top to bottom, rows and columns
// swapped. A puzzle turned by one is the same puzzle; a search on it takes another way through,
// which is what several searches run at once use.
#pragma once
#include <cstdint>
#include <vector>

#include "complete/puzzle.h"

namespace nonogram::complete {

/// Bit 1 mirrors left to right, bit 2 top to bottom, and bit 4 then swaps rows and columns.
/// Values outside 0..7 use their low three bits.
using Symmetry = std::int32_t;

[[nodiscard]] Puzzle turned(const Puzzle& puzzle, Symmetry symmetry);

/// The grid as the turned puzzle sees it: cell (r, c) of `grid` goes where `turned` puts it.
[[nodiscard]] Grid turned(const Grid& grid, Symmetry symmetry);

/// The inverse of `turned` on grids: a grid of the turned puzzle as the original one sees it.
[[nodiscard]] Grid turned_back(const Grid& grid, Symmetry symmetry);

/// Flags per line of a width x height puzzle, rows first then columns (as `enforced` and `used`
/// lines are kept), moved to the lines of the turned puzzle. A vector of any other length (an
/// empty one: every line) is returned as it is.
[[nodiscard]] std::vector<std::uint8_t> turned_lines(const std::vector<std::uint8_t>& per_line, Symmetry symmetry,
                                                     std::int32_t width, std::int32_t height);

/// The inverse of `turned_lines`: flags per line of the turned puzzle back on the lines of the
/// original width x height one.
[[nodiscard]] std::vector<std::uint8_t> turned_back_lines(const std::vector<std::uint8_t>& per_turned_line,
                                                          Symmetry symmetry, std::int32_t width, std::int32_t height);

}  // namespace nonogram::complete
