// The layouts scale with the window: at every size of a phone held upright each object stays
// inside the window, the things a finger presses do not overlap, at the default size they are
// at least finger-sized and on a 360 x 640 phone at least 44 px; clue numbers stay readable.
#include <gtest/gtest.h>

#include <ostream>

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include "app_harness.h"
#include "screens/layout_names.h"

namespace nonogram::app::testing {
namespace {

struct FitCase {
    const char* screen;
    QSize window;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.screen << " at " << c.window.width() << "x" << c.window.height();
}

bool is_keypad_screen(const std::string& screen) {
    return screens::layout_of(screen).has_value() && screens::layout_of(screen)->kind == screens::LayoutKind::Keypad;
}

// What a finger presses on a screen: the buttons and fields the screen binds to; on a keypad
// screen also the keypad's keys, the zoom buttons, and every clue label and focus image (each
// moves the focus to its line).
QStringList pressed_objects(const std::string& screen) {
    QStringList names;
    if (is_keypad_screen(screen)) {
        names = {"Key 0", "Key 1", "Key 2", "Key 3", "Key 4", "Key 5", "Key 6", "Key 7", "Key 8", "Key 9",
                 "Key dot", "Key delete", "Key next", "Key previous", "Zoom in", "Zoom out"};
    }
    for (const screens::UiObjectName& object : screens::required_objects(screen)) {
        const bool line_object = object.name.rfind("Row ", 0) == 0 || object.name.rfind("Column ", 0) == 0 ||
                                 object.name.rfind("Image2 (", 0) == 0;
        if (object.kind == screens::UiObjectKind::Button || object.kind == screens::UiObjectKind::Field ||
            line_object) {
            names.append(QString::fromStdString(object.name));
        }
    }
    return names;
}

// The clue labels and focus images sit on the zoomable board: their size is the grid's, not a
// button's.
bool is_board_object(const QString& name) {
    return name.startsWith(QLatin1String("Row ")) || name.startsWith(QLatin1String("Column ")) ||
           name.startsWith(QLatin1String("Image2 ("));
}

// Not cut by a scrolling view.
bool object_is_whole(const QQuickItem& item) {
    return visible_rect(item).size() == QSizeF(item.width(), item.height());
}

class LayoutFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LayoutFit, EveryObjectInsideTheWindowAndNoPressedOnesOverlap) {
    const FitCase& c = GetParam();
    SettingsFile settings;
    finish_tutorial(settings);
    AppHarness app(settings.path(), c.screen);
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.resize_window(c.window));
    const QRectF window_rect(QPointF(0, 0), QSizeF(c.window));

    for (const screens::UiObjectName& object : screens::required_objects(c.screen)) {
        const QQuickItem* item = app.item(QString::fromStdString(object.name));
        ASSERT_NE(item, nullptr) << object.name;
        const QRectF rect = visible_rect(*item);
        if (rect.isEmpty()) continue;  // scrolled out of view
        EXPECT_TRUE(window_rect.contains(rect)) << object.name << " at " << rect.x() << "," << rect.y() << " "
                                                << rect.width() << "x" << rect.height();
    }

    // What the screen hides (the erase question) cannot be pressed, nor overlap what can.
    QStringList pressed;
    for (const QString& name : pressed_objects(c.screen)) {
        const QQuickItem* item = app.item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        if (item->isVisible() && !visible_rect(*item).isEmpty()) pressed.append(name);
    }
    const bool default_size = c.window == QSize(450, 800);
    const bool small_phone = c.window == QSize(360, 640);
    std::vector<QRectF> rects;
    for (const QString& name : pressed) rects.push_back(visible_rect(*app.item(name)));
    for (qsizetype i = 0; i < pressed.size(); ++i) {
        const QQuickItem& item = *app.item(pressed[i]);
        const QRectF& rect = rects[static_cast<std::size_t>(i)];
        const double side = std::min(rect.width(), rect.height());
        if (!is_board_object(pressed[i]) && object_is_whole(item)) {
            if (default_size) {
                EXPECT_GE(side, 40.0) << pressed[i].toStdString() << " is too small for a finger";
            }
            if (small_phone) {
                EXPECT_GE(side, 44.0) << pressed[i].toStdString() << " is under 44 px on a small phone";
            }
        }
        for (qsizetype j = i + 1; j < pressed.size(); ++j) {
            EXPECT_FALSE(rect.intersects(rects[static_cast<std::size_t>(j)]))
                << pressed[i].toStdString() << " overlaps " << pressed[j].toStdString();
        }
    }
}

