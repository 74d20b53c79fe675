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

class LayoutNames : public ::testing::TestWithParam<std::string> {};

// The layouts alone, with no screen object behind them: what they give is what the screens find.
TEST_P(LayoutNames, LayoutHoldsEveryRequiredObjectOfItsKind) {
    const std::string& screen = GetParam();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(450, 800);
    QuickUi ui;
    ScreenBridges bridges;
    QmlLayouts layouts(engine, *window.contentItem(), ui, bridges);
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
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    QuickUi ui;
    ScreenBridges bridges;
    QmlLayouts layouts(engine, *window.contentItem(), ui, bridges);
    ASSERT_TRUE(layouts.show_layout(screen));
    for (const screens::UiObjectName& object : screens::required_objects(screen)) {
        if (object.name.rfind("Row ", 0) == 0 || object.name.rfind("Column ", 0) == 0) {
            EXPECT_EQ(ui.text(object.name), "0") << object.name;
        }
    }
}

std::vector<std::string> screen_names() {
    std::vector<std::string> names;
    for (std::string_view name : screens::all_screen_names()) names.emplace_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutNames, ::testing::ValuesIn(screen_names()),
                         [](const ::testing::TestParamInfo<std::string>& row) { return row.param; });

TEST(Layouts, UnknownScreenNameShowsNothingAndKeepsTheShownLayout) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    QuickUi ui;
    ScreenBridges bridges;
    QmlLayouts layouts(engine, *window.contentItem(), ui, bridges);
    ASSERT_TRUE(layouts.show_layout("Niveau_X8"));
    QQuickItem* shown = layouts.current_item();
    EXPECT_FALSE(layouts.show_layout("Niveau_X9"));
    EXPECT_EQ(layouts.current_item(), shown);
    EXPECT_TRUE(ui.exists("Image1 (63)"));
}

}  // namespace
}  // namespace nonogram::app::testing
