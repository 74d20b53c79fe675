// Puzzles typed into the app by the integration tests, as pictures of '1' (filled) and '0'.
#pragma once

#include <string>
#include <vector>

namespace nonogram::app::testing {

// An arrow pointing up; line logic settles every cell.
inline const std::vector<std::string> arrow_8{
    "00011000",
    "00111100",
    "01111110",
    "11111111",
    "00111100",
    "00111100",
    "00111100",
    "00111100",
};

// A key above a bar: clues with two and three blocks, and an empty last row.
inline const std::vector<std::string> key_10{
    "0111000000",
    "1101100000",
    "1000100000",
    "1101100000",
    "0111111111",
    "0000000101",
    "0000000101",
    "0000000000",
    "1111111111",
    "0000000000",
};

// A hollow cross; its row clues equal its column clues.
inline const std::vector<std::string> cross_12{
    "000011110000",
    "000010010000",
    "000010010000",
    "000010010000",
    "111110011111",
    "100000000001",
    "100000000001",
    "111110011111",
    "000010010000",
    "000010010000",
    "000010010000",
    "000011110000",
};

// A sailing boat over waves of different lengths; two-digit clues ("15", "12.1").
inline const std::vector<std::string> boat_15{
    "000000010000000",
    "000000011000000",
    "000000011100000",
    "000000011110000",
    "000000011111000",
    "000000011111100",
    "000000010000000",
    "000000010000000",
    "111111111111111",
    "011111111111110",
    "001111111111100",
    "000111111111000",
    "000000000000000",
    "111100011100011",
    "001111100011111",
};

// The same boat over regular waves, which line logic cannot place: their rows stay undetermined.
inline const std::vector<std::string> regular_waves_15{
    "000000010000000",
    "000000011000000",
    "000000011100000",
    "000000011110000",
    "000000011111000",
    "000000011111100",
    "000000010000000",
    "000000010000000",
    "111111111111111",
    "011111111111110",
    "001111111111100",
    "000111111111000",
    "000000000000000",
    "110011001100110",
    "011001100110011",
};
inline const std::vector<std::string> regular_waves_15_solved{
    "000000010000000",
    "000000011000000",
    "000000011100000",
    "000000011110000",
    "000000011111000",
    "000000011111100",
    "000000010000000",
    "000000010000000",
    "111111111111111",
    "011111111111110",
    "001111111111100",
    "000111111111000",
    "000000000000000",
    "515051505150515",
    "515051505150515",
};

}  // namespace nonogram::app::testing
