// Solving on the keypad screens through the real QML: typed clues, Go, the printed grid, the
// painted cells, the saved result on disk and its return, with the clues, on the next visit.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "app_harness.h"
#include "app_puzzles.h"

namespace nonogram::app::testing {
namespace {

struct SolveCase {
    const char* name;
    // Given apart from n because the name does not always hold the size: the 15 x 15 screen is
    // SampleScene.
    QString screen;
    // Both the number of columns and of rows; the grids in this test are square.
    int n;
    std::vector<std::string> column_clues;
    std::vector<std::string> row_clues;
    std::vector<std::string> expected;  // the printed grid, row by row
    QString warning;                   // Texte_avertissement after Go
};

void PrintTo(const SolveCase& c, std::ostream* out) { *out << c.name; }

// The clues are counted from the picture, so they cannot disagree with it. A separate expected
// grid is for clues whose solved grid is not the picture they came from.
SolveCase from_picture(const char* name, QString screen, const std::vector<std::string>& picture,
                       const std::vector<std::string>& expected = {}) {
    const int n = static_cast<int>(picture.size());
    // An empty expected grid means that the solve must give back the picture itself.
    return {name,           std::move(screen),
            n,              column_clues_of(picture),
            row_clues_of(picture), expected.empty() ? picture : expected,
            QString()};
}

// The contradictory case is written out by hand, since no picture could have such clues. Its grid
// of 0s goes through the same checks as a solved one: printed, painted, saved and repainted.
std::vector<SolveCase> solve_cases() {
    return {
        from_picture("Arrow_in_8", "Niveau_X8", arrow_8),
        from_picture("Key_in_10", "Niveau_X10", key_10),
        from_picture("Cross_in_12", "Niveau_X12", cross_12),
        from_picture("Boat_in_15", "SampleScene", boat_15),
        from_picture("Undetermined_waves_in_15", "SampleScene", regular_waves_15, regular_waves_15_solved),
        // Every row full, yet the first column empty: no combination survives.
        {"Contradiction_in_8", "Niveau_X8", 8,
         {"0", "8", "8", "8", "8", "8", "8", "8"},
         {"8", "8", "8", "8", "8", "8", "8", "8"},
         std::vector<std::string>(8, "00000000"),
         "No result / impossible combination"},
    };
}

class KeypadSolve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(KeypadSolve, TypedCluesAreSolvedPaintedSavedAndRepaintedOnTheNextVisit) {
    const SolveCase& c = GetParam();
    // Built from the size, not the screen's name, so SampleScene is looked up under Saugarde_X15.
    const QString key = QStringLiteral("Saugarde_X%1").arg(c.n);
    const std::string result = joined(c.expected);
    SettingsFile settings;
    {
        AppHarness app(settings.path(), c.screen);
        ASSERT_TRUE(app.started());
        // Before any result painted_codes gives '?' for each cell, 64 of them on the 8 x 8 screen.
        // This also shows that the new settings file brought no result along.
        ASSERT_EQ(app.painted_codes(c.n), std::string(static_cast<std::size_t>(c.n * c.n), '?'))
            << "a first visit shows the layout's grey";
        ASSERT_TRUE(app.type_puzzle_on_keypad(c.column_clues, c.row_clues));
        // 2N moves bring the focus back to the first column.
        EXPECT_EQ(app.text("Texte_focus"), "Column 1:");
        EXPECT_EQ(app.color("Image2 (1)"), focused);
        // Image 2n belongs to the last row, the last line typed: 16 on the 8 x 8 screen. It must
        // lose its colour when the focus wraps.
        EXPECT_EQ(app.color(QStringLiteral("Image2 (%1)").arg(2 * c.n)), unfocused);
        for (int k = 1; k <= c.n; ++k) {
            EXPECT_EQ(app.text(QStringLiteral("Row %1").arg(k)).toStdString(), c.row_clues[k - 1]) << "row " << k;
            EXPECT_EQ(app.text(QStringLiteral("Column %1").arg(k)).toStdString(), c.column_clues[k - 1]) << "column " << k;
        }

        // The checks that follow do not wait, so solving, painting and saving must all be over
        // when click returns.
        ASSERT_TRUE(app.click("Calculer"));
        EXPECT_EQ(app.text("Resultats"), printed(c.expected));
        EXPECT_EQ(app.painted_codes(c.n), result);
        EXPECT_EQ(app.text("Texte_avertissement"), c.warning);
        // Written through to the file before Go returned: a kill now would keep it.
        EXPECT_EQ(settings.disk_value(key).toStdString(), result);
    }

