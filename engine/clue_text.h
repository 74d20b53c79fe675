// The clue text of one line, as the keypad shows it and the combination files are named: block
// lengths in decimal joined by '.' ("3.1.2"), "0" for an empty line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nonogram {

/// True for the characters clue texts are written with: '0'..'9' and '.'.
[[nodiscard]] constexpr bool is_clue_character(char c) { return (c >= '0' && c <= '9') || c == '.'; }

/// True when every character of `text` is a clue character: the only texts that may name a file.
[[nodiscard]] bool is_clue_text_charset(std::string_view text);

/// Calls `visit` with each part of `text` between its '.'s, in order, until it returns false:
/// "3.1.2" -> "3", "1", "2"; "3." -> "3", ""; "" -> "". True when every part was visited.
template <typename Visit>
bool for_each_clue_part(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? text.size() : dot;
        if (!visit(text.substr(start, end - start))) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

/// Why a text is not the clue text of a line.
enum class ClueTextError {
    InvalidCharacter,  ///< it holds a character other than '0'..'9' and '.'
    Malformed,         ///< not "0", nor lengths of at least 1 without leading zeros joined by single '.'
    TooLong,           ///< its blocks, one empty cell between two, take more cells than the line has
};

/// The block lengths of the clue text `text` on a line of `length` cells: "0" is the empty line,
/// "3.1.2" the blocks 3, 1 and 2. The characters are tested first ("3.x" is InvalidCharacter),
/// then the form of the whole text ("3.", "3..2", "05", "3.0" and "" are Malformed, and so is
/// "99..1" on 5 cells), then the fit. Never overflows, whatever the number of digits.
[[nodiscard]] std::variant<std::vector<std::int32_t>, ClueTextError> parse_clue_text(std::string_view text,
                                                                                     std::int32_t length);

/// The clue text of `blocks` (each at least 1): "0" for none, else their lengths joined by '.'
/// ({3, 1, 12} -> "3.1.12").
[[nodiscard]] std::string format_clue_text(std::span<const std::int32_t> blocks);

}  // namespace nonogram
