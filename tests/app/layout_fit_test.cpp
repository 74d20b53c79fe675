// The layouts scale with the window: at every size of a phone held upright each object stays
// inside the window, the keys and buttons a finger presses do not overlap, and at the default
// size they are at least finger-sized.
#include <gtest/gtest.h>

#include <ostream>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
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

// The part of an item a user can see: its rectangle in the window, cut by every clipping view
// it sits in (the tutorial's fields scroll inside their panel).
QRectF visible_rect(const QQuickItem& item) {
    QRectF rect = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    for (const QQuickItem* up = item.parentItem(); up != nullptr; up = up->parentItem()) {
        if (up->clip()) rect &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
    return rect;
}

// What a finger presses on a screen: the keypad's keys and its three buttons, or the buttons
// and fields the screen binds to.
QStringList pressed_objects(const std::string& screen) {
    QStringList names;
    if (screen != "Menu_principal" && screen != "Demo") {
        names = {"Key 0", "Key 1", "Key 2", "Key 3", "Key 4", "Key 5", "Key 6", "Key 7", "Key 8", "Key 9",
                 "Key dot", "Key delete", "Key next", "Key previous", "Calculer", "Menu", "Erase"};
        return names;
    }
    for (const screens::UiObjectName& object : screens::required_objects(screen)) {
        if (object.kind == screens::UiObjectKind::Button || object.kind == screens::UiObjectKind::Field) {
            names.append(QString::fromStdString(object.name));
        }
    }
    return names;
}

// Not cut by a scrolling view.
bool object_is_whole(const QQuickItem& item) {
    return visible_rect(item).size() == QSizeF(item.width(), item.height());
}

class LayoutFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LayoutFit, EveryObjectInsideTheWindowAndNoPressedOnesOverlap) {
    const FitCase& c = GetParam();
    SettingsFile settings;
    QSettings(settings.path(), QSettings::IniFormat).setValue(QStringLiteral("Demo"), 1);
    AppHarness app(settings.path(), c.screen);
    ASSERT_TRUE(app.started());
    app.session().window()->resize(c.window);
    ASSERT_TRUE(wait_until([&] { return app.session().screen_item()->size() == QSizeF(c.window); }));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(app.session().window()));  // the layouts follow the new size
    const QRectF window_rect(QPointF(0, 0), QSizeF(c.window));

    for (const screens::UiObjectName& object : screens::required_objects(c.screen)) {
        const QQuickItem* item = app.item(QString::fromStdString(object.name));
        ASSERT_NE(item, nullptr) << object.name;
        const QRectF rect = visible_rect(*item);
        if (rect.isEmpty()) continue;  // scrolled out of view
        EXPECT_TRUE(window_rect.contains(rect)) << object.name << " at " << rect.x() << "," << rect.y() << " "
                                                << rect.width() << "x" << rect.height();
    }

    const QStringList pressed = pressed_objects(c.screen);
    const bool default_size = c.window == QSize(450, 800);
    for (qsizetype i = 0; i < pressed.size(); ++i) {
        const QQuickItem* item = app.item(pressed[i]);
        ASSERT_NE(item, nullptr) << pressed[i].toStdString();
        const QRectF rect = visible_rect(*item);
        if (rect.isEmpty()) continue;
        if (default_size && object_is_whole(*item)) {
            EXPECT_GE(std::min(rect.width(), rect.height()), 40.0) << pressed[i].toStdString() << " is too small for a finger";
        }
        for (qsizetype j = i + 1; j < pressed.size(); ++j) {
            const QQuickItem* other = app.item(pressed[j]);
            ASSERT_NE(other, nullptr);
            EXPECT_FALSE(rect.intersects(visible_rect(*other))) << pressed[i].toStdString() << " overlaps "
                                                              << pressed[j].toStdString();
        }
    }
}

std::vector<FitCase> fit_cases() {
    std::vector<FitCase> cases;
    for (const char* screen : {"Menu_principal", "Niveau_X8", "Niveau_X10", "Niveau_X12", "SampleScene", "Demo"}) {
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

}  // namespace
}  // namespace nonogram::app::testing
