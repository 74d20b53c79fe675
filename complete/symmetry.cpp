/*
 * Carries puzzles, grids and per-line flags over to one of eight turned forms, and brings grids
 * and flags back. Two helpers hold the mapping, one for cells and one for lines; the forward
 * functions write at the mapped place and the backward ones read from it, which makes each pair
 * inverse. Both helpers take the sides of the unturned puzzle and mirror before they swap. Clues
 * are turned separately, by reversing and swapping lists, and must keep that same order or grids
 * and clues would no longer match.
 */
#include "complete/symmetry.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace nonogram::complete {
namespace {

bool mirrors_columns(Symmetry symmetry) { return (symmetry & 1) != 0; }
bool mirrors_rows(Symmetry symmetry) { return (symmetry & 2) != 0; }
bool swaps(Symmetry symmetry) { return (symmetry & 4) != 0; }

struct Place {
    std::int32_t row;
    std::int32_t column;
};

// Where cell (row, column) of a width x height grid goes.
Place turned_place(std::int32_t row, std::int32_t column, Symmetry symmetry, std::int32_t width, std::int32_t height) {
    const std::int32_t r = mirrors_rows(symmetry) ? height - 1 - row : row;
    const std::int32_t c = mirrors_columns(symmetry) ? width - 1 - column : column;
    // With width 3, height 2 and symmetry 5, cell (1, 0) is mirrored to (1, 2), then swapped to
    // (2, 1) in a grid 2 wide and 3 high.
    return swaps(symmetry) ? Place{c, r} : Place{r, c};
}

// The index in the turned puzzle of line `line` (rows first) of a width x height puzzle.
std::int32_t turned_line(std::int32_t line, Symmetry symmetry, std::int32_t width, std::int32_t height) {
    if (line < height) {
        const std::int32_t row = mirrors_rows(symmetry) ? height - 1 - line : line;
        return swaps(symmetry) ? width + row : row;  // a row becomes a column of a puzzle `width` high
    }
    const std::int32_t column = mirrors_columns(symmetry) ? width - 1 - (line - height) : line - height;
    return swaps(symmetry) ? column : height + column;
}

}  // namespace

Puzzle turned(const Puzzle& puzzle, Symmetry symmetry) {
    std::vector<Clue> rows = puzzle.rows();
    std::vector<Clue> columns = puzzle.columns();
    // A left-right mirror reverses the block order inside each row clue but only the order of the
    // column clues, whose blocks run downwards.
    if (mirrors_columns(symmetry)) {
        for (Clue& clue : rows) std::reverse(clue.begin(), clue.end());
        std::reverse(columns.begin(), columns.end());
    }
    if (mirrors_rows(symmetry)) {
        for (Clue& clue : columns) std::reverse(clue.begin(), clue.end());
        std::reverse(rows.begin(), rows.end());
    }
    // Swapping comes last because the mirrors above work on the unturned rows and columns.
    if (swaps(symmetry)) std::swap(rows, columns);
    // The same clues in another order: whatever `make` took, it takes these.
    return std::get<Puzzle>(Puzzle::make(std::move(rows), std::move(columns)));
}

Grid turned(const Grid& grid, Symmetry symmetry) {
    const std::int32_t width = grid.width();
    const std::int32_t height = grid.height();
    Grid result = swaps(symmetry) ? Grid(height, width) : Grid(width, height);
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            const Place place = turned_place(row, column, symmetry, width, height);
            // The mapping is one to one, so each cell of the result is written exactly once.
            result.set(place.row, place.column, grid.at(row, column));
        }
    }
    return result;
}

Grid turned_back(const Grid& grid, Symmetry symmetry) {
    // Here `grid` is the turned one: its sides are exchanged again to get the unturned sides that
    // `turned_place` expects.
    const std::int32_t width = swaps(symmetry) ? grid.height() : grid.width();
    const std::int32_t height = swaps(symmetry) ? grid.width() : grid.height();
    Grid result(width, height);
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            const Place place = turned_place(row, column, symmetry, width, height);
            result.set(row, column, grid.at(place.row, place.column));
        }
    }
    return result;
}

std::vector<std::uint8_t> turned_lines(const std::vector<std::uint8_t>& per_line, Symmetry symmetry, std::int32_t width,
                                       std::int32_t height) {
    // This check also keeps the indexes below within both vectors.
    if (per_line.size() != static_cast<std::size_t>(width) + static_cast<std::size_t>(height)) return per_line;
    std::vector<std::uint8_t> result(per_line.size(), 0);
    for (std::int32_t line = 0; line < width + height; ++line) {
        result[static_cast<std::size_t>(turned_line(line, symmetry, width, height))] =
            per_line[static_cast<std::size_t>(line)];
    }
    return result;
}

std::vector<std::uint8_t> turned_back_lines(const std::vector<std::uint8_t>& per_turned_line, Symmetry symmetry,
                                            std::int32_t width, std::int32_t height) {
    // Swapping leaves the sum of the sides unchanged, so the same length test serves turned flags.
    if (per_turned_line.size() != static_cast<std::size_t>(width) + static_cast<std::size_t>(height)) {
        return per_turned_line;
    }
    std::vector<std::uint8_t> result(per_turned_line.size(), 0);
    for (std::int32_t line = 0; line < width + height; ++line) {
        result[static_cast<std::size_t>(line)] =
            per_turned_line[static_cast<std::size_t>(turned_line(line, symmetry, width, height))];
    }
    return result;
}

}  // namespace nonogram::complete
