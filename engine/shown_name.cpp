// Telling printable names from the others, and escaping the others.
#include "engine/shown_name.h"

#include <cstdint>

namespace nonogram {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// The code point of the well-formed UTF-8 sequence at `at` and its length, or a length of 0 when
// the bytes there are not one (overlong forms, surrogates and values beyond U+10FFFF included).
struct Decoded {
    std::uint32_t code_point = 0;
    std::size_t length = 0;
};

Decoded decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80U) return {lead, 1};
    std::size_t length = 0;
    std::uint32_t value = 0;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        value = lead & 0x0FU;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        value = lead & 0x07U;
    } else {
        return {};
    }
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(byte)) return {};
        value = (value << 6U) | (byte & 0x3FU);
    }
    const bool overlong = (length == 3 && value < 0x800U) || (length == 4 && value < 0x10000U);
    const bool surrogate = value >= 0xD800U && value <= 0xDFFFU;
    if (overlong || surrogate || value > 0x10FFFFU) return {};
    return {value, length};
}

// False for the characters that a terminal takes as control, that break a line, or that
// reorder the text around them.
bool is_printable(std::uint32_t c) {
    if (c < 0x20U || c == 0x7FU) return false;
    if (c >= 0x80U && c <= 0x9FU) return false;                     // C1 controls
    if (c == 0x2028U || c == 0x2029U) return false;                  // line and paragraph separators
    if (c == 0x061CU || c == 0x200EU || c == 0x200FU) return false;  // bidirectional marks
    if (c >= 0x202AU && c <= 0x202EU) return false;                  // bidirectional embeddings, overrides
    if (c >= 0x2066U && c <= 0x2069U) return false;                  // bidirectional isolates
    return true;
}

bool shows_as_it_is(std::string_view name) {
    if (name.empty() || name.front() == '"' || name.front() == ' ' || name.back() == ' ') return false;
    for (std::size_t at = 0; at < name.size();) {
        const Decoded character = decode(name, at);
        if (character.length == 0 || !is_printable(character.code_point)) return false;
        at += character.length;
    }
    return true;
}

void append_byte_escape(std::string& text, unsigned char byte) {
    constexpr char hex[] = "0123456789abcdef";
    text += "\\x";
    text += hex[byte >> 4U];
    text += hex[byte & 0xFU];
}

std::string escaped(std::string_view name) {
    std::string text = "\"";
    for (std::size_t at = 0; at < name.size();) {
        const char c = name[at];
        const Decoded character = decode(name, at);
        if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\\' || c == '"') {
            text += '\\';
            text += c;
        } else if (character.length != 0 && is_printable(character.code_point)) {
            text += name.substr(at, character.length);
            at += character.length;
            continue;
        } else {
            // A byte at a time: a character that is not printable is shown by its bytes.
            append_byte_escape(text, static_cast<unsigned char>(c));
        }
        ++at;
    }
    text += '"';
    return text;
}

}  // namespace

std::string shown_name(std::string_view name) { return shows_as_it_is(name) ? std::string(name) : escaped(name); }

std::string double_quoted_name(std::string_view name) { return escaped(name); }

std::string quoted_name(std::string_view name) {
    if (!shows_as_it_is(name)) return escaped(name);
    std::string text = "'";
    text += name;
    text += '\'';
    return text;
}

}  // namespace nonogram
