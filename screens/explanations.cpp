// Deductions as sentences for people.
#include "screens/explanations.h"

#include <algorithm>
#include <cstdint>

namespace nonogram::screens {
namespace {

using complete::Axis;
using complete::Cell;
using complete::CellRef;
using complete::Deduction;
using complete::LineRef;

std::string value_word(Cell value) { return value == Cell::Filled ? "filled" : "empty"; }

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

// "cell 4", "cells 5 to 7", "cells 1, 5 to 7 and 9": positions along a line, 1-based, runs of
// three or more as ranges.
std::string positions_phrase(std::vector<std::int32_t> at) {
    std::sort(at.begin(), at.end());
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < at.size();) {
        std::size_t j = i;
        while (j + 1 < at.size() && at[j + 1] == at[j] + 1) ++j;
        if (j >= i + 2) {
            parts.push_back(std::to_string(at[i]) + " to " + std::to_string(at[j]));
        } else {
            for (std::size_t k = i; k <= j; ++k) parts.push_back(std::to_string(at[k]));
        }
        i = j + 1;
    }
    return (at.size() == 1 ? "cell " : "cells ") + listed(parts);
}

// The positions along the deduction's line of the cells it fixed to `value`.
std::vector<std::int32_t> positions_with(const Deduction& deduction, Cell value) {
    std::vector<std::int32_t> at;
    for (const auto& [cell, fixed] : deduction.fixed) {
        if (fixed == value) at.push_back((deduction.line.axis == Axis::Row ? cell.column : cell.row) + 1);
    }
    return at;
}

// "cells 5 to 7 are filled and cell 1 is empty", for the cells of the deduction's line.
std::string settled_phrase(const Deduction& deduction) {
    std::vector<std::string> parts;
    for (const Cell value : {Cell::Filled, Cell::Empty}) {
        const std::vector<std::int32_t> at = positions_with(deduction, value);
        if (at.empty()) continue;
        parts.push_back(positions_phrase(at) + (at.size() == 1 ? " is " : " are ") + value_word(value));
    }
    return listed(parts);
}

// "the cell at row 5, column 7 is filled", "the cells at row 5, column 7 and row 6, column 7
// are filled and the cell at row 4, column 8 is empty": cells named one by one.
std::string cells_phrase(const std::vector<std::pair<CellRef, Cell>>& cells) {
    std::vector<std::string> parts;
    for (const Cell value : {Cell::Filled, Cell::Empty}) {
        std::vector<std::string> names;
        for (const auto& [cell, fixed] : cells) {
            if (fixed == value) names.push_back(cell_label(cell));
        }
        if (names.empty()) continue;
        const bool one = names.size() == 1;
        parts.push_back((one ? "the cell at " : "the cells at ") + listed(names) + (one ? " is " : " are ") +
                        value_word(value));
    }
    return listed(parts);
}

// "Columns 1, 3, 5, ...", "All columns": the class of crossing lines a count is over, seen from
// the lines of the deduction's axis.
std::string class_phrase(const Deduction& deduction, const complete::Puzzle& puzzle) {
    const bool rows_counted = deduction.line.axis == Axis::Column;
    const std::string kind = rows_counted ? "rows" : "columns";
    if (deduction.counted.modulus <= 1) return "All " + kind;
    const std::int32_t lines = rows_counted ? puzzle.height() : puzzle.width();
    std::string text = rows_counted ? "Rows" : "Columns";
    std::int32_t shown = 0;
    for (std::int32_t number = deduction.counted.residue + 1; number <= lines; number += deduction.counted.modulus) {
        if (shown == 3) return text + ", ...";
        text += shown == 0 ? " " : ", ";
        text += std::to_string(number);
        ++shown;
    }
    return text;
}

std::string lower_first(std::string text) {
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') text.front() = static_cast<char>(text.front() - 'A' + 'a');
    return text;
}

std::string count_sentence(const Deduction& deduction, const complete::Puzzle& puzzle) {
    return class_phrase(deduction, puzzle) + " hold " + std::to_string(deduction.total) +
           " filled cells, which leaves " + lower_first(line_label(deduction.line, puzzle)) + " the " +
           (deduction.extreme == complete::Extreme::Least ? "fewest" : "most") + " it can put on them: " +
           settled_phrase(deduction) + ".";
}

}  // namespace

