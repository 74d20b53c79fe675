// INI settings through QSettings.
#include "app/ini_settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace nonogram::app {
namespace {

QString to_key(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

// A fresh QSettings per call: its status() keeps the first error it ever met, so a long-lived
// object would report an old failure against every later write. Opening one is cheap, as Qt
// caches the parsed file.
template <typename Change>
bool write(const QString& path, std::string_view key, Change change) {
    if (key.empty()) return false;
    QSettings store(path, QSettings::IniFormat);
    if (!store.isWritable()) return false;
    change(store, to_key(key));
    store.sync();
    return store.status() == QSettings::NoError;
}

}  // namespace

IniSettings::IniSettings(QString file_path) : file_path_(std::move(file_path)) {}

QString IniSettings::default_path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

bool IniSettings::has(std::string_view key) const {
    if (key.empty()) return false;
    return QSettings(file_path_, QSettings::IniFormat).contains(to_key(key));
}

std::optional<std::int32_t> IniSettings::get_int(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    const QVariant value = QSettings(file_path_, QSettings::IniFormat).value(to_key(key));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);  // INI holds text: "1"
    if (!ok) return std::nullopt;
    return static_cast<std::int32_t>(number);
}

std::optional<std::string> IniSettings::get_text(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    const QVariant value = QSettings(file_path_, QSettings::IniFormat).value(to_key(key));
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

bool IniSettings::set_int(std::string_view key, std::int32_t value) {
    return write(file_path_, key, [value](QSettings& store, const QString& name) { store.setValue(name, value); });
}

bool IniSettings::set_text(std::string_view key, std::string_view value) {
    const QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    return write(file_path_, key, [&text](QSettings& store, const QString& name) { store.setValue(name, text); });
}

bool IniSettings::remove(std::string_view key) {
    return write(file_path_, key, [](QSettings& store, const QString& name) { store.remove(name); });
}

}  // namespace nonogram::app
