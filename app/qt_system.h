// System services through Qt on every platform it runs on (Android, iOS, macOS, the others): the
// platform's identity, the system browser, quitting, and the folder the app's pictures go to.
#pragma once

#include <QObject>
#include <QString>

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
    /// Writes the file into the pictures folder (created when missing) under `file_name`, or
    /// "name-2.png", "name-3.png" ... when that name is taken, so no picture is replaced.
    screens::FileOfferOutcome offer_file(std::string_view file_name, std::string_view media_type,
                                         std::span<const std::uint8_t> bytes) override;

    /// The folder pictures are written into; empty (the default): the platform's pictures
    /// folder (QStandardPaths::PicturesLocation).
    void set_pictures_folder(QString folder) { pictures_folder_ = std::move(folder); }
    [[nodiscard]] QString pictures_folder() const;

signals:
    void quitRequested();

private:
    QString pictures_folder_;
};

}  // namespace nonogram::app
