// Clue texts read into block lengths and written from them.
#include "engine/clue_text.h"

#include <algorithm>
#include <cstddef>

namespace nonogram {

bool is_clue_text_charset(std::string_view text) { return std::all_of(text.begin(), text.end(), is_clue_character); }

std::variant<std::vector<std::int32_t>, ClueTextError> parse_clue_text(std::string_view text, std::int32_t length) {
    std::vector<std::int32_t> blocks;
    if (text == "0") return blocks;
    if (!is_clue_text_charset(text)) return ClueTextError::InvalidCharacter;
    bool too_long = false;
    std::int64_t cells = -1;  // no gap before the first block
    const bool well_formed = for_each_clue_part(text, [&](std::string_view part) {
        if (part.empty() || part.front() == '0') return false;
        if (too_long) return true;  // only the form is left to check
        // All digits here (the charset held, and '.' splits). Read no further than the line's
        // length, so that no count of digits can overflow.
        std::int64_t block = 0;
        for (std::size_t i = 0; i < part.size() && block <= length; ++i) block = block * 10 + (part[i] - '0');
        cells += block + 1;
        if (cells > length) {
            too_long = true;
        } else {
            blocks.push_back(static_cast<std::int32_t>(block));
        }
        return true;
    });
    if (!well_formed) return ClueTextError::Malformed;
    if (too_long) return ClueTextError::TooLong;
    return blocks;
}

std::string format_clue_text(std::span<const std::int32_t> blocks) {
    if (blocks.empty()) return "0";
    std::string text;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(blocks[i]);
    }
    return text;
}

}  // namespace nonogram
