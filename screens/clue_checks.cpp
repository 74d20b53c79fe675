// The label check and the field check of clue texts.
#include "screens/clue_checks.h"

#include "engine/clue_text.h"
#include "screens/messages.h"
#include "screens/text_units.h"

namespace nonogram::screens {

std::string maximum_message(std::int32_t n) { return "Maximum value: " + std::to_string(n); }

namespace {

// Value of one number part, or `required_length_beyond` for one that no line can hold.
std::int64_t part_value(std::string_view part) {
    std::int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return required_length_beyond;
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) return required_length_beyond;
    }
    return value;
}

}  // namespace

std::int64_t required_length(std::string_view clue_text) {
    // Each part and the '.' after it; the last has none. Unlike a clue text that is read, a label
    // being typed may hold empty parts and leading zeros, which count as what they say.
    std::int64_t total = -1;
    const bool summed = for_each_clue_part(clue_text, [&total](std::string_view part) {
        total += part_value(part) + 1;
        // Past the 32-bit range every grid is exceeded; stopping here keeps the sum bounded.
        return total < required_length_beyond;
    });
    return summed ? total : required_length_beyond;
}

bool is_in_excess(std::string_view clue_text, std::int32_t n) { return required_length(clue_text) > n; }

CheckOutcome check_clue_label(std::string_view text, std::int32_t n) {
    CheckOutcome outcome{std::string(text), std::string()};
    if (outcome.text == "." || outcome.text.empty()) outcome.text = "0";
    if (is_in_excess(outcome.text, n)) {
        drop_last_character(outcome.text);
        outcome.warning = maximum_message(n);
    }
    return outcome;
}

CheckOutcome check_clue_field(std::string_view text, std::int32_t n) {
    CheckOutcome outcome{std::string(text), std::nullopt};
    if (text.empty()) return outcome;
    if (text.front() == '.') {
        outcome.text.clear();
        return outcome;
    }
    std::string& clue = outcome.text;
    clue.clear();
    for (char c : text) {
        if (is_clue_character(c)) clue += c;
    }
    // After the filter the text is plain ASCII, so one character is one byte.
    bool repaired_double_dot = false;
    for (std::size_t p = 0; p + 1 < clue.size(); ++p) {
        if (clue[p] == '.' && clue[p + 1] == '.') {
            clue.pop_back();
            repaired_double_dot = true;
        }
    }
    if (clue.empty()) return outcome;
    if (is_in_excess(clue, n)) {
        clue.pop_back();
        outcome.warning = maximum_message(n);
    } else {
        outcome.warning = repaired_double_dot ? std::string(double_dot_message) : std::string();
    }
    return outcome;
}

}  // namespace nonogram::screens
