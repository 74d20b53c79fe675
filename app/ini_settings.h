// The settings store of the app: an INI file through QSettings, written through at every change.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "screens/platform.h"
#include "screens/text_settings.h"

class QSettings;

namespace nonogram::app {

/// Integers and texts in one INI file. Every write is on disk before it returns: QSettings
/// writes a whole new file beside the old one, flushes it and renames it over the old one, so a
/// kill at any moment leaves the previous file or the new one, never a mix.
///
/// A file that QSettings cannot parse is renamed to "<file>.corrupt-<UTC time>" before anything
/// is read from or written to it (QSettings would otherwise rewrite it with only the lines it
/// understood), and the store starts empty. A file that holds odd values but parses is kept: the
/// screens cope with any value.
///
/// A write that does not reach the disk (a folder in the file's place, a folder that cannot be
/// made, no permission) answers false, and the value is kept in memory for the rest of the run,
/// so that the run still behaves as if it had been stored (the tutorial's marker lets the menu be
/// used) while the screens can say that it was not saved.
class IniSettings final : public screens::Settings {
public:
    /// Opens the file, setting it aside when it does not parse.
    explicit IniSettings(QString file_path);
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    /// The per-user file: <AppConfigLocation>/settings.ini.
    [[nodiscard]] static QString default_path();
    [[nodiscard]] const QString& file_path() const { return file_.file_path; }

    /// One line for the user about what was done to the file, or empty when nothing was: "the
    /// settings file ... could not be read as settings; it was kept as ... and a new one started".
    [[nodiscard]] const QString& notice() const { return file_.notice; }

    [[nodiscard]] bool has(std::string_view key) const override;
    [[nodiscard]] std::optional<std::int32_t> get_int(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string> get_text(std::string_view key) const override;
    bool set_int(std::string_view key, std::int32_t value) override;
    bool set_text(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;

private:
    /// The INI file as a store of texts. A write that does not reach the disk answers false.
    class IniFile final : public screens::TextStore {
    public:
        explicit IniFile(QString file_path);
        [[nodiscard]] std::optional<std::string> read(std::string_view key) const override;
        bool write(std::string_view key, const std::optional<std::string>& value) override;

        /// A QSettings on the file with every section parsed; when the file no longer parses it
        /// is first set aside and the QSettings is on a fresh file.
        [[nodiscard]] std::unique_ptr<QSettings> open() const;

        QString file_path;
        mutable QString notice;
        /// The file does not parse and could not be moved aside: it is never written over.
        mutable bool damaged = false;
    };

    IniFile file_;
    /// Integers as text, and the changes that did not reach the disk kept for the run.
    screens::TextSettings settings_{file_};
};

}  // namespace nonogram::app
