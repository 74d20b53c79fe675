// Character-level edits of UI texts.
#include "screens/text_units.h"

#include "engine/utf8.h"

namespace nonogram::screens {

// Sequences are taken by their form alone (utf8_sequence_length), not decoded: only where a
// character ends matters here, and texts from the UI are well-formed. In a stored text an
// overlong form or an encoded surrogate counts as one character, not as a stray byte each.

void drop_last_character(std::string& text) {
    if (text.empty()) return;
    // Step back over at most three continuation bytes to the lead byte; keep the cut only when
    // that lead byte really starts the sequence that ends the text.
    std::size_t start = text.size() - 1;
    for (int back = 0; back < 3 && start > 0 && is_utf8_continuation(static_cast<unsigned char>(text[start])); ++back) {
        --start;
    }
    if (utf8_sequence_length(text, start) == text.size() - start) {
        text.resize(start);
    } else {
        text.pop_back();
    }
}

std::string one_char_per_utf16_unit(std::string_view text) {
    std::string units;
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_sequence_length(text, at);
        if (length == 1) {
            units += text[at];
        } else if (length == 4) {
            units += "??";  // a surrogate pair
        } else {
            units += '?';
        }
        at += length == 0 ? 1 : length;
    }
    return units;
}

}  // namespace nonogram::screens
