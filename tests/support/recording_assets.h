// An asset reader that passes every read on to another and records what was asked of it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"

namespace nonogram::testing {

/// Passes every read on to `inner` and records the paths asked for, in order, and how many
/// reads went each way.
class RecordingAssets final : public AssetReader {
public:
    /// `inner` must outlive the reader.
    explicit RecordingAssets(const AssetReader& inner) : inner_(&inner) {}

    [[nodiscard]] std::string folder() const override { return inner_->folder(); }
    [[nodiscard]] AssetText read_whole(const std::string& path, std::size_t max_bytes) const override {
        asked_.push_back(path);
        bounds_.push_back(max_bytes);
        ++whole_reads_;
        return inner_->read_whole(path, max_bytes);
    }
    [[nodiscard]] std::optional<AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override {
        asked_.push_back(path);
        bounds_.push_back(max_bytes);
        ++line_reads_;
        return inner_->read_lines(path, max_bytes, on_line);
    }
    [[nodiscard]] bool holds_generated_files() const override { return inner_->holds_generated_files(); }

    /// Every path asked for, whole or line by line, in order.
    [[nodiscard]] const std::vector<std::string>& asked() const { return asked_; }
    /// The byte bound of each read, in order.
    [[nodiscard]] const std::vector<std::size_t>& bounds() const { return bounds_; }
    [[nodiscard]] int whole_reads() const { return whole_reads_; }
    [[nodiscard]] int line_reads() const { return line_reads_; }

private:
    const AssetReader* inner_;
    mutable std::vector<std::string> asked_;
    mutable std::vector<std::size_t> bounds_;
    mutable int whole_reads_ = 0;
    mutable int line_reads_ = 0;
};

}  // namespace nonogram::testing
