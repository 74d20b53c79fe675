// Helpers for the engine tests: an in-memory asset reader, clue arithmetic done plainly, and
// combination files written as strings; the helpers of support/ beside them.
#pragma once

#include "support/case_names.h"
#include "support/pictures.h"
#include "support/recording_assets.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "engine/solver.h"

namespace nonogram::testing {

/// Serves files from a map of path to text and records every path asked for, in order.
class MemoryAssets final : public AssetReader {
public:
    explicit MemoryAssets(std::string folder = "/mem") : folder_(std::move(folder)) {}

    /// Whether the reader promises files as the generator writes them (`holds_generated_files`).
    void set_complete(bool complete) { complete_ = complete; }
    [[nodiscard]] bool holds_generated_files() const override { return complete_; }

    /// Adds the file `name` directly in the folder.
    void add(std::string_view name, std::string text) {
        std::string path = folder_;
        path += '/';
        path += name;
        files_[std::move(path)] = std::move(text);
    }

    [[nodiscard]] std::string folder() const override { return folder_; }
    [[nodiscard]] AssetText read_whole(const std::string& path, std::size_t max_bytes) const override {
        asked_.push_back(path);
        const auto found = files_.find(path);
        if (found == files_.end()) return AssetFault{AssetFaultKind::Missing, {}};
        return serve_whole(found->second, max_bytes);
    }
    [[nodiscard]] std::optional<AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override {
        asked_.push_back(path);
        const auto found = files_.find(path);
        if (found == files_.end()) return AssetFault{AssetFaultKind::Missing, {}};
        return serve_lines(found->second, max_bytes, on_line);
    }

    [[nodiscard]] const std::vector<std::string>& asked() const { return asked_; }
    void forget_asked() { asked_.clear(); }

private:
    std::string folder_;
    bool complete_ = false;
    std::map<std::string, std::string> files_;
    mutable std::vector<std::string> asked_;
};

/// The variant of the keypad screen of size n; n must be 8, 10, 12 or 15.
inline const SizeVariant& variant_of_size(std::int32_t n) {
    for (const SizeVariant& variant : size_variants) {
        if (variant.size == n) return variant;
    }
    return size_variants.front();
}

/// The block lengths of a clue text of decimal numbers separated by single '.' ("3.1.2").
inline std::vector<int> blocks_of_clue(std::string_view clue) {
    std::vector<int> blocks;
    int value = 0;
    for (char c : clue) {
        if (c == '.') {
            blocks.push_back(value);
            value = 0;
        } else {
            value = value * 10 + (c - '0');
        }
    }
    blocks.push_back(value);
    return blocks;
}

/// Every arrangement of `blocks` in `width` cells, in ascending binary order (blocks pushed to the
/// end first), enumerated directly: no combination file is read.
inline std::vector<std::string> arrangements(const std::vector<int>& blocks, int width) {
    std::vector<std::string> found;
    std::string line(static_cast<std::size_t>(width), '0');
    // Places block i at its leftmost start last, so the most significant '1' appears latest.
    std::function<void(std::size_t, int)> place = [&](std::size_t i, int from) {
        if (i == blocks.size()) {
            found.push_back(line);
            return;
        }
        int rest = 0;
        for (std::size_t j = i + 1; j < blocks.size(); ++j) rest += blocks[j] + 1;
        for (int start = width - rest - blocks[i]; start >= from; --start) {
            for (int p = start; p < start + blocks[i]; ++p) line[static_cast<std::size_t>(p)] = '1';
            place(i + 1, start + blocks[i] + 1);
            for (int p = start; p < start + blocks[i]; ++p) line[static_cast<std::size_t>(p)] = '0';
        }
    };
    place(0, 0);
    return found;
}

/// The text of a well-formed combination file: each arrangement followed by a line feed.
inline std::string combination_file_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

/// A solve's outcome as text for failure messages.
inline std::string describe(const SolveOutcome& outcome) {
    if (const auto* error = std::get_if<LineLoadError>(&outcome)) return "load error: " + error->message();
    const auto& solved = std::get<SolvedGrid>(outcome);
    std::string text = "total ";
    text += std::to_string(solved.total);
    text += ", passes ";
    text += std::to_string(solved.passes);
    text += '\n';
    text += solved.printed_grid;
    return text;
}

}  // namespace nonogram::testing
