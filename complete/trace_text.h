// The trace's sentences: each deduction of the complete solver in one line for a person.
#pragma once

#include <string>

#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::complete {

/// The deduction in one line for a person, 1-based like the puzzle files:
/// "row 3 (3 1 2): filled c5-c7, empty c1" or
/// "probe r4c7 filled: column 9 (1 1) has no arrangement, so r4c7 is empty".
[[nodiscard]] std::string describe(const Deduction& deduction, const Puzzle& puzzle);

}  // namespace nonogram::complete
