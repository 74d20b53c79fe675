// Reading the puzzle's text from a file or standard input, and naming it in messages.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <variant>

namespace nonogram::cli {

/// A puzzle's text and the name messages about it start with.
struct Input {
    std::string name;  ///< the path given as messages show it (`shown_name`), or "<stdin>"
    std::string text;
};

/// Real puzzle files, even of 100 x 100 grids with comments and a goal line, stay far below this;
/// the cap keeps the reader's memory bounded whatever is piped in.
inline constexpr std::size_t largest_puzzle_bytes = std::size_t{1} << 20;

/// The whole text of the file at `path`, or of `in` for "-"; or the one-line complaint why it
/// cannot be read. A std::system_error thrown by the stream buffer of `in` (as `DescriptorInput`
/// throws them) gives the complaint its reason: "cannot read standard input: Is a directory".
[[nodiscard]] std::variant<Input, std::string> read_input(const std::string& path, std::istream& in);

/// How a read_descriptor ended: at the end of the input, or past the bound, or with a failure.
struct DescriptorRead {
    bool oversized = false;  ///< more than largest_puzzle_bytes were read; the text holds them
    int error = 0;           ///< the errno of a failed read, 0 when none failed
};

/// Appends what is left to read of `descriptor` to `text`, until the end of the input, a failed
/// read, or the first read that takes the text past largest_puzzle_bytes.
[[nodiscard]] DescriptorRead read_descriptor(int descriptor, std::string& text);

/// "puzzle.non:7", or the name alone for line 0 (a fault that is no line's).
[[nodiscard]] std::string located(const Input& input, std::size_t file_line);

}  // namespace nonogram::cli
