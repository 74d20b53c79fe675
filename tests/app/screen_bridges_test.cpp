// The typed objects the layouts call: each bridge has one method per row of its layout's
// operations in the screens' table and runs that row, each layout calls only operations its own
// bridge has, a call of one that the shown screen lacks is a warning that names both, a layout
// that calls a method its bridge does not have is an error the tests see, and the keypad layout
// takes its focus colours from the screens.
#include <gtest/gtest.h>

#include <QFile>
#include <QMetaMethod>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "app_harness.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/screen_operations.h"

namespace nonogram::app::testing {
namespace {

// The static meta-object describes the bridge class by itself, so the check needs no bridge object
// and no running app.
struct LayoutCase {
    const char* file;
    const QMetaObject* bridge;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.file; }

class LayoutCalls : public ::testing::TestWithParam<LayoutCase> {};

// The layouts are read from the app's own resources, as the app loads them.
TEST_P(LayoutCalls, EveryOperationALayoutCallsIsOneOfItsBridge) {
    QFile file(QStringLiteral(":/qt/qml/Nonogram/") + QLatin1String(GetParam().file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    const QMetaObject& bridge = *GetParam().bridge;
    int calls = 0;
    // Searches the layout as plain text: "bridge.X8()" yields "X8", while a property read without
    // a parenthesis is passed over. A call through any other name than "bridge" is not seen.
    for (const QRegularExpressionMatch& call :
         QRegularExpression(QStringLiteral("\\bbridge\\.(\\w+)\\(")).globalMatch(text)) {
        ++calls;
        bool found = false;
        // Starting at methodOffset() leaves out what the class inherits, so a call of a QObject
        // method such as deleteLater does not count as an operation of the bridge.
        for (int i = bridge.methodOffset(); i < bridge.methodCount(); ++i) {
            const QMetaMethod method = bridge.method(i);
            // The type Method stands for Q_INVOKABLE functions. A signal or a slot of the right
            // name is not accepted, so an operation turned into a slot would fail here.
            found = found || (method.methodType() == QMetaMethod::Method && method.name() == call.captured(1).toUtf8());
        }
        EXPECT_TRUE(found) << GetParam().file << " calls " << call.captured(1).toStdString() << ", which "
                           << bridge.className() << " does not have";
    }
    // Without this the test would pass with nothing checked if the layout stopped using the name
    // "bridge".
    EXPECT_GT(calls, 0) << "the layout calls no operation at all";
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutCalls,
                         ::testing::Values(LayoutCase{"MenuScreen.qml", &MenuBridge::staticMetaObject},
                                           LayoutCase{"KeypadScreen.qml", &KeypadBridge::staticMetaObject},
                                           LayoutCase{"TutorialScreen.qml", &TutorialBridge::staticMetaObject},
                                           LayoutCase{"SizeChoiceScreen.qml", &SizeChoiceBridge::staticMetaObject}),
                         [](const ::testing::TestParamInfo<LayoutCase>& row) {
                             // Keeps the part before the first dot, as a test name cannot hold
                             // one: "MenuScreen.qml" becomes "MenuScreen".
                             return QString::fromLatin1(row.param.file).section(QLatin1Char('.'), 0, 0).toStdString();
                         });

struct BridgeCase {
    const char* name;
    screens::LayoutKind kind;
    const QMetaObject* bridge;
    std::function<QObject&(AppSession&)> of_session;
    const char* other_screen;  // a screen of another kind of layout
};

void PrintTo(const BridgeCase& c, std::ostream* out) { *out << c.name; }

// The bridge methods that are no row of their own: what the front end reads before it runs a row
// (a key event, a file, the clipboard), with the row each runs.
const std::map<std::string, std::string> front_end_methods{
    {"press_key(int,int,QString)", "press_key"},
    {"import_file(QUrl)", "import_unreadable"},  // of a file that is not there
    {"paste_puzzle()", "import_puzzle"},
    {"read_picture_file(QUrl)", "read_picture"},
};

// The signature a row's bridge method has: a number is an int, a text a QString.
std::string signature_of(const screens::OperationRow& row) {
    switch (row.argument) {
        case screens::ArgumentKind::None: return std::string(row.name) + "()";
        case screens::ArgumentKind::Number: return std::string(row.name) + "(int)";
        case screens::ArgumentKind::Text: return std::string(row.name) + "(QString)";
    }
    return {};
}

// Calls a bridge method with an argument of each of its parameters.
bool invoke(QObject& bridge, const QMetaMethod& method) {
    const QUrl missing_file = QUrl::fromLocalFile(QStringLiteral("/nonexistent/puzzle.non"));
    const QString text = QStringLiteral("Row 1");
    const QString signature = QString::fromLatin1(method.methodSignature());
    if (signature == QLatin1String("press_key(int,int,QString)")) {
        return method.invoke(&bridge, Qt::DirectConnection, Q_ARG(int, Qt::Key_1), Q_ARG(int, 0), Q_ARG(QString, "1"));
    }
    if (method.parameterCount() == 0) return method.invoke(&bridge, Qt::DirectConnection);
    switch (method.parameterType(0)) {
        case QMetaType::Int: return method.invoke(&bridge, Qt::DirectConnection, Q_ARG(int, 1));
        case QMetaType::QString: return method.invoke(&bridge, Qt::DirectConnection, Q_ARG(QString, text));
        case QMetaType::QUrl: return method.invoke(&bridge, Qt::DirectConnection, Q_ARG(QUrl, missing_file));
        default: return false;
    }
}

class BridgeRows : public ::testing::TestWithParam<BridgeCase> {};

// Through the meta-object, as QML sees the bridge: every row of the layout's table has its typed
// method, and every method is a row or one of the front end's own.
TEST_P(BridgeRows, EveryRowOfItsLayoutIsAMethodAndEveryMethodARow) {
    const QMetaObject& bridge = *GetParam().bridge;
    std::map<std::string, bool> methods;  // signature -> is a row
    for (int i = bridge.methodOffset(); i < bridge.methodCount(); ++i) {
        if (bridge.method(i).methodType() == QMetaMethod::Method)
            methods[bridge.method(i).methodSignature().toStdString()] = false;
    }
    for (const screens::OperationRow& row : screens::operation_rows(GetParam().kind)) {
        const std::string signature = signature_of(row);
        bool reached = methods.count(signature) != 0;
        for (const auto& [method, runs] : front_end_methods)
            reached = reached || (runs == row.name && methods.count(method) != 0);
        EXPECT_TRUE(reached) << bridge.className() << " has no method " << signature;
        if (methods.count(signature) != 0) methods[signature] = true;
    }
    for (const auto& [signature, is_row] : methods) {
        EXPECT_TRUE(is_row || front_end_methods.count(signature) != 0)
            << bridge.className() << "::" << signature << " is no operation of its layout";
    }
}

// Each method runs the row of its own name (or the row its front-end part leads to): called on a
// screen of another kind, the app's warning names that row.
TEST_P(BridgeRows, EachMethodRunsItsOwnRow) {
    const BridgeCase& c = GetParam();
    SettingsFile settings;
    finish_tutorial(settings);
    AppHarness app(settings.path(), QString::fromLatin1(c.other_screen));
    ASSERT_TRUE(app.started());
    QObject& bridge = c.of_session(app.session());
    const QMetaObject& meta = *bridge.metaObject();
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() != QMetaMethod::Method) continue;
        const std::string signature = method.methodSignature().toStdString();
        const auto own = front_end_methods.find(signature);
        const std::string row = own != front_end_methods.end() ? own->second : method.name().toStdString();
        ExpectedAppWarnings warnings;
        ASSERT_TRUE(invoke(bridge, method)) << signature;
        ASSERT_EQ(warnings.lines().size(), 1) << signature;
        EXPECT_EQ(warnings.lines().front().toStdString(),
                  "the screen \"" + std::string(c.other_screen) + "\" has no operation " + row)
            << signature;
    }
    EXPECT_EQ(app.screen_name(), c.other_screen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BridgeRows,
    ::testing::Values(
        BridgeCase{"Menu", screens::LayoutKind::Menu, &MenuBridge::staticMetaObject,
                   [](AppSession& session) -> QObject& { return session.menu_bridge(); }, "Niveau_X8"},
        BridgeCase{"Keypad", screens::LayoutKind::Keypad, &KeypadBridge::staticMetaObject,
                   [](AppSession& session) -> QObject& { return session.keypad_bridge(); }, "Menu_principal"},
        BridgeCase{"Tutorial", screens::LayoutKind::Tutorial, &TutorialBridge::staticMetaObject,
                   [](AppSession& session) -> QObject& { return session.tutorial_bridge(); }, "Menu_principal"},
        BridgeCase{"SizeChoice", screens::LayoutKind::SizeChoice, &SizeChoiceBridge::staticMetaObject,
                   [](AppSession& session) -> QObject& { return session.size_choice_bridge(); }, "Menu_principal"}),
    [](const ::testing::TestParamInfo<BridgeCase>& row) { return std::string(row.param.name); });

struct WrongScreenCase {
    const char* name;
    const char* screen;
    // Calls the bridge straight from C++, since the layout on show has no control that would make
    // this call.
    std::function<void(AppSession&)> call;
    const char* expected;  // the warning, after "nonogram-app: "
};

void PrintTo(const WrongScreenCase& c, std::ostream* out) { *out << c.name; }

class WrongScreen : public ::testing::TestWithParam<WrongScreenCase> {};

TEST_P(WrongScreen, IsOneWarningNamingTheScreenAndTheOperationAndChangesNothing) {
    const WrongScreenCase& c = GetParam();
    SettingsFile settings;
    // The menu case needs this: on a first run the app would show "Demo", and the warning would
    // name the wrong screen.
    finish_tutorial(settings);
    AppHarness app(settings.path(), c.screen);
    ASSERT_TRUE(app.started());
    // Made after the start, so that it collects only what the call below causes.
    ExpectedAppWarnings warnings;
    c.call(app.session());
    // Stops the test on an empty list, because front() below needs at least one line.
    ASSERT_EQ(warnings.lines().size(), 1);
    EXPECT_EQ(warnings.lines().front().toStdString(), c.expected);
    EXPECT_EQ(app.screen_name(), c.screen);
}

// Each case uses an operation that is real on some other screen, so the warning is about the
// screen shown and not about an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Bridges, WrongScreen,
    ::testing::Values(WrongScreenCase{"Keypad_Go_on_the_menu", "Menu_principal",
                                      [](AppSession& session) { session.keypad_bridge().Lancer_le_calcul(); },
                                      "the screen \"Menu_principal\" has no operation Lancer_le_calcul"},
                      WrongScreenCase{"Tutorial_step_on_a_keypad_screen", "Niveau_X8",
                                      [](AppSession& session) { session.tutorial_bridge().Etape_Suivante(); },
                                      "the screen \"Niveau_X8\" has no operation Etape_Suivante"},
                      WrongScreenCase{"Menu_button_on_the_tutorial", "Demo",
                                      [](AppSession& session) { session.menu_bridge().X8(); },
                                      "the screen \"Demo\" has no operation X8"}),
    [](const ::testing::TestParamInfo<WrongScreenCase>& row) { return std::string(row.param.name); });

// Brings the screens' colours to Qt's type, alpha included, so that both sides of a comparison are
// QColor.
QColor qcolor(screens::Rgba8 color) { return QColor(color.r, color.g, color.b, color.a); }

class KeypadFocusImages : public ::testing::TestWithParam<const char*> {};

// The layout gives the focus images their first colours, from the screens' own two colours.
TEST_P(KeypadFocusImages, StartInTheScreensColoursWithTheFirstColumnFocused) {
    SettingsFile settings;
    AppHarness app(settings.path(), GetParam());
    ASSERT_TRUE(app.started());
    // The size comes from the screens' own table by name, so a new screen in the list below needs
    // no numbers here.
    const std::optional<screens::ScreenLayout> layout = screens::layout_of(GetParam());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(app.session().keypad_bridge().focusedLineColor(), qcolor(screens::focused_line_color));
    EXPECT_EQ(app.color("Image2 (1)"), qcolor(screens::focused_line_color));
    // There is one image for each column and each row, numbered from 1 in a single run, and number
    // 1 is the first column. On the 8 x 8 screen this checks 2 to 16, on the 30 x 20 one 2 to 50.
    for (int k = 2; k <= layout->width + layout->height; ++k) {
        EXPECT_EQ(app.color(QStringLiteral("Image2 (%1)").arg(k)), qcolor(screens::unfocused_line_color)) << k;
    }
}

// Square and oblong grids both appear, so a mix-up of width and height in the numbering has a
// chance to show.
INSTANTIATE_TEST_SUITE_P(Screens, KeypadFocusImages,
                         ::testing::Values("Niveau_X8", "Niveau_X10", "Niveau_X12", "SampleScene", "Niveau_X2",
                                           "Niveau_X30", "Niveau_X30x20", "Niveau_X7x23"),
                         [](const ::testing::TestParamInfo<const char*>& row) { return std::string(row.param); });

// What the test handler of the app's warnings sees when a layout calls what its bridge lacks.
TEST(Bridges, ALayoutCallingAMethodItsBridgeLacksIsAWarningOfTheApp) {
    QQmlEngine engine;
    // Lets the "import Nonogram" line below find the module among the app's resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // X8 is an operation of the menu's bridge. The text still compiles with a KeypadBridge,
    // because the method is looked up only when the line runs. The address is just a name for the
    // component, placed in the module's folder.
    component.setData("import QtQuick\nimport Nonogram\n"
                      "Item { required property KeypadBridge bridge; Component.onCompleted: bridge.X8() }\n",
                      QUrl(QStringLiteral("qrc:/qt/qml/Nonogram/CallsAMissingOperation.qml")));
    // Declared before the item so that it outlives it, as the item holds a pointer to it.
    KeypadBridge bridge;
    // Has to exist before the item is created: Component.onCompleted runs during the creation.
    ExpectedAppWarnings warnings;
    const std::unique_ptr<QObject> item(
        component.createWithInitialProperties({{QStringLiteral("bridge"), QVariant::fromValue(&bridge)}}));
    // An error inside onCompleted does not undo the creation, so a null item here means that the
    // QML text itself was refused.
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
    ASSERT_EQ(warnings.lines().size(), 1);
    EXPECT_TRUE(warnings.lines().front().contains(QLatin1String("TypeError"))) << warnings.lines().front().toStdString();
}

}  // namespace
}  // namespace nonogram::app::testing
