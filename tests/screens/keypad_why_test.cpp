// Why on the keypad screens: the deduction that settled a pressed cell after Go, Hint and
// Finish, the search where none did, and what Why says when there is nothing to explain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist_fixture.h"
#include "screens/explanations.h"

namespace nonogram::screens::testing {
namespace {

// The explanation of cell `index` with Why on.
std::string why(AssistTest& test, std::int32_t index) {
    test.press_cell(index);
    return test.text("Explanation");
}

TEST_F(AssistTest, WhyTurnsOnAndOffAndExplainsOnlyWhileOn) {
    open_and_type(house_8, "Niveau_X8");
    press_go();
    press_cell(0);
    EXPECT_EQ(text("Explanation"), "") << "Why is off: a press does nothing";
    press_why();
    EXPECT_EQ(text("Why"), why_on_text);
    EXPECT_EQ(text("Explanation"), why_prompt_message);
    EXPECT_NE(why(*this, 0), why_prompt_message);
    press_why();
    EXPECT_EQ(text("Why"), why_off_text);
    EXPECT_EQ(text("Explanation"), "");
    EXPECT_EQ(marks(8, 8), std::string(64, '.'));
}

TEST_F(AssistTest, WhyBeforeAnySolveSaysThereIsNothingYet) {
    finish_tutorial();
    open("Niveau_X8");
    press_why();
    EXPECT_EQ(why(*this, 5), why_nothing_message);
}

// After Go every settled cell is explained by a line through it, marked with the cell.
TEST_F(AssistTest, WhyAfterGoShowsTheLineDeductionThroughTheCell) {
    open_and_type(house_8, "Niveau_X8");
    press_go();
    press_why();
    for (std::int32_t index = 0; index < 64; ++index) {
        const std::string row = "Row " + std::to_string(index / 8 + 1) + " (";
        const std::string column = "Column " + std::to_string(index % 8 + 1) + " (";
        const std::string sentence = why(*this, index);
        ASSERT_TRUE(sentence.rfind(row, 0) == 0 || sentence.rfind(column, 0) == 0) << index << ": " << sentence;
        EXPECT_NE(sentence.find("in every arrangement"), std::string::npos) << sentence;
        const std::string marked = marks(8, 8);
        EXPECT_EQ(marked[static_cast<std::size_t>(index)], 's');
        const bool row_marked = sentence.rfind(row, 0) == 0;
        for (std::int32_t p = 0; p < 8; ++p) {
            const std::int32_t other = row_marked ? (index / 8) * 8 + p : p * 8 + index % 8;
            if (other != index) {
                EXPECT_EQ(marked[static_cast<std::size_t>(other)], 'l') << "the line of cell " << index;
            }
        }
    }
}

TEST_F(AssistTest, WhyOnAnOpenCellSaysNothingSettlesItYet) {
    open_and_type(sail_7x6, "Niveau_X7x6");
    press_go();
    press_why();
    EXPECT_EQ(why(*this, sail_pair_cells[0]), "Nothing settles the cell at row 5, column 5 yet.");
}

TEST_F(AssistTest, WhyAfterAHintShowsTheHintsSentence) {
    open_and_type(house_8, "Niveau_X8");
    press_hint();
    const std::string hint = text("Explanation");
    press_why();
    EXPECT_EQ(why(*this, 24), hint) << "row 4, settled by the hint";
    EXPECT_EQ(why(*this, 0), "Nothing settles the cell at row 1, column 1 yet.");
}

// The 8 cells that lines and counting leave to the search are the ones Why says it found.
TEST_F(AssistTest, WhyAfterFinishNamesTheSearchWhereNoDeductionExplainsACell) {
    open_and_type(searched_8(), "Niveau_X8");
    press_finish();
    ASSERT_EQ(text("Explanation"), unique_message);
    press_why();
    int searched = 0;
    for (std::int32_t index = 0; index < 64; ++index) {
        const std::string sentence = why(*this, index);
        if (sentence == "The cell at " + cell_label({index / 8, index % 8}) + " was found by search: no single step settles it.") {
            ++searched;
        } else {
            EXPECT_EQ(sentence.back(), '.') << sentence;
            EXPECT_EQ(sentence.find("Nothing"), std::string::npos) << index << ": " << sentence;
        }
    }
    EXPECT_EQ(searched, 8);
}

TEST_F(AssistTest, WhyAfterFinishOnSeveralPicturesTellsTheCellsThatDiffer) {
    open_and_type(sail_7x6, "Niveau_X7x6");
    press_finish();
    press_why();
    EXPECT_EQ(why(*this, sail_pair_cells[1]), "The cell at row 5, column 6 differs between two pictures that fit.");
    const std::string corner = why(*this, 0);
    EXPECT_TRUE(corner.rfind("Row 1 (3)", 0) == 0 || corner.rfind("Column 1 (3)", 0) == 0) << corner;
}

TEST_F(AssistTest, WhyAfterTheCluesChangedSaysTheGridIsOfOtherClues) {
    open_and_type(house_8, "Niveau_X8");
    press_go();
    type_clue("Row 1", "2");
    press_why();
    EXPECT_EQ(why(*this, 3), why_changed_message);
}

TEST_F(AssistTest, WhyAfterGoOnContradictingCluesSaysWhyEveryCellIsWhite) {
    finish_tutorial();
    open("Niveau_X8");
    for (std::int32_t k = 1; k <= 8; ++k) type_clue(row_label_name(k), "8");
    press_go();
    ASSERT_EQ(text("Texte_avertissement"), impossible_message);
    press_why();
    EXPECT_EQ(why(*this, 9), why_contradicted_message);
}

TEST_F(AssistTest, WhyOnTheNextVisitExplainsWhatTheLastOneSettled) {
    open_and_type(searched_8(), "Niveau_X8");
    press_finish();
    open("Niveau_X8");
    press_why();
    for (std::int32_t index = 0; index < 64; ++index) {
        const std::string sentence = why(*this, index);
        EXPECT_EQ(sentence.find("Nothing"), std::string::npos) << index << ": " << sentence;
        EXPECT_NE(sentence, why_changed_message);
    }
}

}  // namespace
}  // namespace nonogram::screens::testing
