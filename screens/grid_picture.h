// The painted grid as a PNG picture: a small PNG writer (uncompressed deflate blocks) and the
// picture of a result string, one implementation for every front end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/platform.h"

namespace nonogram::screens {

/// A picture as rows of 8-bit red, green, blue, top to bottom, left to right.
struct RgbPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  ///< 3 bytes a pixel, `width * height` pixels
};

/// CRC-32 of `bytes` (the polynomial of PNG and zlib, 0xEDB88320 reflected), continued from `crc`.
[[nodiscard]] std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
/// Adler-32 of `bytes`, continued from `adler`.
[[nodiscard]] std::uint32_t adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

/// The PNG file of a picture: 8-bit RGB, no interlace, each row with filter 0, the image data a
/// zlib stream of stored (uncompressed) deflate blocks. Precondition: both sides >= 1 and
/// `pixels` holds 3 * width * height bytes.
[[nodiscard]] std::vector<std::uint8_t> encode_png(const RgbPicture& picture);

/// Pixels of one cell's side in a grid picture, and of the lines between cells and around them.
inline constexpr std::int32_t picture_cell_pixels = 12;
inline constexpr std::int32_t picture_line_pixels = 1;
/// The colour of the grid lines of a picture.
inline constexpr Rgba8 picture_line_color{0x5d, 0x66, 0x75, 255};

/// The grid of `width` x `height` cells that `result` paints, cell i from character i as the
/// screens paint it ("0" white, "1" black, anything else yellow), with a thin line between
/// cells and around the grid. Nothing when `result` holds fewer than width * height characters
/// (no solve yet) or a side is outside 1..largest_grid_side.
[[nodiscard]] std::optional<RgbPicture> grid_picture(std::string_view result, std::int32_t width, std::int32_t height);

/// The file name of the picture of a grid: "nonogram-" + the size text + ".png" ("nonogram-20x30.png").
[[nodiscard]] std::string picture_file_name(std::string_view size_text);

}  // namespace nonogram::screens
