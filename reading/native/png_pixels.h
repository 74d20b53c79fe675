// PNG pixels through libpng's simplified reader, which keeps its warnings and errors to itself:
// Leptonica's PNG reader leaves libpng's ("libpng error: ...") on standard error, where a
// command promises one line.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "reading/picture_decoder.h"

namespace nonogram::reading {

/// The grey pixels of a PNG file (`grey_level` of each colour, transparency laid over white);
/// Damaged for any fault (a file cut short is told by its chunks before, picture_file.h).
[[nodiscard]] std::variant<DecodedPicture, DecodeFault> png_pixels(std::span<const std::uint8_t> bytes);

}  // namespace nonogram::reading
