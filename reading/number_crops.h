// The crops handed to the recognizer: digits cut out of the view, cleaned of everything around
// them, their contrast stretched, brought to the height the recognizer reads best.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "reading/clue_layout.h"
#include "reading/image.h"
#include "reading/ink.h"

namespace nonogram::reading {

/// The height, in pixels, that digits are brought to in a crop.
inline constexpr std::int32_t crop_digit_height = 32;
/// White around the digits of a crop, in pixels.
inline constexpr std::int32_t crop_margin = 12;

/// Where the glyphs' ink is: the view, and its pieces of ink (FoundGrid::glyph_pieces).
struct GlyphSource {
    const GreyImage* view = nullptr;
    const InkPieces* pieces = nullptr;
};

/// A crop showing only `glyphs` (their own pieces of ink and the pixels touching them; all else
/// white), black on white, scaled so that `digit_height` becomes `target_height`, with
/// crop_margin of white around, the glyphs where they stand in the view.
[[nodiscard]] GreyImage glyph_crop(const GlyphSource& source, std::span<const Glyph> glyphs, double digit_height,
                                   std::int32_t target_height = crop_digit_height);

/// Glyphs from anywhere in the view, each cropped alone as glyph_crop does, set side by side on
/// one baseline with `gap` pixels of white between them.
struct GlyphStrip {
    GreyImage crop;
    std::vector<PixelBox> placed;  ///< where each glyph stands in the crop
};
[[nodiscard]] GlyphStrip glyph_strip(const GlyphSource& source, std::span<const Glyph> glyphs, double digit_height,
                                     std::int32_t gap, std::int32_t target_height = crop_digit_height);

}  // namespace nonogram::reading
