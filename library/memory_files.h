// The generator run in memory: a file system held in a map, and the combination files it writes
// served as the assets folder, so that a front end without files of its own makes them at start.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/assets.h"
#include "library/file_system.h"
#include "library/generator.h"

namespace nonogram::library {

/// Files and directories in memory. "/" always exists; every other directory must be created
/// before a file is written in it, as on a disk.
class MemoryFileSystem final : public FileSystem {
public:
    [[nodiscard]] bool exists(const std::string& path) const override;
    [[nodiscard]] std::optional<FileError> create_empty(const std::string& path) override;
    [[nodiscard]] std::optional<FileError> append(const std::string& path, std::string_view text) override;
    [[nodiscard]] std::optional<FileError> read_lines(
        const std::string& path, const std::function<void(std::string_view)>& on_line) const override;
    [[nodiscard]] std::optional<FileError> create_directory(const std::string& path) override;

    /// The text of the file at `path`; nullptr when there is none.
    [[nodiscard]] const std::string* file(const std::string& path) const;
    /// Every file directly in `directory`, by name; they leave this file system.
    [[nodiscard]] std::map<std::string, std::string, std::less<>> take_files_in(std::string_view directory);

private:
    [[nodiscard]] std::optional<FileError> writable_place(const std::string& path) const;

    std::map<std::string, std::string, std::less<>> files_;
    std::set<std::string, std::less<>> directories_{"/"};
};

/// The combination files of some widths, as the generator writes them, read as the assets folder
/// "/assets". Every file holds one line for each arrangement of its clue.
class GeneratedAssets final : public AssetReader {
public:
    /// Runs the generator for each width (8, 10, 12 or 15) in memory; the error of the first
    /// step that failed otherwise.
    [[nodiscard]] static std::variant<GeneratedAssets, GeneratorError> generate(std::span<const std::int32_t> widths);

    [[nodiscard]] std::string folder() const override { return "/assets"; }
    [[nodiscard]] AssetText read_whole(const std::string& path, std::size_t max_bytes) const override;
    [[nodiscard]] std::optional<AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override;
    [[nodiscard]] bool holds_generated_files() const override { return true; }

    /// How many files there are, and their bytes in all.
    [[nodiscard]] std::size_t file_count() const { return files_.size(); }
    [[nodiscard]] std::size_t byte_count() const;

private:
    [[nodiscard]] const std::string* find(const std::string& path) const;

    std::map<std::string, std::string, std::less<>> files_;  // by name in the folder
};

/// The combination files of every width (8, 10, 12 and 15), each width's family generated in
/// memory the first time a file of it is read, or when `prepare` asks for it; a front end can so
/// show its first screen at once and make the families while the user looks at it.
class OnDemandAssets final : public AssetReader {
public:
    [[nodiscard]] std::string folder() const override { return "/assets"; }
    [[nodiscard]] AssetText read_whole(const std::string& path, std::size_t max_bytes) const override;
    [[nodiscard]] std::optional<AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override;
    [[nodiscard]] bool holds_generated_files() const override { return true; }

    /// Makes the family of the first width not made yet; false when every width is made.
    bool prepare_next();
    /// The widths made so far, and the milliseconds their generation took in all.
    [[nodiscard]] std::size_t prepared_count() const;
    [[nodiscard]] double generation_ms() const { return generation_ms_; }
    /// Why the family of a width could not be made, if one could not.
    [[nodiscard]] const std::optional<GeneratorError>& failure() const { return failure_; }

private:
    /// The family that holds the file at `path`, made now if it is not yet; nullptr when no
    /// family holds it or it could not be made.
    [[nodiscard]] const GeneratedAssets* family_of(const std::string& path) const;
    const GeneratedAssets* make(std::size_t index) const;

    mutable std::array<std::optional<GeneratedAssets>, 4> families_;
    mutable std::array<bool, 4> failed_{};
    mutable std::optional<GeneratorError> failure_;
    mutable double generation_ms_ = 0;
};

}  // namespace nonogram::library
