// The few file operations the generator needs, and their implementation on the real disk.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nonogram::library {

/// A failed file operation: the path it was about and why it failed.
struct FileError {
    std::string path;
    std::string reason;  ///< "No such file or directory", "Is a directory", ...
};

/// Files on the developer's machine, as the generator writes and reads them. Paths are used as
/// given; every failure is returned, none is thrown.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// True when a regular file stands at `path`.
    [[nodiscard]] virtual bool exists(const std::string& path) const = 0;

    /// Leaves an empty file at `path`: creates it, or empties the file already there.
    [[nodiscard]] virtual std::optional<FileError> create_empty(const std::string& path) = 0;

    /// Appends `text` byte for byte to the file at `path`, creating the file when it is absent.
    [[nodiscard]] virtual std::optional<FileError> append(const std::string& path, std::string_view text) = 0;

    /// Calls `on_line` with each line of the file at `path`, in order, without its terminator
    /// ("\n", "\r\n" or "\r"); a last line without terminator is a line too.
    [[nodiscard]] virtual std::optional<FileError> read_lines(
        const std::string& path, const std::function<void(std::string_view)>& on_line) const = 0;

    /// Creates the directory `path` unless a directory is already there; its parent must exist.
    [[nodiscard]] virtual std::optional<FileError> create_directory(const std::string& path) = 0;
};

/// The file system of the machine, through the C library: every append opens and closes its file.
class DiskFileSystem final : public FileSystem {
public:
    [[nodiscard]] bool exists(const std::string& path) const override;
    [[nodiscard]] std::optional<FileError> create_empty(const std::string& path) override;
    [[nodiscard]] std::optional<FileError> append(const std::string& path, std::string_view text) override;
    [[nodiscard]] std::optional<FileError> read_lines(
        const std::string& path, const std::function<void(std::string_view)>& on_line) const override;
    [[nodiscard]] std::optional<FileError> create_directory(const std::string& path) override;
};

/// `directory` + '/' + `name`, without doubling a separator that `directory` already ends with.
[[nodiscard]] std::string join_path(std::string_view directory, std::string_view name);

}  // namespace nonogram::library
