// The grid of both solvers, the cell grid of a solve, the filling of its rows from their
// combinations, and the printed grid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nonogram {

/// Cell codes of the grid.
inline constexpr std::int32_t cell_empty = 0;
inline constexpr std::int32_t cell_filled = 1;
inline constexpr std::int32_t cell_undetermined = 5;

/// A rectangular grid of cells, row after row, addressed (row, column) from (0, 0) at the top
/// left. The line-logic solve keeps cell codes in it (`CellGrid`); the complete solver what it
/// knows of each cell (`complete::Grid`).
template <typename Cell>
class BasicGrid {
public:
    BasicGrid() = default;
    /// Every cell `fill`. Negative sides count as 0.
    BasicGrid(std::int32_t width, std::int32_t height, Cell fill)
        : width_(width < 0 ? 0 : width),
          height_(height < 0 ? 0 : height),
          cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

    [[nodiscard]] std::int32_t width() const { return width_; }
    [[nodiscard]] std::int32_t height() const { return height_; }
    /// Precondition: 0 <= row < height(), 0 <= column < width().
    [[nodiscard]] Cell at(std::int32_t row, std::int32_t column) const { return cells_[index(row, column)]; }
    /// Precondition: 0 <= row < height(), 0 <= column < width().
    void set(std::int32_t row, std::int32_t column, Cell cell) { cells_[index(row, column)] = cell; }

    /// The cells row after row.
    [[nodiscard]] const std::vector<Cell>& cells() const { return cells_; }
    [[nodiscard]] std::vector<Cell>& cells() { return cells_; }

    friend bool operator==(const BasicGrid&, const BasicGrid&) = default;

private:
    [[nodiscard]] std::size_t index(std::int32_t row, std::int32_t column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
    }
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Cell> cells_;
};

/// The N x N cell codes of one solve, every cell 5 when created.
class CellGrid : public BasicGrid<std::int32_t> {
public:
    explicit CellGrid(std::int32_t size) : BasicGrid(size, size, cell_undetermined) {}

    /// N.
    [[nodiscard]] std::int32_t size() const { return width(); }
};

/// The digit of a cell code in the printed grid: '0', '1', '5'; '?' for a code that is no digit.
[[nodiscard]] char cell_digit(std::int32_t code);

/// The printed grid: one line of `cell_digit`s for each row, top to bottom, each ended by a line
/// feed. A grid of either solver prints the same way: its cell type has a `cell_digit` of its own.
template <typename Cell>
[[nodiscard]] std::string print_grid(const BasicGrid<Cell>& grid) {
    std::string printed;
    printed.reserve(static_cast<std::size_t>(grid.width() + 1) * static_cast<std::size_t>(grid.height()));
    for (std::int32_t row = 0; row < grid.height(); ++row) {
        for (std::int32_t column = 0; column < grid.width(); ++column) printed += cell_digit(grid.at(row, column));
        printed += '\n';
    }
    return printed;
}

/// Writes row `valeur_ligne` (1-based) from the first N characters of a single combination.
/// '0' and '1' give 0 and 1; a missing or other character gives 5, since nothing is known of it.
/// A row number outside 1..N writes nothing.
void Remplissage_ligne_classique(std::int32_t valeur_ligne, CellGrid& tableau, std::string_view string_ensemble_combi);

/// Writes row `valeur_ligne` (1-based) from every non-empty item of a combination set: 0 where no
/// item has '1', 1 where every item has '1', 5 otherwise; a set without items gives 0 everywhere.
/// A position at which some item has neither '0' nor '1', or ends before it, is 5.
void Remplissage_partiel_ligne(std::int32_t valeur_ligne, CellGrid& tableau, std::string_view string_ensemble_combi);

/// The printed grid without its line feeds: N*N digits, row after row.
[[nodiscard]] std::string result_string(std::string_view printed_grid);

}  // namespace nonogram
