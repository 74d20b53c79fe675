// Screen layouts from the app's QML module.
#include "app/qml_layouts.h"

#include <QQmlContext>
#include <QQmlEngine>

#include "app/quick_ui.h"
#include "app/quoted.h"
#include "app/screen_bridges.h"
#include "screens/layout_names.h"

namespace nonogram::app {

// Builds the item tree of a screen and swaps it in for the shown one. A screen name is resolved to
// a layout kind, the component of that kind is compiled on first use, and an item is created with
// its bridge as an initial property. Only when that has succeeded is the old tree retired and the
// new one indexed and focused, so a failed show leaves the previous layout in place and its
// reasons in the error list.
QUrl qml_url(const QString& file_name) { return QUrl(QStringLiteral("qrc:/qt/qml/Nonogram/") + file_name); }

// The components get only the engine here and so stay in the Null status, which `compiled` takes
// as the sign that nothing has been loaded yet.
QmlLayouts::QmlLayouts(QQmlEngine& engine, QQuickItem& screen_area, QuickUi& ui, ScreenBridges& bridges)
    : screen_area_(screen_area),
      ui_(ui),
      bridges_(bridges),
      menu_(&engine),
      tutorial_(&engine),
      keypad_(&engine),
      size_choice_(&engine) {}

QmlLayouts::~QmlLayouts() {
    // The names are forgotten before the tree they point into is deleted. If the screen area has
    // already destroyed that tree, the QPointer is null and the delete does nothing.
    ui_.index(nullptr);
    delete current_.data();
}

bool QmlLayouts::show_layout(std::string_view screen_name) {
    errors_.clear();
    const std::optional<screens::ScreenLayout> layout = screens::layout_of(screen_name);
    if (!layout) {
        errors_.append(QStringLiteral("no layout for the screen ") +
                       quoted(QString::fromUtf8(screen_name.data(), static_cast<qsizetype>(screen_name.size()))));
        return false;
    }
    QQuickItem* item = nullptr;
    switch (layout->kind) {
    case screens::LayoutKind::Menu:
        item = create(compiled(menu_, QStringLiteral("MenuScreen.qml")),
                      {{QStringLiteral("bridge"), QVariant::fromValue(&bridges_.menu)}});
        break;
    case screens::LayoutKind::Tutorial:
        item = create(compiled(tutorial_, QStringLiteral("TutorialScreen.qml")),
                      {{QStringLiteral("bridge"), QVariant::fromValue(&bridges_.tutorial)}});
        break;
    case screens::LayoutKind::Keypad:
        item = create(compiled(keypad_, QStringLiteral("KeypadScreen.qml")),
                      {{QStringLiteral("bridge"), QVariant::fromValue(&bridges_.keypad)},
                       {QStringLiteral("gridWidth"), layout->width},
                       {QStringLiteral("gridHeight"), layout->height}});
        break;
    case screens::LayoutKind::SizeChoice:
        item = create(compiled(size_choice_, QStringLiteral("SizeChoiceScreen.qml")),
                      {{QStringLiteral("bridge"), QVariant::fromValue(&bridges_.size_choice)}});
        break;
    }
    // The reasons are already in `errors_`, and the old layout has not been touched.
    if (item == nullptr) return false;
    // Must come before the new tree is indexed, because retiring clears the index.
    retire_current();
    current_ = item;
    ui_.index(item);
    // Keys typed on the window go to the screen (the keypad screen types clues with them) until
    // one of its fields takes the focus.
    item->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

QQmlComponent& QmlLayouts::compiled(QQmlComponent& component, const QString& file_name) {
    // Null holds only until the first load. A file that failed to compile keeps its Error status,
    // so it is not loaded again and each later show reports the same errors.
    if (component.status() == QQmlComponent::Null) {
        component.loadUrl(qml_url(file_name), QQmlComponent::PreferSynchronous);
    }
    return component;
}

QQuickItem* QmlLayouts::create(QQmlComponent& component, const QVariantMap& properties) {
    // A component still loading has no errors of its own, hence the fallback message, which keeps
    // a failure from going unexplained.
    if (component.isError() || !component.isReady()) {
        for (const QQmlError& error : component.errors()) errors_.append(error.toString());
        if (errors_.isEmpty()) errors_.append(QStringLiteral("layout not ready: ") + component.url().toString());
        return nullptr;
    }
    QObject* object = component.beginCreate(component.engine()->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    // The cast gives null both for a failed creation and for a root that is not an Item; deleting
    // a null object is harmless.
    if (item == nullptr) {
        delete object;
        for (const QQmlError& error : component.errors()) errors_.append(error.toString());
        if (errors_.isEmpty()) errors_.append(QStringLiteral("layout is not an item: ") + component.url().toString());
        return nullptr;
    }
    // Set between beginCreate and completeCreate, so bindings and Component.onCompleted handlers
    // already see the bridge and the grid size.
    component.setInitialProperties(item, properties);
    // Parented before completion, so that bindings on the parent's size hold from the start.
    item->setParentItem(&screen_area_);
    // The visual parent set above only places the item; this QObject parent is what owns it.
    item->setParent(&screen_area_);
    component.completeCreate();
    if (component.isError()) {
        for (const QQmlError& error : component.errors()) errors_.append(error.toString());
        delete item;
        return nullptr;
    }
    return item;
}

void QmlLayouts::retire_current() {
    ui_.index(nullptr);
    if (current_.isNull()) return;
    // The old layout may be inside the handler of one of its own buttons (a button that loads
    // another screen): it is hidden now and destroyed once that handler has returned.
    QQuickItem* old = current_.data();
    // Cleared first, so that the outgoing item is no longer reported as current. It keeps its
    // QObject parent, so the screen area still owns it until the deferred deletion runs.
    current_.clear();
    old->setVisible(false);
    old->setEnabled(false);
    old->setParentItem(nullptr);
    old->deleteLater();
}

}  // namespace nonogram::app
