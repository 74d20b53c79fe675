// Asset readers held in memory.
#include "fuzz/asset_readers.h"

#include <filesystem>
#include <system_error>

namespace nonogram::fuzz {

// Reads the folder once, so that later reads need no disk. The error code keeps a folder that
// cannot be opened from throwing here: the store stays empty and every read then reports Missing.
CachedAssets::CachedAssets(const std::string& folder) {
    const FilesystemAssets disk(folder);
    folder_ = disk.folder();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        // The loader joins the folder and "/Combi_X..." itself: key the files the same way.
        const std::string path = folder_ + "/" + entry.path().filename().string();
        // No generated file comes near a mebibyte.
        AssetText text = read_file(path, std::size_t{1} << 20);
        // A file that cannot be read within the limit is left out, and so is later reported as
        // Missing rather than with its own fault.
        if (std::string* read = std::get_if<std::string>(&text)) files_.emplace(path, std::move(*read));
    }
}

// The path must match a key exactly, and the caller's size limit is applied on each call, whatever
// limit the file was loaded under.
AssetText CachedAssets::read_whole(const std::string& path, std::size_t max_bytes) const {
    const auto it = files_.find(path);
    if (it == files_.end()) return AssetFault{AssetFaultKind::Missing, {}};
    return serve_whole(it->second, max_bytes);
}

std::optional<AssetFault> CachedAssets::read_lines(const std::string& path, std::size_t max_bytes,
                                                   const std::function<void(std::string_view)>& on_line) const {
    const auto it = files_.find(path);
    if (it == files_.end()) return AssetFault{AssetFaultKind::Missing, {}};
    return serve_lines(it->second, max_bytes, on_line);
}

// Replaces a single file: only the exact path_ gets content_, and any other path goes to the
// fallback reader with the same limit.
AssetText OneFileAssets::read_whole(const std::string& path, std::size_t max_bytes) const {
    if (path == path_) return serve_whole(content_, max_bytes);
    return fallback_.read_whole(path, max_bytes);
}

std::optional<AssetFault> OneFileAssets::read_lines(const std::string& path, std::size_t max_bytes,
                                                    const std::function<void(std::string_view)>& on_line) const {
    if (path != path_) return fallback_.read_lines(path, max_bytes, on_line);
    return serve_lines(content_, max_bytes, on_line);
}

}  // namespace nonogram::fuzz
