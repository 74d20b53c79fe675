// What the keypad screens and the size choice must do, written down a second time from what their
// headers promise, so that a session can tell the expected screen before each operation runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nonogram::fuzz {

/// Cells a clue text asks for: its number parts (split at every '.', an empty part 0, leading
/// zeros allowed) summed, plus one per '.'; any text past every grid counts as 1 << 40.
[[nodiscard]] std::int64_t cells_asked(std::string_view clue);

/// A clue label after the keypad's label check on a line of `length` cells: the text, and what
/// the warning label then reads.
struct CheckedLabel {
    std::string text;
    std::string warning;
};

/// "" and "." become "0"; a clue asking for more than `length` cells loses its last character
/// and the warning gives the maximum; otherwise the warning is cleared.
[[nodiscard]] CheckedLabel label_check(std::string text, std::int32_t length);

/// The keypad code of a browser key name: "0".."9", "." "," " " the '.' key, "Backspace" and
/// "Delete" delete, "Enter" "Tab" "ArrowDown" "ArrowRight" the next line, "Shift+Tab"
/// "Shift+Enter" "ArrowUp" "ArrowLeft" the previous one; one "Shift+" before any other key is
/// as if it were not there. Nothing for every other name.
[[nodiscard]] std::optional<std::int32_t> key_code_of(std::string_view key);

/// A pasted text in the keypad's form: its digits in order, each '.' as it stands after a
/// number, every other run of characters between two numbers one '.'; nothing before the first
/// digit, no separator after the last digit but the '.' typed there.
[[nodiscard]] std::string pasted_clue(std::string_view text);

/// The kept clues of a grid: the columns' texts joined by '/', '|', the rows' texts joined by
/// '/', every byte but a digit and '.' as '%' and two upper-case hexadecimal digits.
[[nodiscard]] std::string kept_value(const std::vector<std::string>& columns, const std::vector<std::string>& rows);

/// The texts of a kept value for `width` columns and `height` rows, columns first: nothing
/// unless `kept_value` writes the value exactly so for them.
[[nodiscard]] std::optional<std::vector<std::string>> kept_texts(std::string_view value, std::int32_t width,
                                                                 std::int32_t height);

/// True for a text a clue label of a line of `length` cells may hold: digits and '.', not
/// opening with '.', asking for at most `length` cells.
[[nodiscard]] bool fits_label(std::string_view text, std::int32_t length);

/// The size choice's field after the check of what was typed: its first two digits.
[[nodiscard]] std::string size_field_digits(std::string_view text);
/// The side a field holds: one or two digits, leading zeros allowed; nothing otherwise.
[[nodiscard]] std::optional<std::int32_t> side_of_field(std::string_view text);
/// True when a field's digits can no longer become a side of 2..30 by typing more: above 30,
/// zero, or two digits below 2.
[[nodiscard]] bool side_out_of_reach(std::string_view digits);
/// The field's side (20 when it holds none) moved by `step`, kept within 2..30.
[[nodiscard]] std::int32_t stepped_side(std::string_view text, std::int32_t step);

}  // namespace nonogram::fuzz
