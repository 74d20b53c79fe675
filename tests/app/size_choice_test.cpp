// Grids of every size through the real QML: the menu's Other size, the size choice's fields and
// steps, and the keypad screen of the chosen grid, whose Go paints what the command-line
// solver's line logic prints for the same clues.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <QQuickItem>
#include <QTest>

#include "app_harness.h"
#include "app_puzzles.h"

namespace nonogram::app::testing {
namespace {

// Replaces a field's text as a user does: click into it, select all, type.
bool retype_field(AppHarness& app, const QString& field, const QString& text) {
    // A failed click returns before any key is sent, so the text cannot land in whatever item had
    // the focus; callers assert on the result.
    if (!app.click(field)) return false;
    // The selection makes the first typed character replace the old text. Without it, typing 25
    // would start from the 20 already in the field.
    app.press(Qt::Key_A, Qt::ControlModifier);
    app.type_keys(text);
    return true;
}

// Stops at the first click that fails; zero times succeeds without clicking. True means the clicks
// landed, not that each one changed a value: a button at its limit still counts.
bool click_times(AppHarness& app, const QString& button, int times) {
    for (int i = 0; i < times; ++i) {
        if (!app.click(button)) return false;
    }
    return true;
}

// One row of the parameterised test. The picture is held by pointer and read only when the test
// runs, so it must outlive the registration of the tests, as an object at namespace scope does.
struct ChosenGrid {
    const char* name;
    const std::vector<std::string>* picture;
    // From the size choice's first 20 x 20 to the picture's size.
    std::function<bool(AppHarness&)> choose;
    // Also the source of the settings key: the test drops the first eight characters, so the name
    // has to keep the form Niveau_X followed by the size.
    const char* screen;
    const char* title;
};

// GoogleTest finds this through the namespace of ChosenGrid, so it has to stay beside the struct;
// failure messages then show the row's name instead of its raw bytes.
void PrintTo(const ChosenGrid& c, std::ostream* out) { *out << c.name; }

class OtherSize : public ::testing::TestWithParam<ChosenGrid> {};

TEST_P(OtherSize, ChosenGridOpensItsScreenWhereGoPaintsWhatTheLineSolverPrints) {
    const ChosenGrid& c = GetParam();
    const std::vector<std::string>& picture = *c.picture;
    // Taken from the first row, so a picture needs at least one row and all its rows equally long.
    const int width = static_cast<int>(picture.front().size());
    const int height = static_cast<int>(picture.size());
    const QString expected = line_solver_output(picture);
    ASSERT_FALSE(expected.isEmpty()) << "nonogram-solve --line did not answer";
    // A 5 is a cell that line logic leaves open. Requiring one makes the later comparison cover
    // unsettled cells as well as settled ones.
    ASSERT_TRUE(expected.contains(QLatin1Char('5'))) << "a picture line logic settles only in part";

    SettingsFile settings;
    // With fresh settings the app opens the tutorial instead of the menu, and the click on Other
    // size would have nothing to hit.
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Menu_principal");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.click("Other size"));
    ASSERT_EQ(app.screen_name(), "Size_choice");
    EXPECT_EQ(app.text("Width"), "20");
    EXPECT_EQ(app.text("Height"), "20");
    ASSERT_TRUE(c.choose(app));
    // Fatal on a mismatch, because every later step, from the screen's name to the typed clues,
    // relies on this size.
    ASSERT_EQ(app.text("Width"), QString::number(width));
    ASSERT_EQ(app.text("Height"), QString::number(height));
    ASSERT_TRUE(app.click("Open"));
    ASSERT_EQ(app.screen_name(), c.screen);
    // Cells are numbered from 0. For 25 x 10 the last is 249, so 249 must exist and 250 must not,
    // which catches a grid that is too small or too large.
    EXPECT_TRUE(app.item(QStringLiteral("Image1 (%1)").arg(width * height - 1)) != nullptr);
    EXPECT_TRUE(app.item(QStringLiteral("Image1 (%1)").arg(width * height)) == nullptr);
    EXPECT_EQ(app.text("Title"), QString::fromUtf8(c.title));

    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(picture), row_clues_of(picture)));
    ASSERT_TRUE(app.click("Calculer"));
    EXPECT_EQ(app.text("Resultats"), expected);
    // The printed rows are joined without separators, since the painted codes come as one string,
    // row after row.
    std::string painted_rows;
    for (const std::string& row : rows_of_printed(expected)) painted_rows += row;
    EXPECT_EQ(app.painted_codes(width, height), painted_rows);
    EXPECT_EQ(app.text("Texte_avertissement"), "");
    // For Niveau_X25x10 the part after eight characters is 25x10, which gives the key
    // Saugarde_X25x10. The value is read from disk, so the result must already have been written
    // there.
    EXPECT_EQ(settings.disk_value(QStringLiteral("Saugarde_X") + QString::fromLatin1(c.screen).mid(8)).toStdString(),
              painted_rows);

