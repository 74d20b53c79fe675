// Asset readers held in memory.
#include "fuzz/asset_readers.h"

#include <filesystem>
#include <system_error>

namespace nonogram::fuzz {

CachedAssets::CachedAssets(const std::string& folder) {
    const FilesystemAssets disk(folder);
    folder_ = disk.folder();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        // The loader joins the folder and "/Combi_X..." itself: key the files the same way.
        const std::string path = folder_ + "/" + entry.path().filename().string();
        AssetText text = read_file(path);
        if (std::string* read = std::get_if<std::string>(&text)) files_.emplace(path, std::move(*read));
    }
}

AssetText CachedAssets::read_whole(const std::string& path) const {
    const auto it = files_.find(path);
    if (it == files_.end()) return AssetFault{AssetFaultKind::Missing, {}};
    return it->second;
}

std::optional<AssetFault> CachedAssets::read_lines(const std::string& path,
                                                   const std::function<void(std::string_view)>& on_line) const {
    const auto it = files_.find(path);
    if (it == files_.end()) return AssetFault{AssetFaultKind::Missing, {}};
    for_each_text_line(it->second, on_line);
    return std::nullopt;
}

AssetText OneFileAssets::read_whole(const std::string& path) const {
    if (path == path_) return content_;
    return fallback_.read_whole(path);
}

std::optional<AssetFault> OneFileAssets::read_lines(const std::string& path,
                                                    const std::function<void(std::string_view)>& on_line) const {
    if (path != path_) return fallback_.read_lines(path, on_line);
    for_each_text_line(content_, on_line);
    return std::nullopt;
}

}  // namespace nonogram::fuzz
