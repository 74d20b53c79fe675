// The native picture decoder: headers by Leptonica (PNG) and libjpeg (JPEG), read before any
// pixel is decoded, so that the reading can refuse a huge picture first; pixels by libpng and
// libjpeg, which say nothing on standard error.
#pragma once

#include "reading/picture_decoder.h"

namespace nonogram::reading {

class NativeDecoder : public PictureDecoder {
public:
    /// Quiets Leptonica's messages on standard error: a damaged file is an answer, not a log.
    NativeDecoder();

    [[nodiscard]] std::optional<PictureHeader> read_header(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::variant<DecodedPicture, DecodeFault> decode(std::span<const std::uint8_t> bytes,
                                                                   std::int32_t most_reduction) override;
};

}  // namespace nonogram::reading
