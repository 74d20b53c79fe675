// The sentences that tell a person why a cell is what it is, from the complete solver's
// deductions, and which lines cannot all hold.
#pragma once

#include <string>
#include <vector>

#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::screens {

/// "row 4, column 7": the cell of row 4 and column 7, 1-based, as the focus bar names lines.
[[nodiscard]] std::string cell_label(complete::CellRef cell);
/// "the cell at row 4, column 7": the cell as a sentence names it.
[[nodiscard]] std::string cell_phrase(complete::CellRef cell);

/// "Row 3 (3.1.2)", "Column 9 (0)": a line with its clue as its label shows it.
[[nodiscard]] std::string line_label(complete::LineRef line, const complete::Puzzle& puzzle);

/// One sentence for a deduction of the complete solver, 1-based:
/// "Row 3 (3.1.2): cells 5 to 7 are filled in every arrangement.",
/// "If the cell at row 4, column 7 were filled, column 9 (1.1) would have no arrangement, so it
/// is empty.", "Whether the cell at row 2, column 2 is filled or empty, the cell at row 3,
/// column 2 is filled.", "Columns 1, 3, 5, ... hold 9 filled cells, which leaves row 4 (3.1) the
/// fewest it can put on them: cell 3 is filled.".
[[nodiscard]] std::string explain_deduction(const complete::Deduction& deduction, const complete::Puzzle& puzzle);

/// "Row 4 and columns 2, 7 cannot all hold: check these clues.": the lines of a puzzle without
/// solution that a solve of them alone proves cannot hold together, rows first.
[[nodiscard]] std::string clashing_lines_sentence(const std::vector<complete::LineRef>& lines);

}  // namespace nonogram::screens
