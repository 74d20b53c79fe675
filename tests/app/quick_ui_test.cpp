// The Ui over a QML item tree: names inside Repeater delegates are found, every operation reaches
// its item, and names the tree does not hold are ignored.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "app/quick_ui.h"

namespace nonogram::app::testing {
namespace {

// The delegates give their rectangles a name made from the index, so a model of 3 yields "Cell 0"
// to "Cell 2", each one level below its delegate. "Label" is there twice on purpose, with
// different texts, to show which one a lookup returns.
constexpr char tree_qml[] = R"(
import QtQuick
import QtQuick.Controls.Basic
Item {
    width: 300; height: 300
    Text { objectName: "Label"; text: "0" }
    Column {
        y: 40
        Repeater {
            model: 3
            Item {
                required property int index
                width: 20; height: 20
                Rectangle { objectName: "Cell " + index; width: 10; height: 10; color: "grey" }
            }
        }
    }
    TextField { objectName: "Field"; y: 150; width: 100; text: "12" }
    Button { objectName: "Button"; y: 200; text: "Go" }
    Text { objectName: "Label"; y: 250; text: "second of the name" }
}
)";

class QuickUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        component = std::make_unique<QQmlComponent>(&engine);
        component->setData(tree_qml, QUrl(QStringLiteral("qrc:/tree.qml")));
        root.reset(qobject_cast<QQuickItem*>(component->create()));
        // create() gives null when the QML has an error, and the component then holds the reason.
        // The assert keeps the next lines from using a null root.
        ASSERT_NE(root, nullptr) << component->errorString().toStdString();
        // This sets only the visual parent, which puts the tree in the window. The unique_ptr
        // still owns the root.
        root->setParentItem(window.contentItem());
        // Has to come after create(), since the Repeater's items and their names do not exist
        // before it.
        ui.index(root.get());
    }

    // Members are destroyed from the last to the first, so the items go before the component, the
    // window and the engine they depend on. Keep this order.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QQuickItem> root;
    QuickUi ui;
};

TEST_F(QuickUiTest, FindsItemsMadeByARepeater) {
    for (const char* name : {"Cell 0", "Cell 1", "Cell 2", "Label", "Field", "Button"}) {
        EXPECT_TRUE(ui.exists(name)) << name;
    }
    EXPECT_FALSE(ui.exists("Cell 3"));
    EXPECT_EQ(ui.text("Label"), "0") << "the first item of a name in the tree wins";
}

TEST_F(QuickUiTest, EveryOperationReachesItsItem) {
    ui.set_text("Label", "3.1");
    EXPECT_EQ(ui.text("Label"), "3.1");
    ui.set_text("Field", "7é");
    EXPECT_EQ(ui.text("Field"), "7é") << "texts cross as UTF-8";

    ui.set_color("Cell 1", {32, 217, 248, 111});
    // All four numbers differ, so swapped channels or a lost alpha of 111 would show.
    EXPECT_EQ(ui.item("Cell 1")->property("color").value<QColor>(), QColor(32, 217, 248, 111));

    ui.set_outline("Cell 0", {230, 0, 230, 255});
    // The border of a Rectangle is an object of its own behind the "border" property, so its
    // colour is read in two steps.
    const auto* border = ui.item("Cell 0")->property("border").value<QObject*>();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->property("color").value<QColor>(), QColor(230, 0, 230, 255));
    ui.set_outline("Label", {230, 0, 230, 255});  // a text has no border: nothing happens

    ui.set_interactive("Button", false);
    EXPECT_FALSE(ui.item("Button")->isEnabled());
    ui.set_interactive("Button", true);
    EXPECT_TRUE(ui.item("Button")->isEnabled());

    ui.set_visible("Cell 2", false);
    EXPECT_FALSE(ui.item("Cell 2")->isVisible());
}

TEST_F(QuickUiTest, ActivatingAFieldFocusesItAndSelectsItsText) {
    // The other tests leave the window hidden, but active focus needs a window that is really on
    // screen.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui.activate_field("Field");
    QQuickItem* field = ui.item("Field");
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(field->property("selectedText").toString(), "12");
}

// The calls that return nothing have no result to compare: the test passes if they all come back
// without a crash.
TEST_F(QuickUiTest, NamesTheTreeLacksAreIgnored) {
    EXPECT_EQ(ui.text("Nothing"), std::nullopt);
    EXPECT_EQ(ui.text("Cell 0"), std::nullopt) << "a rectangle has no text";
    ui.set_text("Nothing", "1");
    ui.set_color("Nothing", {0, 0, 0, 255});
    ui.set_outline("Nothing", {0, 0, 0, 255});
    ui.set_interactive("Nothing", false);
    ui.set_visible("Nothing", false);
    ui.activate_field("Nothing");
    ui.activate_field("Label");  // not a field: takes the focus, nothing to select
    SUCCEED();
}

TEST_F(QuickUiTest, DestroyedItemsAndAClearedIndexFindNothing) {
    // The item goes behind the Ui's back, without a new call of index(), so the lookup itself must
    // notice that it is gone.
    delete ui.item("Field");
    EXPECT_FALSE(ui.exists("Field"));
    ui.set_text("Field", "1");
    // The labels still exist in the tree at this point. They are not found because the index was
    // emptied.
    ui.index(nullptr);
    EXPECT_FALSE(ui.exists("Label"));
}

}  // namespace
}  // namespace nonogram::app::testing
