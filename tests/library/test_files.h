// Test helpers for the generator tests: a fresh temporary folder and plain reads of what was written.
#pragma once

#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nonogram::library::testing {

using nonogram::testing::TempFolder;

/// A test case name such as "Width_15" or "X8_00111000".
inline std::string case_name(std::string_view head, int number, std::string_view tail = {}) {
    return std::string(head) + std::to_string(number) + std::string(tail);
}

using nonogram::testing::read_text;
using nonogram::testing::write_text;

/// The text split at line feeds; a final line feed ends the last line rather than starting another.
inline std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// Every regular file under `folder`, by path relative to it, with its bytes.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = read_text(entry.path());
    }
    return files;
}

}  // namespace nonogram::library::testing
