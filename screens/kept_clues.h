// The clues typed on a keypad screen, kept in the settings store from one visit to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nonogram::screens {

/// The clue texts of one grid, as its labels hold them.
struct KeptClues {
    std::vector<std::string> columns;  ///< columns 1..W
    std::vector<std::string> rows;     ///< rows 1..H
    bool operator==(const KeptClues&) const = default;
};

/// The value kept under "Indices_X" + the grid's size text: the W column clues separated by '/',
/// then '|', then the H row clues separated by '/'. A 3 x 2 grid whose columns read "1", "2.1",
/// "0" and whose rows "3" and "1.1" keeps "1/2.1/0|3/1.1". Each text is written byte by byte:
/// digits and '.' as they are, every other byte as '%' and two upper-case hexadecimal digits
/// ("%2F" for '/'), so that a text of any bytes comes back as it was, and the value is plain
/// ASCII without the characters an INI file quotes (',', ';', '=').
[[nodiscard]] std::string encode_kept_clues(const KeptClues& clues);

/// The clues of a value `encode_kept_clues` wrote for a grid of `width` x `height`; nothing for
/// any other value (another grid's, a damaged one, one stored by hand): it is then ignored whole.
[[nodiscard]] std::optional<KeptClues> decode_kept_clues(std::string_view value, std::int32_t width,
                                                         std::int32_t height);

/// True for a text the keypad can leave in the label of a line of `length` cells: digits and
/// '.', not opening with '.', asking for at most `length` cells; the empty text too.
[[nodiscard]] bool is_keypad_clue(std::string_view text, std::int32_t length);

}  // namespace nonogram::screens
