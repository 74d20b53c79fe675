// The keypad screens and the tutorial on phones of 320, 360 and 390 px, through the real QML:
// a large grid zoomed until its cells can be tapped keeps every shown cell's row and column clue
// on screen at a readable size, a press anywhere on a small grid's cells explains a cell, the
// printed grid is readable or gives way, and every tutorial instruction is read whole. Each case
// writes its pictures into <build>/screenshots (phone_<width>_...).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include <QDir>
#include <QImage>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "app_harness.h"
#include "app_puzzles.h"
#include "screens/kept_clues.h"

namespace nonogram::app::testing {
namespace {

// The least size of a clue digit on a grid whose cells are large enough to tap, and that size.
constexpr double readable_font = 11;
constexpr double tappable_pitch = 24;

struct Phone {
    QSize window;
};

void PrintTo(const Phone& phone, std::ostream* out) { *out << phone.window.width() << "x" << phone.window.height(); }

std::string name_of(const Phone& phone) {
    return std::to_string(phone.window.width()) + "x" + std::to_string(phone.window.height());
}

// The first text item of a tree, the item itself included.
const QQuickItem* first_text(const QQuickItem& item) {
    if (item.property("fontInfo").isValid()) return &item;
    for (const QQuickItem* child : item.childItems()) {
        if (const QQuickItem* found = first_text(*child)) return found;
    }
    return nullptr;
}

// The size of the text an item shows: the font of its text as fitted to its room.
double shown_font(const QQuickItem& item) {
    const QQuickItem* text = first_text(item);
    if (text == nullptr) return 0;
    return text->property("fontInfo").value<QJSValue>().property(QStringLiteral("pixelSize")).toNumber();
}

// The part of the window the item's clipping views show.
QRectF clip_rect(const QQuickItem& item) {
    QRectF shown(-1e9, -1e9, 2e9, 2e9);
    for (const QQuickItem* up = item.parentItem(); up != nullptr; up = up->parentItem()) {
        if (up->clip()) shown &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
    return shown;
}

// Where text of `length` is placed in `room` by an alignment of `align` (of `start`, `middle`
// and `end`).
double aligned(int align, int middle, int end, double room, double length) {
    if ((align & end) != 0) return room - length;
    if ((align & middle) != 0) return (room - length) / 2;
    return 0;
}

// What a label's text covers in the window: its lines, placed in its text item as aligned there.
QRectF text_rect(const QQuickItem& label) {
    const QQuickItem* text = first_text(label);
    const double width = text->property("contentWidth").toDouble();
    const double height = text->property("contentHeight").toDouble();
    const double x =
        aligned(text->property("horizontalAlignment").toInt(), Qt::AlignHCenter, Qt::AlignRight, text->width(), width);
    const double y =
        aligned(text->property("verticalAlignment").toInt(), Qt::AlignVCenter, Qt::AlignBottom, text->height(), height);
    return text->mapRectToScene(QRectF(x, y, width, height));
}

// A scroll bar shown in the tree, which tells a reader that there is more.
bool shows_scroll_bar(const QQuickItem& item) {
    if (QString::fromLatin1(item.metaObject()->className()).contains(QLatin1String("ScrollBar")))
        return item.isVisible() && item.opacity() > 0 && !visible_rect(item).isEmpty();
    const QList<QQuickItem*> children = item.childItems();
    return std::any_of(children.begin(), children.end(),
                       [](const QQuickItem* child) { return shows_scroll_bar(*child); });
}

class PhoneBoard : public ::testing::TestWithParam<Phone> {
protected:
    // Opens the screen with the clues of `picture` kept, as if typed on an earlier visit.
    void open(const char* screen, const QString& size_text, const std::vector<std::string>& picture) {
        finish_tutorial(settings);
        screens::KeptClues clues;
        clues.rows = row_clues_of(picture);
        clues.columns = column_clues_of(picture);
        const std::string kept = screens::encode_kept_clues(clues);
        QSettings(settings.path(), QSettings::IniFormat)
            .setValue(QStringLiteral("Indices_X") + size_text, QString::fromStdString(kept));
        app = std::make_unique<AppHarness>(settings.path(), screen);
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(app->resize_window(GetParam().window));
    }
    void shoot(const char* what) {
        ASSERT_TRUE(QQuickTest::qWaitForPolish(app->session().window()));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(NONOGRAM_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(NONOGRAM_SCREENSHOT_DIR "/phone_") +
                             QString::fromStdString(name_of(GetParam())) + QLatin1Char('_') + QLatin1String(what) +
                             QStringLiteral(".png");
        const QImage image = app->session().window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
    QQuickItem* item(const QString& name) const { return app->item(name); }
    // The item's whole rectangle in the window, scrolled out of view or not.
    QRectF scene_rect(const QString& name) const {
        const QQuickItem* found = item(name);
        return found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
    }
    bool whole(const QString& name) const {
        const QRectF shown = app->visible_rect(name);
        const QRectF all = scene_rect(name);
        return std::abs(shown.width() - all.width()) < 0.5 && std::abs(shown.height() - all.height()) < 0.5;
    }
    // The smallest clue digits of the grid, of its labels in view.
    double smallest_clue_font(int columns, int rows) const {
        double smallest = 1000;
        for (int k = 1; k <= std::max(columns, rows); ++k) {
            for (const QString& label : {QStringLiteral("Column %1").arg(k), QStringLiteral("Row %1").arg(k)}) {
                if (k > (label.startsWith(QLatin1Char('C')) ? columns : rows) || !whole(label)) continue;
                smallest = std::min(smallest, shown_font(*item(label)));
            }
        }
        return smallest;
    }
    // Where the clue areas end in the window: the inner edge of the focus marks of the lines shown.
    QPointF cells_corner(int columns, int rows) const {
        QPointF corner(0, 0);
        for (int k = 1; k <= std::max(columns, rows); ++k) {
            const QRectF column_mark = app->visible_rect(QStringLiteral("Image2 (%1)").arg(k));
            const QRectF row_mark = app->visible_rect(QStringLiteral("Image2 (%1)").arg(columns + k));
            if (k <= columns && !column_mark.isEmpty()) corner.setY(std::max(corner.y(), column_mark.bottom()));
            if (k <= rows && !row_mark.isEmpty()) corner.setX(std::max(corner.x(), row_mark.right()));
        }
        return corner;
    }
    // Every cell shown clear of the clue areas has the whole text of its row's and its column's
    // clue in view, at the readable size; at least 25 cells are shown so.
    void check_shown_cells(const char* focus, int columns, int rows) const {
        const QPointF corner = cells_corner(columns, rows);
        int shown = 0;
        QStringList out_of_view;
        QStringList small;
        for (int index = 0; index < columns * rows; ++index) {
            const QString cell = QStringLiteral("Image1 (%1)").arg(index);
            const QRectF rect = scene_rect(cell);
            if (!whole(cell) || rect.top() < corner.y() || rect.left() < corner.x()) continue;
            ++shown;
            for (const QString& label : {QStringLiteral("Row %1").arg(index / columns + 1),
                                         QStringLiteral("Column %1").arg(index % columns + 1)}) {
                // What a reader reads: the label's text, wherever its box ends.
                const QRectF text = text_rect(*item(label));
                const bool in_view = clip_rect(*item(label)).adjusted(-0.01, -0.01, 0.01, 0.01).contains(text);
                if (!in_view && !out_of_view.contains(label)) out_of_view.append(label);
                if (shown_font(*item(label)) < readable_font && !small.contains(label)) small.append(label);
            }
        }
        EXPECT_GE(shown, 25) << focus << ": too few cells shown clear of the clues";
        EXPECT_TRUE(out_of_view.isEmpty())
            << focus
            << ": the clues of shown cells out of view: " << out_of_view.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(small.isEmpty()) << focus << ": clues under " << readable_font
                                     << " px: " << small.join(QStringLiteral(", ")).toStdString();
    }
    // The printed grid's font as shown, or where it gives way to the count, that.
    std::string printed_grid_font() const {
        return item("Resultats")->isVisible() ? std::to_string(shown_font(*item("Resultats"))) : "count shown";
    }
    double pitch() const { return scene_rect("Image1 (1)").x() - scene_rect("Image1 (0)").x(); }
    bool zoom_in_until_tappable() {
        for (int i = 0; i < 20 && pitch() < tappable_pitch; ++i) {
            if (!app->click("Zoom in")) return false;
        }
        return QQuickTest::qWaitForPolish(app->session().window()) && pitch() >= tappable_pitch;
    }

    SettingsFile settings;
    std::unique_ptr<AppHarness> app;
};

// A line's clue and its cells at once: every cell of a 30 x 30 shown clear of the clue areas has
// the whole text of its row's and its column's clue on screen, at 11 px at least, wherever the
// grid is scrolled (here to the focused line in its middle, row 16, then column 16).
TEST_P(PhoneBoard, ZoomedUntilCellsCanBeTappedEveryShownCellKeepsItsCluesInView) {
    ASSERT_NO_FATAL_FAILURE(open("Niveau_X30", QStringLiteral("30"), heart_30));
    ASSERT_TRUE(app->click("Calculer"));
    ASSERT_NO_FATAL_FAILURE(shoot("30x30_solved"));
    RecordProperty("fitted_cell_px", std::to_string(pitch() - 1));
    RecordProperty("fitted_clue_px", std::to_string(smallest_clue_font(30, 30)));
    RecordProperty("printed_grid_px", printed_grid_font());
    ASSERT_TRUE(zoom_in_until_tappable());
    // From Column 1, back through the rows from the last: row 16.
    for (int k = 0; k < 15; ++k) ASSERT_TRUE(app->click("Key previous"));
    ASSERT_EQ(app->text("Texte_focus"), "Row 16:");
    ASSERT_NO_FATAL_FAILURE(shoot("30x30_tappable_row16"));
    RecordProperty("tappable_cell_px", std::to_string(pitch() - 1));
    RecordProperty("tappable_clue_px", std::to_string(smallest_clue_font(30, 30)));

    check_shown_cells("row 16", 30, 30);
    EXPECT_TRUE(whole("Row 16"));
    ASSERT_TRUE(app->click("Column 16"));
    ASSERT_EQ(app->text("Texte_focus"), "Column 16:");
    check_shown_cells("column 16", 30, 30);
    EXPECT_TRUE(whole("Column 16"));
    ASSERT_NO_FATAL_FAILURE(shoot("30x30_tappable_column16"));
}

// The 15 x 15 after a solve: its fitted cells and clues, and Why on a press that lands on the grid
// line between two cells, as a finger's often does on 15 px cells: the nearer cell is explained.
TEST_P(PhoneBoard, FifteenByFifteenSolvedAndWhyOnAPressBetweenTwoCells) {
    ASSERT_NO_FATAL_FAILURE(open("SampleScene", QStringLiteral("15"), boat_15));
    ASSERT_TRUE(app->click("Calculer"));
    ASSERT_NO_FATAL_FAILURE(shoot("15x15_solved"));
    RecordProperty("fitted_cell_px", std::to_string(pitch() - 1));
    RecordProperty("fitted_clue_px", std::to_string(smallest_clue_font(15, 15)));
    RecordProperty("printed_grid_px", printed_grid_font());
    EXPECT_GE(shown_font(*item("Column 1")), 12.0);
    EXPECT_GE(shown_font(*item("Row 1")), 12.0);

    ASSERT_TRUE(app->click("Why"));
    const std::string prompt = app->text("Explanation").toStdString();
    // The grid line right of the cell at row 8, column 7, a third of a pitch below its top.
    const QRectF cell = scene_rect("Image1 (111)");
    const QPoint between(static_cast<int>(std::ceil(cell.right())), static_cast<int>(cell.top() + cell.height() / 3));
    QTest::mouseClick(app->session().window(), Qt::LeftButton, Qt::NoModifier, between);
    EXPECT_NE(app->text("Explanation").toStdString(), prompt) << "a press between two cells explains neither";
    ASSERT_NO_FATAL_FAILURE(shoot("15x15_why"));
}

// Every instruction of the tutorial is read whole: its text fits its box at 12 px at least, or
// the box shows a scroll bar and scrolls to its end.
TEST_P(PhoneBoard, EveryTutorialInstructionFitsOrVisiblyScrolls) {
    SettingsFile fresh;
    app = std::make_unique<AppHarness>(fresh.path(), "Demo");
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(app->resize_window(GetParam().window));
    ASSERT_NO_FATAL_FAILURE(shoot("tutorial_step1"));
    const auto check = [&](const char* step, const char* box_name) {
        const QQuickItem* box = item(QString::fromLatin1(box_name));
        ASSERT_NE(box, nullptr);
        const QQuickItem* text = first_text(*box);
        ASSERT_NE(text, nullptr);
        EXPECT_GE(shown_font(*text), 12.0) << step;
        const double room = visible_rect(*text).height();
        if (text->height() <= room + 0.5) return;
        EXPECT_TRUE(shows_scroll_bar(*box))
            << step << " shows " << room << " of its " << text->height() << " px with no sign that it scrolls";
    };
    check("step 1", "Step1");
    ASSERT_TRUE(app->click("Example"));
    ASSERT_TRUE(app->click("Next"));
    check("step 2", "Step1");
    ASSERT_TRUE(app->click("Calculer"));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(app->session().window()));
    check("the colour key", "Colour key");
    ASSERT_NO_FATAL_FAILURE(shoot("tutorial_solved"));
}

// In a window shorter than any phone's (a split screen), the first instruction is longer than its
// box: it scrolls, with its bar shown, at its readable font.
TEST(ShortWindow, TheFirstTutorialInstructionScrollsWithABar) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.resize_window(QSize(280, 400)));
    const QQuickItem* box = app.item("Step1");
    const QQuickItem* text = first_text(*box);
    EXPECT_GE(shown_font(*text), 12.0);
    EXPECT_GT(text->height(), visible_rect(*text).height() + 1) << "the instruction fits after all";
    EXPECT_TRUE(shows_scroll_bar(*box));
}

INSTANTIATE_TEST_SUITE_P(Widths, PhoneBoard,
                         ::testing::Values(Phone{QSize(320, 568)}, Phone{QSize(360, 640)}, Phone{QSize(390, 844)}),
                         [](const ::testing::TestParamInfo<Phone>& row) { return "At_" + name_of(row.param); });

}  // namespace
}  // namespace nonogram::app::testing
