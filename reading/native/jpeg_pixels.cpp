// Decoding JPEG with libjpeg: a silent error manager that jumps out on errors and remembers a
// premature end, the output size known before the pixels are held, rows turned to grey as read.
//
// libjpeg reports errors by longjmp: the functions that call it hold no C++ object with a
// destructor, only the decompressor and plain pointers into memory the caller owns.
#include "reading/native/jpeg_pixels.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace nonogram::reading {
namespace {

struct SilentErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool ended_early;
};

[[noreturn]] void jump_out(j_common_ptr info) {
    std::longjmp(reinterpret_cast<SilentErrors*>(info->err)->jump, 1);  // NOLINT: libjpeg's way out
}

// Warnings (level -1) are counted, messages (traces) dropped; none is written.
void note(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<SilentErrors*>(info->err);
    if (level >= 0) return;
    ++errors->manager.num_warnings;
    if (errors->manager.msg_code == JWRN_JPEG_EOF) errors->ended_early = true;
}

void say_nothing(j_common_ptr /*info*/) {}

void quiet(jpeg_decompress_struct& info, SilentErrors& errors) {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jump_out;
    errors.manager.emit_message = note;
    errors.manager.output_message = say_nothing;
    errors.ended_early = false;
}

// Reads the header and sets the output: grey for one component, RGB for three. False for
// damaged data or another colour space (CMYK).
bool start(jpeg_decompress_struct& info, std::span<const std::uint8_t> bytes, std::int32_t reduction) {
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (info.num_components == 1) {
        info.out_color_space = JCS_GRAYSCALE;
    } else if (info.num_components == 3) {
        info.out_color_space = JCS_RGB;
    } else {
        return false;
    }
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(reduction);
    jpeg_calc_output_dimensions(&info);
    return true;
}

// The output size of the file at `reduction`; false when it cannot be read.
bool output_size(std::span<const std::uint8_t> bytes, std::int32_t reduction, std::int32_t& width,
                 std::int32_t& height) {
    jpeg_decompress_struct info{};
    SilentErrors errors{};
    quiet(info, errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    const bool started = start(info, bytes, reduction);
    width = static_cast<std::int32_t>(info.output_width);
    height = static_cast<std::int32_t>(info.output_height);
    jpeg_destroy_decompress(&info);
    return started;
}

enum class Outcome { Read, EndedEarly, Damaged };

// Decodes into `grey` (width x height bytes, the output size) with `row` as scratch for one row
// of RGB.
Outcome decode_into(std::span<const std::uint8_t> bytes, std::int32_t reduction, std::uint8_t* grey,
                    std::uint8_t* row) {
    jpeg_decompress_struct info{};
    SilentErrors errors{};
    quiet(info, errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return errors.ended_early ? Outcome::EndedEarly : Outcome::Damaged;
    }
    jpeg_create_decompress(&info);
    if (!start(info, bytes, reduction)) {
        jpeg_destroy_decompress(&info);
        return Outcome::Damaged;
    }
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width;
    while (info.output_scanline < info.output_height) {
        std::uint8_t* out = grey + static_cast<std::size_t>(info.output_scanline) * width;
        JSAMPROW rows[1] = {info.out_color_space == JCS_GRAYSCALE ? out : row};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        if (info.out_color_space == JCS_GRAYSCALE) continue;
        for (std::size_t x = 0; x < width; ++x) out[x] = grey_level(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    const bool ended_early = errors.ended_early;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return ended_early ? Outcome::EndedEarly : Outcome::Read;
}

}  // namespace

std::optional<std::pair<std::int32_t, std::int32_t>> jpeg_size(std::span<const std::uint8_t> bytes) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (bytes.empty() || !output_size(bytes, 1, width, height) || width <= 0 || height <= 0) return std::nullopt;
    return std::pair{width, height};
}

std::variant<DecodedPicture, DecodeFault> jpeg_pixels(std::span<const std::uint8_t> bytes, std::int32_t reduction) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (bytes.empty() || !output_size(bytes, reduction, width, height) || width <= 0 || height <= 0) {
        return DecodeFault::Damaged;
    }
    DecodedPicture picture{GreyImage(width, height, 255), reduction};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    switch (decode_into(bytes, reduction, picture.grey.pixels.data(), row.data())) {
        case Outcome::Read: return picture;
        case Outcome::EndedEarly: return DecodeFault::CutShort;
        case Outcome::Damaged: return DecodeFault::Damaged;
    }
    return DecodeFault::Damaged;
}

}  // namespace nonogram::reading
