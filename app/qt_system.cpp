// System services through Qt.
#include "app/qt_system.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace nonogram::app {

// Answers the screens' requests to the system with Qt services. The platform is fixed at compile
// time, addresses go to the desktop's handler, and quitting is only a signal that others act on.
// Offered files are saved in the pictures folder under a free name, with the outcome returned as a
// value that carries either the final path or the reason for the failure.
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

QString QtSystem::pictures_folder() const {
    if (!pictures_folder_.isEmpty()) return pictures_folder_;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

screens::FileOfferOutcome QtSystem::offer_file(std::string_view file_name, std::string_view /*media_type*/,
                                               std::span<const std::uint8_t> bytes) {
    using screens::FileOffer;
    const QString folder = pictures_folder();
    if (folder.isEmpty()) return {FileOffer::Failed, "this system has no pictures folder"};
    if (!QDir().mkpath(folder)) return {FileOffer::Failed, "cannot create " + folder.toStdString()};

    // Only the last part of the given name is used below, so directories in it do not lead out of
    // the folder.
    const QFileInfo name(QString::fromUtf8(file_name.data(), static_cast<qsizetype>(file_name.size())));
    // Everything up to the last dot is the stem: "a.b.png" gives "a.b" and ".png", so its first
    // alternative is "a.b-2.png".
    const QString stem = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : "." + name.suffix();
    QString path = QDir(folder).filePath(name.fileName());
    // Numbering starts at 2 because the plain name counts as the first; the last one tried is
    // 9999.
    for (int k = 2; QFileInfo::exists(path); ++k) {
        if (k > 9999) return {FileOffer::Failed, "too many pictures named " + name.fileName().toStdString()};
        path = QDir(folder).filePath(stem + "-" + QString::number(k) + suffix);
    }

    // Written aside and renamed at the end, so a failed write leaves no half picture behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {FileOffer::Failed, file.errorString().toStdString()};
    const auto size = static_cast<qint64>(bytes.size());
    // The file appears under its name only at commit(). Returning before that lets the QSaveFile
    // destructor discard the temporary data.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit()) {
        return {FileOffer::Failed, file.errorString().toStdString()};
    }
    return {FileOffer::Written, QDir::toNativeSeparators(path).toStdString()};
}

}  // namespace nonogram::app
