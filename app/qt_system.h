// System services through Qt on every platform it runs on (Android, iOS, macOS, the others): the
// platform's identity, the system browser, quitting.
#pragma once

#include <QObject>

#include "screens/platform.h"

namespace nonogram::app {

class QtSystem final : public QObject, public screens::System {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The platform the app was built for: Android, iOS, macOS, or Other.
    [[nodiscard]] screens::PlatformId platform() const override;
    /// Hands the address to QDesktopServices; an empty or malformed address opens nothing.
    void open_url(std::string_view address) override;
    /// Emits quitRequested(); the app connects it to QCoreApplication::quit.
    void quit() override;

signals:
    void quitRequested();
};

}  // namespace nonogram::app