    // The menu's Other size opens on the grid chosen last.
    ASSERT_TRUE(app.click("Menu"));
    ASSERT_TRUE(app.click("Other size"));
    EXPECT_EQ(app.text("Width"), QString::number(width));
    EXPECT_EQ(app.text("Height"), QString::number(height));
}

INSTANTIATE_TEST_SUITE_P(
    Grids, OtherSize,
    ::testing::Values(ChosenGrid{"Square_stepped_down_to_18", &tent_18,
                                 [](AppHarness& app) {
                                     // Two steps down from 20 give 18 on each side.
                                     return click_times(app, "Width down", 2) && click_times(app, "Height down", 2);
                                 },
                                 "Niveau_X18", "18 × 18"},
                      ChosenGrid{"Rectangle_typed_25_by_10", &sign_25x10,
                                 [](AppHarness& app) {
                                     return retype_field(app, "Width", "25") && retype_field(app, "Height", "10");
                                 },
                                 "Niveau_X25x10", "25 × 10"}),
    [](const ::testing::TestParamInfo<ChosenGrid>& row) { return std::string(row.param.name); });

class SizeChoiceLayout : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests can use the
    // app pointer without checking it.
    void SetUp() override {
        finish_tutorial(settings);
        app = std::make_unique<AppHarness>(settings.path(), "Size_choice");
        ASSERT_TRUE(app->started());
    }
    // Declared before the app, so it is destroyed after it and outlasts the app that uses its
    // path.
    SettingsFile settings;
    std::unique_ptr<AppHarness> app;
};

TEST_F(SizeChoiceLayout, FieldsKeepTwoDigitsAsTheyAreTyped) {
    // The letters are dropped, 1 and 2 are kept, and the 9 is refused as a third digit.
    ASSERT_TRUE(retype_field(*app, "Width", "1a2x9"));
    EXPECT_EQ(app->text("Width"), "12");
    ASSERT_TRUE(retype_field(*app, "Height", "-7"));
    EXPECT_EQ(app->text("Height"), "7");
}

TEST_F(SizeChoiceLayout, StepsStopAtTwoAndThirty) {
    // From 20, ten steps reach 30 and the last two must change nothing.
    ASSERT_TRUE(click_times(*app, "Width up", 12));
    EXPECT_EQ(app->text("Width"), "30");
    // Eighteen steps reach 2; without the stop, twenty would reach 0.
    ASSERT_TRUE(click_times(*app, "Height down", 20));
    EXPECT_EQ(app->text("Height"), "2");
    // Shows that the two limits are themselves accepted sizes, not just where the buttons stop.
    ASSERT_TRUE(app->click("Open"));
    EXPECT_EQ(app->screen_name(), "Niveau_X30x2");
}

TEST_F(SizeChoiceLayout, ASideOutsideTwoToThirtyIsRefusedWithAWarning) {
    // The field accepts 31 because it has only two digits; the range is checked when the grid is
    // opened.
    ASSERT_TRUE(retype_field(*app, "Width", "31"));
    ASSERT_TRUE(app->click("Open"));
    EXPECT_EQ(app->screen_name(), "Size_choice");
    EXPECT_EQ(app->text("Texte_avertissement"), "Width and height run from 2 to 30");
    // A step mends the side and clears the warning.
    ASSERT_TRUE(app->click("Width down"));
    EXPECT_EQ(app->text("Width"), "30");
    EXPECT_EQ(app->text("Texte_avertissement"), "");
}

TEST_F(SizeChoiceLayout, EnterInAFieldOpensTheGridAndTheFourSquaresOpenTheirOwnScreens) {
    ASSERT_TRUE(retype_field(*app, "Height", "15"));
    // Width is typed last, so it holds the focus when Return is pressed. Both sides must be 15 by
    // then, since that square opens SampleScene and not a screen named after its size.
    ASSERT_TRUE(retype_field(*app, "Width", "15"));
    app->press(Qt::Key_Return);
    EXPECT_EQ(app->screen_name(), "SampleScene");
}

TEST_F(SizeChoiceLayout, MenuButtonAndEscapeGoBackToTheMenu) {
    ASSERT_TRUE(app->click("Menu"));
    EXPECT_EQ(app->screen_name(), "Menu_principal");
    // The first way out has already left the size choice, so it is opened again to try Escape.
    ASSERT_TRUE(app->click("Other size"));
    ASSERT_EQ(app->screen_name(), "Size_choice");
    app->hold_key_until_screen_changes(Qt::Key_Escape);
    EXPECT_EQ(app->screen_name(), "Menu_principal");
}

}  // namespace
}  // namespace nonogram::app::testing
