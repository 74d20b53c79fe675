// The clues' layout: which pieces of ink beside and above the grid are digits, and how they make
// the numbers of each row and column, placed by the cell pitch.
#pragma once

#include <cstdint>
#include <vector>

#include "reading/grid_finder.h"
#include "reading/image.h"

namespace nonogram::reading {

/// One digit, or digits touching each other, in the view.
struct Glyph {
    PixelBox box;
    std::vector<std::int32_t> pieces;  ///< its pieces of FoundGrid::glyph_pieces
};

/// The glyphs of one clue number, left to right.
struct NumberGlyphs {
    std::vector<std::int32_t> glyphs;  ///< indices into ClueLayout::glyphs
    PixelBox box;
};

/// The numbers of one row (left to right) or column (top to bottom), and the strip of the view
/// they were found in.
struct LineGlyphs {
    std::vector<NumberGlyphs> numbers;
    PixelBox strip;
};

struct ClueLayout {
    std::vector<Glyph> glyphs;
    std::vector<LineGlyphs> rows;     ///< one per row of the grid, top to bottom
    std::vector<LineGlyphs> columns;  ///< one per column, left to right
    double digit_height = 0;          ///< the usual height of a digit, in view pixels
};

/// The numbers beside and above the grid: in each row's band of the view, the digits leftwards
/// from the grid until a gap wider than numbers leave between them; in each column's band, the
/// lines of digits upwards from the grid, one number a line, until a gap. Digits of one number
/// stand closer than the gap between two numbers, which is learnt from the whole picture.
[[nodiscard]] ClueLayout clue_layout(const FoundGrid& grid);

}  // namespace nonogram::reading