std::string cell_label(CellRef cell) {
    return "row " + std::to_string(cell.row + 1) + ", column " + std::to_string(cell.column + 1);
}

std::string cell_phrase(CellRef cell) { return "the cell at " + cell_label(cell); }

std::string line_label(LineRef line, const complete::Puzzle& puzzle) {
    const bool row = line.axis == Axis::Row;
    const std::vector<complete::Clue>& clues = row ? puzzle.rows() : puzzle.columns();
    std::string text = (row ? "Row " : "Column ") + std::to_string(line.index + 1) + " (";
    const auto index = static_cast<std::size_t>(line.index);
    if (line.index < 0 || index >= clues.size() || clues[index].empty()) return text + "0)";
    for (std::size_t i = 0; i < clues[index].size(); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(clues[index][i]);
    }
    return text + ")";
}

std::string explain_deduction(const Deduction& deduction, const complete::Puzzle& puzzle) {
    const std::string cell = cell_phrase(deduction.cell);
    switch (deduction.kind) {
        case Deduction::Kind::Line:
            if (positions_with(deduction, Cell::Empty).empty() || positions_with(deduction, Cell::Filled).empty()) {
                return line_label(deduction.line, puzzle) + ": " + settled_phrase(deduction) + " in every arrangement.";
            }
            return line_label(deduction.line, puzzle) + ": in every arrangement " + settled_phrase(deduction) + ".";
        case Deduction::Kind::NoArrangement:
            return line_label(deduction.line, puzzle) + " has no arrangement with the cells shown.";
        case Deduction::Kind::Count:
            return count_sentence(deduction, puzzle);
        case Deduction::Kind::CountMismatch:
            return "The " + std::string(deduction.line.axis == Axis::Row ? "rows" : "columns") + " cannot put the " +
                   std::to_string(deduction.total) + " filled cells of " + lower_first(class_phrase(deduction, puzzle)) +
                   " on them.";
        case Deduction::Kind::ProbeContradiction:
            return "If " + cell + " were " + value_word(deduction.value) + ", " +
                   lower_first(line_label(deduction.line, puzzle)) + " would have no arrangement, so it is " +
                   value_word(complete::opposite(deduction.value)) + ".";
        case Deduction::Kind::ProbeAgreement:
            return "Whether " + cell + " is filled or empty, " + cells_phrase(deduction.fixed) + ".";
        case Deduction::Kind::Search:
            return "Found by search.";
    }
    return {};
}

std::string clashing_lines_sentence(const std::vector<LineRef>& lines) {
    std::vector<std::string> rows;
    std::vector<std::string> columns;
    for (const LineRef line : lines) {
        (line.axis == Axis::Row ? rows : columns).push_back(std::to_string(line.index + 1));
    }
    std::vector<std::string> parts;
    const auto part = [](const std::vector<std::string>& numbers, const char* one, const char* many) {
        std::string text = numbers.size() == 1 ? one : many;
        for (std::size_t i = 0; i < numbers.size(); ++i) text += (i == 0 ? " " : ", ") + numbers[i];
        return text;
    };
    if (!rows.empty()) parts.push_back(part(rows, "row", "rows"));
    if (!columns.empty()) parts.push_back(part(columns, "column", "columns"));
    if (parts.empty()) return {};
    std::string text = listed(parts);
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
    if (lines.size() == 1) return text + " cannot hold: check this clue.";
    return text + " cannot all hold: check these clues.";
}

}  // namespace nonogram::screens
