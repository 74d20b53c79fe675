// Writing and reading the kept clues of a grid.
#include "screens/kept_clues.h"

#include "engine/clue_text.h"
#include "screens/clue_checks.h"

namespace nonogram::screens {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";
constexpr char clue_separator = '/';  // between two clues of a part
constexpr char part_separator = '|';  // between the columns and the rows

void encode_text(std::string_view text, std::string& into) {
    for (char c : text) {
        if (is_clue_character(c)) {
            into += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            into += '%';
            into += hex_digits[byte >> 4U];
            into += hex_digits[byte & 0x0FU];
        }
    }
}

void encode_part(const std::vector<std::string>& texts, std::string& into) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (k != 0) into += clue_separator;
        encode_text(texts[k], into);
    }
}

std::optional<unsigned> hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// The `count` texts of one part, or nothing when it holds another number of them or a byte
// that the encoder never writes.
std::optional<std::vector<std::string>> decode_part(std::string_view part, std::int32_t count) {
    std::vector<std::string> texts(1);
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == clue_separator) {
            if (texts.size() >= static_cast<std::size_t>(count)) return std::nullopt;
            texts.emplace_back();
        } else if (is_clue_character(c)) {
            texts.back() += c;
        } else if (c == '%' && i + 2 < part.size()) {
            const std::optional<unsigned> high = hex_value(part[i + 1]);
            const std::optional<unsigned> low = hex_value(part[i + 2]);
            if (!high || !low) return std::nullopt;
            const unsigned byte = *high << 4U | *low;
            // Digits and '.' are written as they are: an escaped one is no value of the encoder's.
            if (is_clue_character(static_cast<char>(byte))) return std::nullopt;
            texts.back() += static_cast<char>(byte);
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    if (texts.size() != static_cast<std::size_t>(count)) return std::nullopt;
    return texts;
}

}  // namespace

std::string encode_kept_clues(const KeptClues& clues) {
    std::string value;
    encode_part(clues.columns, value);
    value += part_separator;
    encode_part(clues.rows, value);
    return value;
}

std::optional<KeptClues> decode_kept_clues(std::string_view value, std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1) return std::nullopt;
    const std::size_t split = value.find(part_separator);
    if (split == std::string_view::npos) return std::nullopt;
    std::optional<std::vector<std::string>> columns = decode_part(value.substr(0, split), width);
    std::optional<std::vector<std::string>> rows = decode_part(value.substr(split + 1), height);
    if (!columns || !rows) return std::nullopt;
    return KeptClues{std::move(*columns), std::move(*rows)};
}

bool is_keypad_clue(std::string_view text, std::int32_t length) {
    if (!is_clue_text_charset(text)) return false;
    if (!text.empty() && text.front() == '.') return false;
    return required_length(text) <= length;
}

}  // namespace nonogram::screens
