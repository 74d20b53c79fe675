// The checks that keep a typed clue within what a line can hold, as pure functions of the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nonogram::screens {

/// What `required_length` reports for a text beyond every grid: a number part outside the
/// signed 32-bit range, a part that is not a decimal number, or a sum past that range.
inline constexpr std::int64_t required_length_beyond = std::int64_t{INT32_MAX} + 1;

/// Cells a clue text asks for: the sum of its number parts (split at every '.', empty parts
/// count 0, leading zeros allowed) plus one per '.'. "3.2" -> 6, "3." -> 4, "3..2" -> 7, "0" -> 0.
/// Never overflows: anything past the 32-bit range is `required_length_beyond`.
[[nodiscard]] std::int64_t required_length(std::string_view clue_text);

/// True when the clue asks for more than the N cells of a line.
[[nodiscard]] bool is_in_excess(std::string_view clue_text, std::int32_t n);

/// The outcome of a check: the repaired text and what the warning label is to show.
struct CheckOutcome {
    std::string text;
    /// New text of the warning label; nothing when the label is to keep what it shows.
    std::optional<std::string> warning;
    bool operator==(const CheckOutcome&) const = default;
};

/// The label check (`Verification_clavier2`) of a keypad clue label: "." and "" become "0"; a
/// clue in excess loses its last character, once, with the maximum message; otherwise the
/// warning is cleared. Always sets the warning.
[[nodiscard]] CheckOutcome check_clue_label(std::string_view text, std::int32_t n);

/// The field check (`Verification_clavier`) of a clue field typed with the system keyboard: an
/// empty text changes nothing; a text opening with '.' is discarded; other characters than
/// digits and '.' are filtered out; each "..", scanning forward, costs the text its last
/// character ("You can't use '..'"); a clue still in excess loses its last character once more
/// (the maximum message).
[[nodiscard]] CheckOutcome check_clue_field(std::string_view text, std::int32_t n);

}  // namespace nonogram::screens
