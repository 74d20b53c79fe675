// Writes pictures of the screens into <build>/screenshots: each solver screen after a solve, the
// menu, and the tutorial before and after its solve.
#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QSettings>

#include "app_harness.h"
#include "app_puzzles.h"

namespace nonogram::app::testing {
namespace {

void save_screenshot(AppHarness& app, const QString& name) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(NONOGRAM_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(NONOGRAM_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    const QImage image = app.session().window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

struct Shot {
    const char* screen;
    const std::vector<std::string>* picture;
};

void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.screen; }

class SolvedScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(SolvedScreenshot, SolverScreenAfterASolve) {
    SettingsFile settings;
    AppHarness app(settings.path(), GetParam().screen);
    ASSERT_TRUE(app.started());
    const std::vector<std::string>& picture = *GetParam().picture;
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(picture), row_clues_of(picture)));
    // The focus on row 1, to show a row's focus image.
    for (std::size_t k = 0; k < picture.size(); ++k) ASSERT_TRUE(app.click("Key next"));
    ASSERT_TRUE(app.click("Calculer"));
    save_screenshot(app, QStringLiteral("solved_") + GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, SolvedScreenshot,
                         ::testing::Values(Shot{"Niveau_X8", &arrow_8}, Shot{"Niveau_X10", &key_10},
                                           Shot{"Niveau_X12", &cross_12},
                                           Shot{"SampleScene", &regular_waves_15}),
                         [](const ::testing::TestParamInfo<Shot>& row) { return std::string(row.param.screen); });

TEST(Screenshot, Menu) {
    SettingsFile settings;
    QSettings(settings.path(), QSettings::IniFormat).setValue(QStringLiteral("Demo"), 1);
    AppHarness app(settings.path(), "Menu_principal");
    ASSERT_TRUE(app.started());
    save_screenshot(app, QStringLiteral("menu"));
}

TEST(Screenshot, TutorialBeforeAndAfterItsSolve) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    save_screenshot(app, QStringLiteral("tutorial_step1"));
    ASSERT_TRUE(app.click("Ligne1"));
    for (const std::vector<std::string>& clues : {row_clues_of(boat_15), column_clues_of(boat_15)}) {
        for (const std::string& clue : clues) app.type_keys(QString::fromStdString(clue) + QLatin1Char(' '));
    }
    ASSERT_TRUE(app.click("Next"));
    save_screenshot(app, QStringLiteral("tutorial_step2"));
    ASSERT_TRUE(app.click("Calculer"));
    save_screenshot(app, QStringLiteral("tutorial_solved"));
}

}  // namespace
}  // namespace nonogram::app::testing
