// Cutting, cleaning, stretching and scaling the crops for the recognizer.
#include "reading/number_crops.h"

#include <algorithm>
#include <cmath>

namespace nonogram::reading {
namespace {

PixelBox grown(const PixelBox& box, std::int32_t by) {
    return {box.left - by, box.top - by, box.width + 2 * by, box.height + 2 * by};
}

// The pixels kept of a crop: those of the glyphs' pieces and their neighbours.
struct Mask {
    PixelBox box;
    std::vector<std::uint8_t> kept;

    [[nodiscard]] bool at(std::int32_t x, std::int32_t y) const {
        if (x < box.left || y < box.top || x >= box.right() || y >= box.bottom()) return false;
        return kept[static_cast<std::size_t>(y - box.top) * static_cast<std::size_t>(box.width) +
                    static_cast<std::size_t>(x - box.left)] != 0;
    }
};

Mask mask_of(const GlyphSource& source, std::span<const Glyph> glyphs) {
    Mask mask;
    for (const Glyph& glyph : glyphs) mask.box = united(mask.box, grown(glyph.box, 1));
    mask.box = clipped(mask.box, source.view->bounds());
    mask.kept.assign(static_cast<std::size_t>(std::max(mask.box.width, 0)) * static_cast<std::size_t>(std::max(mask.box.height, 0)), 0);
    const std::int32_t width = source.view->width;
    for (const Glyph& glyph : glyphs) {
        const PixelBox inside = clipped(glyph.box, source.view->bounds());
        for (std::int32_t y = inside.top; y < inside.bottom(); ++y) {
            for (std::int32_t x = inside.left; x < inside.right(); ++x) {
                const std::int32_t label = source.pieces->label_at(x, y, width);
                if (std::find(glyph.pieces.begin(), glyph.pieces.end(), label) == glyph.pieces.end()) continue;
                for (std::int32_t dy = -1; dy <= 1; ++dy) {
                    for (std::int32_t dx = -1; dx <= 1; ++dx) {
                        const std::int32_t mx = x + dx - mask.box.left;
                        const std::int32_t my = y + dy - mask.box.top;
                        if (mx < 0 || my < 0 || mx >= mask.box.width || my >= mask.box.height) continue;
                        mask.kept[static_cast<std::size_t>(my) * static_cast<std::size_t>(mask.box.width) +
                                  static_cast<std::size_t>(mx)] = 1;
                    }
                }
            }
        }
    }
    return mask;
}

// The ink and the paper levels of the kept pixels: their 2nd and 90th percentiles.
std::pair<double, double> ink_and_paper(const GreyImage& view, const Mask& mask) {
    std::vector<std::uint8_t> levels;
    for (std::int32_t y = mask.box.top; y < mask.box.bottom(); ++y) {
        for (std::int32_t x = mask.box.left; x < mask.box.right(); ++x) {
            if (mask.at(x, y)) levels.push_back(view.at(x, y));
        }
    }
    if (levels.empty()) return {0, 255};
    std::sort(levels.begin(), levels.end());
    const auto at = [&](double share) {
        return static_cast<double>(levels[static_cast<std::size_t>(share * static_cast<double>(levels.size() - 1))]);
    };
    return {at(0.02), at(0.9)};
}

}  // namespace

GreyImage glyph_crop(const GlyphSource& source, std::span<const Glyph> glyphs, double digit_height,
                     std::int32_t target_height) {
    const Mask mask = mask_of(source, glyphs);
    if (mask.box.empty()) return {};
    const double scale = target_height / std::max(digit_height, 1.0);
    const auto width = static_cast<std::int32_t>(std::ceil(mask.box.width * scale)) + 2 * crop_margin;
    const auto height = static_cast<std::int32_t>(std::ceil(mask.box.height * scale)) + 2 * crop_margin;
    const auto [ink, paper] = ink_and_paper(*source.view, mask);
    const double contrast = paper - ink;
    GreyImage crop(width, height, 255);
    for (std::int32_t y = 0; y < height; ++y) {
        const double source_y = mask.box.top + (y - crop_margin + 0.5) / scale;
        for (std::int32_t x = 0; x < width; ++x) {
            const double source_x = mask.box.left + (x - crop_margin + 0.5) / scale;
            if (!mask.at(static_cast<std::int32_t>(std::floor(source_x)), static_cast<std::int32_t>(std::floor(source_y)))) {
                continue;
            }
            double level = sample_bilinear(*source.view, source_x, source_y, 255);
            if (contrast >= 24) level = (level - ink) * 255.0 / contrast;
            crop.set(x, y, static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L)));
        }
    }
    return crop;
}

GlyphStrip glyph_strip(const GlyphSource& source, std::span<const Glyph> glyphs, double digit_height, std::int32_t gap,
                       std::int32_t target_height) {
    std::vector<GreyImage> crops;
    std::int32_t width = 2 * crop_margin;
    std::int32_t tallest = 0;
    for (const Glyph& glyph : glyphs) {
        crops.push_back(glyph_crop(source, std::span<const Glyph>(&glyph, 1), digit_height, target_height));
        width += std::max(crops.back().width - 2 * crop_margin, 0) + (crops.size() > 1 ? gap : 0);
        tallest = std::max(tallest, crops.back().height - 2 * crop_margin);
    }
    GlyphStrip strip;
    strip.crop = GreyImage(std::max(width, 1), tallest + 2 * crop_margin, 255);
    std::int32_t x = crop_margin;
    for (const GreyImage& crop : crops) {
        const std::int32_t inner_width = std::max(crop.width - 2 * crop_margin, 0);
        const std::int32_t inner_height = std::max(crop.height - 2 * crop_margin, 0);
        const std::int32_t top = crop_margin + tallest - inner_height;  // on the baseline
        for (std::int32_t y = 0; y < inner_height; ++y) {
            for (std::int32_t cx = 0; cx < inner_width; ++cx) {
                strip.crop.set(x + cx, top + y, crop.at(crop_margin + cx, crop_margin + y));
            }
        }
        strip.placed.push_back({x, top, inner_width, inner_height});
        x += inner_width + gap;
    }
    return strip;
}

}  // namespace nonogram::reading
