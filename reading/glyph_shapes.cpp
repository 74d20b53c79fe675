// Sampling glyph shapes and grouping them.
#include "reading/glyph_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nonogram::reading {
namespace {

// Where a cell of the grid of samples is in GlyphShape::ink.
std::size_t cell_index(std::int32_t row, std::int32_t column) {
    return static_cast<std::size_t>(row) * GlyphShape::columns + static_cast<std::size_t>(column);
}

}  // namespace

GlyphShape shape_of(const GreyImage& view, const PixelBox& box) {
    GlyphShape shape;
    shape.width = box.width;
    shape.height = box.height;
    if (box.empty()) return shape;
    // The ink and paper levels around the glyph, so that shapes compare across light and
    // contrast; a pixel beyond its box counts, for a glyph all ink (a bold "1").
    std::uint8_t darkest = 255;
    std::uint8_t lightest = 0;
    const PixelBox inside = clipped({box.left - 1, box.top - 1, box.width + 2, box.height + 2}, view.bounds());
    for (std::int32_t y = inside.top; y < inside.bottom(); ++y) {
        for (std::int32_t x = inside.left; x < inside.right(); ++x) {
            darkest = std::min(darkest, view.at(x, y));
            lightest = std::max(lightest, view.at(x, y));
        }
    }
    const double contrast = std::max(1, lightest - darkest);
    // Each cell averages a 3 x 3 pattern of samples over its part of a window as wide as the
    // glyph is tall (or wider, for touching digits), centred on the glyph: a narrow glyph is
    // sampled at the scale of a wide one, so that a pixel more or less of its box matters little.
    const double span = std::max(box.width, box.height);
    const double left = box.centre_x() - span / 2;
    constexpr std::int32_t samples = 3;
    for (std::int32_t row = 0; row < GlyphShape::rows; ++row) {
        for (std::int32_t column = 0; column < GlyphShape::columns; ++column) {
            double sum = 0;
            for (std::int32_t sy = 0; sy < samples; ++sy) {
                for (std::int32_t sx = 0; sx < samples; ++sx) {
                    const double x = left + (column + (sx + 0.5) / samples) * span / GlyphShape::columns;
                    const double y = box.top + (row + (sy + 0.5) / samples) * box.height / GlyphShape::rows;
                    sum += (lightest - sample_bilinear(view, x, y, lightest)) / contrast;
                }
            }
            shape.ink[cell_index(row, column)] =
                static_cast<float>(std::clamp(sum / (samples * samples), 0.0, 1.0));
        }
    }
    return shape;
}

double shape_distance(const GlyphShape& a, const GlyphShape& b) {
    // The least difference over shifts of up to a cell each way: the same digit drawn half a
    // pixel further left has the same shape.
    double difference = std::numeric_limits<double>::max();
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            double sum = 0;
            for (std::int32_t row = 0; row < GlyphShape::rows; ++row) {
                for (std::int32_t column = 0; column < GlyphShape::columns; ++column) {
                    const std::int32_t r = row + dy;
                    const std::int32_t c = column + dx;
                    const float other = r < 0 || c < 0 || r >= GlyphShape::rows || c >= GlyphShape::columns
                                            ? 0.0F
                                            : b.ink[cell_index(r, c)];
                    sum += std::abs(a.ink[cell_index(row, column)] - other);
                }
            }
            difference = std::min(difference, sum / static_cast<double>(a.ink.size()));
        }
    }
    const double tallest = std::max({a.height, b.height, 1.0});
    return difference + 0.5 * std::abs(a.width - b.width) / tallest + 0.5 * std::abs(a.height - b.height) / tallest;
}

std::vector<std::int32_t> shape_groups(std::span<const GlyphShape> shapes, double threshold) {
    std::vector<std::int32_t> group(shapes.size(), -1);
    std::vector<std::size_t> leaders;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        double nearest = std::numeric_limits<double>::max();
        std::size_t chosen = 0;
        for (std::size_t g = 0; g < leaders.size(); ++g) {
            const double d = shape_distance(shapes[i], shapes[leaders[g]]);
            if (d < nearest) {
                nearest = d;
                chosen = g;
            }
        }
        if (nearest <= threshold) {
            group[i] = static_cast<std::int32_t>(chosen);
        } else {
            group[i] = static_cast<std::int32_t>(leaders.size());
            leaders.push_back(i);
        }
    }
    return group;
}

}  // namespace nonogram::reading
