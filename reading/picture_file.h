// What the reading checks of a picture file before and around its decoding: the format by its
// signature, the size by its header, a file cut short, and the messages that say so.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "reading/picture_decoder.h"

namespace nonogram::reading {

/// The format whose signature the bytes begin with; nothing for any other file.
[[nodiscard]] std::optional<PictureFormat> format_of(std::span<const std::uint8_t> bytes);

/// True when the file ends before its picture does: a PNG whose chunks run past the end or
/// stop before the IEND chunk, a JPEG with no end-of-image marker. Data after the end of the
/// picture (an appended video, padding) is not a fault.
[[nodiscard]] bool cut_short(std::span<const std::uint8_t> bytes, PictureFormat format);

/// "2.5 megapixels", "40 megapixels": a count of pixels as the messages give it.
[[nodiscard]] std::string megapixels(std::int64_t pixels);

}  // namespace nonogram::reading
