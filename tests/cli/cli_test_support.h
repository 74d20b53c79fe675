// Helpers for the command-line tests: the command run in-process, temporary folders, whole-file
// reads and writes, a copy of one family of combination files, and a batch's lines.
#pragma once

#include "support/replaced.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/solve_command.h"

namespace nonogram::cli::testing {

/// The project's .non fixtures.
inline const std::filesystem::path fixtures_dir{NONOGRAM_TEST_DATA_DIR};
/// The combination files the build generates.
inline const std::filesystem::path built_assets_dir{NONOGRAM_ASSETS_DIR};

inline std::string fixture(std::string_view name) { return (fixtures_dir / name).string(); }

using nonogram::testing::TempFolder;

using nonogram::testing::read_text;
using nonogram::testing::replaced;
using nonogram::testing::write_text;

/// What one in-process run of nonogram-solve gave.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

/// Runs nonogram-solve in-process with `arguments`, `input` as standard input and `assets` as
/// its default assets folder.
inline CommandRun run_command(const std::vector<std::string>& arguments, const std::string& input = {},
                              const std::string& assets = NONOGRAM_ASSETS_DIR) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_cli(arguments, in, out, err, assets);
    return CommandRun{status, out.str(), err.str()};
}

/// Copies the built combination files of one width ("Combi_X8_*.txt") into `folder`, which must exist.
inline void copy_family(int width, const std::filesystem::path& folder) {
    const std::string prefix = "Combi_X" + std::to_string(width) + "_";
    int copied = 0;
    for (const auto& entry : std::filesystem::directory_iterator(built_assets_dir)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
            ++copied;
        }
    }
    if (copied == 0) throw std::runtime_error("no " + prefix + " files in " + built_assets_dir.string());
}

/// `line` with the value of its "ms" field, which must be a number with three decimals ending the
/// line, replaced by T; an error line as it is.
inline std::string without_milliseconds(const std::string& line) {
    const std::size_t at = line.rfind(",\"ms\":");
    if (at == std::string::npos) return line;
    const std::string value = line.substr(at + 6);
    const std::size_t point = value.find('.');
    const bool well_formed = point != std::string::npos && point > 0 && value.size() == point + 5 &&
                             value.back() == '}' &&
                             value.find_first_not_of("0123456789", 0) == point &&
                             value.find_first_not_of("0123456789", point + 1) == point + 4;
    if (!well_formed) return line + " (ms not a number with three decimals)";
    return line.substr(0, at) + ",\"ms\":T}";
}

/// The lines of a batch's standard output, each without_milliseconds.
inline std::vector<std::string> output_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) lines.push_back(without_milliseconds(line));
    return lines;
}

}  // namespace nonogram::cli::testing
