// A colour solve for people and for scripts: the printed grid (a letter per colour) and the
// picture with the clues around it, each in the colours themselves on a terminal that shows them.
#pragma once

#include <string>

#include "complete/colour_puzzle.h"
#include "engine/puzzle_file.h"

namespace nonogram::cli {

/// The printed grid of a colour solve: a line of characters for each row, '0' for the
/// background, each colour its symbol of `printed_symbols`, '?' for a cell still open. With
/// `shades`, each cell of a colour is written on its shade (24-bit terminal colours), the
/// characters unchanged.
[[nodiscard]] std::string print_colour_solve(const Puzzle& puzzle, const complete::ColourGrid& grid, bool shades);

/// The picture: the column clues stacked above their columns ("3b", last block nearest the
/// grid), each row's cells ('.' background, the colour's symbol, '?' open) and its clue at its
/// right. With `shades`, the cells and the clues' blocks are drawn in their shades.
[[nodiscard]] std::string draw_colour_picture(const Puzzle& puzzle, const complete::ColourGrid& grid, bool shades);

}  // namespace nonogram::cli
