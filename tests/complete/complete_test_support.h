// Helpers for the complete solver's tests: grids as strings; the brute-force answers to check
// against are in support/brute_force.h.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "complete/puzzle.h"
#include "support/brute_force.h"

namespace nonogram::complete::testing {

/// A line from '1' / '0' / '?' characters.
inline std::vector<Cell> line_of(std::string_view text) {
    std::vector<Cell> cells;
    for (char c : text) cells.push_back(c == '1' ? Cell::Filled : c == '0' ? Cell::Empty : Cell::Unknown);
    return cells;
}

/// The line as '1' / '0' / '?' characters.
inline std::string text_of(const std::vector<Cell>& cells) {
    std::string text;
    for (Cell cell : cells) text += cell == Cell::Filled ? '1' : cell == Cell::Empty ? '0' : '?';
    return text;
}

/// The grid from rows of '1' / '0' (or '#' / '.'), one per line. Precondition: a valid picture.
inline Grid grid_of(std::string_view text) { return grid_from_text(text).value(); }

inline Puzzle make_puzzle(std::vector<Clue> rows, std::vector<Clue> columns) {
    return std::get<Puzzle>(Puzzle::make(std::move(rows), std::move(columns)));
}

}  // namespace nonogram::complete::testing
