// Grids, their text forms, and puzzles built and checked from clues.
#include "complete/puzzle.h"

#include <algorithm>

namespace nonogram::complete {

char cell_digit(Cell cell) {
    switch (cell) {
        case Cell::Empty: return '0';
        case Cell::Filled: return '1';
        case Cell::Unknown: break;
    }
    return '5';
}

std::int64_t Grid::unknown_count() const {
    return static_cast<std::int64_t>(std::count(cells().begin(), cells().end(), Cell::Unknown));
}

std::optional<Grid> grid_from_text(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::size_t width = lines.front().size();
    if (width == 0 || width > static_cast<std::size_t>(max_side) || lines.size() > static_cast<std::size_t>(max_side)) {
        return std::nullopt;
    }
    Grid grid(static_cast<std::int32_t>(width), static_cast<std::int32_t>(lines.size()));
    for (std::size_t r = 0; r < lines.size(); ++r) {
        if (lines[r].size() != width) return std::nullopt;
        for (std::size_t c = 0; c < width; ++c) {
            const char symbol = lines[r][c];
            const Cell cell = symbol == '1' || symbol == '#'   ? Cell::Filled
                              : symbol == '0' || symbol == '.' ? Cell::Empty
                                                               : Cell::Unknown;
            grid.set(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c), cell);
        }
    }
    return grid;
}

namespace {

std::string side_fault(std::string_view what, std::size_t count) {
    return "the puzzle has " + std::to_string(count) + " " + std::string(what) + ": it needs 1 to " +
           std::to_string(max_side);
}

std::optional<std::string> clue_fault(const std::vector<Clue>& clues, std::string_view kind) {
    for (std::size_t k = 0; k < clues.size(); ++k) {
        for (std::int32_t block : clues[k]) {
            if (block < 1) {
                return std::string(kind) + " " + std::to_string(k + 1) + " has a block of length " +
                       std::to_string(block) + " (blocks are at least 1 long; an empty line has no blocks)";
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<Puzzle, std::string> Puzzle::make(std::vector<Clue> rows, std::vector<Clue> columns) {
    const auto limit = static_cast<std::size_t>(max_side);
    if (rows.empty() || rows.size() > limit) return side_fault("rows", rows.size());
    if (columns.empty() || columns.size() > limit) return side_fault("columns", columns.size());
    if (std::optional<std::string> fault = clue_fault(rows, "row")) return *fault;
    if (std::optional<std::string> fault = clue_fault(columns, "column")) return *fault;
    return Puzzle(std::move(rows), std::move(columns));
}

Clue clue_of(const std::vector<Cell>& line) {
    Clue clue;
    std::int32_t run = 0;
    for (Cell cell : line) {
        if (cell == Cell::Filled) {
            ++run;
        } else if (run > 0) {
            clue.push_back(run);
            run = 0;
        }
    }
    if (run > 0) clue.push_back(run);
    return clue;
}

Puzzle puzzle_of(const Grid& grid) {
    std::vector<Clue> rows;
    std::vector<Clue> columns;
    std::vector<Cell> line;
    for (std::int32_t r = 0; r < grid.height(); ++r) {
        line.clear();
        for (std::int32_t c = 0; c < grid.width(); ++c) line.push_back(grid.at(r, c));
        rows.push_back(clue_of(line));
    }
    for (std::int32_t c = 0; c < grid.width(); ++c) {
        line.clear();
        for (std::int32_t r = 0; r < grid.height(); ++r) line.push_back(grid.at(r, c));
        columns.push_back(clue_of(line));
    }
    return Puzzle(std::move(rows), std::move(columns));
}

bool satisfies(const Puzzle& puzzle, const Grid& grid) {
    if (grid.width() != puzzle.width() || grid.height() != puzzle.height() || !grid.complete()) return false;
    const Puzzle drawn = puzzle_of(grid);
    return drawn.rows() == puzzle.rows() && drawn.columns() == puzzle.columns();
}

}  // namespace nonogram::complete
