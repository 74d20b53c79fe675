// INI settings through QSettings, with damaged files set aside and unsaved changes kept in memory.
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
#include <thread>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include "app/quoted.h"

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
// microseconds between a writer creating the file and taking the flock. A younger lock is
// looked at once it is that old, and some more, since QLockFile reads the age again in its own
// way: a run started just after a writer was killed would otherwise find the empty lock too
// young to take and wait QLockFile's 30 s.
void clear_if_abandoned(const QString& lock_path) {
    constexpr std::chrono::milliseconds young_lock{50};
    constexpr std::chrono::milliseconds looked_at{young_lock + std::chrono::milliseconds(10)};
    const QFileInfo lock(lock_path);
    if (!lock.exists()) return;
    const qint64 age_ms = lock.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age_ms >= 0 && age_ms < looked_at.count()) {
        std::this_thread::sleep_for(looked_at - std::chrono::milliseconds(age_ms));
    }
    QLockFile probe(lock_path);
    probe.setStaleLockTime(young_lock);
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

std::optional<IniSettings::IniFile::FileIdentity> IniSettings::IniFile::identity_of(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    FileIdentity identity{info.size(), info.lastModified().toMSecsSinceEpoch(), 0, 0};
#if defined(Q_OS_UNIX)
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        identity.device = static_cast<std::uint64_t>(status.st_dev);
        identity.inode = static_cast<std::uint64_t>(status.st_ino);
    }
#endif
    return identity;
}

IniSettings::IniSettings(QString file_path, std::function<void()> before_set_aside)
    : file_(std::move(file_path), std::move(before_set_aside)) {}

IniSettings::IniFile::IniFile(QString path, std::function<void()> before)
    : file_path(std::move(path)), before_set_aside(std::move(before)) {
    (void)open();
}

QString IniSettings::default_path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

std::unique_ptr<QSettings> IniSettings::IniFile::open() const {
    // Another run of the app on the same file may set it aside at the same time: a file that was
    // replaced while this run looked at it is looked at again, a few times at most.
    for (int look = 0; look < 3; ++look) {
        const QFileInfo info(file_path);  // through symbolic links
        if (info.exists() && !info.isFile()) {
            // A FIFO, a device, a socket or a folder. QSettings would block on a FIFO until a
            // writer came, and its first save would rename a new file over whatever stands there.
            if (notice.isEmpty()) {
                notice =
                    QStringLiteral("the settings file %1 is not a regular file; nothing will be saved")
                        .arg(quoted(file_path));
            }
            return nullptr;
        }
        if (damaged || !info.exists()) return std::make_unique<QSettings>(file_path, QSettings::IniFormat);
        const std::optional<FileIdentity> seen = identity_of(file_path);
        if (!seen) continue;  // gone since the look above
        // QSettings reads the whole file at every access and rewrites it whole at every save: a
        // larger one is not read at all, but set aside as a damaged one is.
        if (info.size() <= largest_file_bytes) {
            auto file = std::make_unique<QSettings>(file_path, QSettings::IniFormat);
            // Sections are parsed on first use and a format error is reported only to the
            // QSettings object that parsed them, so every object this store makes parses
            // everything at once: the first one to meet a changed file is the one that sees
            // whether it parses.
            (void)file->allKeys();
            if (file->status() != QSettings::FormatError) return file;
        }

        if (before_set_aside) before_set_aside();
        const QString kept = free_set_aside_name(file_path);
        switch (set_aside(*seen, kept)) {
        case SetAside::Moved:
            notice = QStringLiteral(
                          "the settings file %1 could not be read as settings; it was kept as %2 and a new one "
                          "started")
                          .arg(quoted(file_path), quoted(kept));
            return std::make_unique<QSettings>(file_path, QSettings::IniFormat);
        case SetAside::Replaced:
            continue;
        case SetAside::Failed:
            break;
        }
        break;
    }
    damaged = true;
    notice = QStringLiteral(
                  "the settings file %1 could not be read as settings and could not be moved aside; nothing will "
                  "be saved")
                  .arg(quoted(file_path));
    return std::make_unique<QSettings>(file_path, QSettings::IniFormat);
}

IniSettings::IniFile::SetAside IniSettings::IniFile::set_aside(const FileIdentity& seen, const QString& kept) const {
    // Under the lock that QSettings takes to save, so that no run saves a fresh file, or sets
    // this one aside, between the look and the rename.
    clear_abandoned_lock(file_path);
    QLockFile lock(file_path + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(std::chrono::seconds(5));
    const std::optional<FileIdentity> now = identity_of(file_path);
    SetAside outcome = SetAside::Failed;
    if (!now || *now != seen) {
        outcome = SetAside::Replaced;  // another run moved it aside, and may have saved anew
    } else if (QFile::rename(file_path, kept)) {
        outcome = SetAside::Moved;
    }
    if (locked) lock.unlock();
    return outcome;
}

std::optional<std::string> IniSettings::IniFile::read(std::string_view key) const {
    const std::unique_ptr<QSettings> file = open();
    if (!file) return std::nullopt;
    const QVariant value = file->value(to_key(key));
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

bool IniSettings::IniFile::write(std::string_view key, const std::optional<std::string>& value) {
    // QSettings::remove("") would clear the whole file; the settings never ask for that key.
    if (key.empty()) return false;
    std::unique_ptr<QSettings> file = open();
    // A damaged file that could not be moved aside is not written over: QSettings would drop
    // every line it could not parse.
    if (!file || damaged || !file->isWritable()) return false;
    if (value) {
        const QString text = QString::fromUtf8(value->data(), static_cast<qsizetype>(value->size()));
        if (!stays_within_bound(key, text)) return false;
        clear_abandoned_lock(file_path);
        file->setValue(to_key(key), text);
    } else {
        clear_abandoned_lock(file_path);
        file->remove(to_key(key));
    }
    file->sync();
    return file->status() == QSettings::NoError;
}

bool IniSettings::IniFile::stays_within_bound(std::string_view key, const QString& value) const {
    // QSettings writes a character of a key or a value as at most six ("%U00E9", "\\x00e9"); the
    // key's line needs "=" and a line feed, a new section its "[General]" line, a text its quotes.
    const qint64 growth = 6 * (static_cast<qint64>(key.size()) + static_cast<qint64>(value.toUtf8().size())) + 32;
    const QFileInfo info(file_path);
    return (info.exists() ? info.size() : 0) + growth <= largest_file_bytes;
}

bool IniSettings::has(std::string_view key) const { return settings_.has(key); }

std::optional<std::int32_t> IniSettings::get_int(std::string_view key) const { return settings_.get_int(key); }

std::optional<std::string> IniSettings::get_text(std::string_view key) const { return settings_.get_text(key); }

bool IniSettings::set_int(std::string_view key, std::int32_t value) { return settings_.set_int(key, value); }

bool IniSettings::set_text(std::string_view key, std::string_view value) { return settings_.set_text(key, value); }

bool IniSettings::remove(std::string_view key) { return settings_.remove(key); }

}  // namespace nonogram::app
