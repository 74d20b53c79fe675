// The second writing of the keypad's and the size choice's rules that the session check compares with.
#include "fuzz/keypad_models.h"

#include <algorithm>

#include "fuzz/check_support.h"

namespace nonogram::fuzz {
namespace {

constexpr std::int64_t beyond_every_grid = std::int64_t{1} << 40;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void append_escaped(std::string_view text, std::string& value) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    for (char c : text) {
        if (is_clue_character(c)) {
            value += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        value += '%';
        value += hex[byte / 16];
        value += hex[byte % 16];
    }
}

// The texts between '/' of one part, escapes read back; '%' not followed by two hexadecimal
// digits reads as itself, which the encoder's check of the whole value then refuses.
std::vector<std::string> split_part(std::string_view part) {
    std::vector<std::string> texts(1);
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '/') {
            texts.emplace_back();
        } else if (part[i] == '%' && i + 2 < part.size() && hex_digit_value(part[i + 1]) >= 0 &&
                   hex_digit_value(part[i + 2]) >= 0) {
            texts.back() += static_cast<char>(hex_digit_value(part[i + 1]) * 16 + hex_digit_value(part[i + 2]));
            i += 2;
        } else {
            texts.back() += part[i];
        }
    }
    return texts;
}

}  // namespace

std::int64_t cells_asked(std::string_view clue) {
    std::int64_t total = 0;
    std::int64_t part = 0;
    for (char c : clue) {
        if (c == '.') {
            total += part + 1;
            part = 0;
        } else if (is_digit(c)) {
            part = std::min(part * 10 + (c - '0'), beyond_every_grid);
        } else {
            return beyond_every_grid;
        }
        if (total >= beyond_every_grid) return beyond_every_grid;
    }
    return std::min(total + part, beyond_every_grid);
}

CheckedLabel label_check(std::string text, std::int32_t length) {
    if (text.empty() || text == ".") text = "0";
    if (cells_asked(text) <= length) return {std::move(text), ""};
    text.pop_back();
    return {std::move(text), "Maximum value: " + std::to_string(length)};
}

std::optional<std::int32_t> key_code_of(std::string_view key) {
    constexpr std::string_view shift = "Shift+";
    if (key.size() > shift.size() && key.substr(0, shift.size()) == shift) {
        key.remove_prefix(shift.size());
        if (key == "Tab" || key == "Enter") return 13;
    }
    if (key.size() == 1 && is_digit(key[0])) return key[0] - '0';
    if (key == "." || key == "," || key == " ") return 10;
    if (key == "Backspace" || key == "Delete") return 11;
    if (key == "Enter" || key == "Tab" || key == "ArrowDown" || key == "ArrowRight") return 12;
    if (key == "ArrowUp" || key == "ArrowLeft") return 13;
    return std::nullopt;
}

std::string pasted_clue(std::string_view text) {
    // The text as numbers and the gaps between them: a gap between two numbers gives its '.'s,
    // or one '.' when it holds none; the gap after the last number only its '.'s.
    std::string clue;
    std::size_t i = std::find_if(text.begin(), text.end(), is_digit) - text.begin();
    while (i < text.size()) {
        const std::size_t gap =
            std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), is_digit) - text.begin();
        clue.append(text.substr(i, gap - i));
        const std::size_t next =
            std::find_if(text.begin() + static_cast<std::ptrdiff_t>(gap), text.end(), is_digit) - text.begin();
        const std::string_view between = text.substr(gap, next - gap);
        const auto dots = static_cast<std::size_t>(std::count(between.begin(), between.end(), '.'));
        if (next < text.size() && dots == 0) {
            clue += '.';
        } else {
            clue.append(dots, '.');
        }
        i = next;
    }
    return clue;
}

std::string kept_value(const std::vector<std::string>& columns, const std::vector<std::string>& rows) {
    std::string value;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k != 0) value += '/';
        append_escaped(columns[k], value);
    }
    value += '|';
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k != 0) value += '/';
        append_escaped(rows[k], value);
    }
    return value;
}

std::optional<std::vector<std::string>> kept_texts(std::string_view value, std::int32_t width, std::int32_t height) {
    const std::size_t bar = value.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    std::vector<std::string> columns = split_part(value.substr(0, bar));
    std::vector<std::string> rows = split_part(value.substr(bar + 1));
    if (columns.size() != static_cast<std::size_t>(width) || rows.size() != static_cast<std::size_t>(height)) {
        return std::nullopt;
    }
    if (kept_value(columns, rows) != value) return std::nullopt;
    columns.insert(columns.end(), rows.begin(), rows.end());
    return columns;
}

bool fits_label(std::string_view text, std::int32_t length) {
    return std::all_of(text.begin(), text.end(), is_clue_character) && (text.empty() || text.front() != '.') &&
           cells_asked(text) <= length;
}

std::string size_field_digits(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (is_digit(c) && digits.size() < 2) digits += c;
    }
    return digits;
}

std::optional<std::int32_t> side_of_field(std::string_view text) {
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), is_digit)) return std::nullopt;
    return text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
}

bool side_out_of_reach(std::string_view digits) {
    const std::optional<std::int32_t> side = side_of_field(digits);
    if (!side) return false;
    return *side > 30 || *side == 0 || (digits.size() == 2 && *side < 2);
}

std::int32_t stepped_side(std::string_view text, std::int32_t step) {
    const std::int64_t moved = std::int64_t{side_of_field(text).value_or(20)} + step;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, 2, 30));
}

}  // namespace nonogram::fuzz
