// System services through Qt: the platform's identity, the system browser, quitting.
#pragma once

#include <QObject>

#include "screens/platform.h"

namespace nonogram::app {

class DesktopSystem final : public QObject, public screens::System {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The platform the app was built for.
    [[nodiscard]] screens::PlatformId platform() const override;
    /// Hands the address to QDesktopServices; an empty or malformed address opens nothing.
    void open_url(std::string_view address) override;
    /// Emits quitRequested(); the app connects it to QCoreApplication::quit.
    void quit() override;

signals:
    void quitRequested();
};

}  // namespace nonogram::app
