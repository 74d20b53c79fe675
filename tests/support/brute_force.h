// Answers of the complete solver found by listing every arrangement, for checking it on small
// puzzles: the tests of complete/ and the fuzz checks of nonogram-solve's complete modes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "complete/puzzle.h"

namespace nonogram::complete::testing {

/// Every arrangement of `clue` in `length` cells, each as a vector of Filled / Empty.
inline std::vector<std::vector<Cell>> arrangements(const Clue& clue, std::size_t length) {
    std::vector<std::vector<Cell>> all;
    std::vector<Cell> line(length, Cell::Empty);
    // Places block `j` at every start from `from` on, then the rest after it.
    auto place = [&](auto&& self, std::size_t j, std::size_t from) -> void {
        if (j == clue.size()) {
            all.push_back(line);
            return;
        }
        const auto block = static_cast<std::size_t>(clue[j]);
        for (std::size_t start = from; start + block <= length; ++start) {
            for (std::size_t p = start; p < start + block; ++p) line[p] = Cell::Filled;
            self(self, j + 1, start + block + 1);
            for (std::size_t p = start; p < start + block; ++p) line[p] = Cell::Empty;
        }
    };
    place(place, 0, 0);
    return all;
}

inline bool consistent(const std::vector<Cell>& arrangement, const std::vector<Cell>& known) {
    for (std::size_t p = 0; p < known.size(); ++p) {
        if (known[p] != Cell::Unknown && known[p] != arrangement[p]) return false;
    }
    return true;
}

/// What every arrangement consistent with `known` agrees on, found by listing them all;
/// nothing when none is consistent.
inline std::optional<std::vector<Cell>> brute_force_line(const Clue& clue, const std::vector<Cell>& known) {
    std::optional<std::vector<Cell>> agreed;
    for (const std::vector<Cell>& arrangement : arrangements(clue, known.size())) {
        if (!consistent(arrangement, known)) continue;
        if (!agreed) {
            agreed = arrangement;
            continue;
        }
        for (std::size_t p = 0; p < known.size(); ++p) {
            if ((*agreed)[p] != arrangement[p]) (*agreed)[p] = Cell::Unknown;
        }
    }
    return agreed;
}

/// Up to `limit` solutions of a small puzzle, found by trying every arrangement of every row
/// and checking the columns at the end.
inline std::vector<Grid> brute_force_solutions(const Puzzle& puzzle, std::size_t limit) {
    std::vector<std::vector<std::vector<Cell>>> choices;
    for (const Clue& clue : puzzle.rows()) choices.push_back(arrangements(clue, static_cast<std::size_t>(puzzle.width())));
    std::vector<Grid> found;
    Grid grid(puzzle.width(), puzzle.height(), Cell::Empty);
    auto fill = [&](auto&& self, std::size_t row) -> void {
        if (found.size() >= limit) return;
        if (row == choices.size()) {
            if (satisfies(puzzle, grid)) found.push_back(grid);
            return;
        }
        for (const std::vector<Cell>& arrangement : choices[row]) {
            for (std::size_t c = 0; c < arrangement.size(); ++c) {
                grid.set(static_cast<std::int32_t>(row), static_cast<std::int32_t>(c), arrangement[c]);
            }
            self(self, row + 1);
        }
    };
    fill(fill, 0);
    return found;
}

/// The grid that line solving alone reaches, found by narrowing every row and column with
/// `brute_force_line` until none changes; nothing when some line is left without a consistent
/// arrangement.
inline std::optional<Grid> brute_force_line_fixpoint(const Puzzle& puzzle) {
    Grid grid(puzzle.width(), puzzle.height(), Cell::Unknown);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::int32_t r = 0; r < puzzle.height(); ++r) {
            std::vector<Cell> known;
            known.reserve(static_cast<std::size_t>(puzzle.width()));
            for (std::int32_t c = 0; c < puzzle.width(); ++c) known.push_back(grid.at(r, c));
            const std::optional<std::vector<Cell>> agreed =
                brute_force_line(puzzle.rows()[static_cast<std::size_t>(r)], known);
            if (!agreed) return std::nullopt;
            changed = changed || *agreed != known;
            for (std::int32_t c = 0; c < puzzle.width(); ++c) grid.set(r, c, (*agreed)[static_cast<std::size_t>(c)]);
        }
        for (std::int32_t c = 0; c < puzzle.width(); ++c) {
            std::vector<Cell> known;
            known.reserve(static_cast<std::size_t>(puzzle.height()));
            for (std::int32_t r = 0; r < puzzle.height(); ++r) known.push_back(grid.at(r, c));
            const std::optional<std::vector<Cell>> agreed =
                brute_force_line(puzzle.columns()[static_cast<std::size_t>(c)], known);
            if (!agreed) return std::nullopt;
            changed = changed || *agreed != known;
            for (std::int32_t r = 0; r < puzzle.height(); ++r) grid.set(r, c, (*agreed)[static_cast<std::size_t>(r)]);
        }
    }
    return grid;
}

}  // namespace nonogram::complete::testing
