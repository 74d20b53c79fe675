// The complete solver's clues and grids as the screens' tests write them: a clue in the keypad's
// form, a grid as rows of '1' and '0' and back, and a printed grid as one line; and the solve of
// some lines alone, to check lines a screen names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "complete/puzzle.h"
#include "complete/solver.h"
#include "support/pictures.h"

namespace nonogram::screens::testing {

/// The clue's block lengths with `separator` between two ("3.1.2" in the keypad's form); "0"
/// for an empty line.
inline std::string clue_text(const complete::Clue& clue, std::string_view separator = ".") {
    if (clue.empty()) return "0";
    std::string text;
    for (std::size_t k = 0; k < clue.size(); ++k) {
        if (k != 0) text += separator;
        text += std::to_string(clue[k]);
    }
    return text;
}

/// A picture as rows of '1' and '0'.
inline std::vector<std::string> rows_of(const complete::Grid& grid) {
    std::vector<std::string> rows;
    for (std::int32_t r = 0; r < grid.height(); ++r) {
        std::string row;
        for (std::int32_t c = 0; c < grid.width(); ++c) row += grid.at(r, c) == complete::Cell::Filled ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

/// The grid of a picture of rows of '1' and '0'.
inline complete::Grid grid_of_picture(const std::vector<std::string>& picture) {
    return *complete::grid_from_text(nonogram::testing::printed(picture));
}

/// A printed grid's rows joined, as a saved result or the cell colours hold them.
inline std::string without_line_feeds(std::string text) {
    std::erase(text, '\n');
    return text;
}

/// The verdict of a solve of the puzzle's `kept` lines alone, every other line left out.
inline complete::SearchResult::Verdict verdict_of_lines_alone(const complete::Puzzle& puzzle,
                                                              const std::vector<complete::LineRef>& kept) {
    complete::SearchOptions alone;
    const auto leave_out_unless_kept = [&](complete::LineRef line) {
        if (std::find(kept.begin(), kept.end(), line) == kept.end()) alone.dropped_lines.push_back(line);
    };
    for (std::int32_t r = 0; r < puzzle.height(); ++r) leave_out_unless_kept({complete::Axis::Row, r});
    for (std::int32_t c = 0; c < puzzle.width(); ++c) leave_out_unless_kept({complete::Axis::Column, c});
    return complete::solve_complete(puzzle, alone).verdict;
}

}  // namespace nonogram::screens::testing
