// Finding the puzzle's grid in a picture: the net of its lines, the homography that squares it
// up, the lattice of lines at the cell pitch, and which cells of that lattice are the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "reading/geometry.h"
#include "reading/image.h"
#include "reading/ink.h"

namespace nonogram::reading {

/// The lines of one direction of a lattice at a regular pitch: `at[i]` is line i's position (a
/// column for the vertical lines, a row for the horizontal ones), found in the picture or, where
/// none was seen, placed between its seen neighbours.
struct LatticeLines {
    std::vector<double> at;
    std::vector<bool> seen;
    std::vector<double> thickness;  ///< pixels across each seen line (0 where none was seen)
    double pitch = 0;               ///< the mean distance between neighbouring lines

    [[nodiscard]] std::int32_t cells() const { return static_cast<std::int32_t>(at.size()) - 1; }
};

/// The lines drawn at a regular pitch inside `region`: rows (`horizontal`) or columns whose
/// longest run of `ink` (over three neighbouring rows or columns, so a line a pixel off straight
/// still counts; through gaps at the lines `across`, when given) reaches 45 % of the longest, or
/// whose count of `ridges` pixels (ridges_of) reaches 45 % of the most; then the largest set of
/// them that the same pitch places, from line 0 at the first to the last. Nothing when fewer than
/// three lines keep a pitch of 5 pixels or more, or when most rows between them have long runs
/// too (texture, not lines). `expected_pitch`, when above 0, is the pitch seen already in a
/// reduced copy: the pitch chosen stays within a quarter of it.
[[nodiscard]] std::optional<LatticeLines> lattice_lines(const InkImage& ink, const InkImage& ridges,
                                                        const PixelBox& region, bool horizontal,
                                                        const LatticeLines* across = nullptr,
                                                        double expected_pitch = 0);

/// A piece of ink the size of a digit at the lattice's pitch, by its box.
[[nodiscard]] bool digit_sized(const PixelBox& box, double pitch_x, double pitch_y);

/// Where the grid sits in a lattice whose cells may include clue cells drawn as part of it (to
/// the left and above the grid): the largest block of cells at the lattice's bottom right holding
/// no more than one digit in fifty cells, and one more in a block of fifty cells or more (a
/// player's mark may look like one), and digits in no more than a fifth of the cells of its first
/// column or of its first row. `first_column`, `first_row`: the lattice lines of its left and top
/// edges.
struct GridCells {
    std::int32_t first_column = 0;
    std::int32_t first_row = 0;
};
[[nodiscard]] GridCells grid_cells(const LatticeLines& across, const LatticeLines& down,
                                   const std::vector<PixelBox>& digit_boxes);

/// The grid found in a picture, seen squared up.
struct FoundGrid {
    GreyImage view;              ///< the grid, its surroundings, rotation and perspective undone
    Homography view_to_picture;  ///< from view pixel coordinates to the picture's
    LatticeLines across;         ///< the lattice's vertical lines in the view (x), clue cells included
    LatticeLines down;           ///< its horizontal lines (y)
    GridCells grid;              ///< where the grid starts in the lattice
    std::int32_t width = 0;      ///< cells across the grid
    std::int32_t height = 0;     ///< cells down the grid
    InkImage glyph_ink;          ///< the view's ink with the lattice's lines taken out
    InkPieces glyph_pieces;      ///< the pieces of `glyph_ink`: digits, and whatever else is there

    /// The view's x of the grid's vertical line `i` (0 .. width) and y of horizontal line `i`.
    [[nodiscard]] double column_line(std::int32_t i) const;
    [[nodiscard]] double row_line(std::int32_t i) const;
};

/// The grid of `picture`: the largest piece of ink whose outline gives four straight edges and
/// whose lines, squared up, keep a regular pitch both ways. Nothing when no piece does.
[[nodiscard]] std::optional<FoundGrid> find_grid(const GreyImage& picture);

}  // namespace nonogram::reading
