// nonogram-solve's --from-picture: the puzzle read from a picture of it, with a line for every
// clue line the reading is unsure of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cli/puzzle_input.h"
#include "engine/puzzle_file.h"
#include "reading/picture_decoder.h"
#include "reading/recognizer.h"

namespace nonogram::cli {

/// What a picture is read with: the platform's decoder and recognizer, made when a picture is
/// read (a recognizer takes a tenth of a second to start), or the reason there is none.
struct PictureServices {
    std::function<std::unique_ptr<reading::PictureDecoder>()> make_decoder;
    std::function<std::variant<std::unique_ptr<reading::Recognizer>, std::string>()> make_recognizer;
};

/// Picture files beyond this many bytes are refused before they are read: a phone's photo is a
/// few megabytes, and the reading refuses pictures of over 40 megapixels anyway.
inline constexpr std::size_t largest_picture_bytes = std::size_t{64} << 20;

/// The puzzle read from a picture, as the .non text prints it, and one line for each clue line
/// the reading is unsure of ("row 7: uncertain (a digit read with low confidence): read as
/// 3.12.1").
struct PictureInput {
    Input input;  ///< the picture's path as messages show it, and the .non text of the puzzle read
    Puzzle puzzle;
    std::vector<std::string> uncertain;
};

/// Reads the puzzle in the picture at `path`, any grid up to `largest_side` cells a side; or the
/// one-line complaint ("cannot read a.png: No such file or directory", "a.png: No puzzle grid
/// was found in this picture.").
[[nodiscard]] std::variant<PictureInput, std::string> read_picture_input(const std::string& path,
                                                                         const PictureServices& services,
                                                                         std::int32_t largest_side);

}  // namespace nonogram::cli
