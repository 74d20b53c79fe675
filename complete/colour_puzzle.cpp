// Colour grids, their text forms, and colour puzzles built and checked from clues.
#include "complete/colour_puzzle.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "complete/puzzle.h"

namespace nonogram::complete {

std::int32_t colour_of(Colours colours) { return static_cast<std::int32_t>(std::countr_zero(colours)); }

std::int64_t cells_needed(const ColourClue& clue) {
    std::int64_t cells = 0;
    for (std::size_t i = 0; i < clue.size(); ++i) {
        cells += clue[i].length;
        if (i > 0 && clue[i].colour == clue[i - 1].colour) ++cells;
    }
    return cells;
}

std::int64_t ColourGrid::unknown_count() const {
    std::int64_t open = 0;
    for (const Colours cell : cells()) open += decided(cell) ? 0 : 1;
    return open;
}

namespace {

std::string side_fault(std::string_view what, std::size_t count) {
    return "the puzzle has " + std::to_string(count) + " " + std::string(what) + ": it needs 1 to " +
           std::to_string(max_side);
}

std::optional<std::string> clue_fault(const std::vector<ColourClue>& clues, std::string_view kind,
                                      std::int32_t colours) {
    for (std::size_t k = 0; k < clues.size(); ++k) {
        for (const ColourBlock block : clues[k]) {
            if (block.length < 1) {
                return std::string(kind) + " " + std::to_string(k + 1) + " has a block of length " +
                       std::to_string(block.length) + " (blocks are at least 1 long; an empty line has no blocks)";
            }
            if (block.colour < 1 || block.colour > colours) {
                return std::string(kind) + " " + std::to_string(k + 1) + " has a block of colour " +
                       std::to_string(block.colour) + ", not one of the " + std::to_string(colours);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<ColourPuzzle, std::string> ColourPuzzle::make(std::vector<ColourClue> rows,
                                                           std::vector<ColourClue> columns, std::int32_t colour_count) {
    const auto limit = static_cast<std::size_t>(max_side);
    if (rows.empty() || rows.size() > limit) return side_fault("rows", rows.size());
    if (columns.empty() || columns.size() > limit) return side_fault("columns", columns.size());
    if (colour_count < 1 || colour_count > most_colours) {
        return "the puzzle has " + std::to_string(colour_count) + " colours: it needs 1 to " +
               std::to_string(most_colours);
    }
    if (std::optional<std::string> fault = clue_fault(rows, "row", colour_count)) return *fault;
    if (std::optional<std::string> fault = clue_fault(columns, "column", colour_count)) return *fault;
    return ColourPuzzle(std::move(rows), std::move(columns), colour_count);
}

ColourClue colour_clue_of(const std::vector<Colours>& line) {
    ColourClue clue;
    std::int32_t colour = 0;
    for (const Colours cell : line) {
        const std::int32_t here = decided(cell) ? colour_of(cell) : 0;
        if (here != 0 && here == colour) {
            ++clue.back().length;
        } else if (here != 0) {
            clue.push_back(ColourBlock{1, here});
        }
        colour = here;
    }
    return clue;
}

ColourPuzzle colour_puzzle_of(const ColourGrid& grid, std::int32_t colour_count) {
    std::vector<ColourClue> rows;
    std::vector<ColourClue> columns;
    std::vector<Colours> line;
    for (std::int32_t r = 0; r < grid.height(); ++r) {
        line.clear();
        for (std::int32_t c = 0; c < grid.width(); ++c) line.push_back(grid.at(r, c));
        rows.push_back(colour_clue_of(line));
    }
    for (std::int32_t c = 0; c < grid.width(); ++c) {
        line.clear();
        for (std::int32_t r = 0; r < grid.height(); ++r) line.push_back(grid.at(r, c));
        columns.push_back(colour_clue_of(line));
    }
    return ColourPuzzle(std::move(rows), std::move(columns), colour_count);
}

bool satisfies(const ColourPuzzle& puzzle, const ColourGrid& grid) {
    if (grid.width() != puzzle.width() || grid.height() != puzzle.height() || !grid.complete()) return false;
    for (const Colours cell : grid.cells()) {
        if ((cell & puzzle.all_colours()) == 0) return false;
    }
    const ColourPuzzle drawn = colour_puzzle_of(grid, puzzle.colour_count());
    return drawn.rows() == puzzle.rows() && drawn.columns() == puzzle.columns();
}

std::optional<ColourGrid> colour_grid_from_text(std::string_view text, std::string_view symbols, Colours all) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::size_t width = lines.front().size();
    if (width == 0 || width > static_cast<std::size_t>(max_side) || lines.size() > static_cast<std::size_t>(max_side)) {
        return std::nullopt;
    }
    ColourGrid grid(static_cast<std::int32_t>(width), static_cast<std::int32_t>(lines.size()), all);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        if (lines[r].size() != width) return std::nullopt;
        for (std::size_t c = 0; c < width; ++c) {
            const char symbol = lines[r][c];
            Colours cell = all;
            if (symbol == '0' || symbol == '.') {
                cell = colour_bit(0);
            } else if (const std::size_t colour = symbols.find(symbol);
                       colour != std::string_view::npos && colour < 32) {
                cell = colour_bit(static_cast<std::int32_t>(colour));
            }
            grid.set(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c), cell);
        }
    }
    return grid;
}

std::string print_colour_grid(const ColourGrid& grid, std::string_view symbols) {
    std::string printed;
    printed.reserve(static_cast<std::size_t>(grid.width() + 1) * static_cast<std::size_t>(grid.height()));
    for (std::int32_t row = 0; row < grid.height(); ++row) {
        for (std::int32_t column = 0; column < grid.width(); ++column) {
            const Colours cell = grid.at(row, column);
            const auto colour = decided(cell) ? static_cast<std::size_t>(colour_of(cell)) : symbols.size();
            printed += colour < symbols.size() ? symbols[colour] : '?';
        }
        printed += '\n';
    }
    return printed;
}

ColourPuzzle turned(const ColourPuzzle& puzzle, Symmetry symmetry) {
    std::vector<ColourClue> rows = puzzle.rows();
    std::vector<ColourClue> columns = puzzle.columns();
    if ((symmetry & 1) != 0) {
        for (ColourClue& clue : rows) std::reverse(clue.begin(), clue.end());
        std::reverse(columns.begin(), columns.end());
    }
    if ((symmetry & 2) != 0) {
        for (ColourClue& clue : columns) std::reverse(clue.begin(), clue.end());
        std::reverse(rows.begin(), rows.end());
    }
    if ((symmetry & 4) != 0) std::swap(rows, columns);
    return ColourPuzzle(std::move(rows), std::move(columns), puzzle.colour_count());
}

namespace {

// Where cell (row, column) of a width x height grid goes under `symmetry`.
std::pair<std::int32_t, std::int32_t> turned_place(std::int32_t row, std::int32_t column, Symmetry symmetry,
                                                   std::int32_t width, std::int32_t height) {
    const std::int32_t r = (symmetry & 2) != 0 ? height - 1 - row : row;
    const std::int32_t c = (symmetry & 1) != 0 ? width - 1 - column : column;
    return (symmetry & 4) != 0 ? std::pair{c, r} : std::pair{r, c};
}

}  // namespace

ColourGrid turned(const ColourGrid& grid, Symmetry symmetry) {
    const bool swapped = (symmetry & 4) != 0;
    ColourGrid result(swapped ? grid.height() : grid.width(), swapped ? grid.width() : grid.height(), 0);
    for (std::int32_t row = 0; row < grid.height(); ++row) {
        for (std::int32_t column = 0; column < grid.width(); ++column) {
            const auto [r, c] = turned_place(row, column, symmetry, grid.width(), grid.height());
            result.set(r, c, grid.at(row, column));
        }
    }
    return result;
}

ColourGrid turned_back(const ColourGrid& grid, Symmetry symmetry) {
    const bool swapped = (symmetry & 4) != 0;
    const std::int32_t width = swapped ? grid.height() : grid.width();
    const std::int32_t height = swapped ? grid.width() : grid.height();
    ColourGrid result(width, height, 0);
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            const auto [r, c] = turned_place(row, column, symmetry, width, height);
            result.set(row, column, grid.at(r, c));
        }
    }
    return result;
}

}  // namespace nonogram::complete
