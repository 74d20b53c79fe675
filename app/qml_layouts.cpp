// Screen layouts from the app's QML module.
#include "app/qml_layouts.h"

#include <QQmlContext>
#include <QQmlEngine>

#include "app/quick_ui.h"
#include "app/screen_bridge.h"
#include "engine/size_table.h"
#include "screens/layout_names.h"

namespace nonogram::app {

QUrl qml_url(const QString& file_name) { return QUrl(QStringLiteral("qrc:/qt/qml/Nonogram/") + file_name); }

QmlLayouts::QmlLayouts(QQmlEngine& engine, QQuickItem& screen_area, QuickUi& ui, ScreenBridge& bridge)
    : screen_area_(screen_area),
      ui_(ui),
      bridge_(bridge),
      menu_(&engine, qml_url(QStringLiteral("MenuScreen.qml")), QQmlComponent::PreferSynchronous),
      tutorial_(&engine, qml_url(QStringLiteral("TutorialScreen.qml")), QQmlComponent::PreferSynchronous),
      keypad_(&engine, qml_url(QStringLiteral("KeypadScreen.qml")), QQmlComponent::PreferSynchronous) {}

QmlLayouts::~QmlLayouts() {
    ui_.index(nullptr);
    delete current_.data();
}

bool QmlLayouts::show_layout(std::string_view screen_name) {
    errors_.clear();
    QQuickItem* item = nullptr;
    const QVariantMap common{{QStringLiteral("bridge"), QVariant::fromValue(&bridge_)}};
    if (screen_name == screens::menu_screen_name) {
        item = create(menu_, common);
    } else if (screen_name == screens::tutorial_screen_name) {
        item = create(tutorial_, common);
    } else {
        if (const std::optional<SizeVariant> variant = keypad_variant_for_screen(screen_name)) {
            QVariantMap properties = common;
            properties.insert(QStringLiteral("n"), variant->size);
            item = create(keypad_, properties);
        }
        if (item == nullptr && errors_.isEmpty()) {
            errors_.append(QStringLiteral("no layout for the screen ") + QString::fromUtf8(screen_name.data(),
                                                                                        static_cast<qsizetype>(screen_name.size())));
        }
    }
    if (item == nullptr) return false;
    retire_current();
    current_ = item;
    ui_.index(item);
    return true;
}

QQuickItem* QmlLayouts::create(QQmlComponent& component, const QVariantMap& properties) {
    if (component.isError() || !component.isReady()) {
        for (const QQmlError& error : component.errors()) errors_.append(error.toString());
        if (errors_.isEmpty()) errors_.append(QStringLiteral("layout not ready: ") + component.url().toString());
        return nullptr;
    }
    QObject* object = component.beginCreate(component.engine()->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr) {
        delete object;
        for (const QQmlError& error : component.errors()) errors_.append(error.toString());
        if (errors_.isEmpty()) errors_.append(QStringLiteral("layout is not an item: ") + component.url().toString());
        return nullptr;
    }
    component.setInitialProperties(item, properties);
    // Parented before completion, so that bindings on the parent's size hold from the start.
    item->setParentItem(&screen_area_);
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
    current_.clear();
    old->setVisible(false);
    old->setEnabled(false);
    old->setParentItem(nullptr);
    old->deleteLater();
}

}  // namespace nonogram::app
