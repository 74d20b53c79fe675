// The settings store of the app: an INI file through QSettings, written through at every change.
#pragma once

#include <QString>

#include "screens/platform.h"

namespace nonogram::app {

/// Integers and texts in one INI file. Every write is flushed to disk before it returns, so a
/// kill right after a solve keeps its saved result; a write that does not reach the disk (a
/// read-only file or folder, an empty key) answers false.
class IniSettings final : public screens::Settings {
public:
    explicit IniSettings(QString file_path);

    /// The per-user file: <AppConfigLocation>/settings.ini.
    [[nodiscard]] static QString default_path();
    [[nodiscard]] const QString& file_path() const { return file_path_; }

    [[nodiscard]] bool has(std::string_view key) const override;
    [[nodiscard]] std::optional<std::int32_t> get_int(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string> get_text(std::string_view key) const override;
    bool set_int(std::string_view key, std::int32_t value) override;
    bool set_text(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;

private:
    QString file_path_;
};

}  // namespace nonogram::app
