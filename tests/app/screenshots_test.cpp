// Writes pictures of the screens into <build>/screenshots: each solver screen after a solve, the
// large grids on a 360 x 640 phone as they open and zoomed in, the size choice, the menu, the
// erase question, and the tutorial before and after its solve.
#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include "app_harness.h"
#include "app_puzzles.h"

namespace nonogram::app::testing {
namespace {

// A failed assert leaves only this function. The test that called it is marked as failed but goes
// on to its next step.
void save_screenshot(AppHarness& app, const QString& name) {
    // mkpath also succeeds when the folder is already there, so each test can call this without
    // caring which one runs first.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(NONOGRAM_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(NONOGRAM_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    const QImage image = app.session().window()->grabWindow();
    // A grab that fails gives a null image, which is caught here rather than as a puzzling failure
    // to save.
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// Holds a pointer, so the picture must live as long as the tests do. The ones used below are named
// objects from app_puzzles.h.
struct Shot {
    const char* screen;
    const std::vector<std::string>* picture;
};

void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.screen; }

class SolvedScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(SolvedScreenshot, SolverScreenAfterASolve) {
    // The tutorial is not marked as finished here: the first-run rule concerns the menu, and these
    // tests start on a solver screen.
    SettingsFile settings;
    AppHarness app(settings.path(), GetParam().screen);
    ASSERT_TRUE(app.started());
    const std::vector<std::string>& picture = *GetParam().picture;
    // The clues are computed from the picture, so the two cannot drift apart.
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(picture), row_clues_of(picture)));
    // The focus on row 1, to show a row's focus image.
    for (std::size_t k = 0; k < picture.size(); ++k) ASSERT_TRUE(app.click("Key next"));
    ASSERT_TRUE(app.click("Calculer"));
    save_screenshot(app, QStringLiteral("solved_") + GetParam().screen);
}

// Keep to square grids here. The test crosses all the columns by pressing "Key next" once per row
// of the picture, which reaches row 1 only when both counts are equal.
INSTANTIATE_TEST_SUITE_P(Screens, SolvedScreenshot,
                         ::testing::Values(Shot{"Niveau_X8", &arrow_8}, Shot{"Niveau_X10", &key_10},
                                           Shot{"Niveau_X12", &cross_12},
                                           Shot{"SampleScene", &regular_waves_15}),
                         [](const ::testing::TestParamInfo<Shot>& row) { return std::string(row.param.screen); });

// The file text ends the names of three pictures and also names the test. It gives the size, which
// a screen name such as "SampleScene" does not.
struct PhoneShot {
    const char* screen;
    const std::vector<std::string>* picture;
    const char* file;
};

void PrintTo(const PhoneShot& shot, std::ostream* out) { *out << shot.file; }

class SmallPhoneScreenshot : public ::testing::TestWithParam<PhoneShot> {};

// On a 360 x 640 window: the whole grid solved, then zoomed in fully on the focused row.
TEST_P(SmallPhoneScreenshot, LargeGridSolvedThenZoomedIn) {
    const PhoneShot& shot = GetParam();
    SettingsFile settings;
    AppHarness app(settings.path(), shot.screen);
    ASSERT_TRUE(app.started());
    // Comes before the first picture, so that all three show the phone's size.
    ASSERT_TRUE(app.resize_window(QSize(360, 640)));
    save_screenshot(app, QStringLiteral("phone_open_") + QLatin1String(shot.file));
    const std::vector<std::string>& picture = *shot.picture;
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(picture), row_clues_of(picture)));
    // Goes to the row by its own button, which works for the 25 x 10 grid too, where stepping by
    // the number of rows would stop short.
    ASSERT_TRUE(app.click(QStringLiteral("Row 1")));
    ASSERT_TRUE(app.click("Calculer"));
    // Waits until the pending layout work is done, or the picture could show items at their old
    // places.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(app.session().window()));
    save_screenshot(app, QStringLiteral("phone_solved_") + QLatin1String(shot.file));
    // Zooms until the button turns itself off at the largest step. The limit of 20 ends the loop
    // if it never does.
    for (int i = 0; i < 20 && app.enabled("Zoom in"); ++i) ASSERT_TRUE(app.click("Zoom in"));
    // Moves the focus on from row 1 once the zoom is at its largest, so the last picture shows the
    // view with the focus on the next row.
    ASSERT_TRUE(app.click("Key next"));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(app.session().window()));
    save_screenshot(app, QStringLiteral("phone_zoomed_") + QLatin1String(shot.file));
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallPhoneScreenshot,
                         ::testing::Values(PhoneShot{"SampleScene", &boat_15, "15x15"},
                                           PhoneShot{"Niveau_X20", &ring_20, "20x20"},
                                           PhoneShot{"Niveau_X30", &heart_30, "30x30"},
                                           PhoneShot{"Niveau_X25x10", &sign_25x10, "25x10"}),
                         [](const ::testing::TestParamInfo<PhoneShot>& row) {
                             return std::string("Grid_") + row.param.file;
                         });

