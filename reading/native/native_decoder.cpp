// The native decoder: each file's header first (Leptonica's for PNG, libjpeg's for JPEG), then
// the pixels through libpng's and libjpeg's own silent readers (png_pixels.h, jpeg_pixels.h).
#include "reading/native/native_decoder.h"

#include <leptonica/allheaders.h>

#include "reading/native/jpeg_pixels.h"
#include "reading/native/png_pixels.h"
#include "reading/picture_file.h"

namespace nonogram::reading {

NativeDecoder::NativeDecoder() { setMsgSeverity(L_SEVERITY_NONE); }

std::optional<PictureHeader> NativeDecoder::read_header(std::span<const std::uint8_t> bytes) {
    const std::optional<PictureFormat> format = format_of(bytes);
    if (!format) return std::nullopt;
    if (*format == PictureFormat::Jpeg) {
        const std::optional<std::pair<std::int32_t, std::int32_t>> size = jpeg_size(bytes);
        if (!size) return std::nullopt;
        return PictureHeader{PictureFormat::Jpeg, size->first, size->second};
    }
    l_int32 file_format = 0;
    l_int32 width = 0;
    l_int32 height = 0;
    if (pixReadHeaderMem(bytes.data(), bytes.size(), &file_format, &width, &height, nullptr, nullptr, nullptr) != 0) {
        return std::nullopt;
    }
    if (file_format != IFF_PNG || width <= 0 || height <= 0) return std::nullopt;
    return PictureHeader{PictureFormat::Png, width, height};
}

std::variant<DecodedPicture, DecodeFault> NativeDecoder::decode(std::span<const std::uint8_t> bytes,
                                                                std::int32_t most_reduction) {
    const std::optional<PictureHeader> header = read_header(bytes);
    if (!header) return DecodeFault::Damaged;
    if (header->format == PictureFormat::Png) return png_pixels(bytes);
    std::int32_t reduction = 1;
    for (const std::int32_t allowed : {8, 4, 2}) {
        if (most_reduction >= allowed) {
            reduction = allowed;
            break;
        }
    }
    return jpeg_pixels(bytes, reduction);
}

}  // namespace nonogram::reading
