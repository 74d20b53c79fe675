// The cell grid of a solve, the filling of its rows from their combinations, and its printed forms.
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

/// N x N cell codes, every cell 5 when created. Indexed column first, then row, both 0-based.
class CellGrid {
public:
    explicit CellGrid(std::int32_t size);

    [[nodiscard]] std::int32_t size() const { return size_; }
    /// Precondition: 0 <= column, row < size().
    [[nodiscard]] std::int32_t at(std::int32_t column, std::int32_t row) const { return cells_[index(column, row)]; }
    /// Precondition: 0 <= column, row < size().
    void set(std::int32_t column, std::int32_t row, std::int32_t code) { cells_[index(column, row)] = code; }

private:
    [[nodiscard]] std::size_t index(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(column);
    }
    std::int32_t size_;
    std::vector<std::int32_t> cells_;
};

/// Writes row `valeur_ligne` (1-based) from the first N characters of a single combination.
/// '0' and '1' give 0 and 1; a missing or other character gives 5, since nothing is known of it.
/// A row number outside 1..N writes nothing.
void Remplissage_ligne_classique(std::int32_t valeur_ligne, CellGrid& tableau, std::string_view string_ensemble_combi);

/// Writes row `valeur_ligne` (1-based) from every non-empty item of a combination set: 0 where no
/// item has '1', 1 where every item has '1', 5 otherwise; a set without items gives 0 everywhere.
/// A position at which some item has neither '0' nor '1', or ends before it, is 5.
void Remplissage_partiel_ligne(std::int32_t valeur_ligne, CellGrid& tableau, std::string_view string_ensemble_combi);

/// N lines of N digits, each line ended by a line feed.
[[nodiscard]] std::string print_grid(const CellGrid& grid);

/// The printed grid without its line feeds: N*N digits, row after row.
[[nodiscard]] std::string result_string(std::string_view printed_grid);

}  // namespace nonogram
