// Puzzles of any width and height for the complete solver: clues, cell states and grids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

/// The digit of a cell in printed grids, as the app prints them: '0' empty, '1' filled, '5' unknown.
[[nodiscard]] char cell_digit(Cell cell);

/// The other of the two decided states. Precondition: `cell` is Empty or Filled.
[[nodiscard]] constexpr Cell opposite(Cell cell) { return cell == Cell::Filled ? Cell::Empty : Cell::Filled; }

/// A rectangular grid of cells, row-major, addressed (row, column) from (0, 0) at the top left.
class Grid {
public:
    Grid() = default;
    /// Every cell `fill`. Negative sides count as 0.
    Grid(std::int32_t width, std::int32_t height, Cell fill = Cell::Unknown);

    [[nodiscard]] std::int32_t width() const { return width_; }
    [[nodiscard]] std::int32_t height() const { return height_; }
    /// Precondition: 0 <= row < height(), 0 <= column < width().
    [[nodiscard]] Cell at(std::int32_t row, std::int32_t column) const { return cells_[index(row, column)]; }
    /// Precondition: 0 <= row < height(), 0 <= column < width().
    void set(std::int32_t row, std::int32_t column, Cell cell) { cells_[index(row, column)] = cell; }

    /// The cells row after row.
    [[nodiscard]] const std::vector<Cell>& cells() const { return cells_; }
    [[nodiscard]] std::vector<Cell>& cells() { return cells_; }

    /// Number of cells still Unknown.
    [[nodiscard]] std::int64_t unknown_count() const;
    /// True when no cell is Unknown.
    [[nodiscard]] bool complete() const { return unknown_count() == 0; }

    friend bool operator==(const Grid&, const Grid&) = default;

private:
    [[nodiscard]] std::size_t index(std::int32_t row, std::int32_t column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
    }
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Cell> cells_;
};

/// A grid from text rows of equal length: '1' or '#' filled, '0' or '.' empty, anything else
/// Unknown. Rows are separated by line feeds; a last line feed is optional. Nothing for an empty
/// text or rows of different lengths.
[[nodiscard]] std::optional<Grid> grid_from_text(std::string_view text);

/// H lines of W digits, each ended by a line feed: 1 filled, 0 empty, 5 unknown.
[[nodiscard]] std::string print_digits(const Grid& grid);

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
