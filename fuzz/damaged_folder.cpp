// The damaged folder: writes and removals of whole files.
#include "fuzz/damaged_folder.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace nonogram::fuzz {

bool DamagedFolder::put(const std::string& name, const std::optional<std::string>& content) {
    const auto held = held_.find(name);
    if (held != held_.end() && held->second == content) return true;
    const std::filesystem::path file = folder_.path() / name;
    held_.erase(name);  // until the file is as asked, what it holds is unknown
    if (content) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(content->data(), static_cast<std::streamsize>(content->size()));
        out.close();
        if (!out) return false;
    } else {
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error) return false;
    }
    held_.emplace(name, content);
    return true;
}

}  // namespace nonogram::fuzz
