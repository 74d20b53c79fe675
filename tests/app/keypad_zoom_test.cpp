// The keypad screens of large grids on a small phone, through the real QML: the zoom buttons,
// pinching and Ctrl with the wheel zoom the grid and its clues together, a drag scrolls the grid
// under its clues (which stay at the board's edges), the focused line scrolls into view, and the
// keypad stays where it is.
#include <gtest/gtest.h>

#include <cmath>

#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app_harness.h"

namespace nonogram::app::testing {
namespace {

class Zoom : public ::testing::Test {
protected:
    void open(const char* screen) {
        app = std::make_unique<AppHarness>(settings.path(), screen);
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(app->resize_window(QSize(360, 640)));
    }
    QRectF rect(const char* name) const { return app->visible_rect(QString::fromLatin1(name)); }
    // The item's whole rectangle in the window, scrolled out of view or not.
    QRectF scene_rect(const char* name) const {
        const QQuickItem* item = app->item(QString::fromLatin1(name));
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    bool zoom_in_fully() {
        for (int i = 0; i < 20 && app->enabled("Zoom in"); ++i) {
            if (!app->click("Zoom in")) return false;
        }
        return !app->enabled("Zoom in");
    }
    // Not cut by the board's view: to a hundredth of a pixel, as the scene maps a scrolled item in
    // single precision.
    bool whole(const char* name) const {
        const QQuickItem* item = app->item(QString::fromLatin1(name));
        const QSizeF shown = rect(name).size();
        return std::abs(shown.width() - item->width()) < 0.01 && std::abs(shown.height() - item->height()) < 0.01;
    }

    SettingsFile settings;
    std::unique_ptr<AppHarness> app;
};

TEST_F(Zoom, ButtonsZoomTheGridUntilALineIsFingerWideAndBackToTheWholeGrid) {
    open("Niveau_X30");
    EXPECT_FALSE(app->enabled("Zoom out")) << "the whole grid is in view at first";
    EXPECT_TRUE(whole("Image1 (0)") && whole("Image1 (899)") && whole("Column 30") && whole("Row 30"));
    const QRectF key = rect("Key 5");
    const QRectF go = rect("Calculer");
    const double first_pitch = scene_rect("Column 2").x() - scene_rect("Column 1").x();

    ASSERT_TRUE(zoom_in_fully());
    // At the largest zoom each clue label is at least 44 px along its line.
    EXPECT_GE(scene_rect("Column 1").width(), 44.0);
    EXPECT_GE(scene_rect("Row 1").height(), 44.0);
    EXPECT_GE(scene_rect("Image1 (0)").width(), 44.0);
    EXPECT_EQ(rect("Key 5"), key) << "the keypad stays where it is";
    EXPECT_EQ(rect("Calculer"), go);
    EXPECT_FALSE(whole("Image1 (899)")) << "the grid no longer fits: the rest scrolls";
    EXPECT_TRUE(app->enabled("Zoom out"));

    for (int i = 0; i < 20 && app->enabled("Zoom out"); ++i) ASSERT_TRUE(app->click("Zoom out"));
    EXPECT_DOUBLE_EQ(scene_rect("Column 2").x() - scene_rect("Column 1").x(), first_pitch);
    EXPECT_TRUE(whole("Image1 (0)") && whole("Image1 (899)"));
}

TEST_F(Zoom, TheFocusedLineScrollsIntoView) {
    open("Niveau_X30");
    ASSERT_TRUE(zoom_in_fully());
    // Before the first column comes the last row, far below.
    ASSERT_FALSE(whole("Row 30"));
    ASSERT_TRUE(app->click("Key previous"));
    EXPECT_EQ(app->text("Texte_focus"), "Row 30:");
    EXPECT_TRUE(whole("Row 30"));
    EXPECT_TRUE(whole("Image2 (60)"));
    // The clue and its cells are one row: the first cell of row 30 stands level with its label.
    EXPECT_DOUBLE_EQ(scene_rect("Image1 (870)").y(), scene_rect("Row 30").y());
    app->press(Qt::Key_Tab);
    EXPECT_EQ(app->text("Texte_focus"), "Column 1:");
    EXPECT_TRUE(whole("Column 1"));
    EXPECT_TRUE(whole("Image2 (1)"));
    // Typed keys go on to the last column, whose label comes into view.
    app->press(Qt::Key_Left);
    app->press(Qt::Key_Left);
    app->press(Qt::Key_Left);
    EXPECT_EQ(app->text("Texte_focus"), "Row 28:");
    EXPECT_TRUE(whole("Row 28"));
}

TEST_F(Zoom, ADragScrollsTheGridUnderItsClues) {
    open("Niveau_X30x20");
    ASSERT_TRUE(zoom_in_fully());
    const QRectF key = rect("Key 0");
    const QRectF label = scene_rect("Column 4");
    const QRectF cell = scene_rect("Image1 (3)");
    const QRectF row_label = scene_rect("Row 2");
    const QRectF row_cell = scene_rect("Image1 (30)");

    // A finger drags the board up and to the left, from between the focus bar and the warning.
    QQuickWindow* window = app->session().window();
    const QPoint start((360 + 80) / 2, static_cast<int>(rect("Texte_valeur_case").bottom() + rect("Texte_avertissement").top()) / 2 + 40);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, start - QPoint(8 * step, 8 * step), 10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start - QPoint(80, 80), 10);
    ASSERT_TRUE(wait_until([&] { return scene_rect("Image1 (3)") != cell; }));

