// Hint on the keypad screens: hints in a row up to the picture, each never wrong, what a hint
// says and marks, where only a guess goes further, and hints after Go.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "assist_fixture.h"

namespace nonogram::screens::testing {
namespace {

// Hints are pressed one at a time, and the tests compare the cells before and after each one along
// with its explanation and marks. Progress is measured by this helper, which counts the '0' and
// '1' cells and leaves out open '5' and unpainted ones. A hint continues from the cells already
// known, whether they came from earlier hints, from Go or from a saved result, as long as the
// clues are the same. New clues make it start over, and it stops without painting where only a
// guess would help.
std::size_t settled_count(const std::string& colors) {
    std::size_t settled = 0;
    for (const char c : colors) settled += c == '0' || c == '1' ? 1 : 0;
    return settled;
}

class HintsInARow : public AssistTest, public ::testing::WithParamInterface<PictureCase> {};

// Each hint settles at least one cell more, never one the picture has the other way, and the
// hints end at the picture, which is then saved.
TEST_P(HintsInARow, EndAtThePictureEachSettlingACellAndNoneWrong) {
    const PictureCase& c = GetParam();
    open_and_type(c.picture, c.screen);
    const auto width = static_cast<std::int32_t>(c.picture.front().size());
    const auto height = static_cast<std::int32_t>(c.picture.size());
    const std::string picture = joined(c.picture);
    std::size_t settled = 0;
    int hints = 0;
    // Each hint must settle at least one cell, so a picture needs at most as many hints as it has
    // cells, 64 on 8x8. The bound ends the loop even if that promise is broken.
    while (settled < picture.size() && hints <= width * height) {
        press_hint();
        ++hints;
        const std::string painted = cell_colors(width, height);
        const std::size_t now = settled_count(painted);
        // Stopping at the first hint without progress reports its number and its explanation,
        // which would be lost if the loop ran on.
        ASSERT_GT(now, settled) << "hint " << hints << " settled nothing: " << text("Explanation");
        for (std::size_t i = 0; i < painted.size(); ++i) {
            // The check runs after every hint and not only at the end, so a wrong cell is traced
            // to the hint that set it.
            ASSERT_TRUE(painted[i] == '5' || painted[i] == picture[i]) << "hint " << hints << " got cell " << i << " wrong";
        }
        EXPECT_NE(marks(width, height).find('s'), std::string::npos) << "the settled cells are marked";
        settled = now;
    }
    EXPECT_EQ(cell_colors(width, height), picture);
    EXPECT_EQ(settings.get_text(keypad().size().saved_result_key()), picture);
    // One more hint on a finished picture has nothing to settle and must say so.
    press_hint();
    EXPECT_EQ(text("Explanation"), hint_complete_message);
}

// The set mixes square grids with a rectangle, whose differing width and height would reveal
// swapped rows and columns.
INSTANTIATE_TEST_SUITE_P(Pictures, HintsInARow,
                         ::testing::Values(PictureCase{"House_8", house_8, "Niveau_X8"},
                                           PictureCase{"Frame_8", frame_8, "Niveau_X8"},
                                           PictureCase{"Tree_15", tree_15, "SampleScene"},
                                           PictureCase{"Searched_8_by_probes", searched_8(), "Niveau_X8"},
                                           PictureCase{"Rectangle_9x13", rows_of(complete::random_grid(9, 13, 0.55, 2)),
                                                    "Niveau_X9x13"}),
                         [](const ::testing::TestParamInfo<PictureCase>& c) { return std::string(c.param.name); });

TEST_F(AssistTest, AHintSaysWhichLineSettlesWhatAndMarksThem) {
    open_and_type(house_8, "Niveau_X8");
    press_hint();
    // Row 4 is full: the line that settles the most cells.
    EXPECT_EQ(text("Explanation"), "Row 4 (8): cells 1 to 8 are filled in every arrangement.");
    // Three open rows come before Row 4, 3 x 8 = 24 cells, and four after it, 4 x 8 = 32, which
    // with its own 8 make 64. The marks below follow the same layout.
    EXPECT_EQ(cell_colors(8, 8), std::string(24, '5') + "11111111" + std::string(32, '5'));
    EXPECT_EQ(marks(8, 8), std::string(24, '.') + std::string(8, 's') + std::string(32, '.'));
}

TEST_F(AssistTest, AHintWhereOnlyAGuessGoesFurtherSaysSoAndOffersFinish) {
    open_and_type(sail_7x6, "Niveau_X7x6");
    // Go first settles what the lines can give, so the hint meets only the cells on which the two
    // pictures disagree.
    press_go();
    const std::string after_go = cell_colors(7, 6);
    press_hint();
    EXPECT_EQ(text("Explanation"), hint_stuck_message);
    EXPECT_EQ(cell_colors(7, 6), after_go);
}

TEST_F(AssistTest, AHintAfterGoGoesOnFromGosCells) {
    open_and_type(searched_8(), "Niveau_X8");
    press_go();
    const std::string after_go = cell_colors(8, 8);
    press_hint();
    const std::string after_hint = cell_colors(8, 8);
    EXPECT_GT(settled_count(after_hint), settled_count(after_go));
    for (std::size_t i = 0; i < after_go.size(); ++i) {
        if (after_go[i] != '5') {
            EXPECT_EQ(after_hint[i], after_go[i]) << "cell " << i << " was Go's";
        }
    }
    // Lines settle nothing more after Go: the step is a count or a probe.
    const std::string explanation = text("Explanation");
    EXPECT_TRUE(explanation.rfind("If the cell at ", 0) == 0 || explanation.rfind("Whether the cell at ", 0) == 0 ||
                explanation.find(" hold ") != std::string::npos)
        << explanation;
}

// Line logic shows at once that the clues contradict each other: the first hint says so and
// names the lines, where it used to paint row 1 black and say it only at the second.
TEST_F(AssistTest, AHintOnContradictingCluesSaysSoFirstAndNamesTheLines) {
    finish_tutorial();
    open("Niveau_X5");
    for (std::int32_t k = 1; k <= 5; ++k) type_clue(row_label_name(k), "5");  // and every column "0"
    press_hint();
    const std::string explanation = text("Explanation");
    int row = 0;
    int column = 0;
    ASSERT_EQ(std::sscanf(explanation.c_str(), "Row %d and column %d cannot all hold: check these clues.", &row, &column),
              2)
        << explanation;
    EXPECT_EQ(cell_colors(5, 5).find('1'), std::string::npos) << "no step was painted: " << cell_colors(5, 5);
    std::string lines(25, '.');
    for (int k = 0; k < 5; ++k) {
        const int in_row = (row - 1) * 5 + k;
        const int in_column = k * 5 + column - 1;
        lines[static_cast<std::size_t>(in_row)] = 'l';
        lines[static_cast<std::size_t>(in_column)] = 'l';
    }
    EXPECT_EQ(marks(5, 5), lines);
}

TEST_F(AssistTest, AHintForNewCluesStartsAgainFromNothing) {
    open_and_type(house_8, "Niveau_X8");
    press_go();
    // Row 4 was 8, so the rows now ask for one cell fewer than the columns and no picture fits.
    // The test therefore looks only at whether the old 64 settled cells were dropped, not at what
    // the hint finds.
    type_clue("Row 4", "7");  // the grid shows the old clues' picture
    press_hint();
    const std::string painted = cell_colors(8, 8);
    EXPECT_LT(settled_count(painted), 64U);
    EXPECT_NE(painted.find('5'), std::string::npos) << "the old picture is not taken as known";
}

TEST_F(AssistTest, HintsGoOnAfterTheNextVisit) {
    open_and_type(house_8, "Niveau_X8");
    press_hint();
    press_hint();
    const std::string two_hints = cell_colors(8, 8);
    // The reopened screen has to recover the two hints from the saved result. The next hint must
    // then add to those cells, not repeat the first one.
    open("Niveau_X8");
    EXPECT_EQ(cell_colors(8, 8), two_hints);
    press_hint();
    EXPECT_GT(settled_count(cell_colors(8, 8)), settled_count(two_hints));
}

}  // namespace
}  // namespace nonogram::screens::testing
