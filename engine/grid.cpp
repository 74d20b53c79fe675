// Filling rows of the cell grid, and the digits of its codes.
#include "engine/grid.h"

namespace nonogram {

// Without the range test a code such as 10 would print ':', the character after '9'.
char cell_digit(std::int32_t code) { return code >= 0 && code <= 9 ? static_cast<char>('0' + code) : '?'; }

void Remplissage_ligne_classique(std::int32_t valeur_ligne, CellGrid& tableau, std::string_view string_ensemble_combi) {
    const std::int32_t n = tableau.size();
    if (valeur_ligne < 1 || valeur_ligne > n) return;
    for (std::int32_t p = 0; p < n; ++p) {
        // Positions past the end of the text read as '\0', which the next line turns into
        // undetermined like any other unexpected character.
        const char c = static_cast<std::size_t>(p) < string_ensemble_combi.size() ? string_ensemble_combi[static_cast<std::size_t>(p)] : '\0';
        tableau.set(valeur_ligne - 1, p, c == '0' ? cell_empty : c == '1' ? cell_filled : cell_undetermined);
    }
}

void Remplissage_partiel_ligne(std::int32_t valeur_ligne, CellGrid& tableau, std::string_view string_ensemble_combi) {
    const std::int32_t n = tableau.size();
    if (valeur_ligne < 1 || valeur_ligne > n) return;
    const auto width = static_cast<std::size_t>(n);
    std::vector<std::int32_t> sums(width, 0);
    std::vector<bool> unknown(width, false);
    std::int32_t counter = 0;
    std::size_t start = 0;
    // `start` may equal the size: the item is then empty and skipped, as after a final line feed,
    // and `end + 1` moves past the size to end the loop.
    while (start <= string_ensemble_combi.size()) {
        std::size_t end = string_ensemble_combi.find('\n', start);
        if (end == std::string_view::npos) end = string_ensemble_combi.size();
        const std::string_view item = string_ensemble_combi.substr(start, end - start);
        if (!item.empty()) {
            for (std::size_t p = 0; p < width; ++p) {
                const char c = p < item.size() ? item[p] : '\0';
                if (c == '1') {
                    ++sums[p];
                } else if (c != '0') {
                    // One unreadable character settles this position for the whole set, whatever
                    // the other items hold.
                    unknown[p] = true;
                }
            }
            // Only non-empty items count, otherwise a blank line would keep `sums` from ever
            // reaching `counter`.
            ++counter;
        }
        start = end + 1;
    }
    for (std::size_t p = 0; p < width; ++p) {
        std::int32_t code = cell_undetermined;
        // The order of these tests matters: without items both `sums[p]` and `counter` are 0, and
        // testing for zero first gives empty rather than filled. For "110" and "011" the sums are
        // 1, 2, 1 with a counter of 2, so the row becomes 5, 1, 5.
        if (unknown[p]) {
            code = cell_undetermined;
        } else if (sums[p] == 0) {
            code = cell_empty;
        } else if (sums[p] == counter) {
            code = cell_filled;
        }
        tableau.set(valeur_ligne - 1, static_cast<std::int32_t>(p), code);
    }
}

std::string result_string(std::string_view printed_grid) {
    std::string result;
    result.reserve(printed_grid.size());
    for (char c : printed_grid) {
        if (c != '\n') result += c;
    }
    return result;
}

}  // namespace nonogram
