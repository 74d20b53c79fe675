// One run of the app: the QML engine and window, the Qt platform parts, the screen host and the
// frame driver, wired together.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "app/ini_settings.h"
#include "app/qt_picture_reader.h"
#include "app/qt_search_runner.h"
#include "app/qt_system.h"
#include "app/quick_ui.h"
#include "app/screen_bridges.h"
#include "engine/assets.h"

class QQmlEngine;
class QQuickWindow;

namespace nonogram::screens {
class ScreenHost;
class ScreenOperations;
}

namespace nonogram::app {

class KeyInput;
class QmlLayouts;

struct AppOptions {
    /// The screen shown first.
    QString start_screen = QStringLiteral("Menu_principal");
    /// The INI file of the settings store; empty: IniSettings::default_path().
    QString settings_path;
    /// The folder of combination files; empty: default_assets_dir().
    QString assets_dir;
    /// The store page the menu's rate button opens; empty: the settings' (screens::screen_config).
    QString store_page;
    /// The folder exported pictures are written into; empty: the platform's pictures folder.
    QString pictures_dir;
    /// Milliseconds between two frame steps.
    int frame_interval_ms = 16;
};

/// <dir of the executable>/../assets: the build's assets folder, or the one installed beside bin/.
[[nodiscard]] QString default_assets_dir();

class AppSession final : public QObject {
    Q_OBJECT
public:
    /// Needs a QGuiApplication.
    explicit AppSession(AppOptions options, QObject* parent = nullptr);
    ~AppSession() override;

    /// Loads the window and shows the first screen; on failure the reasons are in errors().
    bool start();
    [[nodiscard]] const QStringList& errors() const { return errors_; }

    [[nodiscard]] QQuickWindow* window() const { return window_.get(); }
    [[nodiscard]] QuickUi& ui() { return ui_; }
    /// The objects each kind of layout calls; tests and benchmarks call them as a layout does.
    [[nodiscard]] MenuBridge& menu_bridge() { return bridges_.menu; }
    [[nodiscard]] KeypadBridge& keypad_bridge() { return bridges_.keypad; }
    [[nodiscard]] TutorialBridge& tutorial_bridge() { return bridges_.tutorial; }
    [[nodiscard]] SizeChoiceBridge& size_choice_bridge() { return bridges_.size_choice; }
    [[nodiscard]] IniSettings& settings() { return settings_; }
    [[nodiscard]] QtSystem& system() { return system_; }
    /// The worker thread that runs Finish's searches.
    [[nodiscard]] QtSearchRunner& search() { return search_; }
    /// The worker thread that reads pictures.
    [[nodiscard]] QtPictureReader& pictures() { return pictures_; }
    [[nodiscard]] screens::ScreenHost* host() const { return host_.get(); }
    [[nodiscard]] KeyInput* input() const { return input_.get(); }
    /// The root item of the shown screen's layout.
    [[nodiscard]] QQuickItem* screen_item() const;
    /// The name of the shown screen; empty before start() and when no screen could be shown.
    [[nodiscard]] QString screen_name() const;
    [[nodiscard]] const QString& store_page() const { return store_page_; }

    /// Runs one frame step now, as the frame timer does.
    void frame();

private:
    AppOptions options_;
    std::unique_ptr<QQmlEngine> engine_;
    IniSettings settings_;
    FilesystemAssets assets_;
    QtSystem system_;
    QtSearchRunner search_;
    QtPictureReader pictures_;
    QuickUi ui_;
    ScreenBridges bridges_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<KeyInput> input_;
    std::unique_ptr<QmlLayouts> layouts_;
    std::unique_ptr<screens::ScreenHost> host_;
    std::unique_ptr<screens::ScreenOperations> operations_;
    QTimer frame_timer_;
    QString store_page_;
    QStringList errors_;
};

}  // namespace nonogram::app
