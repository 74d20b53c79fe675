// Pictures drawn as rows of '0' and '1', for tests and benchmarks: their clue texts, and the grid
// and the result string that a solve which settles every cell prints for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/combination_file.h"

namespace nonogram::testing {

/// The block lengths of a line of '0'/'1' characters, left to right.
inline std::vector<int> blocks_of(std::string_view line) {
    std::vector<int> blocks;
    int run = 0;
    for (char c : line) {
        if (c == '1') {
            ++run;
        } else if (run != 0) {
            blocks.push_back(run);
            run = 0;
        }
    }
    if (run != 0) blocks.push_back(run);
    return blocks;
}

struct PictureClues {
    std::vector<std::string> rows;
    std::vector<std::string> columns;
};

/// The clue text of every row and column of a square or rectangular picture.
inline PictureClues clues_of_picture(const std::vector<std::string>& picture) {
    PictureClues clues;
    for (const std::string& row : picture) clues.rows.push_back(clue_text_from_combination(row));
    const std::size_t width = picture.empty() ? 0 : picture.front().size();
    for (std::size_t c = 0; c < width; ++c) {
        std::string column;
        for (const std::string& row : picture) column += c < row.size() ? row[c] : '0';
        clues.columns.push_back(clue_text_from_combination(column));
    }
    return clues;
}

/// The printed grid of a picture: each row followed by a line feed.
inline std::string printed(const std::vector<std::string>& picture) {
    std::string text;
    for (const std::string& row : picture) {
        text += row;
        text += '\n';
    }
    return text;
}

/// The rows of a picture joined: the result string of a solve that settles every cell.
inline std::string joined(const std::vector<std::string>& picture) {
    std::string text;
    for (const std::string& row : picture) text += row;
    return text;
}

}  // namespace nonogram::testing
