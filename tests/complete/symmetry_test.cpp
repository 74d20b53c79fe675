// The eight symmetries: a picture turned solves the puzzle turned, turns back to itself, and
// each line's flag follows its clue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "complete/families.h"
#include "complete/symmetry.h"

namespace nonogram::complete {
namespace {

// The clue of line `line` of a puzzle, rows first.
Clue clue_at(const Puzzle& puzzle, std::size_t line) {
    const auto rows = static_cast<std::size_t>(puzzle.height());
    return line < rows ? puzzle.rows()[line] : puzzle.columns()[line - rows];
}

TEST(Symmetry, TurnedPictureSolvesTheTurnedPuzzleAndTurnsBack) {
    const Grid picture = random_grid(7, 4, 0.5, 3);  // not square, so swapped sides show
    const Puzzle puzzle = puzzle_of(picture);
    for (Symmetry symmetry = 0; symmetry < 8; ++symmetry) {
        SCOPED_TRACE("symmetry " + std::to_string(symmetry));
        const Grid turned_picture = turned(picture, symmetry);
        const Puzzle turned_puzzle = turned(puzzle, symmetry);
        const bool swapped = (symmetry & 4) != 0;
        EXPECT_EQ(turned_picture.width(), swapped ? 4 : 7);
        EXPECT_TRUE(satisfies(turned_puzzle, turned_picture));
        EXPECT_EQ(turned_back(turned_picture, symmetry), picture);
        EXPECT_EQ(turned_picture == picture, symmetry == 0);
    }
}

TEST(Symmetry, LineFlagsFollowTheirClues) {
    // Every clue differs from the others and from the reverse of the others, so that a flag on
    // the wrong line shows.
    const Puzzle puzzle = std::get<Puzzle>(Puzzle::make({{1}, {2}, {3, 1}}, {{1, 1, 2}, {2, 2}, {3}, {1, 4}, {4}}));
    const std::size_t lines = 8;
    for (Symmetry symmetry = 0; symmetry < 8; ++symmetry) {
        SCOPED_TRACE("symmetry " + std::to_string(symmetry));
        const Puzzle turned_puzzle = turned(puzzle, symmetry);
        for (std::size_t line = 0; line < lines; ++line) {
            std::vector<std::uint8_t> flags(lines, 0);
            flags[line] = 1;
            const std::vector<std::uint8_t> moved = turned_lines(flags, symmetry, puzzle.width(), puzzle.height());
            ASSERT_EQ(std::count(moved.begin(), moved.end(), 1), 1);
            const auto to = static_cast<std::size_t>(std::find(moved.begin(), moved.end(), 1) - moved.begin());
            Clue reversed = clue_at(puzzle, line);
            std::reverse(reversed.begin(), reversed.end());
            const Clue& found = clue_at(turned_puzzle, to);
            EXPECT_TRUE(found == clue_at(puzzle, line) || found == reversed) << "line " << line << " went to " << to;
            EXPECT_EQ(turned_back_lines(moved, symmetry, puzzle.width(), puzzle.height()), flags);
        }
        EXPECT_TRUE(turned_lines({}, symmetry, puzzle.width(), puzzle.height()).empty());
    }
}

}  // namespace
}  // namespace nonogram::complete
