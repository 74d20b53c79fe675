// Helpers for the complete solver's tests: grids as strings, the searches to run and a deadline
// for them, known cells against a solution; the brute-force answers to check against are in
// support/brute_force.h.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "complete/puzzle.h"
#include "complete/solver.h"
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

/// A generous deadline for searches that take milliseconds, so that a fault which makes them
/// exponential fails the test (as a time-out verdict) instead of hanging it.
inline Deadline soon() { return std::chrono::steady_clock::now() + std::chrono::seconds(20); }

/// The searches this build has: the builtin one, and CaDiCaL where it is built in.
inline std::vector<Backend> tested_backends() {
    std::vector<Backend> backends{Backend::Builtin};
    if (cadical_available()) backends.push_back(Backend::Cadical);
    return backends;
}

/// Every known cell agrees with `solution`.
inline bool agrees(const Grid& known, const Grid& solution) {
    if (known.width() != solution.width() || known.height() != solution.height()) return false;
    for (std::size_t i = 0; i < known.cells().size(); ++i) {
        if (known.cells()[i] != Cell::Unknown && known.cells()[i] != solution.cells()[i]) return false;
    }
    return true;
}

}  // namespace nonogram::complete::testing
