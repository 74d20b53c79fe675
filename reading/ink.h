// Ink and paper: the adaptive threshold, and the connected pieces of ink it leaves.
#pragma once

#include <cstdint>
#include <vector>

#include "reading/image.h"

namespace nonogram::reading {

/// Which pixels are ink (1) and which paper (0), row after row.
struct InkImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> ink;

    [[nodiscard]] bool at(std::int32_t x, std::int32_t y) const {
        return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
};

/// Ink where a pixel is darker than its neighbourhood (a square of `window` pixels a side
/// centred on it) by Sauvola's rule: below mean * (1 + 0.2 * (deviation / 128 - 1)). Uneven light
/// and shadow move the threshold with them; a flat neighbourhood (deviation below 6 levels) has
/// no ink, so paper grain and JPEG noise stay paper.
[[nodiscard]] InkImage ink_of(const GreyImage& image, std::int32_t window);

/// The pixels of lines running across (`horizontal`) or down the picture: darker than both
/// pixels 2, 4 or 7 rows above and below (columns left and right), or than the four pixels as
/// far away diagonally (where two lines cross), by 10 grey levels or 8 %.
/// Unlike ink_of, a light grey line a pixel wide stays whole beside filled cells and thick black
/// lines, and neither the edge of a tinted area nor a filled cell is a line.
[[nodiscard]] InkImage ridges_of(const GreyImage& image, bool horizontal);

/// One connected piece of ink (pixels touching by a side or a corner).
struct InkPiece {
    PixelBox box;
    std::int32_t pixels = 0;  ///< how many ink pixels it has
};

/// The pieces of ink and, for each pixel, the index of its piece (-1 on paper).
struct InkPieces {
    std::vector<InkPiece> pieces;
    std::vector<std::int32_t> label;  ///< row after row, the size of the picture

    [[nodiscard]] std::int32_t label_at(std::int32_t x, std::int32_t y, std::int32_t width) const {
        return label[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

/// The connected pieces of `ink`, in the order of their first pixel (top to bottom, left to right).
[[nodiscard]] InkPieces ink_pieces(const InkImage& ink);

}  // namespace nonogram::reading
