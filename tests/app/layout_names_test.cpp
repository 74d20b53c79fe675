// Every layout provides every UI object its screen looks up or binds to, each of the right kind.
#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <string>

#include "app/qml_layouts.h"
#include "app/quick_ui.h"
#include "app/screen_bridges.h"
#include "engine/size_table.h"
#include "screens/layout_names.h"

namespace nonogram::app::testing {
namespace {

using screens::UiObjectKind;

// Whether an item can serve as an object of that kind for the screens.
std::string kind_problem(QQuickItem& item, UiObjectKind kind) {
    const QMetaObject& meta = *item.metaObject();
    switch (kind) {
    case UiObjectKind::Label:
        if (meta.indexOfProperty("text") < 0) return "a label without text";
        break;
    case UiObjectKind::Field:
        if (meta.indexOfProperty("text") < 0 || meta.indexOfMethod("selectAll()") < 0) return "not a text field";
        break;
    case UiObjectKind::Image:
        if (meta.indexOfProperty("color") < 0) return "an image without a colour";
        break;
    case UiObjectKind::Button:
        if (meta.indexOfSignal("clicked()") < 0) return "not a button";
        break;
    case UiObjectKind::Group:
        break;
    }
    if (item.width() <= 0 || item.height() <= 0) return "of no size";
    return {};
}

// The layouts alone in a window of their own, with no screen object behind them.
class Layouts : public ::testing::Test {
protected:
    static QQmlEngine& with_app_imports(QQmlEngine& engine) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        return engine;
    }
    QQmlEngine engine;
    QQuickWindow window;
    QuickUi ui;
    ScreenBridges bridges;
    QmlLayouts layouts{with_app_imports(engine), *window.contentItem(), ui, bridges};
};

class LayoutNames : public Layouts, public ::testing::WithParamInterface<std::string> {};

// The layouts alone, with no screen object behind them: what they give is what the screens find.
TEST_P(LayoutNames, LayoutHoldsEveryRequiredObjectOfItsKind) {
    const std::string& screen = GetParam();
    window.resize(450, 800);
    window.contentItem()->setSize(QSizeF(450, 800));
    ASSERT_TRUE(layouts.show_layout(screen)) << layouts.errors().join('\n').toStdString();
    // The layouts place their items when the window polishes them, before the first frame.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));

    const std::vector<screens::UiObjectName> required = screens::required_objects(screen);
    ASSERT_FALSE(required.empty());
    for (const screens::UiObjectName& object : required) {
        QQuickItem* item = ui.item(object.name);
        ASSERT_NE(item, nullptr) << "missing " << object.name;
        const std::string problem = kind_problem(*item, object.kind);
        EXPECT_TRUE(problem.empty()) << object.name << " is " << problem;
    }
}

TEST_P(LayoutNames, ClueLabelsStartAtZero) {
    const std::string& screen = GetParam();
    ASSERT_TRUE(layouts.show_layout(screen));
    for (const screens::UiObjectName& object : screens::required_objects(screen)) {
        if (object.name.rfind("Row ", 0) == 0 || object.name.rfind("Column ", 0) == 0) {
            EXPECT_EQ(ui.text(object.name), "0") << object.name;
        }
    }
}

// The screens with names of their own, and keypad grids of the smallest, the largest and the
// longest and widest shapes, with others between.
std::vector<std::string> screen_names() {
    std::vector<std::string> names;
    for (std::string_view name : screens::all_screen_names()) names.emplace_back(name);
    for (const char* name : {"Niveau_X2", "Niveau_X9", "Niveau_X20", "Niveau_X30", "Niveau_X30x20", "Niveau_X20x30",
                             "Niveau_X2x30", "Niveau_X30x2", "Niveau_X7x13"}) {
        names.emplace_back(name);
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutNames, ::testing::ValuesIn(screen_names()),
                         [](const ::testing::TestParamInfo<std::string>& row) { return row.param; });

// Every keypad screen of the size table has the keypad layout, built for its own grid.
TEST_F(Layouts, EveryKeypadScreenIsTheKeypadLayoutOfItsGrid) {
    const std::vector<std::string> names = screens::keypad_screen_names();
    ASSERT_EQ(names.size(), 29u * 29u);
    for (const std::string& name : names) {
        const std::optional<KeypadSize> size = keypad_size_for_screen(name);
        ASSERT_TRUE(size.has_value()) << name;
        const std::optional<screens::ScreenLayout> layout = screens::layout_of(name);
        ASSERT_TRUE(layout.has_value()) << name;
        EXPECT_EQ(layout->kind, screens::LayoutKind::Keypad) << name;
        EXPECT_EQ(layout->width, size->width()) << name;
        EXPECT_EQ(layout->height, size->height()) << name;
    }
    for (std::string_view name : {"Niveau_X31", "Niveau_X1", "Niveau_X8x8", "Niveau_X15", "Niveau_X08", ""}) {
        EXPECT_FALSE(screens::layout_of(name).has_value()) << name;
    }
    EXPECT_EQ(screens::layout_of("Size_choice")->kind, screens::LayoutKind::SizeChoice);
    EXPECT_EQ(screens::layout_of("Demo")->kind, screens::LayoutKind::Tutorial);
    EXPECT_EQ(screens::layout_of("Menu_principal")->kind, screens::LayoutKind::Menu);
}

// The keypad layout of a grid has exactly its cells, focus images and clue labels: none of a
// larger grid left over.
TEST_F(Layouts, KeypadLayoutHoldsNoObjectsBeyondItsGrid) {
    ASSERT_TRUE(layouts.show_layout("Niveau_X30x20"));
    EXPECT_TRUE(ui.exists("Image1 (599)"));
    EXPECT_FALSE(ui.exists("Image1 (600)"));
    EXPECT_TRUE(ui.exists("Image2 (50)"));
    EXPECT_FALSE(ui.exists("Image2 (51)"));
    EXPECT_TRUE(ui.exists("Column 30"));
    EXPECT_FALSE(ui.exists("Column 31"));
    EXPECT_TRUE(ui.exists("Row 20"));
    EXPECT_FALSE(ui.exists("Row 21"));
    // Focus images 1..30 stand above the columns, 31..50 beside the rows, each at its line.
    auto centre = [this](const std::string& name) {
        const QQuickItem* item = ui.item(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    };
    for (int k = 1; k <= 30; ++k) {
        const QPointF mark = centre(screens::focus_image_name(k));
        const QPointF cell = centre(screens::cell_image_name(k - 1));
        EXPECT_NEAR(mark.x(), cell.x(), 1.0) << k;
        EXPECT_LT(mark.y(), cell.y()) << k;
    }
    for (int r = 1; r <= 20; ++r) {
        const QPointF mark = centre(screens::focus_image_name(30 + r));
        const QPointF cell = centre(screens::cell_image_name((r - 1) * 30));
        EXPECT_NEAR(mark.y(), cell.y(), 1.0) << r;
        EXPECT_LT(mark.x(), cell.x()) << r;
    }
}

TEST_F(Layouts, UnknownScreenNameShowsNothingAndKeepsTheShownLayout) {
    ASSERT_TRUE(layouts.show_layout("Niveau_X8"));
    QQuickItem* shown = layouts.current_item();
    EXPECT_FALSE(layouts.show_layout("Niveau_X31"));
    EXPECT_FALSE(layouts.show_layout("Niveau_X8x8"));
    EXPECT_EQ(layouts.current_item(), shown);
    EXPECT_TRUE(ui.exists("Image1 (63)"));
}

}  // namespace
}  // namespace nonogram::app::testing
