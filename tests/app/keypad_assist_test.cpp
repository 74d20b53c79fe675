// Finish, Hint and Why on the real QML by real clicks, and a long search that leaves the app
// responsive until Cancel stops it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>

#include <algorithm>

#include <string>
#include <vector>

#include "app_harness.h"
#include "app_puzzles.h"
#include "complete/families.h"
#include "screens/kept_clues.h"
#include "screens/messages.h"
#include "screens/solve_assistant.h"
#include "screens/solver_pictures.h"

namespace nonogram::app::testing {
namespace {

using screens::testing::rows_of;

// Alpha is passed explicitly, since QColor's three-argument form would make every colour opaque
// and a translucent mark would then compare unequal.
QColor qcolor(screens::Rgba8 c) { return QColor(c.r, c.g, c.b, c.a); }

// The outline of a cell image as drawn: its border's colour, or transparent while it has no width.
QColor outline(const AppHarness& app, int cell) {
    // Cells are numbered from 0, row by row: on an 8-wide grid, cell 27 is 3 * 8 + 3, the fourth
    // cell of the fourth row.
    const QQuickItem* image = app.item(QStringLiteral("Image1 (%1)").arg(cell));
    // An invalid colour, not a transparent one: its alpha() is 255, so a missing cell fails the
    // "no outline" checks as well as the colour comparisons.
    if (image == nullptr) return QColor();
    // Border is a grouped QML property, reached as an object of its own whose width and color are
    // then read by name.
    const auto* border = image->property("border").value<QObject*>();
    if (border == nullptr || border->property("width").toReal() <= 0) return QColor(0, 0, 0, 0);
    return border->property("color").value<QColor>();
}

// The length is passed along because a string_view need not end in a null character.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A settings file whose tutorial is done and, if given, whose screen keeps these clues.
void prepare(const SettingsFile& settings, const QString& size_text = {}, const std::vector<std::string>& picture = {}) {
    finish_tutorial(settings);
    // Without a picture only the tutorial is marked done, and size_text goes unused; the test then
    // types its clues itself.
    if (picture.empty()) return;
    // A local QSettings writes its pending changes when it is destroyed, so the clues are in the
    // file before the caller starts the app on it.
    QSettings ini(settings.path(), QSettings::IniFormat);
    screens::KeptClues clues;
    clues.rows = row_clues_of(picture);
    clues.columns = column_clues_of(picture);
    // The size text has to match the one in the screen's name: "7x6" gives Indices_X7x6 for
    // Niveau_X7x6.
    ini.setValue(QStringLiteral("Indices_X") + size_text, q(screens::encode_kept_clues(clues)));
}

// An 8 x 8 picture with one solution, of which lines and counting leave 8 cells to the search.
const std::vector<std::string> searched_8 = rows_of(complete::random_grid(8, 8, 0.5, 40));

TEST(KeypadAssist, FinishByClicksPaintsTheOnlyPictureAndSavesIt) {
    SettingsFile settings;
    prepare(settings);
    AppHarness app(settings.path(), QStringLiteral("Niveau_X8"));
    ASSERT_TRUE(app.started());
    // Column clues go first. Both arguments have the same type, so swapping them would compile and
    // enter the transposed puzzle.
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(searched_8), row_clues_of(searched_8)));
    ASSERT_TRUE(app.click(QStringLiteral("Finish")));
    // The click returns before the search has ended, so the closing message is awaited before the
    // grid, the file and the buttons are checked.
    ASSERT_TRUE(wait_until([&] { return app.text(QStringLiteral("Explanation")) == q(screens::unique_message); }))
        << app.text(QStringLiteral("Explanation")).toStdString();
    EXPECT_EQ(app.painted_codes(8), joined(searched_8));
    EXPECT_EQ(settings.disk_value(QStringLiteral("Saugarde_X8")).toStdString(), joined(searched_8));
    EXPECT_TRUE(app.item(QStringLiteral("Finish"))->isVisible());
    EXPECT_FALSE(app.item(QStringLiteral("Cancel"))->isVisible());
}

