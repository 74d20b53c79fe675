// Puzzles of any width and height for the complete solver: clues, cell states and grids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/grid.h"

namespace nonogram::complete {

/// Block lengths of one line in line order, each >= 1; empty for a line without filled cells.
using Clue = std::vector<std::int32_t>;

/// Longest side the solver takes. Everything below it is indexed with 32-bit integers.
inline constexpr std::int32_t max_side = 1024;

/// What is known of one cell. The values are bit sets of the states still possible, so that
/// intersecting two pieces of knowledge is a bitwise and.
enum class Cell : std::uint8_t {
    Empty = 1,
    Filled = 2,
    Unknown = 3,
};

/// The digit of a cell in printed grids (`print_grid`), as the app prints them: '0' empty, '1'
/// filled, '5' unknown.
[[nodiscard]] char cell_digit(Cell cell);

/// The other of the two decided states. Precondition: `cell` is Empty or Filled.
[[nodiscard]] constexpr Cell opposite(Cell cell) { return cell == Cell::Filled ? Cell::Empty : Cell::Filled; }

/// What is known of each cell of a puzzle: the engine's grid of `Cell`s, addressed (row, column)
/// from (0, 0) at the top left.
class Grid : public BasicGrid<Cell> {
public:
    Grid() = default;
    /// Every cell `fill`. Negative sides count as 0.
    Grid(std::int32_t width, std::int32_t height, Cell fill = Cell::Unknown) : BasicGrid(width, height, fill) {}

    /// Number of cells still Unknown.
    [[nodiscard]] std::int64_t unknown_count() const;
    /// True when no cell is Unknown.
    [[nodiscard]] bool complete() const { return unknown_count() == 0; }

    friend bool operator==(const Grid&, const Grid&) = default;
};

/// A grid from text rows of equal length: '1' or '#' filled, '0' or '.' empty, anything else
/// Unknown. Rows are separated by line feeds; a last line feed is optional. Nothing for an empty
/// text or rows of different lengths.
[[nodiscard]] std::optional<Grid> grid_from_text(std::string_view text);

/// A puzzle the solver can take: its sides within 1..max_side, one clue per row and per column,
/// every block length >= 1. A clue may still be too long for its line: that puzzle simply has
/// no solution.
class Puzzle {
public:
    /// The puzzle, or a one-line reason why these clues do not make one.
    [[nodiscard]] static std::variant<Puzzle, std::string> make(std::vector<Clue> rows, std::vector<Clue> columns);

    [[nodiscard]] std::int32_t width() const { return static_cast<std::int32_t>(columns_.size()); }
    [[nodiscard]] std::int32_t height() const { return static_cast<std::int32_t>(rows_.size()); }
    /// Clues of rows 0..height-1, top to bottom.
    [[nodiscard]] const std::vector<Clue>& rows() const { return rows_; }
    /// Clues of columns 0..width-1, left to right.
    [[nodiscard]] const std::vector<Clue>& columns() const { return columns_; }

private:
    friend Puzzle puzzle_of(const Grid& grid);
    Puzzle(std::vector<Clue> rows, std::vector<Clue> columns) : rows_(std::move(rows)), columns_(std::move(columns)) {}
    std::vector<Clue> rows_;
    std::vector<Clue> columns_;
};

/// The clue of a line of cells: the lengths of its runs of Filled cells (Unknown counts as empty).
[[nodiscard]] Clue clue_of(const std::vector<Cell>& line);

/// The puzzle whose clues are those of a grid's rows and columns. Precondition: both sides of
/// `grid` are within 1..max_side.
[[nodiscard]] Puzzle puzzle_of(const Grid& grid);

/// True when `grid` has the puzzle's sides, no Unknown cell, and every line matches its clue.
[[nodiscard]] bool satisfies(const Puzzle& puzzle, const Grid& grid);

}  // namespace nonogram::complete
