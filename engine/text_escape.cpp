// Backslash escapes in four styles over a UTF-8 decoder that refuses every ill-formed sequence.
#include "engine/text_escape.h"

namespace nonogram {
namespace {

// Indexed by a four-bit value, 0 to 15, so escapes are written in lowercase; `hex_value` reads
// both cases.
constexpr char hex_digits[] = "0123456789abcdef";
// The short escapes: the letter after the backslash, and the character it stands for.
constexpr std::string_view short_letters = "nrtbf";
// Matched to `short_letters` by position: 'n' and the line feed are both at index 0. `short_form`
// and `unescaped_text` find an index in one and read the other, so both must keep the same order
// and length.
constexpr std::string_view short_characters = "\n\r\t\b\f";

// Taking an unsigned char keeps the shift within 0 to 15; a negative char would index outside the
// table. Byte 0x1B gives \x1b.
void append_byte_escape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += hex_digits[byte >> 4U];
    out += hex_digits[byte & 0xFU];
}

// Every character a style escapes is in the Basic Multilingual Plane: four digits hold it.
void append_unicode_escape(std::string& out, std::uint32_t c) {
    out += "\\u";
    // The shifts 12, 8, 4 and 0 take the highest digit first and keep leading zeros: U+001B gives
    // 001b.
    for (int shift = 12; shift >= 0; shift -= 4) out += hex_digits[(c >> static_cast<unsigned>(shift)) & 0xFU];
}

void append_malformed(std::string& out, char byte, EscapeStyle::Malformed malformed) {
    switch (malformed) {
        case EscapeStyle::Malformed::Kept: out += byte; return;
        case EscapeStyle::Malformed::Replaced: out += "\\ufffd"; return;
        case EscapeStyle::Malformed::Bytes: append_byte_escape(out, static_cast<unsigned char>(byte)); return;
    }
}

bool is_escaped(const EscapeStyle& style, std::uint32_t c) {
    switch (style.escaped) {
        case EscapeStyle::Escaped::None: return false;
        case EscapeStyle::Escaped::AsciiControls: return c < 0x20U;
        case EscapeStyle::Escaped::Unsafe: return is_unsafe_character(c);
    }
    return false;
}

// The letter of the short escape that `style` writes for `c`, or 0.
char short_form(const EscapeStyle& style, std::uint32_t c) {
    // 0 is also the answer for "no short form". The upper bound must come before the cast to char,
    // which could otherwise cut U+010A down to 0x0A and take it for a line feed.
    if (c == 0 || c >= 0x80U) return 0;
    const std::size_t at = short_characters.find(static_cast<char>(c));
    if (at == std::string_view::npos || style.short_forms.find(short_letters[at]) == std::string_view::npos) return 0;
    return short_letters[at];
}

// The value of `digits` hexadecimal digits at `at`, or nothing.
std::optional<std::uint32_t> hex_value(std::string_view text, std::size_t at, std::size_t digits) {
    // Checked before any indexing, so an escape cut off by the end of the text gives nothing.
    if (at + digits > text.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < digits; ++k) {
        const char c = text[at + k];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // Callers ask for 2 or 4 digits, so the value stays within 0xFFFF. For "1b": 1 * 16 + 11 =
        // 27.
        value = value * 16 + digit;
    }
    return value;
}

// A code point below U+10000 as UTF-8.
void append_utf8(std::string& out, std::uint32_t c) {
    // U+00E9 takes the two-byte branch and becomes C3 A9; U+2028 takes the last one and becomes E2
    // 80 A8. Surrogates aren't refused here, so the caller has to do it.
    if (c < 0x80U) {
        out += static_cast<char>(c);
    } else if (c < 0x800U) {
        out += static_cast<char>(0xC0U | (c >> 6U));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    } else {
        out += static_cast<char>(0xE0U | (c >> 12U));
        out += static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    }
}

}  // namespace

bool is_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = decode_utf8(text, at);
        // Length 0 marks an ill-formed sequence; without this return `at` would stop advancing.
        // Empty text passes as UTF-8.
        if (character.length == 0) return false;
        at += character.length;
    }
    return true;
}

bool is_unsafe_character(std::uint32_t c) {
    if (c < 0x20U || (c >= 0x7FU && c <= 0x9FU)) return true;                 // C0, DEL, C1
    if (c == 0x2028U || c == 0x2029U) return true;                            // line and paragraph separators
    if (c == 0x061CU || c == 0x200EU || c == 0x200FU) return true;            // bidirectional marks
    return (c >= 0x202AU && c <= 0x202EU) || (c >= 0x2066U && c <= 0x2069U);  // embeddings, overrides, isolates
}

std::string escaped_text(std::string_view text, const EscapeStyle& style) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = decode_utf8(text, at);
        if (character.length == 0) {
            append_malformed(out, text[at], style.malformed);
            // Only one byte is skipped, so decoding resumes at the very next byte and a valid
            // character there is kept.
            ++at;
            continue;
        }
        const std::uint32_t c = character.code_point;
        const std::string_view bytes = text.substr(at, character.length);
        at += character.length;
        // The backslash is doubled in every style, otherwise a literal backslash followed by 'n'
        // would read back as an escape.
        if (c == '\\' || (c == '"' && style.quote)) {
            out += '\\';
            // Short forms are tried before `is_escaped`, so a letter listed in `short_forms` is
            // used even when the style's `escaped` is None.
            out += bytes;
        } else if (const char letter = short_form(style, c); letter != 0) {
            out += '\\';
            out += letter;
        } else if (!is_escaped(style, c)) {
            out += bytes;
        } else if (style.form == EscapeStyle::Form::Unicode) {
            append_unicode_escape(out, c);
        } else {
            // Each UTF-8 byte gets its own escape: U+0085 becomes \xc2\x85, which `unescaped_text`
            // joins again byte by byte.
            for (const char byte : bytes) append_byte_escape(out, static_cast<unsigned char>(byte));
        }
    }
    return out;
}

// Accepts only the escape kinds the given style can write and gives nothing for any other, so text
// must be read with the style that wrote it. Unescaped bytes are copied unchecked, and \xff yields
// a lone byte, so the result need not be valid UTF-8.
std::optional<std::string> unescaped_text(std::string_view text, const EscapeStyle& style) {
    const bool escapes_some = style.escaped != EscapeStyle::Escaped::None;
    const bool writes_unicode = (escapes_some && style.form == EscapeStyle::Form::Unicode) ||
                                style.malformed == EscapeStyle::Malformed::Replaced;
    const bool writes_bytes =
        (escapes_some && style.form == EscapeStyle::Form::Bytes) || style.malformed == EscapeStyle::Malformed::Bytes;
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            out += text[at];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and is refused.
        if (++at == text.size()) return std::nullopt;
        const char c = text[at];
        const std::size_t letter = short_letters.find(c);
        if (c == '\\' || (c == '"' && style.quote)) {
            out += c;
        } else if (letter != std::string_view::npos && style.short_forms.find(c) != std::string_view::npos) {
            out += short_characters[letter];
        } else if (c == 'u' && writes_unicode) {
            const std::optional<std::uint32_t> code_point = hex_value(text, at + 1, 4);
            if (!code_point || (*code_point >= 0xD800U && *code_point <= 0xDFFFU)) return std::nullopt;
            append_utf8(out, *code_point);
            // Moves from the 'u' to the last digit; the loop's own increment then steps past it.
            at += 4;
        } else if (c == 'x' && writes_bytes) {
            const std::optional<std::uint32_t> byte = hex_value(text, at + 1, 2);
            if (!byte) return std::nullopt;
            out += static_cast<char>(*byte);
            at += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace nonogram
