// Reading the combination files: the small interface the loader needs, and a filesystem reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace nonogram {

/// What stood at an asset's path when its text could not be read.
enum class AssetFaultKind {
    Missing,           ///< nothing, or a symbolic link to nothing
    Directory,         ///< a folder
    NotRegularFile,    ///< a FIFO, a device or a socket: never read, so that nothing can wait on it
    PermissionDenied,  ///< the file, or a folder on the way to it, may not be read
    SymlinkLoop,       ///< symbolic links that lead back to themselves
    ReadFailed,        ///< the system failed the read, or memory ran out
    TooLarge,          ///< a file longer than the read allows, refused before it was read
};

struct AssetFault {
    AssetFaultKind kind;
    std::string detail;     ///< NotRegularFile: what it is ("a FIFO"); ReadFailed: the reason; otherwise empty
    std::uint64_t size = 0;  ///< TooLarge: the file's length in bytes, 0 when it is not known
};

/// The text of an asset file, or what was found in its place.
using AssetText = std::variant<std::string, AssetFault>;

/// The read-only assets folder and the two ways the loader reads a file in it. Each read takes a
/// bound: the loader knows from a file's name how long it can be, and a longer file is refused
/// before it is read, so that no file in a file's place costs more memory than a sound one.
/// Failures are returned; a reader throws at most std::bad_alloc.
class AssetReader {
public:
    virtual ~AssetReader() = default;

    /// Path of the assets folder, without a trailing separator.
    [[nodiscard]] virtual std::string folder() const = 0;

    /// The whole text of the file at `path`, or what stands there instead; TooLarge for a file
    /// of more than `max_bytes` bytes.
    [[nodiscard]] virtual AssetText read_whole(const std::string& path, std::size_t max_bytes) const = 0;

    /// Calls `on_line` with each line of the file at `path`, in order, without its terminator
    /// ("\n", "\r\n" or "\r"); a last line without terminator is a line too. What stands at
    /// `path` instead when it cannot be read, in which case some lines may have been passed;
    /// TooLarge, before any line, for a file of more than `max_bytes` bytes.
    [[nodiscard]] virtual std::optional<AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes, const std::function<void(std::string_view)>& on_line) const = 0;

    /// True when every file in the folder is as the generator writes it, one line for each
    /// arrangement of its clue: the loader then also checks that a file holds that many lines,
    /// which is all that tells a file cut between two lines from a whole one.
    [[nodiscard]] virtual bool holds_generated_files() const { return false; }
};

/// Splits a text into lines the way `AssetReader::read_lines` does.
void for_each_text_line(std::string_view text, const std::function<void(std::string_view)>& on_line);

/// A file held in memory, served as `read_whole` serves one: its text, or TooLarge.
[[nodiscard]] AssetText serve_whole(std::string_view text, std::size_t max_bytes);

/// A file held in memory, served as `read_lines` serves one.
[[nodiscard]] std::optional<AssetFault> serve_lines(std::string_view text, std::size_t max_bytes,
                                                    const std::function<void(std::string_view)>& on_line);

/// Reads the assets from a folder of the filesystem. Only regular files are opened: anything else
/// at a path is reported from its type alone, and a file is opened without waiting, so that a
/// FIFO or a device put in a file's place never holds a read. A file's size is checked against the
/// bound before it is read, and no more than the bound and one byte is ever read.
class FilesystemAssets final : public AssetReader {
public:
    /// `generated_files`: whether the folder holds only generated files (the app's assets do).
    explicit FilesystemAssets(std::string folder, bool generated_files = false);

    [[nodiscard]] std::string folder() const override { return folder_; }
    [[nodiscard]] AssetText read_whole(const std::string& path, std::size_t max_bytes) const override;
    [[nodiscard]] std::optional<AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override;
    [[nodiscard]] bool holds_generated_files() const override { return generated_files_; }

private:
    std::string folder_;
    bool generated_files_;
};

/// Reads a whole regular file of at most `max_bytes` bytes as `FilesystemAssets` does.
[[nodiscard]] AssetText read_file(const std::string& path, std::size_t max_bytes);

}  // namespace nonogram
