// Reading the combination files: the small interface the loader needs, and a filesystem reader.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nonogram {

/// The read-only assets folder and the two ways the loader reads a file in it.
class AssetReader {
public:
    virtual ~AssetReader() = default;

    /// Path of the assets folder, without a trailing separator.
    [[nodiscard]] virtual std::string folder() const = 0;

    /// The whole text of the file at `path`, or nothing when it cannot be read.
    [[nodiscard]] virtual std::optional<std::string> read_whole(const std::string& path) const = 0;

    /// Calls `on_line` with each line of the file at `path`, in order, without its terminator
    /// ("\n", "\r\n" or "\r"); a last line without terminator is a line too. False when the file
    /// cannot be opened.
    [[nodiscard]] virtual bool read_lines(const std::string& path,
                                          const std::function<void(std::string_view)>& on_line) const = 0;

    /// True when every file in the folder is as the generator writes it, one line for each
    /// arrangement of its clue: the loader then also checks that a file holds that many lines,
    /// which is all that tells a file cut between two lines from a whole one.
    [[nodiscard]] virtual bool holds_generated_files() const { return false; }
};

/// Splits a text into lines the way `AssetReader::read_lines` does.
void for_each_text_line(std::string_view text, const std::function<void(std::string_view)>& on_line);

/// Reads the assets from a folder of the filesystem.
class FilesystemAssets final : public AssetReader {
public:
    /// `generated_files`: whether the folder holds only generated files (the app's assets do).
    explicit FilesystemAssets(std::string folder, bool generated_files = false);

    [[nodiscard]] std::string folder() const override { return folder_; }
    [[nodiscard]] std::optional<std::string> read_whole(const std::string& path) const override;
    [[nodiscard]] bool read_lines(const std::string& path,
                                  const std::function<void(std::string_view)>& on_line) const override;
    [[nodiscard]] bool holds_generated_files() const override { return generated_files_; }

private:
    std::string folder_;
    bool generated_files_;
};

/// Reads a whole regular file; nothing when it is missing, not a regular file or unreadable.
[[nodiscard]] std::optional<std::string> read_file(const std::string& path);

}  // namespace nonogram
