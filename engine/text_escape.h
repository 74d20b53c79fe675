// The one codec of escaped texts: JSON strings, names in messages and the fields of a one-line
// text, each a style of the same backslash escapes, over the one UTF-8 decoder (engine/utf8.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/utf8.h"

namespace nonogram {

/// True when `text` is well-formed UTF-8 throughout.
[[nodiscard]] bool is_utf8(std::string_view text);

/// True for the characters that a terminal takes as control, that break a line, or that reorder
/// the text around them: C0 controls, DEL, C1 controls, U+2028 and U+2029, the bidirectional marks
/// (U+061C, U+200E, U+200F), embeddings and overrides (U+202A to U+202E) and isolates (U+2066 to
/// U+2069).
[[nodiscard]] bool is_unsafe_character(std::uint32_t code_point);

/// How a text is escaped. '\' is always written "\\"; the rest as the style says.
struct EscapeStyle {
    /// Which characters, beyond '\', the quote and the short escapes, are escaped.
    enum class Escaped {
        None,           ///< no others
        AsciiControls,  ///< U+0000 to U+001F
        Unsafe,         ///< every is_unsafe_character
    };
    /// How such a character is written.
    enum class Form {
        Unicode,  ///< \uXXXX, lowercase hexadecimal
        Bytes,    ///< \xHH for each of its bytes, lowercase hexadecimal
    };
    /// What becomes of a byte that is not part of well-formed UTF-8.
    enum class Malformed {
        Kept,      ///< left as it is
        Replaced,  ///< \ufffd
        Bytes,     ///< \xHH
    };

    bool quote = true;             ///< '"' written \"
    std::string_view short_forms;  ///< of "nrtbf": line feed, carriage return, tab, backspace, form feed as \n ...
    Escaped escaped = Escaped::None;
    Form form = Form::Unicode;
    Malformed malformed = Malformed::Kept;
};

/// JSON that is also safe to print: every unsafe character escaped (\n \r \t \b \f, else
/// \uXXXX), each malformed byte \ufffd, so that any bytes give valid JSON.
inline constexpr EscapeStyle json_safe_style{true, "nrtbf", EscapeStyle::Escaped::Unsafe, EscapeStyle::Form::Unicode,
                                             EscapeStyle::Malformed::Replaced};
/// JSON as it must be and no more: the quote, '\' and C0 controls (all \u00XX); other bytes as
/// they are.
inline constexpr EscapeStyle json_plain_style{true, "", EscapeStyle::Escaped::AsciiControls, EscapeStyle::Form::Unicode,
                                              EscapeStyle::Malformed::Kept};
/// A name in a message: \n \r \t, the quote, and the bytes of every other unsafe character and
/// of malformed UTF-8 as \xHH.
inline constexpr EscapeStyle message_style{true, "nrt", EscapeStyle::Escaped::Unsafe, EscapeStyle::Form::Bytes,
                                           EscapeStyle::Malformed::Bytes};
/// A field of a text of one field a line: '\', line feed and carriage return alone.
inline constexpr EscapeStyle line_field_style{false, "nr", EscapeStyle::Escaped::None, EscapeStyle::Form::Unicode,
                                              EscapeStyle::Malformed::Kept};

/// `text` with what `style` escapes escaped, without quotes around it:
///   json_safe_style:  a"b\n\xE9 -> a\"b\n\ufffd       json_plain_style: a\n -> a\u000a
///   message_style:    a\x1b[2J  -> a\x1b[2J (four characters for the byte)
///   line_field_style: 3\1\n     -> 3\\1\n
[[nodiscard]] std::string escaped_text(std::string_view text, const EscapeStyle& style);

/// The text that escaped_text wrote in `style`, or nothing when `text` holds an escape that the
/// style never writes, or a '\' that ends it. A \uXXXX (a code point, not a surrogate) becomes its
/// UTF-8 bytes, a \xHH its byte.
[[nodiscard]] std::optional<std::string> unescaped_text(std::string_view text, const EscapeStyle& style);

}  // namespace nonogram
