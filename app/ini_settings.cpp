// INI settings through QSettings, with damaged files set aside; the settings over it keep unsaved
// changes in memory.
#include "app/ini_settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <chrono>
#include <memory>

namespace nonogram::app {
namespace {

QString to_key(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

// "<file>.corrupt-20260101T120000Z", with "-2", "-3" ... after it when that name is taken.
QString free_set_aside_name(const QString& path) {
    const QString base = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString name = base;
    for (int i = 2; QFileInfo::exists(name); ++i) name = base + QLatin1Char('-') + QString::number(i);
    return name;
}

// A lock file whose writer is gone is removed at once. It is safe against a live writer:
// QLockFile holds an flock on its lock file for as long as it owns it and removes a stale lock
// only after taking that flock, which fails while the owner lives; the age bound covers the
// microseconds between a writer creating the file and taking the flock.
void clear_if_abandoned(const QString& lock_path) {
    if (!QFileInfo::exists(lock_path)) return;
    QLockFile probe(lock_path);
    probe.setStaleLockTime(std::chrono::milliseconds(50));
    if (probe.tryLock(std::chrono::milliseconds(0))) probe.unlock();
}

// QSettings guards each write with "<file>.lock" and waits until it is free. A writer killed
// between creating that file and writing its process id into it leaves an empty lock, which
// QLockFile only takes for abandoned after 30 s: the next write would hold the UI thread that
// long. QLockFile removes a stale lock under a second lock, "<file>.lock.rmlock", which a kill
// can leave empty in the same way and which then blocks the removal for 30 s: it goes first.
void clear_abandoned_lock(const QString& settings_path) {
    const QString lock_path = settings_path + QStringLiteral(".lock");
    if (!QFileInfo::exists(lock_path)) return;
    clear_if_abandoned(lock_path + QStringLiteral(".rmlock"));
    clear_if_abandoned(lock_path);
}

}  // namespace

IniSettings::IniSettings(QString file_path) : file_(std::move(file_path)) {}

IniSettings::IniFile::IniFile(QString path) : file_path(std::move(path)) { (void)open(); }

QString IniSettings::default_path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

std::unique_ptr<QSettings> IniSettings::IniFile::open() const {
    auto file = std::make_unique<QSettings>(file_path, QSettings::IniFormat);
    if (damaged || !QFileInfo(file_path).isFile()) return file;
    // Sections are parsed on first use and a format error is reported only to the QSettings
    // object that parsed them, so every object this store makes parses everything at once: the
    // first one to meet a changed file is the one that sees whether it parses.
    (void)file->allKeys();
    if (file->status() != QSettings::FormatError) return file;
    file.reset();

    const QString kept = free_set_aside_name(file_path);
    if (!QFile::rename(file_path, kept)) {
        damaged = true;
        notice = QStringLiteral(
                     "the settings file %1 could not be read as settings and could not be moved aside; "
                     "nothing will be saved")
                     .arg(file_path);
        return std::make_unique<QSettings>(file_path, QSettings::IniFormat);
    }
    notice =
        QStringLiteral("the settings file %1 could not be read as settings; it was kept as %2 and a new one started")
            .arg(file_path, kept);
    return std::make_unique<QSettings>(file_path, QSettings::IniFormat);
}

std::optional<std::string> IniSettings::IniFile::read(std::string_view key) const {
    const QVariant value = open()->value(to_key(key));
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

bool IniSettings::IniFile::write(std::string_view key, const std::optional<std::string>& value) {
    // QSettings::remove("") would clear the whole file; the settings never ask for that key.
    if (key.empty()) return false;
    std::unique_ptr<QSettings> file = open();
    // A damaged file that could not be moved aside is not written over: QSettings would drop
    // every line it could not parse.
    if (damaged || !file->isWritable()) return false;
    clear_abandoned_lock(file_path);
    if (value) {
        file->setValue(to_key(key), QString::fromUtf8(value->data(), static_cast<qsizetype>(value->size())));
    } else {
        file->remove(to_key(key));
    }
    file->sync();
    return file->status() == QSettings::NoError;
}

bool IniSettings::has(std::string_view key) const { return settings_.has(key); }

std::optional<std::int32_t> IniSettings::get_int(std::string_view key) const { return settings_.get_int(key); }

std::optional<std::string> IniSettings::get_text(std::string_view key) const { return settings_.get_text(key); }

bool IniSettings::set_int(std::string_view key, std::int32_t value) { return settings_.set_int(key, value); }

bool IniSettings::set_text(std::string_view key, std::string_view value) { return settings_.set_text(key, value); }

bool IniSettings::remove(std::string_view key) { return settings_.remove(key); }

}  // namespace nonogram::app
