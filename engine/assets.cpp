// Filesystem reading of asset files.
#include "engine/assets.h"

#include <cstdio>
#include <sys/stat.h>

namespace nonogram {

void for_each_text_line(std::string_view text, const std::function<void(std::string_view)>& on_line) {
    // A plain scan: find_first_of with a two-character set costs a library call per character.
    const std::size_t size = text.size();
    std::size_t start = 0;
    while (start < size) {
        std::size_t end = start;
        while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
        on_line(text.substr(start, end - start));
        if (end == size) return;
        start = (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? end + 2 : end + 1;
    }
}

std::optional<std::string> read_file(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), file);
    // The file may have changed size since stat: read on until the end either way.
    text.resize(got);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

FilesystemAssets::FilesystemAssets(std::string folder, bool generated_files)
    : folder_(std::move(folder)), generated_files_(generated_files) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

std::optional<std::string> FilesystemAssets::read_whole(const std::string& path) const { return read_file(path); }

bool FilesystemAssets::read_lines(const std::string& path,
                                  const std::function<void(std::string_view)>& on_line) const {
    std::optional<std::string> text = read_file(path);
    if (!text) return false;
    for_each_text_line(*text, on_line);
    return true;
}

}  // namespace nonogram