TEST(KeypadAssist, FinishOnSeveralPicturesOutlinesTheCellsThatDiffer) {
    const std::vector<std::string> sail{"1110000", "1100000", "1000000", "0000000", "0000100", "0000010"};
    SettingsFile settings;
    prepare(settings, QStringLiteral("7x6"), sail);
    std::string painted;
    {
        // The inner scope destroys this run before the next one starts, so the second harness can
        // show only what the settings file kept.
        AppHarness app(settings.path(), QStringLiteral("Niveau_X7x6"));
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(app.click(QStringLiteral("Finish")));
        ASSERT_TRUE(
            wait_until([&] { return app.text(QStringLiteral("Explanation")) == q(screens::multiple_message); }));
        // With 7 cells a row, 32 and 33 are columns 5 and 6 of row 5, and 39 and 40 the same
        // columns of row 6. Filling 32 and 40 or filling 33 and 39 gives each of these rows and
        // columns the clue 1, hence two pictures.
        for (const int cell : {32, 33, 39, 40}) {
            EXPECT_EQ(outline(app, cell), qcolor(screens::differs_mark_color)) << cell;
        }
        EXPECT_EQ(outline(app, 0).alpha(), 0) << "the staircase is the same in both";
        painted = app.painted_codes(7, 6);
    }

    // The next start shows where the pictures differ as open, still outlined.
    AppHarness again(settings.path(), QStringLiteral("Niveau_X7x6"));
    ASSERT_TRUE(again.started());
    std::string kept = painted;
    // The first run may have painted one of the pictures in these four cells; the restart must
    // show them as 5, while every other cell stays as it was painted.
    for (const int cell : {32, 33, 39, 40}) kept[static_cast<std::size_t>(cell)] = '5';
    EXPECT_EQ(again.painted_codes(7, 6), kept);
    for (const int cell : {32, 33, 39, 40}) {
        EXPECT_EQ(outline(again, cell), qcolor(screens::differs_mark_color)) << cell << " after a restart";
    }
    EXPECT_EQ(again.text(QStringLiteral("Explanation")), q(screens::multiple_message));
}

TEST(KeypadAssist, HintByClicksSettlesALineAndSaysWhy) {
    SettingsFile settings;
    prepare(settings);
    AppHarness app(settings.path(), QStringLiteral("Niveau_X8"));
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(arrow_8), row_clues_of(arrow_8)));
    ASSERT_TRUE(app.click(QStringLiteral("Hint")));
    EXPECT_EQ(app.text(QStringLiteral("Explanation")), "Row 4 (8): cells 1 to 8 are filled in every arrangement.");
    // Row 4 is cells 24 to 31, so 24 open cells come before its eight filled ones and 32 after: 64
    // in all.
    EXPECT_EQ(app.painted_codes(8), std::string(24, '5') + "11111111" + std::string(32, '5'));
    EXPECT_EQ(outline(app, 24), qcolor(screens::settled_mark_color));
    EXPECT_EQ(outline(app, 0).alpha(), 0);
    // The grid has 64 cells, so 64 more hints suffice if each settles at least one; the bound also
    // ends the loop when hints stop making progress.
    for (int hint = 0; hint < 64 && app.painted_codes(8) != joined(arrow_8); ++hint) ASSERT_TRUE(app.click(QStringLiteral("Hint")));
    EXPECT_EQ(app.painted_codes(8), joined(arrow_8));
}

TEST(KeypadAssist, WhyByClicksExplainsAPressedCell) {
    SettingsFile settings;
    prepare(settings);
    AppHarness app(settings.path(), QStringLiteral("Niveau_X8"));
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(arrow_8), row_clues_of(arrow_8)));
    // The line solver runs first so that the cell pressed below is already settled and has a
    // reason to give.
    ASSERT_TRUE(app.click(QStringLiteral("Calculer")));
    ASSERT_TRUE(app.click(QStringLiteral("Why")));
    EXPECT_EQ(app.text(QStringLiteral("Why")), q(screens::why_on_text));
    EXPECT_EQ(app.text(QStringLiteral("Explanation")), q(screens::why_prompt_message));
    ASSERT_TRUE(app.click(QStringLiteral("Image1 (27)")));  // row 4, column 4
    const QString sentence = app.text(QStringLiteral("Explanation"));
    // The cell may have been settled through its row or its column, so either sentence is
    // accepted.
    EXPECT_TRUE(sentence.startsWith(QLatin1String("Row 4 (")) || sentence.startsWith(QLatin1String("Column 4 (")))
        << sentence.toStdString();
    EXPECT_EQ(outline(app, 27), qcolor(screens::settled_mark_color));
    // A second click turns the mode off, which must restore the button's text and clear the
    // sentence.
    ASSERT_TRUE(app.click(QStringLiteral("Why")));
    EXPECT_EQ(app.text(QStringLiteral("Why")), q(screens::why_off_text));
    EXPECT_EQ(app.text(QStringLiteral("Explanation")), "");
}

