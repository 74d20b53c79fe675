// Decoding PNG with libpng's png_image: to RGB over a white background, then to grey.
#include "reading/native/png_pixels.h"

#include <vector>

#include <png.h>

namespace nonogram::reading {

std::variant<DecodedPicture, DecodeFault> png_pixels(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return DecodeFault::Damaged;
    image.format = PNG_FORMAT_RGB;
    const auto width = static_cast<std::int32_t>(image.width);
    const auto height = static_cast<std::int32_t>(image.height);
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};
    if (png_image_finish_read(&image, &white, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return DecodeFault::Damaged;
    }
    DecodedPicture picture{GreyImage(width, height, 255), 1};
    for (std::size_t k = 0; k < picture.grey.pixels.size(); ++k) {
        picture.grey.pixels[k] = grey_level(rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]);
    }
    return picture;
}

}  // namespace nonogram::reading
