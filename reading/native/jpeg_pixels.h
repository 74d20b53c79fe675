// JPEG pixels through libjpeg with an error manager of our own: Leptonica's JPEG reader leaves
// libjpeg's warnings ("Corrupt JPEG data: ...") on standard error, where a command promises one
// line, and does not tell a file cut short from other damage.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>

#include "reading/picture_decoder.h"

namespace nonogram::reading {

/// The width and height a JPEG file's header gives, read without a word to standard error;
/// nothing for damaged data.
[[nodiscard]] std::optional<std::pair<std::int32_t, std::int32_t>> jpeg_size(std::span<const std::uint8_t> bytes);

/// The grey pixels of a JPEG file, decoded at 1 / `reduction` of its size (1, 2, 4 or 8, by the
/// decoder's own scaling); CutShort when the data ends before the picture does, Damaged for any
/// other fault. Nothing is written anywhere.
[[nodiscard]] std::variant<DecodedPicture, DecodeFault> jpeg_pixels(std::span<const std::uint8_t> bytes,
                                                                    std::int32_t reduction);

}  // namespace nonogram::reading