    // The first app is gone by now, so the settings file is what carries the result over to this
    // one.
    AppHarness again(settings.path(), c.screen);
    ASSERT_TRUE(again.started());
    EXPECT_EQ(again.painted_codes(c.n), result);
    // Only the painted cells return; the printed grid stays empty until Go is pressed again.
    EXPECT_EQ(again.text("Resultats"), "");
    // The typed clues come back with the result.
    EXPECT_EQ(again.text("Row 1").toStdString(), c.row_clues[0]);
    EXPECT_EQ(again.text("Column 1").toStdString(), c.column_clues[0]);
}

// ValuesIn copies the cases, so the temporary vector may end with this statement.
INSTANTIATE_TEST_SUITE_P(Puzzles, KeypadSolve, ::testing::ValuesIn(solve_cases()),
                         [](const ::testing::TestParamInfo<SolveCase>& row) { return std::string(row.param.name); });

TEST(KeypadErase, EraseAsksAndItsNoKeepsTheResultAndTheClues) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X8");
    ASSERT_TRUE(app.started());
    // The question exists while hidden, so it can be looked up before Erase is pressed.
    EXPECT_FALSE(app.item("Erase question")->isVisible()) << "hidden until Erase is pressed";
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(arrow_8), row_clues_of(arrow_8)));
    ASSERT_TRUE(app.click("Calculer"));
    // An ASSERT, because without a result on the screen the checks on keeping it would mean
    // nothing.
    ASSERT_EQ(app.painted_codes(8), joined(arrow_8));

    ASSERT_TRUE(app.click("Erase"));
    EXPECT_TRUE(app.item("Erase question")->isVisible());
    EXPECT_EQ(app.text("Erase question text"), "Erase the clues and the result of this grid?");
    EXPECT_EQ(app.painted_codes(8), joined(arrow_8)) << "asking erases nothing";
    // While it asks, the keypad under it takes no press, and typed keys type nothing.
    ASSERT_TRUE(app.click("Key 1"));
    // Had the keypad press or this 5 got through, column 1 would no longer hold its clue; had the
    // Tab, the focus would be on column 2.
    app.type_keys("5");
    app.press(Qt::Key_Tab);
    EXPECT_EQ(app.text("Column 1").toStdString(), column_clues_of(arrow_8)[0]);
    EXPECT_EQ(app.text("Texte_focus"), "Column 1:");

    ASSERT_TRUE(app.click("Erase no"));
    EXPECT_FALSE(app.item("Erase question")->isVisible());
    EXPECT_EQ(app.screen_name(), "Niveau_X8");
    EXPECT_EQ(app.painted_codes(8), joined(arrow_8));
    EXPECT_EQ(app.text("Resultats"), printed(arrow_8));
    // The file is checked as well as the screen, since a result erased only on disk would not show
    // until the next visit.
    EXPECT_EQ(settings.disk_value("Saugarde_X8").toStdString(), joined(arrow_8));
    EXPECT_FALSE(settings.disk_value("Indices_X8").isEmpty());
}

TEST(KeypadErase, EraseYesForgetsTheResultAndTheCluesAndReopensTheScreenInItsLayoutColours) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X8");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(arrow_8), row_clues_of(arrow_8)));
    ASSERT_TRUE(app.click("Calculer"));
    ASSERT_EQ(app.painted_codes(8), joined(arrow_8));

    ASSERT_TRUE(app.click("Erase"));
    ASSERT_TRUE(app.click("Erase yes"));
    EXPECT_EQ(app.screen_name(), "Niveau_X8");
    EXPECT_FALSE(app.item("Erase question")->isVisible());
    // All 8 x 8 = 64 cells are back to the state of a first visit.
    EXPECT_EQ(app.painted_codes(8), std::string(64, '?'));
    EXPECT_EQ(app.text("Row 4"), "0");
    // The search is for the key's name in the whole file, so a key left behind with an empty value
    // fails too.
    EXPECT_FALSE(settings.disk_text().contains("Saugarde_X8"));
    EXPECT_FALSE(settings.disk_text().contains("Indices_X8"));
}

TEST(KeypadGo, OnlyZerosWarnsAndLeavesTheGridAndTheSettingsAlone) {
    SettingsFile settings;
    AppHarness app(settings.path(), "SampleScene");
    ASSERT_TRUE(app.started());
    // Untouched lines count as "0", so Go right after opening is the case of nothing but zeros.
    ASSERT_TRUE(app.click("Calculer"));
    EXPECT_EQ(app.text("Texte_avertissement"), "Only 0");
    EXPECT_EQ(app.text("Resultats"), "");
    EXPECT_EQ(app.painted_codes(15), std::string(225, '?'));
    // Unlike a contradiction, whose grid of 0s is saved, this press must not write a result at
    // all.
    EXPECT_FALSE(settings.disk_text().contains("Saugarde_X15"));
}

TEST(KeypadKeys, EditsShowInTheFocusLabelsAndRefusalsInTheWarning) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X8");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.type_on_keypad("3.2"));
    EXPECT_EQ(app.text("Column 1"), "3.2");
    EXPECT_EQ(app.text("Texte_valeur_case"), "3.2");
    // One character goes at a time: "3.2" becomes "3.", and the dot stays as long as the line
    // keeps the focus.
    ASSERT_TRUE(app.click("Key delete"));
    EXPECT_EQ(app.text("Texte_valeur_case"), "3.");
    ASSERT_TRUE(app.click("Key previous"));  // wraps round to the last row, tidying "3." to "3"
    EXPECT_EQ(app.text("Column 1"), "3");
    EXPECT_EQ(app.text("Texte_focus"), "Row 8:");
    // Row 8 comes after 8 columns, so its focus image is 8 + 8 = 16.
    EXPECT_EQ(app.color("Image2 (16)"), focused);
    EXPECT_EQ(app.color("Image2 (1)"), unfocused);
    ASSERT_TRUE(app.type_on_keypad("9"));  // longer than the 8 cells of a line
    EXPECT_EQ(app.text("Row 8"), "");
    EXPECT_EQ(app.text("Texte_avertissement"), "Maximum value: 8");
    // Both dots must arrive; if the second press were swallowed as a repeat, the row would read
    // "1.1". These accepted keys also clear the warning that the 9 left.
    ASSERT_TRUE(app.type_on_keypad("1..1"));  // the same key twice in a row counts twice
    EXPECT_EQ(app.text("Row 8"), "1..1");
    EXPECT_EQ(app.text("Texte_avertissement"), "");
}

}  // namespace
}  // namespace nonogram::app::testing
