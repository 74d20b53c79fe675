// Text as JSON strings, valid whatever bytes it holds.
#pragma once

#include <string>
#include <string_view>

#include "engine/text_escape.h"

namespace nonogram::cli {

/// `text` as a JSON string, its quotes included: escaped_text in json_safe_style. Well-formed
/// UTF-8 is kept as it is, but for '"' and '\' (escaped with a backslash) and for the characters
/// a terminal takes as control or that reorder or break a line: C0 controls (\n, \r, \t, \b, \f,
/// else \u00XX), DEL and C1 controls, U+2028 and U+2029, and the bidirectional marks, embeddings,
/// overrides and isolates, all as \uXXXX. Each byte that is not part of well-formed UTF-8
/// (overlong forms, surrogates and values beyond U+10FFFF included) becomes \ufffd, so the result
/// is valid JSON for any bytes:
///   a"b\n.non -> "a\"b\n.non"     caf\xE9.non -> "caf\ufffd.non"
[[nodiscard]] std::string json_string(std::string_view text);

/// True when `text` is well-formed UTF-8 throughout, so that json_string keeps every byte of it.
using nonogram::is_utf8;

/// `value` with `decimals` digits after the point and no exponent, whatever the locale: "0.412".
/// Precondition: `value` is finite, below 1e30 in magnitude, and `decimals` within 0..9.
[[nodiscard]] std::string fixed_decimals(double value, int decimals);

/// The bytes of `text` as lowercase hexadecimal digits, two to a byte: "caf\xE9" -> "636166e9".
[[nodiscard]] std::string hex_bytes(std::string_view text);

}  // namespace nonogram::cli
