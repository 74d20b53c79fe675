// Grey pictures: crops and resampling.
#include "reading/image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nonogram::reading {
namespace {

// The weights that make target sample `t` of a line of `to` samples from a line of `from`:
// first source sample and one weight per source sample from it on.
struct Taps {
    std::int32_t first = 0;
    std::vector<double> weights;
};

// Area averaging when the line shrinks, linear interpolation when it grows.
std::vector<Taps> taps_of(std::int32_t from, std::int32_t to) {
    std::vector<Taps> all(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (std::int32_t t = 0; t < to; ++t) {
        Taps& taps = all[static_cast<std::size_t>(t)];
        if (step > 1.0) {
            const double start = t * step;
            const double end = start + step;
            taps.first = static_cast<std::int32_t>(start);
            for (std::int32_t s = taps.first; s < from && s < end; ++s) {
                const double covered = std::min<double>(s + 1, end) - std::max<double>(s, start);
                taps.weights.push_back(covered / step);
            }
        } else {
            const double at = std::clamp((t + 0.5) * step - 0.5, 0.0, static_cast<double>(from - 1));
            taps.first = static_cast<std::int32_t>(at);
            const double fraction = at - taps.first;
            taps.weights.push_back(1.0 - fraction);
            if (taps.first + 1 < from) taps.weights.push_back(fraction);
        }
    }
    return all;
}

std::uint8_t to_level(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

PixelBox united(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const std::int32_t left = std::min(a.left, b.left);
    const std::int32_t top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

PixelBox clipped(const PixelBox& box, const PixelBox& within) {
    const std::int32_t left = std::max(box.left, within.left);
    const std::int32_t top = std::max(box.top, within.top);
    const std::int32_t right = std::min(box.right(), within.right());
    const std::int32_t bottom = std::min(box.bottom(), within.bottom());
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

GreyImage::GreyImage(std::int32_t width_, std::int32_t height_, std::uint8_t fill)
    : width(std::max(width_, 0)),
      height(std::max(height_, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

GreyImage inverted(GreyImage image) {
    for (std::uint8_t& level : image.pixels) level = static_cast<std::uint8_t>(255 - level);
    return image;
}

std::uint8_t median_level(const GreyImage& image) {
    if (image.pixels.empty()) return 255;
    std::array<std::size_t, 256> counts{};
    for (const std::uint8_t level : image.pixels) ++counts[level];
    std::size_t seen = 0;
    for (std::size_t level = 0; level < counts.size(); ++level) {
        seen += counts[level];
        if (2 * seen >= image.pixels.size()) return static_cast<std::uint8_t>(level);
    }
    return 255;
}

GreyImage cropped(const GreyImage& image, const PixelBox& box) {
    const PixelBox inside = clipped(box, image.bounds());
    GreyImage crop(inside.width, inside.height);
    for (std::int32_t y = 0; y < crop.height; ++y) {
        for (std::int32_t x = 0; x < crop.width; ++x) crop.set(x, y, image.at(inside.left + x, inside.top + y));
    }
    return crop;
}

GreyImage resized(const GreyImage& image, std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1 || image.empty()) return {};
    const std::vector<Taps> across = taps_of(image.width, width);
    const std::vector<Taps> down = taps_of(image.height, height);
    // Rows first, into doubles, then columns.
    std::vector<double> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(image.height));
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            double sum = 0;
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                sum += taps.weights[k] * image.at(taps.first + static_cast<std::int32_t>(k), y);
            }
            rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = sum;
        }
    }
    GreyImage result(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        const Taps& taps = down[static_cast<std::size_t>(y)];
        for (std::int32_t x = 0; x < width; ++x) {
            double sum = 0;
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const auto source = static_cast<std::size_t>(taps.first) + k;
                sum += taps.weights[k] * rows[source * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            }
            result.set(x, y, to_level(sum));
        }
    }
    return result;
}

double sample_bilinear(const GreyImage& image, double x, double y, double outside) {
    const double fx = x - 0.5;
    const double fy = y - 0.5;
    if (!(fx > -1.0 && fy > -1.0 && fx < image.width && fy < image.height)) return outside;
    const double floor_x = std::floor(fx);
    const double floor_y = std::floor(fy);
    const auto x0 = static_cast<std::int32_t>(floor_x);
    const auto y0 = static_cast<std::int32_t>(floor_y);
    const double ax = fx - floor_x;
    const double ay = fy - floor_y;
    const auto level = [&](std::int32_t px, std::int32_t py) {
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) return outside;
        return static_cast<double>(image.at(px, py));
    };
    const double top = level(x0, y0) * (1 - ax) + level(x0 + 1, y0) * ax;
    const double bottom = level(x0, y0 + 1) * (1 - ax) + level(x0 + 1, y0 + 1) * ax;
    return top * (1 - ay) + bottom * ay;
}

}  // namespace nonogram::reading
