// Signatures, the PNG chunk walk and the JPEG end marker.
#include "reading/picture_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace nonogram::reading {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(bytes[at]) << 24) | (static_cast<std::uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 8) | static_cast<std::uint32_t>(bytes[at + 3]);
}

// Walks the chunks (length, type, data, CRC) from the signature on: false when one runs past
// the end or the walk ends without IEND.
bool png_complete(std::span<const std::uint8_t> bytes) {
    std::size_t at = png_signature.size();
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = big_endian(bytes, at);
        const bool end = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
        const std::uint64_t next = at + 12 + length;
        if (next > bytes.size()) return false;
        if (end) return true;
        at = static_cast<std::size_t>(next);
    }
    return false;
}

// An end-of-image marker anywhere after the start: a JPEG cut short has none. (One inside an
// embedded thumbnail passes a file cut after it; the decoder's own checks are there for that.)
bool jpeg_complete(std::span<const std::uint8_t> bytes) {
    for (std::size_t at = bytes.size(); at-- > 3;) {
        if (bytes[at - 1] == 0xff && bytes[at] == 0xd9) return true;
    }
    return false;
}

}  // namespace

std::optional<PictureFormat> format_of(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= png_signature.size() && std::equal(png_signature.begin(), png_signature.end(), bytes.begin())) {
        return PictureFormat::Png;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return PictureFormat::Jpeg;
    return std::nullopt;
}

bool cut_short(std::span<const std::uint8_t> bytes, PictureFormat format) {
    return format == PictureFormat::Png ? !png_complete(bytes) : !jpeg_complete(bytes);
}

std::string megapixels(std::int64_t pixels) {
    const double millions = static_cast<double>(pixels) / 1e6;
    std::array<char, 32> text{};
    if (millions >= 10 || std::abs(millions - std::round(millions)) < 0.05) {
        std::snprintf(text.data(), text.size(), "%.0f megapixels", millions);
    } else {
        std::snprintf(text.data(), text.size(), "%.1f megapixels", millions);
    }
    return text.data();
}

}  // namespace nonogram::reading
