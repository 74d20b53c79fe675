// Small pictures that line logic solves completely, one per keypad size, as rows of '1' and '0'.
#pragma once

#include <string>
#include <vector>

#include "engine/size_table.h"

namespace nonogram::screens::testing {

// A house with a chimney on the right: roof, walls, a door. Row 5 reads "1.1"; no two cells
// that a mirror or a transposition would swap look alike.
inline const std::vector<std::string> house_8{
    "00011010",
    "00111110",
    "01111110",
    "11111111",
    "01000010",
    "01011010",
    "01011010",
    "01111110",
};

// An arrow over a bar.
inline const std::vector<std::string> arrow_10{
    "0000110000",
    "0001111000",
    "0011111100",
    "0111111110",
    "1111111111",
    "0000110000",
    "0000110000",
    "0000110000",
    "1111111111",
    "0111111110",
};

// A heart above a line.
inline const std::vector<std::string> heart_12{
    "001100001100",
    "011110011110",
    "111111111111",
    "111111111111",
    "111111111111",
    "011111111110",
    "001111111100",
    "000111111000",
    "000011110000",
    "000001100000",
    "000000000000",
    "111111111111",
};

// A fir tree in a pot.
inline const std::vector<std::string> tree_15{
    "000000010000000",
    "000000111000000",
    "000001111100000",
    "000011111110000",
    "000111111111000",
    "001111111111100",
    "011111111111110",
    "111111111111111",
    "000001111100000",
    "000001111100000",
    "000001111100000",
    "000001111100000",
    "011111111111110",
    "001111111111100",
    "000111111111000",
};

// A frame around a square ring.
inline const std::vector<std::string> frame_8{
    "11111111",
    "10000001",
    "10111101",
    "10100101",
    "10100101",
    "10111101",
    "10000001",
    "11111111",
};

/// The picture of a keypad size.
inline const std::vector<std::string>& picture_for(const SizeVariant& variant) {
    switch (variant.size) {
        case 8: return house_8;
        case 10: return arrow_10;
        case 12: return heart_12;
        default: return tree_15;
    }
}

}  // namespace nonogram::screens::testing
