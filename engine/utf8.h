// Reading UTF-8 one character at a time: by its form alone, or as a well-formed character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nonogram {

/// True for a continuation byte (10xxxxxx), which never starts a character.
[[nodiscard]] constexpr bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

/// The length of the sequence at `at` by its form alone: a lead byte (00..7F, C2..DF, E0..EF,
/// F0..F4) and the continuation bytes it announces, all within `text`; 0 otherwise (a stray
/// continuation byte, C0, C1, F5..FF, a sequence cut short or interrupted). Overlong three- and
/// four-byte forms, surrogates and values beyond U+10FFFF pass: "\xED\xA0\x80" is 3.
/// Precondition: `at` < `text.size()`.
[[nodiscard]] std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

/// One character as `decode_utf8` reads it.
struct Utf8Character {
    std::uint32_t code_point = 0;
    std::size_t length = 0;  ///< bytes; 0 when the bytes at the place are no well-formed character
};

/// The well-formed character at `at`: a sequence of `utf8_sequence_length` that is not an
/// overlong form, nor a surrogate (U+D800..U+DFFF), nor beyond U+10FFFF. Anything else has a
/// length of 0, and a reader goes on from the next byte.
/// Precondition: `at` < `text.size()`.
[[nodiscard]] Utf8Character decode_utf8(std::string_view text, std::size_t at);

}  // namespace nonogram
