// Asset readers for fuzzing and load runs: a folder held in memory, and one file served from given bytes.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets.h"

namespace nonogram::fuzz {

/// Every regular file directly in a folder, read once when constructed and then served from
/// memory: the same texts as `FilesystemAssets` gives, without a disk access per solve. A path
/// outside the folder's files cannot be read, as a missing file cannot.
class CachedAssets final : public AssetReader {
public:
    explicit CachedAssets(const std::string& folder);

    [[nodiscard]] std::string folder() const override { return folder_; }
    [[nodiscard]] AssetText read_whole(const std::string& path, std::size_t max_bytes) const override;
    [[nodiscard]] std::optional<AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override;

    /// Files read, so that a caller can tell an empty or absent folder from a real one.
    [[nodiscard]] std::size_t file_count() const { return files_.size(); }

private:
    std::string folder_;
    std::map<std::string, std::string, std::less<>> files_;
};

/// Serves `content` as the file at `path` and every other path from `fallback`.
class OneFileAssets final : public AssetReader {
public:
    /// `fallback` must outlive the reader.
    OneFileAssets(const AssetReader& fallback, std::string path, std::string content)
        : fallback_(fallback), path_(std::move(path)), content_(std::move(content)) {}

    [[nodiscard]] std::string folder() const override { return fallback_.folder(); }
    [[nodiscard]] AssetText read_whole(const std::string& path, std::size_t max_bytes) const override;
    [[nodiscard]] std::optional<AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override;

private:
    const AssetReader& fallback_;
    std::string path_;
    std::string content_;
};

}  // namespace nonogram::fuzz
