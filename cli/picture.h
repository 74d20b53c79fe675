// The --picture form of a solved grid.
#pragma once

#include <string>
#include <string_view>

#include "engine/puzzle_file.h"

namespace nonogram::cli {

/// The printed grid of either solver (`print_grid`) for people: one character per cell ('#'
/// filled, '.' empty, '?' undetermined), the column clues stacked above their columns (last block
/// nearest the grid), each row's clue at its right. A cell the printed grid lacks is drawn '?'.
[[nodiscard]] std::string draw_picture(const Puzzle& puzzle, std::string_view printed_grid);

}  // namespace nonogram::cli
