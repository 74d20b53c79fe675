// The settings store of the app: an INI file through QSettings, written through at every change.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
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
/// Several runs of the app may share the file. A file that QSettings cannot parse, or larger
/// than `largest_file_bytes`, is renamed to
/// "<file>.corrupt-<UTC time>" before anything is read from or written to it (QSettings would
/// otherwise rewrite it with only the lines it understood, or read and rewrite all of it at every
/// Go), and the store starts empty: the file it moves is the one it found damaged, checked under
/// QSettings' own lock, so that a run that finds another run has moved it already uses the
/// fresh file that run made, and sets none of it aside. A write that could take the file past that size is not made
/// (it answers false), so that the store never sets its own file aside. A file that holds odd values but parses is kept: the
/// screens cope with any value.
///
/// Anything but a regular file at the path, a symbolic link followed (a FIFO, a device, a
/// socket, a folder), is neither read nor written: reading a FIFO would block, and a save would
/// rename a new file over the node. The notice says so, and every write answers false.
///
/// A write that does not reach the disk (such a path, a folder that cannot be made, no
/// permission) answers false, and the value is kept in memory for the rest of the run,
/// so that the run still behaves as if it had been stored (the tutorial's marker lets the menu be
/// used) while the screens can say that it was not saved.
class IniSettings final : public screens::Settings {
public:
    /// The largest settings file that is read; a larger one is set aside as a damaged one is.
    /// The app's own keys take a few hundred bytes; the bound leaves room for many times more.
    static constexpr qint64 largest_file_bytes = qint64{1024} * 1024;

    /// Opens the file, setting it aside when it does not parse. `before_set_aside` runs between
    /// finding the file damaged and moving it aside, where another run of the app may get there
    /// first; tests use it to be that run.
    explicit IniSettings(QString file_path, std::function<void()> before_set_aside = {});
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    /// The per-user file: <AppConfigLocation>/settings.ini.
    [[nodiscard]] static QString default_path();
    [[nodiscard]] const QString& file_path() const { return file_.file_path; }

    /// One line for the user about what was done to the file, or empty when nothing was: "the
    /// settings file ... could not be read as settings; it was kept as ... and a new one started",
    /// or that it is not a regular file and nothing will be saved.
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
        IniFile(QString path, std::function<void()> before_set_aside);
        [[nodiscard]] std::optional<std::string> read(std::string_view key) const override;
        bool write(std::string_view key, const std::optional<std::string>& value) override;

        /// A QSettings on the file with every section parsed; when the file no longer parses it
        /// is first set aside and the QSettings is on a fresh file. Nothing when the path holds
        /// something other than a regular file.
        [[nodiscard]] std::unique_ptr<QSettings> open() const;

        QString file_path;
        std::function<void()> before_set_aside;
        mutable QString notice;
        /// The file does not parse and could not be moved aside: it is never written over.
        mutable bool damaged = false;

    private:
        /// Tells one file at a path from another that replaced it.
        struct FileIdentity {
            qint64 size;
            qint64 modified_ms;
            std::uint64_t device;
            std::uint64_t inode;
            bool operator==(const FileIdentity&) const = default;
        };
        /// Nothing when no file is there.
        [[nodiscard]] static std::optional<FileIdentity> identity_of(const QString& path);

        enum class SetAside { Moved, Replaced, Failed };
        /// Renames the damaged file to `kept`, provided it is still the file `seen`; Replaced
        /// when another file, or none, is at the path by then.
        SetAside set_aside(const FileIdentity& seen, const QString& kept) const;

        /// Whether the file stays within `largest_file_bytes` however QSettings writes `key` = `value`.
        [[nodiscard]] bool stays_within_bound(std::string_view key, const QString& value) const;
    };

    IniFile file_;
    /// Integers as text, and the changes that did not reach the disk kept for the run.
    screens::TextSettings settings_{file_};
};

}  // namespace nonogram::app