TEST(Screenshot, SizeChoiceAndTheEraseQuestion) {
    SettingsFile settings;
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Size_choice");
    ASSERT_TRUE(app.started());
    save_screenshot(app, QStringLiteral("size_choice"));
    // Only the first picture has the window's opening size. The other two are taken at the
    // phone's.
    ASSERT_TRUE(app.resize_window(QSize(360, 640)));
    ASSERT_TRUE(app.click("Height up"));
    save_screenshot(app, QStringLiteral("phone_size_choice"));
    // "Open" leaves the size choice for a grid, and "Erase" is pressed there. The question is left
    // unanswered, so it is still on screen for the picture.
    ASSERT_TRUE(app.click("Open"));
    ASSERT_TRUE(app.click("Erase"));
    save_screenshot(app, QStringLiteral("phone_erase_question"));
}

// On a 360 x 640 window: Finish on a picture that fits two ways, a hint, and Why on a cell.
TEST(Screenshot, FinishHintAndWhyOnAPhone) {
    // The last two rows make the second solution: each holds one cell, in columns 5 and 6, and
    // swapping the two leaves every clue as it was. The rest is fixed: the 3 of row 1 fits only in
    // columns 1 to 3, as column 4 is empty, and the 3 of column 1 then fills rows 1 to 3.
    const std::vector<std::string> sail{"1110000", "1100000", "1000000", "0000000", "0000100", "0000010"};
    SettingsFile settings;
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Niveau_X7x6");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.resize_window(QSize(360, 640)));
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(sail), row_clues_of(sail)));
    // Asked for before "Finish", while the grid still has cells left to hint at.
    ASSERT_TRUE(app.click("Hint"));
    save_screenshot(app, QStringLiteral("phone_hint"));
    ASSERT_TRUE(app.click("Finish"));
    // The click returns before the work is over, so the picture has to wait until the button is
    // back, both visible and enabled.
    ASSERT_TRUE(wait_until([&] { return app.enabled("Finish") && app.item("Finish")->isVisible(); }));
    save_screenshot(app, QStringLiteral("phone_finish_several"));
    // "Why" comes first and the cell second: the click on the cell is what picks the one to
    // explain.
    ASSERT_TRUE(app.click("Why"));
    ASSERT_TRUE(app.click("Image1 (1)"));
    save_screenshot(app, QStringLiteral("phone_why"));
}

TEST(Screenshot, Menu) {
    SettingsFile settings;
    // Without this the picture called "menu" would show the tutorial.
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Menu_principal");
    ASSERT_TRUE(app.started());
    save_screenshot(app, QStringLiteral("menu"));
}

TEST(Screenshot, TutorialBeforeAndAfterItsSolve) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    save_screenshot(app, QStringLiteral("tutorial_step1"));
    // Only this first field is clicked. All the keys typed below depend on it having the focus.
    ASSERT_TRUE(app.click("Ligne1"));
    // Rows come before columns, the order of the tutorial's fields. The space after each clue
    // carries the typing on to the next field, so a missing one would run two clues together.
    for (const std::vector<std::string>& clues : {row_clues_of(boat_15), column_clues_of(boat_15)}) {
        for (const std::string& clue : clues) app.type_keys(QString::fromStdString(clue) + QLatin1Char(' '));
    }
    // The second picture is taken after this step and before the solve, so it shows the clues
    // typed in but no result.
    ASSERT_TRUE(app.click("Next"));
    save_screenshot(app, QStringLiteral("tutorial_step2"));
    ASSERT_TRUE(app.click("Calculer"));
    save_screenshot(app, QStringLiteral("tutorial_solved"));
}

TEST(Screenshot, TutorialOnAPhone) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.resize_window(QSize(360, 640)));
    save_screenshot(app, QStringLiteral("phone_tutorial_step1"));
}

}  // namespace
}  // namespace nonogram::app::testing
