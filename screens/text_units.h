// Character-level edits of UI texts, which arrive as UTF-8 but are counted in 16-bit characters.
#pragma once

#include <string>
#include <string_view>

namespace nonogram::screens {

/// Removes the last character of `text`; an empty text stays empty. A multi-byte UTF-8 sequence
/// goes as a whole, so the text never ends in half a character.
void drop_last_character(std::string& text);

/// One byte per 16-bit character of `text`: ASCII characters as they are, every other character
/// as '?' (a character beyond the 16-bit range counts twice, a stray byte once). Lets a reader
/// take "character i" of a stored text the way the UI counts it.
[[nodiscard]] std::string one_char_per_utf16_unit(std::string_view text);

}  // namespace nonogram::screens