std::vector<FitCase> fit_cases() {
    std::vector<FitCase> cases;
    for (const char* screen : {"Menu_principal", "Size_choice", "Niveau_X8", "Niveau_X10", "Niveau_X12", "SampleScene",
                               "Demo", "Niveau_X2", "Niveau_X20", "Niveau_X30", "Niveau_X30x20", "Niveau_X20x30",
                               "Niveau_X2x30"}) {
        for (QSize size : {QSize(450, 800), QSize(360, 640), QSize(1080, 1920), QSize(450, 700), QSize(480, 800)}) {
            cases.push_back({screen, size});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutFit, ::testing::ValuesIn(fit_cases()),
                         [](const ::testing::TestParamInfo<FitCase>& row) {
                             return std::string(row.param.screen) + "_at_" + std::to_string(row.param.window.width()) +
                                    "x" + std::to_string(row.param.window.height());
                         });

class EraseQuestionFit : public ::testing::TestWithParam<const char*> {};

// Shown, the question's two buttons are finger-sized on a small phone, inside the window, apart.
TEST_P(EraseQuestionFit, ItsButtonsAreFingerSizedOnASmallPhone) {
    SettingsFile settings;
    AppHarness app(settings.path(), GetParam());
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.resize_window(QSize(360, 640)));
    ASSERT_TRUE(app.click("Erase"));
    ASSERT_TRUE(app.item("Erase question")->isVisible());
    const QRectF yes = app.visible_rect("Erase yes");
    const QRectF no = app.visible_rect("Erase no");
    const QRectF text = app.visible_rect("Erase question text");
    for (const QRectF& rect : {yes, no, text}) EXPECT_TRUE(QRectF(0, 0, 360, 640).contains(rect));
    EXPECT_GE(std::min(yes.width(), yes.height()), 44.0);
    EXPECT_GE(std::min(no.width(), no.height()), 44.0);
    EXPECT_FALSE(yes.intersects(no));
    EXPECT_FALSE(text.intersects(yes) || text.intersects(no));
}

INSTANTIATE_TEST_SUITE_P(Screens, EraseQuestionFit, ::testing::Values("Niveau_X8", "Niveau_X30"),
                         [](const ::testing::TestParamInfo<const char*>& row) { return std::string(row.param); });

// The pixel size of the text a clue label shows; 0 when the text had to shrink to its room.
double clue_font(AppHarness& app, const QString& label) {
    for (QQuickItem* child : app.item(label)->childItems()) {
        const QVariant font = child->property("font");
        if (!font.isValid()) continue;
        if (child->implicitWidth() > child->width() + 0.5) return 0;
        return font.value<QFont>().pixelSize();
    }
    return 0;
}

// On a 360 px wide phone the 15x15 clues keep 12 px numbers, however long the clues typed.
TEST(ClueFont, FifteenByFifteenCluesAreAtLeast12PxOnASmallPhone) {
    SettingsFile settings;
    AppHarness app(settings.path(), "SampleScene");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.resize_window(QSize(360, 640)));
    EXPECT_GE(clue_font(app, "Column 1"), 12.0);
    EXPECT_GE(clue_font(app, "Row 1"), 12.0);
    const double start_cell = app.item("Image1 (0)")->width();

    // The longest clues there are: eight blocks of one, on column 1 and on row 1.
    ASSERT_TRUE(app.type_on_keypad("1.1.1.1.1.1.1.1"));
    for (int k = 0; k < 15; ++k) ASSERT_TRUE(app.click("Key next"));
    ASSERT_TRUE(app.type_on_keypad("1.1.1.1.1.1.1.1"));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(app.session().window()));
    EXPECT_GE(clue_font(app, "Column 1"), 12.0);
    EXPECT_GE(clue_font(app, "Row 1"), 12.0);
    // The room they need comes from the cells, and all of it stays in view.
    EXPECT_LT(app.item("Image1 (0)")->width(), start_cell);
    for (const char* name : {"Column 1", "Row 1", "Image1 (0)", "Image1 (224)"}) {
        EXPECT_TRUE(object_is_whole(*app.item(name))) << name;
    }
}

}  // namespace
}  // namespace nonogram::app::testing