// A random 30 x 30 of 40 % that the builtin search does not settle within seconds: while it
// runs, the UI thread keeps its timers and frames, and Cancel ends it with the cells known.
TEST(KeypadAssist, TheAppStaysResponsiveDuringALongSearchAndCancelEndsIt) {
    const std::vector<std::string> hard = rows_of(complete::random_grid(30, 30, 0.4, 8));
    SettingsFile settings;
    prepare(settings, QStringLiteral("30"), hard);
    AppHarness app(settings.path(), QStringLiteral("Niveau_X30"));
    ASSERT_TRUE(app.started());
    // Shows that the kept clues were loaded, since a search over an empty grid would prove nothing
    // here.
    ASSERT_EQ(app.text(QStringLiteral("Row 1")).toStdString(), row_clues_of(hard).front());
    ASSERT_TRUE(app.click(QStringLiteral("Finish")));
    EXPECT_TRUE(app.item(QStringLiteral("Cancel"))->isVisible());
    EXPECT_FALSE(app.item(QStringLiteral("Finish"))->isVisible());
    EXPECT_EQ(app.text(QStringLiteral("Explanation")), q(screens::searching_message));

    // A second of the search: a timer of 10 ms on the UI thread, which redraws the window at
    // every tick.
    QQuickWindow* window = app.session().window();
    int frames = 0;
    const auto counted = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest_gap = 0;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // A blocked UI thread delivers its ticks late, so the stall shows up as a gap: ticks at 20
        // ms and then 290 ms give 270, over the limit of 250.
        longest_gap = std::max(longest_gap, now - last);
        last = now;
        ++ticks;
        // Requests a new frame each time; an idle window would have no reason to swap any, and the
        // frame count would say nothing.
        window->update();
    });
    ticker.start(10);
    // The condition is only the passing of time; waiting this way keeps events running, so the
    // ticker can fire.
    wait_until([&] { return clock.elapsed() >= 1000; }, 2000);
    ticker.stop();
    // The lambda refers to the local frames, which is destroyed before the app and its window, so
    // the connection must not outlast the measurement.
    QObject::disconnect(counted);
    EXPECT_TRUE(app.item(QStringLiteral("Cancel"))->isVisible()) << "the search is still running";
    // An undisturbed second would bring about 100 ticks; 20 leaves room for a slow machine.
    EXPECT_GE(ticks, 20);
    EXPECT_LT(longest_gap, 250) << "the UI thread was held up";
    EXPECT_GE(frames, 5);

    QElapsedTimer cancel;
    cancel.start();
    ASSERT_TRUE(app.click(QStringLiteral("Cancel")));
    ASSERT_TRUE(wait_until([&] { return app.item(QStringLiteral("Finish"))->isVisible(); }, 2000));
    EXPECT_LT(cancel.elapsed(), 1000);
    EXPECT_EQ(app.text(QStringLiteral("Explanation")), q(screens::cancelled_message));
    const std::string painted = app.painted_codes(30);
    const std::string picture = joined(hard);
    EXPECT_EQ(painted.find('?'), std::string::npos) << "every cell painted: known or yellow";
    for (std::size_t i = 0; i < painted.size(); ++i) {
        // Whatever was deduced holds in every solution, so a known cell must match the picture the
        // clues came from, even if other pictures share those clues.
        ASSERT_TRUE(painted[i] == '5' || painted[i] == picture[i]) << "cell " << i << " is known wrong";
    }
    // Cancelling saves the partly solved grid too, open cells included.
    EXPECT_EQ(settings.disk_value(QStringLiteral("Saugarde_X30")).toStdString(), painted);
}

}  // namespace
}  // namespace nonogram::app::testing
