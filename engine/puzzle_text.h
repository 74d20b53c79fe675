// What the puzzle readers share to take a text apart and quote it in their messages: trimming,
// numbers, shades, lines with their numbers.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nonogram::text {

[[nodiscard]] constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
[[nodiscard]] constexpr bool is_space(char c) { return c == ' ' || c == '\t'; }

/// `text` without the spaces and tabs at either end.
[[nodiscard]] inline std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

/// `text` with 'A'-'Z' made lower case.
[[nodiscard]] inline std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

/// A piece of the file quoted in a message: in single quotes, printable ASCII only (others '?')
/// and at most 40 characters, so that the message stays one readable line whatever the file holds.
[[nodiscard]] std::string shown(std::string_view text);

/// `text` without one pair of double quotes around it, trimmed inside.
[[nodiscard]] inline std::string unquoted(std::string_view text) {
    text = trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = trim(text.substr(1, text.size() - 2));
    return std::string(text);
}

/// "1 row", "8 rows".
[[nodiscard]] inline std::string counted(std::size_t count, std::string_view thing) {
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

/// Why a text is not a decimal number of 32 bits.
enum class NumberFault { NotANumber, TooLarge };

/// A decimal number of 32 bits made of digits alone (no sign, no space), or why `text` is not one.
/// Inline: every reader reads every number with it.
[[nodiscard]] inline std::variant<std::int32_t, NumberFault> parse_number(std::string_view text) {
    if (text.empty()) return NumberFault::NotANumber;
    std::int64_t value = 0;
    for (char c : text) {
        if (!is_digit(c)) return NumberFault::NotANumber;
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) return NumberFault::TooLarge;
    }
    return static_cast<std::int32_t>(value);
}

/// A shade written in hexadecimal, "ff0000" or "f00" (each digit doubled), as 0xRRGGBB.
[[nodiscard]] std::optional<std::uint32_t> parse_rgb(std::string_view hex);

/// "#ff0000".
[[nodiscard]] std::string rgb_text(std::uint32_t rgb);

/// One line of a text, without its line end, and its 1-based number.
struct NumberedLine {
    std::string_view text;
    std::size_t number = 0;
};

/// The lines of `text` (after a byte-order mark), ended by LF, CRLF or CR; a last line end starts
/// no further line.
[[nodiscard]] std::vector<NumberedLine> numbered_lines(std::string_view text);

/// The parts of `text` between runs of spaces and tabs.
[[nodiscard]] std::vector<std::string_view> words(std::string_view text);

}  // namespace nonogram::text
