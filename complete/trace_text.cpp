// The trace's sentences: each deduction in one line, 1-based like the puzzle files.
#include "complete/trace_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nonogram::complete {
namespace {

// Both indices are stored from 0, so cell (0, 2) reads "r1c3".
std::string cell_name(CellRef cell) {
    return "r" + std::to_string(cell.row + 1) + "c" + std::to_string(cell.column + 1);
}

std::string value_name(Cell value) {
    return value == Cell::Filled ? "filled" : value == Cell::Empty ? "empty" : "unknown";
}

// The line's number and its clue, as in "row 3 (3 1 2)". The number is the index plus one; the
// clue comes from the puzzle's rows or columns by the line's axis.
std::string line_name(LineRef line, const Puzzle& puzzle) {
    const bool is_row = line.axis == Axis::Row;
    const std::vector<Clue>& clues = is_row ? puzzle.rows() : puzzle.columns();
    std::string text = is_row ? "row " : "column ";
    text += std::to_string(line.index + 1);
    text += " (";
    const auto index = static_cast<std::size_t>(line.index);
    // The size test must come before `clues[index]` is touched. An index beyond the list is
    // written as "0", like an empty clue, and so is a negative one, which the cast turns into a
    // huge number.
    if (index >= clues.size() || clues[index].empty()) {
        text += '0';
    } else {
        for (std::size_t i = 0; i < clues[index].size(); ++i) {
            if (i > 0) text += ' ';
            text += std::to_string(clues[index][i]);
        }
    }
    return text + ")";
}

// "c5-c7 c9": the positions along the deduction's line that took `value`, runs as ranges.
std::string positions(const Deduction& deduction, Cell value) {
    const bool is_row = deduction.line.axis == Axis::Row;
    const char letter = is_row ? 'c' : 'r';
    std::vector<std::int32_t> at;
    for (const auto& [cell, fixed] : deduction.fixed) {
        if (fixed == value) at.push_back((is_row ? cell.column : cell.row) + 1);
    }
    // The scan below joins only neighbours in the list, so a run is found whole only in ascending
    // order.
    std::sort(at.begin(), at.end());
    std::string text;
    // With 5, 6, 7, 9 in a row, j stops on the 7 and "c5-c7" is written; i then moves to the 9,
    // which stands alone as "c9".
    for (std::size_t i = 0; i < at.size();) {
        std::size_t j = i;
        while (j + 1 < at.size() && at[j + 1] == at[j] + 1) ++j;
        if (!text.empty()) text += ' ';
        text += letter;
        text += std::to_string(at[i]);
        if (j > i) {
            text += '-';
            text += letter;
            text += std::to_string(at[j]);
        }
        i = j + 1;
    }
    return text;
}

// Each cell is named in full and in the order of `fixed`, without ranges: a probe's cells need not
// share a line, so `positions` would not do for them.
std::string cells_with(const Deduction& deduction, Cell value) {
    std::string text;
    for (const auto& [cell, fixed] : deduction.fixed) {
        if (fixed != value) continue;
        if (!text.empty()) text += ' ';
        text += cell_name(cell);
    }
    return text;
}

// The comma appears only when both parts have text; with neither, the result is empty.
std::string filled_and_empty(const std::string& filled, const std::string& empty) {
    std::string text;
    if (!filled.empty()) text += "filled " + filled;
    if (!filled.empty() && !empty.empty()) text += ", ";
    if (!empty.empty()) text += "empty " + empty;
    return text;
}

// "columns 2, 4, 6, ..." in 1-based numbers (index residue r modulo m is number r + 1), or
// "columns together" for all of them.
std::string class_name(const Deduction& deduction, const Puzzle& puzzle) {
    // The counted lines cross the deduction's own line: a row's deduction counts columns, and a
    // column's counts rows.
    const bool rows_counted = deduction.line.axis == Axis::Column;
    // Modulo 1 every line falls in the same class, so there is nothing to list.
    if (deduction.counted.modulus <= 1) return rows_counted ? "rows together" : "columns together";
    const std::int32_t lines = rows_counted ? puzzle.height() : puzzle.width();
    std::string text = rows_counted ? "rows" : "columns";
    const std::int32_t step = deduction.counted.modulus;
    std::int32_t shown = 0;
    // Residue 1 modulo 2 over 10 columns gives 2, 4, 6, and the 8 then becomes ", ...". Over 7
    // columns the loop ends after the 6 and no dots are written.
    for (std::int32_t number = deduction.counted.residue + 1; number <= lines; number += step) {
        if (shown == 3) {
            text += ", ...";
            break;
        }
        text += shown == 0 ? " " : ", ";
        text += std::to_string(number);
        ++shown;
    }
    return text;
}

}  // namespace

std::string describe(const Deduction& deduction, const Puzzle& puzzle) {
    const std::string cell = cell_name(deduction.cell);
    switch (deduction.kind) {
        case Deduction::Kind::Line:
            return line_name(deduction.line, puzzle) + ": " +
                   filled_and_empty(positions(deduction, Cell::Filled), positions(deduction, Cell::Empty));
        case Deduction::Kind::NoArrangement: return line_name(deduction.line, puzzle) + ": no arrangement fits";
        case Deduction::Kind::Count:
            return line_name(deduction.line, puzzle) + ": the " + class_name(deduction, puzzle) + " hold " +
                   std::to_string(deduction.total) + " filled cells, so this line puts the " +
                   (deduction.extreme == Extreme::Least ? "fewest" : "most") + " it can on them: " +
                   filled_and_empty(positions(deduction, Cell::Filled), positions(deduction, Cell::Empty));
        // Only the axis of `line` is used here, as the contradiction belongs to all rows or all
        // columns together and not to one of them.
        case Deduction::Kind::CountMismatch:
            return "counting: the " + class_name(deduction, puzzle) + " hold " + std::to_string(deduction.total) +
                   " filled cells, which the " + (deduction.line.axis == Axis::Row ? "rows" : "columns") +
                   " cannot put on them";
        // `value` is the one tried, and `line` is where it failed; the conclusion is therefore the
        // opposite value.
        case Deduction::Kind::ProbeContradiction:
            return "probe " + cell + " " + value_name(deduction.value) + ": " + line_name(deduction.line, puzzle) +
                   " has no arrangement, so " + cell + " is " + value_name(opposite(deduction.value));
        case Deduction::Kind::ProbeAgreement:
            return "probe " + cell + ": both values give " +
                   filled_and_empty(cells_with(deduction, Cell::Filled), cells_with(deduction, Cell::Empty));
        // `total` is the number of cells left here, not of filled cells as in the counting kinds.
        // `value` only tells the two outcomes apart: Filled for a solution found, anything else
        // for no other.
        case Deduction::Kind::Search:
            if (deduction.value == Cell::Filled) {
                return "search: a solution for the " + std::to_string(deduction.total) + " cells left";
            }
            return "search: no other solution for the " + std::to_string(deduction.total) + " cells left";
    }
    // Reached only by a kind outside the cases above. With no default label, a compiler can warn
    // when a new kind has no sentence.
    return {};
}

}  // namespace nonogram::complete
