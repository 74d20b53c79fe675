// Grey pictures and rectangles of pixels: what the reading works on, what the recognizer is handed.
#pragma once

#include <cstdint>
#include <vector>

namespace nonogram::reading {

/// A rectangle of pixels: columns left .. left + width - 1, rows top .. top + height - 1.
struct PixelBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    [[nodiscard]] std::int32_t right() const { return left + width; }   ///< one past the last column
    [[nodiscard]] std::int32_t bottom() const { return top + height; }  ///< one past the last row
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] double centre_x() const { return left + width / 2.0; }
    [[nodiscard]] double centre_y() const { return top + height / 2.0; }

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

/// The smallest box holding both (either may be empty, then the other is the answer).
[[nodiscard]] PixelBox united(const PixelBox& a, const PixelBox& b);
/// The part of `box` inside `within` (empty when they do not meet).
[[nodiscard]] PixelBox clipped(const PixelBox& box, const PixelBox& within);

/// An 8-bit grey picture, row after row, 0 black to 255 white.
struct GreyImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;

    GreyImage() = default;
    /// Every pixel `fill`. Negative sides count as 0.
    GreyImage(std::int32_t width_, std::int32_t height_, std::uint8_t fill = 255);

    /// Precondition: 0 <= x < width, 0 <= y < height.
    [[nodiscard]] std::uint8_t at(std::int32_t x, std::int32_t y) const { return pixels[index(x, y)]; }
    /// Precondition: 0 <= x < width, 0 <= y < height.
    void set(std::int32_t x, std::int32_t y, std::uint8_t value) { pixels[index(x, y)] = value; }
    [[nodiscard]] PixelBox bounds() const { return {0, 0, width, height}; }
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }

    friend bool operator==(const GreyImage&, const GreyImage&) = default;

private:
    [[nodiscard]] std::size_t index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

/// The grey level the reading sees for a colour: the mean of the luminance and the darkest
/// channel, so that coloured digits (blue, red, even yellow) stand out from white paper as dark
/// ones do, while a tinted background (light blue, light grey) stays light.
[[nodiscard]] constexpr std::uint8_t grey_level(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::int32_t luma = (299 * red + 587 * green + 114 * blue + 500) / 1000;
    std::int32_t darkest = red < green ? red : green;
    darkest = blue < darkest ? blue : darkest;
    return static_cast<std::uint8_t>((luma + darkest + 1) / 2);
}

/// The picture in negative: light lines and digits on a dark screen become dark on light.
[[nodiscard]] GreyImage inverted(GreyImage image);

/// The median grey level of the picture (255 for an empty one).
[[nodiscard]] std::uint8_t median_level(const GreyImage& image);

/// The pixels of `box` (clipped to the picture; outside it nothing).
[[nodiscard]] GreyImage cropped(const GreyImage& image, const PixelBox& box);

/// The picture resampled to `width` x `height`: averaged over each target pixel's area when it
/// shrinks, bilinear when it grows. Sides below 1 give an empty picture.
[[nodiscard]] GreyImage resized(const GreyImage& image, std::int32_t width, std::int32_t height);

/// The grey level at a point in pixel coordinates (pixel centres at x + 0.5), bilinear between
/// the four nearest pixels; `outside` beyond the picture.
[[nodiscard]] double sample_bilinear(const GreyImage& image, double x, double y, double outside);

}  // namespace nonogram::reading
