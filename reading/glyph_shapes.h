// Glyph shapes: one picture uses one font, so its digits fall into groups of one shape each. A
// group is read a few times, in different company, and every glyph of it takes the group's
// reading; that is surer than reading each glyph once, and far fewer recognizer calls.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "reading/image.h"

namespace nonogram::reading {

/// A glyph's ink sampled on a grid over its box (0 paper, 1 ink), and the box's proportions.
struct GlyphShape {
    static constexpr std::int32_t columns = 12;
    static constexpr std::int32_t rows = 16;
    std::array<float, static_cast<std::size_t>(columns) * rows> ink{};
    double width = 0;
    double height = 0;
};

/// The shape of the glyph in `box` of `view`.
[[nodiscard]] GlyphShape shape_of(const GreyImage& view, const PixelBox& box);

/// How unlike two shapes are: the mean difference of their ink, plus how far apart their widths
/// and heights are, in heights (a "1" and a "7" may share much ink, not their width).
[[nodiscard]] double shape_distance(const GlyphShape& a, const GlyphShape& b);

/// Shapes grouped: each joins the group whose first shape it is nearest, when within
/// `threshold`, or starts one. The group of each shape, numbered from 0 in order of appearance.
[[nodiscard]] std::vector<std::int32_t> shape_groups(std::span<const GlyphShape> shapes, double threshold);

}  // namespace nonogram::reading
