// Decoding a picture file into grey pixels, a platform service (libpng and libjpeg natively, the
// browser's own decoder on the web). The checks around it (which files, how large, cut short)
// are the reading's own, in picture_file.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "reading/image.h"

namespace nonogram::reading {

/// The formats the reading takes.
enum class PictureFormat : std::uint8_t { Png, Jpeg };

/// What a file's header says.
struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

/// A decoded picture, in grey (`grey_level` of each pixel's colour, transparency over white),
/// possibly reduced while decoding: each side is the file's divided by `reduction` and rounded up.
struct DecodedPicture {
    GreyImage grey;
    std::int32_t reduction = 1;
};

/// Why decoding failed.
enum class DecodeFault : std::uint8_t {
    CutShort,     ///< the data ends before the picture does
    Damaged,      ///< the data is not a well-formed picture
    OutOfMemory,  ///< no memory for the pixels
};

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    /// The format and size in the header, read without decoding; nothing when the bytes do not
    /// begin a PNG or JPEG file whose header can be read.
    [[nodiscard]] virtual std::optional<PictureHeader> read_header(std::span<const std::uint8_t> bytes) = 0;
    /// The pixels. `most_reduction` (1, 2, 4 or 8) allows a decoder that can (JPEG) to decode at
    /// a fraction of the size, which costs less time and memory; it may always return 1.
    [[nodiscard]] virtual std::variant<DecodedPicture, DecodeFault> decode(std::span<const std::uint8_t> bytes,
                                                                           std::int32_t most_reduction) = 0;
};

}  // namespace nonogram::reading
