// What a picture read ends with, as bytes: from the reading worker's module (reading_worker.cpp),
// which reads the picture, to the page's, whose screens apply it. Little-endian, in the fields of
// byte_fields.h:
//
//   "NPR1", u8 kind: 0 an error, then u8 fault (ReadingFault's order) and string sentence;
//                    1 a puzzle read, then i32 width, i32 height, i32 recognizer calls, i32 batches,
//                    u32 column count, the columns, u32 row count, the rows, each line
//                      u32 block count, i32 per block, u8 uncertain (0 or 1), string reason,
//                      i32 left, top, width, height of its source box,
//                    u32 column strips, u32 row strips, each strip i32 width, i32 height, then
//                    width x height grey bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "screens/picture_reader.h"

namespace nonogram::web {

[[nodiscard]] std::vector<std::uint8_t> encode_picture_result(const screens::PictureReadResult& result);
/// The result the bytes hold, as the screens apply it: each line's reason and source box are left
/// out (the strips show where it was read). Nothing for bytes that hold none (cut short, a field
/// out of its range, bytes after the end).
[[nodiscard]] std::optional<screens::PictureReadResult> decode_picture_result(std::span<const std::uint8_t> bytes);

}  // namespace nonogram::web
