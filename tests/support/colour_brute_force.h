// Answers of the colour solver found by listing every arrangement, for checking it on small
// colour puzzles: the tests of complete/ and the fuzz checks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "complete/colour_puzzle.h"

namespace nonogram::complete::testing {

/// Every arrangement of `clue` in `length` cells, each cell one colour's bit.
inline std::vector<std::vector<Colours>> colour_arrangements(const ColourClue& clue, std::size_t length) {
    std::vector<std::vector<Colours>> all;
    std::vector<Colours> line(length, colour_bit(0));
    auto place = [&](auto&& self, std::size_t j, std::size_t from) -> void {
        if (j == clue.size()) {
            all.push_back(line);
            return;
        }
        const auto block = static_cast<std::size_t>(clue[j].length);
        for (std::size_t start = from; start + block <= length; ++start) {
            for (std::size_t p = start; p < start + block; ++p) line[p] = colour_bit(clue[j].colour);
            const bool gap = j + 1 < clue.size() && clue[j + 1].colour == clue[j].colour;
            self(self, j + 1, start + block + (gap ? 1 : 0));
            for (std::size_t p = start; p < start + block; ++p) line[p] = colour_bit(0);
        }
    };
    place(place, 0, 0);
    return all;
}

inline bool colour_consistent(const std::vector<Colours>& arrangement, const std::vector<Colours>& known) {
    for (std::size_t p = 0; p < known.size(); ++p) {
        if ((arrangement[p] & known[p]) == 0) return false;
    }
    return true;
}

/// The colours each cell takes over the arrangements consistent with `known`; nothing when none is.
inline std::optional<std::vector<Colours>> brute_force_colour_line(const ColourClue& clue,
                                                                   const std::vector<Colours>& known) {
    std::optional<std::vector<Colours>> taken;
    for (const std::vector<Colours>& arrangement : colour_arrangements(clue, known.size())) {
        if (!colour_consistent(arrangement, known)) continue;
        if (!taken) taken = std::vector<Colours>(known.size(), 0);
        for (std::size_t p = 0; p < known.size(); ++p) (*taken)[p] |= arrangement[p];
    }
    return taken;
}

/// Up to `limit` solutions of a small colour puzzle: every arrangement of every row, each
/// column keeping the arrangements of its own that agree with the rows placed so far.
inline std::vector<ColourGrid> brute_force_colour_solutions(const ColourPuzzle& puzzle, std::size_t limit) {
    const auto width = static_cast<std::size_t>(puzzle.width());
    const auto height = static_cast<std::size_t>(puzzle.height());
    std::vector<std::vector<std::vector<Colours>>> rows;
    for (const ColourClue& clue : puzzle.rows()) rows.push_back(colour_arrangements(clue, width));
    std::vector<std::vector<std::vector<Colours>>> columns;
    for (const ColourClue& clue : puzzle.columns()) columns.push_back(colour_arrangements(clue, height));
    std::vector<ColourGrid> found;
    ColourGrid grid(puzzle.width(), puzzle.height(), colour_bit(0));
    // candidates[c]: the indices of column c's arrangements that agree with the rows placed.
    auto fill = [&](auto&& self, std::size_t row, const std::vector<std::vector<std::size_t>>& candidates) -> void {
        if (found.size() >= limit) return;
        if (row == height) {
            found.push_back(grid);
            return;
        }
        for (const std::vector<Colours>& arrangement : rows[row]) {
            std::vector<std::vector<std::size_t>> kept(width);
            bool possible = true;
            for (std::size_t c = 0; c < width && possible; ++c) {
                for (const std::size_t index : candidates[c]) {
                    if (columns[c][index][row] == arrangement[c]) kept[c].push_back(index);
                }
                possible = !kept[c].empty();
            }
            if (!possible) continue;
            for (std::size_t c = 0; c < width; ++c) {
                grid.set(static_cast<std::int32_t>(row), static_cast<std::int32_t>(c), arrangement[c]);
            }
            self(self, row + 1, kept);
        }
    };
    std::vector<std::vector<std::size_t>> all(width);
    for (std::size_t c = 0; c < width; ++c) {
        for (std::size_t index = 0; index < columns[c].size(); ++index) all[c].push_back(index);
    }
    fill(fill, 0, all);
    return found;
}

}  // namespace nonogram::complete::testing
