// Shows a screen's QML layout in the app window in place of the one before.
#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include "screens/screen.h"

class QQmlEngine;

namespace nonogram::app {

class QuickUi;
struct ScreenBridges;

/// The four layouts: the menu, the tutorial, the size choice, and one keypad layout that every
/// keypad grid shares, told its width and height. Each is compiled once, when it is first shown
/// (so that start-up compiles only the layout it shows); showing one creates a fresh item tree
/// in `screen_area`, hands it the bridge of its kind, gives it the keyboard focus and hands the
/// tree to the Ui.
class QmlLayouts final : public screens::LayoutShower {
public:
    /// All references must outlive this object.
    QmlLayouts(QQmlEngine& engine, QQuickItem& screen_area, QuickUi& ui, ScreenBridges& bridges);
    ~QmlLayouts() override;
    QmlLayouts(const QmlLayouts&) = delete;
    QmlLayouts& operator=(const QmlLayouts&) = delete;

    bool show_layout(std::string_view screen_name) override;

    /// The root item of the shown layout, or nullptr.
    [[nodiscard]] QQuickItem* current_item() const { return current_.data(); }
    /// What went wrong in the last failed show, for the user.
    [[nodiscard]] const QStringList& errors() const { return errors_; }

private:
    // The component, its file compiled the first time it is asked for.
    static QQmlComponent& compiled(QQmlComponent& component, const QString& file_name);
    QQuickItem* create(QQmlComponent& component, const QVariantMap& properties);
    void retire_current();

    QQuickItem& screen_area_;
    QuickUi& ui_;
    ScreenBridges& bridges_;
    QQmlComponent menu_;
    QQmlComponent tutorial_;
    QQmlComponent keypad_;
    QQmlComponent size_choice_;
    QPointer<QQuickItem> current_;
    QStringList errors_;
};

/// The resource address of a file of the app's QML module: qrc:/qt/qml/Nonogram/<file>.
[[nodiscard]] QUrl qml_url(const QString& file_name);

}  // namespace nonogram::app
