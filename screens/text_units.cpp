// Character-level edits of UI texts.
#include "screens/text_units.h"

namespace nonogram::screens {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Length of the well-formed UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t sequence_length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80U) return 1;
    if (lead >= 0xC2U && lead <= 0xDFU) length = 2;
    else if (lead >= 0xE0U && lead <= 0xEFU) length = 3;
    else if (lead >= 0xF0U && lead <= 0xF4U) length = 4;
    else return 0;
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!is_continuation(static_cast<unsigned char>(text[at + i]))) return 0;
    }
    return length;
}

}  // namespace

void drop_last_character(std::string& text) {
    if (text.empty()) return;
    // Step back over at most three continuation bytes to the lead byte; keep the cut only when
    // that lead byte really starts the sequence that ends the text.
    std::size_t start = text.size() - 1;
    for (int back = 0; back < 3 && start > 0 && is_continuation(static_cast<unsigned char>(text[start])); ++back) {
        --start;
    }
    if (sequence_length(text, start) == text.size() - start) {
        text.resize(start);
    } else {
        text.pop_back();
    }
}

std::string one_char_per_utf16_unit(std::string_view text) {
    std::string units;
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequence_length(text, at);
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
