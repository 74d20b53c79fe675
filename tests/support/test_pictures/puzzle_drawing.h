// A puzzle as drawn by an app, a web page or a printed page: the grid, its clue numbers beside
// and above it or in ruled clue cells, and the marks of a puzzle in progress.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_pictures.h"
#include "support/test_pictures/canvas.h"

namespace nonogram::testing::pictures {

struct Clues {
    std::vector<std::vector<std::int32_t>> rows;
    std::vector<std::vector<std::int32_t>> columns;
};

struct PuzzleLook {
    ClueLayout layout = ClueLayout::Beside;
    PictureFont font = PictureFont::DejaVuSans;
    double pitch = 20;         ///< pixels from one grid line to the next
    double digit_pixels = 12;  ///< the em square of the clue numbers
    double squeeze = 1;        ///< < 1 narrows the digits so that two fit a cell
    double thin_line = 1;
    double thick_line = 2;  ///< every fifth line, when thick_every_five
    double border_line = 2;
    bool thick_every_five = true;
    Rgb cell_color{255, 255, 255};
    Rgb line_color{160, 160, 160};
    Rgb thick_color{40, 40, 40};
    Rgb digit_color{0, 0, 0};
    Rgb clue_background{255, 255, 255};
    bool zebra = false;       ///< every other clue line shaded (clue_background), as some apps do
    double row_gap = 6;       ///< Beside: pixels between the numbers of a row clue
    double stack_pitch = 14;  ///< Beside: pixels from one stacked column number to the next
    double clue_margin = 4;   ///< Beside: pixels between the clue numbers and the grid (or the line marks)
    std::string separator;    ///< Beside: written after each number of a clue but the last
    /// Beside: pixels across the rounded mark of each line between its clue and the grid, 0 for
    /// none; it stands mark_gap from the grid.
    double mark_width = 0;
    double mark_gap = 2;
    Rgb mark_color{170, 228, 246};
    Rgb accent_mark_color{228, 60, 60};
    std::int32_t accent_mark = 0;  ///< the line whose mark has the other colour: rows first, then columns
    bool show_clues = true;
    bool zero_for_empty = true;      ///< an empty line's clue drawn as "0" (else nothing)
    std::vector<std::string> marks;  ///< per row, per cell: '#' filled, 'x' crossed, '.' dotted, else none
    Rgb fill_color{30, 30, 30};
    Rgb cross_color{120, 120, 120};
    std::int32_t highlight_row = -1;  ///< a line tinted as an app shows the line being edited
    std::int32_t highlight_column = -1;
    Rgb highlight{255, 235, 150};
};

/// Where a drawn puzzle's parts lie, relative to its top left corner.
struct PuzzleBox {
    double width = 0;
    double height = 0;
    double grid_left = 0;
    double grid_top = 0;
    double grid_width = 0;  ///< from the left edge of the first line to the right edge of the last
    double grid_height = 0;
};

/// Narrows the digits (squeeze) so that the widest number fits a cell where the layout puts
/// numbers on the cell pitch, and the digits are never wider than the cell.
void fit_digits(PuzzleLook& look, const Clues& clues);

[[nodiscard]] PuzzleBox measure_puzzle(const PuzzleLook& look, const Clues& clues, std::int32_t width,
                                       std::int32_t height);

/// Draws the puzzle with its top left corner at (left, top); the grid's outer corners (the
/// middle of the border line), clockwise from the top left.
std::array<PicturePoint, 4> draw_puzzle(Canvas& canvas, const PuzzleLook& look, const Clues& clues, std::int32_t width,
                                        std::int32_t height, double left, double top);

}  // namespace nonogram::testing::pictures
