// Taking puzzle texts apart: trimming, numbers, shades and numbered lines.
#include "engine/puzzle_text.h"

#include "engine/assets.h"

namespace nonogram::text {

std::string shown(std::string_view text) {
    constexpr std::size_t longest = 40;
    std::string result = "'";
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        const char c = text[i];
        result += (c >= ' ' && c <= '~') ? c : '?';
    }
    if (text.size() > longest) result += "...";
    result += '\'';
    return result;
}

std::optional<std::uint32_t> parse_rgb(std::string_view hex) {
    if (hex.size() != 3 && hex.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : hex) {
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
        value = value * 16 + digit;
        if (hex.size() == 3) value = value * 16 + digit;
    }
    return value;
}

std::string rgb_text(std::uint32_t rgb) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4) text += digits[(rgb >> static_cast<unsigned>(shift)) & 0xf];
    return text;
}

std::vector<NumberedLine> numbered_lines(std::string_view text) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark) text.remove_prefix(byte_order_mark.size());
    std::vector<NumberedLine> lines;
    for_each_text_line(text, [&lines](std::string_view line) {
        lines.push_back(NumberedLine{line, lines.size() + 1});
    });
    return lines;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t start = text.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(" \t", start);
        found.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? end : text.find_first_not_of(" \t", end);
    }
    return found;
}

}  // namespace nonogram::text
