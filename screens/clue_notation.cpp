// The display form of clues and the reading of pasted ones.
#include "screens/clue_notation.h"

namespace nonogram::screens {

std::string stacked_clue_text(std::string_view clue_text) {
    std::string stacked;
    stacked.reserve(clue_text.size() * 2);
    for (std::size_t i = 0; i < clue_text.size(); ++i) {
        stacked += clue_text[i];
        if (clue_text[i] == '.' && i + 1 < clue_text.size()) stacked += '\n';
    }
    return stacked;
}

std::string clue_from_pasted_text(std::string_view text) {
    std::string clue;
    bool separator_pending = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (separator_pending) clue += '.';
            separator_pending = false;
            clue += c;
        } else if (c == '.') {
            // An explicit '.' is the separator itself; a clue never opens with one.
            separator_pending = false;
            if (!clue.empty()) clue += '.';
        } else if (!clue.empty() && clue.back() != '.') {
            separator_pending = true;
        }
    }
    return clue;
}

}  // namespace nonogram::screens
