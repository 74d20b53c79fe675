// Puzzles the project makes for itself: random grids and the domino-logic family.
#pragma once

#include <cstdint>

#include "complete/puzzle.h"

namespace nonogram::complete {

/// A grid whose cells are filled with probability `density` (0..1), drawn from a 64-bit
/// Mersenne Twister seeded with `seed`; the same arguments give the same grid everywhere.
/// Precondition: both sides within 1..max_side.
[[nodiscard]] Grid random_grid(std::int32_t width, std::int32_t height, double density, std::uint64_t seed);

/// The domino-logic puzzle of order n >= 1, a (2n + 1) square: rows "3", "1", then n - 1 times
/// "3 1" and "1", then "1"; columns "1", "1", then n - 1 times "1 3" and "1", then "3". Its
/// dominoes each lie one of two ways and every one constrains the next, which line solving
/// cannot see and which makes plain backtracking exponential. Order 9 is the well-known 19 x 19
/// "9-Dom". Precondition: 2n + 1 <= max_side.
[[nodiscard]] Puzzle domino_puzzle(std::int32_t n);

}  // namespace nonogram::complete
