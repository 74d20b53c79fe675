// The sentences of hints and of Why: every kind of deduction, and the lines that cannot all hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "complete/puzzle.h"
#include "screens/explanations.h"

namespace nonogram::screens {
namespace {

using complete::Axis;
using complete::Cell;
using complete::CellRef;
using complete::Deduction;
using complete::LineRef;

// Rows "3 1 2", "0", "1 1" ... on a 9 x 9 grid: only the clues matter here.
complete::Puzzle puzzle_9() {
    std::vector<complete::Clue> rows{{3, 1, 2}, {}, {1, 1}, {3, 1}, {1}, {1}, {1}, {1}, {1}};
    std::vector<complete::Clue> columns{{1}, {1}, {1}, {1}, {1}, {1}, {1}, {2}, {1, 1}};
    return std::get<complete::Puzzle>(complete::Puzzle::make(rows, columns));
}

Deduction line_step(LineRef line, std::vector<std::pair<CellRef, Cell>> fixed) {
    Deduction deduction;
    deduction.kind = Deduction::Kind::Line;
    deduction.line = line;
    deduction.fixed = std::move(fixed);
    return deduction;
}

struct SentenceCase {
    const char* name;
    Deduction deduction;
    std::string sentence;
};

void PrintTo(const SentenceCase& c, std::ostream* out) { *out << c.name; }

std::vector<SentenceCase> sentence_cases() {
    const Cell f = Cell::Filled;
    const Cell e = Cell::Empty;
    Deduction contradiction;
    contradiction.kind = Deduction::Kind::ProbeContradiction;
    contradiction.cell = CellRef{3, 6};
    contradiction.value = f;
    contradiction.line = LineRef{Axis::Column, 8};
    Deduction agreement;
    agreement.kind = Deduction::Kind::ProbeAgreement;
    agreement.cell = CellRef{1, 1};
    agreement.fixed = {{CellRef{2, 1}, f}, {CellRef{2, 2}, f}, {CellRef{0, 1}, e}};
    Deduction count;
    count.kind = Deduction::Kind::Count;
    count.line = LineRef{Axis::Row, 3};
    count.counted = complete::LineClass{2, 0};
    count.extreme = complete::Extreme::Least;
    count.total = 9;
    count.fixed = {{CellRef{3, 2}, f}, {CellRef{3, 1}, e}, {CellRef{3, 3}, e}};
    Deduction mismatch;
    mismatch.kind = Deduction::Kind::CountMismatch;
    mismatch.line = LineRef{Axis::Row, 0};
    mismatch.counted = complete::LineClass{1, 0};
    mismatch.total = 11;
    Deduction no_arrangement;
    no_arrangement.kind = Deduction::Kind::NoArrangement;
    no_arrangement.line = LineRef{Axis::Row, 1};
    return {
        {"Filled_run", line_step({Axis::Row, 0}, {{{0, 4}, f}, {{0, 5}, f}, {{0, 6}, f}}),
         "Row 1 (3.1.2): cells 5 to 7 are filled in every arrangement."},
        {"One_empty_cell", line_step({Axis::Column, 7}, {{{4, 7}, e}}),
         "Column 8 (2): cell 5 is empty in every arrangement."},
        {"Filled_and_empty", line_step({Axis::Row, 2}, {{{2, 8}, f}, {{2, 0}, e}, {{2, 2}, e}, {{2, 3}, e}, {{2, 6}, f}}),
         "Row 3 (1.1): in every arrangement cells 7 and 9 are filled and cells 1, 3 and 4 are empty."},
        {"Runs_and_single_cells", line_step({Axis::Row, 0}, {{{0, 0}, f}, {{0, 4}, f}, {{0, 5}, f}, {{0, 8}, f}}),
         "Row 1 (3.1.2): cells 1, 5, 6 and 9 are filled in every arrangement."},
        {"Probe_contradiction", contradiction,
         "If the cell at row 4, column 7 were filled, column 9 (1.1) would have no arrangement, so it is empty."},
        {"Probe_agreement", agreement, "Whether the cell at row 2, column 2 is filled or empty, the cells at row 3, column 2 and row 3, column 3 "
         "are filled and the cell at row 1, column 2 is empty."},
        {"Count", count,
         "Columns 1, 3, 5, ... hold 9 filled cells, which leaves row 4 (3.1) the fewest it can put on them: cell 3 "
         "is filled and cells 2 and 4 are empty."},
        {"Count_mismatch", mismatch, "The rows cannot put the 11 filled cells of all columns on them."},
        {"No_arrangement", no_arrangement, "Row 2 (0) has no arrangement with the cells shown."},
    };
}

class Sentence : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(Sentence, TellsTheDeductionInWords) {
    EXPECT_EQ(explain_deduction(GetParam().deduction, puzzle_9()), GetParam().sentence);
}

INSTANTIATE_TEST_SUITE_P(Deductions, Sentence, ::testing::ValuesIn(sentence_cases()),
                         [](const ::testing::TestParamInfo<SentenceCase>& c) { return std::string(c.param.name); });

TEST(ClashingLines, NameRowsThenColumns) {
    EXPECT_EQ(clashing_lines_sentence({{Axis::Row, 3}, {Axis::Column, 1}, {Axis::Column, 6}}),
              "Row 4 and columns 2, 7 cannot all hold: check these clues.");
    EXPECT_EQ(clashing_lines_sentence({{Axis::Row, 0}, {Axis::Row, 2}}), "Rows 1, 3 cannot all hold: check these clues.");
    EXPECT_EQ(clashing_lines_sentence({{Axis::Column, 4}, {Axis::Column, 5}}),
              "Columns 5, 6 cannot all hold: check these clues.");
    EXPECT_EQ(clashing_lines_sentence({{Axis::Column, 4}}), "Column 5 cannot hold: check this clue.");
    EXPECT_EQ(clashing_lines_sentence({}), "");
}

TEST(Labels, NameCellsAndLinesOneBased) {
    EXPECT_EQ(cell_label(CellRef{3, 6}), "row 4, column 7");
    EXPECT_EQ(cell_phrase(CellRef{3, 6}), "the cell at row 4, column 7");
    EXPECT_EQ(line_label(LineRef{Axis::Row, 0}, puzzle_9()), "Row 1 (3.1.2)");
    EXPECT_EQ(line_label(LineRef{Axis::Column, 8}, puzzle_9()), "Column 9 (1.1)");
    EXPECT_EQ(line_label(LineRef{Axis::Row, 1}, puzzle_9()), "Row 2 (0)");
    EXPECT_EQ(line_label(LineRef{Axis::Row, 40}, puzzle_9()), "Row 41 (0)") << "a line outside the grid";
}

}  // namespace
}  // namespace nonogram::screens
