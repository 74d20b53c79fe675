// System services through Qt.
#include "app/qt_system.h"

#include <QDesktopServices>
#include <QUrl>

namespace nonogram::app {

screens::PlatformId QtSystem::platform() const {
#if defined(Q_OS_ANDROID)
    return screens::PlatformId::Android;
#elif defined(Q_OS_IOS)
    return screens::PlatformId::IOS;
#elif defined(Q_OS_MACOS)
    return screens::PlatformId::MacOS;
#else
    return screens::PlatformId::Other;
#endif
}

void QtSystem::open_url(std::string_view address) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
    if (address.empty() || !url.isValid()) return;
    QDesktopServices::openUrl(url);
}

void QtSystem::quit() { emit quitRequested(); }

}  // namespace nonogram::app
