// Reading a puzzle from a picture: what comes out (the puzzle and how sure each line is, or one
// sentence saying why there is none), and the synchronous read for native callers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/puzzle_file.h"
#include "reading/image.h"
#include "reading/picture_decoder.h"
#include "reading/recognizer.h"

namespace nonogram::reading {

/// How one clue line was read.
struct LineReading {
    bool uncertain = false;
    std::string reason;  ///< why it is uncertain ("a digit read with low confidence"); empty otherwise
    PixelBox source;     ///< the part of the picture (its file's pixels) the line was read from

    friend bool operator==(const LineReading&, const LineReading&) = default;
};

/// A puzzle read from a picture. Its clues are as read: checked, but a line may still be wrong,
/// and then it is marked uncertain wherever the checks and the recognizer's confidence allow.
struct PuzzleReading {
    Puzzle puzzle;                     ///< width, height and the clues (file_line 0 throughout)
    std::vector<LineReading> rows;     ///< one per row, top to bottom
    std::vector<LineReading> columns;  ///< one per column, left to right
    std::int32_t recognizer_calls = 0;
    std::int32_t recognizer_batches = 0;
};

/// Why no puzzle came out of a picture.
enum class ReadingFault : std::uint8_t {
    NotAPicture,   ///< neither PNG nor JPEG
    CutShort,      ///< the file ends before the picture does
    Damaged,       ///< the file's data is no well-formed picture
    TooLarge,      ///< more pixels than the reading takes
    NoGrid,        ///< no grid of lines found
    GridTooLarge,  ///< a grid beyond the largest side allowed
    NoClues,       ///< a grid, but no clue numbers beside or above it
};

struct ReadingError {
    ReadingFault fault = ReadingFault::NoGrid;
    std::string message;  ///< one sentence for the user: "No puzzle grid was found in this picture."

    friend bool operator==(const ReadingError&, const ReadingError&) = default;
};

using ReadingOutcome = std::variant<PuzzleReading, ReadingError>;

struct ReadingOptions {
    /// Grids with a side beyond this are refused (the app's screens stop at 30).
    std::int32_t largest_side = 30;
    /// Pictures with more pixels than this are refused from their header, before decoding.
    std::int64_t largest_picture_pixels = 40'000'000;
};

/// Reads the puzzle in a picture file's bytes with a decoder and a recognizer that answer at
/// once. The whole read runs in the calling thread; see reading_job.h for the resumable form.
[[nodiscard]] ReadingOutcome read_puzzle(std::span<const std::uint8_t> bytes, PictureDecoder& decoder,
                                         Recognizer& recognizer, const ReadingOptions& options = {});

}  // namespace nonogram::reading
