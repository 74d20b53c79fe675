// Writing PNG files, and the picture of a solved grid.
#include "screens/grid_picture.h"

#include <algorithm>
#include <array>

#include "screens/layout_names.h"
#include "screens/saved_result.h"

namespace nonogram::screens {
namespace {

constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> crc_table = make_crc_table();

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24U));
    out.push_back(static_cast<std::uint8_t>(value >> 16U));
    out.push_back(static_cast<std::uint8_t>(value >> 8U));
    out.push_back(static_cast<std::uint8_t>(value));
}

// One chunk: length, type, data and the CRC of type and data.
void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t type_at = out.size();
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(type[k]));
    out.insert(out.end(), data.begin(), data.end());
    const std::span<const std::uint8_t> checked(out.data() + type_at, out.size() - type_at);
    put_u32(out, crc32(checked));
}

// A zlib stream of `raw` in stored deflate blocks of at most 65535 bytes each.
std::vector<std::uint8_t> stored_zlib(std::span<const std::uint8_t> raw) {
    constexpr std::size_t largest_block = 65535;
    std::vector<std::uint8_t> out;
    out.reserve(raw.size() + raw.size() / largest_block * 5 + 16);
    out.push_back(0x78);  // deflate, 32 KiB window
    out.push_back(0x01);  // no dictionary, fastest; 0x7801 is a multiple of 31
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(largest_block, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
        const auto len = static_cast<std::uint16_t>(length);
        const auto nlen = static_cast<std::uint16_t>(~len);
        out.push_back(static_cast<std::uint8_t>(len & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(len >> 8U));
        out.push_back(static_cast<std::uint8_t>(nlen & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(nlen >> 8U));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    put_u32(out, adler32(raw));
    return out;
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    crc = ~crc;
    for (const std::uint8_t byte : bytes) crc = crc_table[(crc ^ byte) & 0xFFU] ^ (crc >> 8U);
    return ~crc;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    constexpr std::uint32_t modulus = 65521;
    std::uint32_t a = adler & 0xFFFFU;
    std::uint32_t b = adler >> 16U;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return b << 16U | a;
}

std::vector<std::uint8_t> encode_png(const RgbPicture& picture) {
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    const std::size_t row_bytes = width * 3;

    std::vector<std::uint8_t> raw;
    raw.reserve(height * (row_bytes + 1));
    for (std::size_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * row_bytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(row_bytes));
    }

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(picture.width));
    put_u32(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", stored_zlib(raw));
    put_chunk(png, "IEND", {});
    return png;
}

std::optional<RgbPicture> grid_picture(std::string_view result, std::int32_t width, std::int32_t height) {
    if (width < 1 || width > largest_grid_side || height < 1 || height > largest_grid_side) return std::nullopt;
    const auto columns = static_cast<std::size_t>(width);
    if (result.size() < columns * static_cast<std::size_t>(height)) return std::nullopt;
    constexpr std::int32_t pitch = picture_cell_pixels + picture_line_pixels;
    RgbPicture picture;
    picture.width = width * pitch + picture_line_pixels;
    picture.height = height * pitch + picture_line_pixels;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        for (std::int32_t x = 0; x < picture.width; ++x) {
            const bool on_line = x % pitch < picture_line_pixels || y % pitch < picture_line_pixels;
            const std::size_t cell =
                static_cast<std::size_t>(y / pitch) * columns + static_cast<std::size_t>(x / pitch);
            const Rgba8 color = on_line ? picture_line_color : cell_code_color(result[cell]);
            picture.pixels.insert(picture.pixels.end(), {color.r, color.g, color.b});
        }
    }
    return picture;
}

std::string picture_file_name(std::string_view size_text) { return "nonogram-" + std::string(size_text) + ".png"; }

}  // namespace nonogram::screens