    // The grid moves under its clues, which follow it along their lines and stay at the board's
    // top and left edges.
    const QPointF moved = scene_rect("Image1 (3)").topLeft() - cell.topLeft();
    EXPECT_LT(moved.x(), -20.0);
    EXPECT_LT(moved.y(), -20.0);
    // To a hundredth of a pixel: a scroll is drawn in fractions.
    const auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
    };
    EXPECT_TRUE(near(scene_rect("Image1 (30)").topLeft() - row_cell.topLeft(), moved));
    EXPECT_TRUE(near(scene_rect("Column 4").topLeft() - label.topLeft(), QPointF(moved.x(), 0)))
        << "column clues follow across";
    EXPECT_TRUE(near(scene_rect("Row 2").topLeft() - row_label.topLeft(), QPointF(0, moved.y())))
        << "row clues follow down";
    EXPECT_EQ(rect("Key 0"), key);
}

// While the fingers move, the drawn grid is scaled; it is laid out anew for the zoom when they let
// go, so that a pinch on a large grid does not lay out every cell at every move.
TEST_F(Zoom, PinchingApartZoomsInAndTogetherZoomsOut) {
    open("Niveau_X20x30");
    const double first_width = scene_rect("Image1 (0)").width();
    const double first_layout_width = app->item("Image1 (0)")->width();
    // One touch screen for the whole run, as Qt registers it for good.
    static QPointingDevice* const touch = QTest::createTouchDevice();
    QQuickWindow* window = app->session().window();
    const QPoint centre = rect("Image1 (210)").center().toPoint();

    QTest::touchEvent(window, touch).press(0, centre - QPoint(10, 10)).press(1, centre + QPoint(10, 10));
    for (int step = 1; step <= 12; ++step) {
        QTest::touchEvent(window, touch)
            .move(0, centre - QPoint(10 + 6 * step, 10 + 6 * step))
            .move(1, centre + QPoint(10 + 6 * step, 10 + 6 * step));
        QTest::qWait(5);
    }
    EXPECT_GT(scene_rect("Image1 (0)").width(), 2 * first_width) << "drawn larger while the fingers move";
    EXPECT_EQ(app->item("Image1 (0)")->width(), first_layout_width) << "and laid out only once they let go";
    QTest::touchEvent(window, touch).release(0, centre - QPoint(82, 82)).release(1, centre + QPoint(82, 82));
    const double zoomed_width = scene_rect("Image1 (0)").width();
    EXPECT_GT(zoomed_width, 2 * first_width);
    EXPECT_GT(app->item("Image1 (0)")->width(), 2 * first_layout_width);
    EXPECT_TRUE(scene_rect("Image1 (210)").adjusted(-2, -2, 2, 2).contains(centre))
        << "the cell between the fingers comes back between them";
    EXPECT_TRUE(app->enabled("Zoom out"));

    QTest::touchEvent(window, touch).press(0, centre - QPoint(80, 80)).press(1, centre + QPoint(80, 80));
    for (int step = 1; step <= 12; ++step) {
        QTest::touchEvent(window, touch)
            .move(0, centre - QPoint(80 - 6 * step, 80 - 6 * step))
            .move(1, centre + QPoint(80 - 6 * step, 80 - 6 * step));
        QTest::qWait(5);
    }
    QTest::touchEvent(window, touch).release(0, centre - QPoint(8, 8)).release(1, centre + QPoint(8, 8));
    EXPECT_LT(scene_rect("Image1 (0)").width(), zoomed_width);
}

TEST_F(Zoom, CtrlAndTheWheelZoomAboutThePointer) {
    open("Niveau_X30");
    QQuickWindow* window = app->session().window();
    const QPointF at = rect("Image1 (465)").center();  // row 16, column 16
    const double first_width = scene_rect("Image1 (465)").width();
    for (int i = 0; i < 3; ++i) {
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
    }
    const QRectF cell = scene_rect("Image1 (465)");
    EXPECT_GT(cell.width(), 1.5 * first_width);
    // The cell under the pointer stays under it.
    EXPECT_TRUE(cell.adjusted(-2, -2, 2, 2).contains(at)) << cell.x() << "," << cell.y();
}

}  // namespace
}  // namespace nonogram::app::testing
