// A PNG reader for tests, written apart from the app's writer: the signature, every chunk's
// CRC-32, IHDR, the zlib stream of the image data with stored deflate blocks only (what the
// app writes) and its Adler-32, and rows of filter 0; 8-bit RGB only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace nonogram::testing {

// Decodes PNG bytes into top-down RGB triples, or gives back a text saying what was wrong.
// `decode_png` walks the chunks up to IEND, checks each CRC, keeps the size from IHDR and gathers
// the IDAT bytes; `inflate_stored` then unwraps that zlib stream, and the rows are copied into
// `rgb` without their filter bytes. Each helper that reads by index relies on its caller having
// checked the length first. `pixel` likewise does no range check: x must lie in 0..width-1 and y
// in 0..height-1.
struct DecodedPng {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb;  ///< 3 bytes a pixel, rows top to bottom

    /// The pixel at (x, y) as 0xRRGGBB.
    [[nodiscard]] std::uint32_t pixel(std::int32_t x, std::int32_t y) const {
        // In a picture 4 wide, pixel (1, 2) is number 2 * 4 + 1 = 9 and starts at byte 27.
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return std::uint32_t{rgb[at]} << 16U | std::uint32_t{rgb[at + 1]} << 8U | rgb[at + 2];
    }
};

namespace png_detail {

// Works bit by bit, lowest bit first, with no table to get wrong. Zero bytes give 0.
inline std::uint32_t bitwise_crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // `0U - (crc & 1U)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in exactly when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1U) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// `a` is 1 plus the sum of the bytes and `b` the sum of every value of `a`, both modulo 65521. The
// single byte 97 gives a = b = 98, so 0x00620062; no bytes give 1.
inline std::uint32_t plain_adler32(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t a = 1;
    std::uint64_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return static_cast<std::uint32_t>(b << 16U | a);
}

inline std::uint32_t big_endian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would not
    // fit after `<< 24`. The bytes 0, 0, 1, 2 read as 258.
    return std::uint32_t{bytes[at]} << 24U | std::uint32_t{bytes[at + 1]} << 16U | std::uint32_t{bytes[at + 2]} << 8U |
           bytes[at + 3];
}

// The bytes a zlib stream of stored blocks holds, or why it is not one.
inline std::variant<std::vector<std::uint8_t>, std::string> inflate_stored(const std::vector<std::uint8_t>& z) {
    if (z.size() < 6) return std::string("zlib stream too short");
    // The method must be 8 (deflate), the two bytes as one number a multiple of 31, and no preset
    // dictionary asked for. 0x78 0x01 passes: 30721 = 31 * 991.
    if ((z[0] & 0x0FU) != 8 || ((z[0] << 8U) | z[1]) % 31 != 0 || (z[1] & 0x20U) != 0) {
        return std::string("bad zlib header");
    }
    std::vector<std::uint8_t> out;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size()) return std::string("block header past the end");
        // The last block is marked in its own header, so its data is still copied before the loop
        // ends.
        last = (z[at] & 1U) != 0;
        if ((z[at] >> 1U & 3U) != 0) return std::string("a block that is not stored");
        const std::uint32_t len = z[at + 1] | std::uint32_t{z[at + 2]} << 8U;
        const std::uint32_t nlen = z[at + 3] | std::uint32_t{z[at + 4]} << 8U;
        // NLEN is the complement of LEN: a length of 5 is stored as 05 00 FA FF, and 0x0005 ^
        // 0xFFFA = 0xFFFF.
        if ((len ^ nlen) != 0xFFFFU) return std::string("LEN and NLEN disagree");
        at += 5;
        if (at + len > z.size()) return std::string("block past the end");
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at),
                   z.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    }
    // Exactly four bytes must remain, which also keeps the read of the checksum inside the stream.
    if (at + 4 != z.size()) return std::string("no Adler-32 right after the last block");
    if (big_endian(z, at) != plain_adler32(out)) return std::string("Adler-32 mismatch");
    return out;
}

}  // namespace png_detail

/// The picture of a PNG file, or why it is not one this reader takes.
inline std::variant<DecodedPng, std::string> decode_png(const std::vector<std::uint8_t>& png) {
    using namespace png_detail;
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested first, as `std::equal` would read past the end of a shorter file.
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin()))
        return std::string("no signature");
    DecodedPng picture;
    std::vector<std::uint8_t> zlib;
    bool ended = false;
    std::size_t at = 8;
    while (!ended) {
        // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each.
        if (at + 12 > png.size()) return std::string("chunk past the end");
        const std::uint32_t length = big_endian(png, at);
        if (at + 12 + length > png.size()) return std::string("chunk data past the end");
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The CRC covers the type and the data but not the length field, hence `length + 4` bytes
        // from `at + 4`.
        if (big_endian(png, at + 8 + length) != bitwise_crc32(png.data() + at + 4, length + 4)) {
            return "CRC mismatch in " + type;
        }
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            if (length != 13) return std::string("IHDR of another length");
            picture.width = static_cast<std::int32_t>(big_endian(png, data));
            picture.height = static_cast<std::int32_t>(big_endian(png, data + 4));
            if (png[data + 8] != 8 || png[data + 9] != 2 || png[data + 10] != 0 || png[data + 11] != 0 ||
                png[data + 12] != 0) {
                return std::string("not 8-bit RGB without interlace");
            }
        } else if (type == "IDAT") {
            // The zlib stream may be split between IDAT chunks at any byte, so the pieces are
            // joined here and unpacked after IEND.
            zlib.insert(zlib.end(), png.begin() + static_cast<std::ptrdiff_t>(data),
                        png.begin() + static_cast<std::ptrdiff_t>(data + length));
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (at != png.size()) return std::string("bytes after IEND");
    std::variant<std::vector<std::uint8_t>, std::string> raw = inflate_stored(zlib);
    if (auto* problem = std::get_if<std::string>(&raw)) return *problem;
    const std::vector<std::uint8_t>& rows = std::get<std::vector<std::uint8_t>>(raw);
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * 3;
    // Each row has one filter byte before its pixels: 2 x 2 pixels need 2 * (6 + 1) = 14 bytes.
    // The test for less than 1 comes first and also catches a file without IHDR, whose size stays
    // 0.
    if (picture.width < 1 || picture.height < 1 ||
        rows.size() != static_cast<std::size_t>(picture.height) * (row_bytes + 1)) {
        return std::string("image data of another size than IHDR says");
    }
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        const std::size_t row = y * (row_bytes + 1);
        if (rows[row] != 0) return std::string("a row with a filter");
        picture.rgb.insert(picture.rgb.end(), rows.begin() + static_cast<std::ptrdiff_t>(row + 1),
                           rows.begin() + static_cast<std::ptrdiff_t>(row + 1 + row_bytes));
    }
    return picture;
}

}  // namespace nonogram::testing
