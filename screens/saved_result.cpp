// Saving, reading and erasing the saved result of a keypad grid.
#include "screens/saved_result.h"

namespace nonogram::screens {
namespace {

constexpr std::string_view one_picture_tag = "pictures:";

// What the clues key holds for `standing` and `clues`; nothing for cells only painted.
std::optional<std::string> clues_value(ResultStanding standing, const KeptClues& clues) {
    switch (standing) {
        case ResultStanding::Painted: return std::nullopt;
        case ResultStanding::Sure: return encode_kept_clues(clues);
        case ResultStanding::OnePicture: return std::string(one_picture_tag) + encode_kept_clues(clues);
    }
    return std::nullopt;
}

}  // namespace

Rgba8 cell_code_color(char code) {
    if (code == '0') return empty_cell_color;
    if (code == '1') return filled_cell_color;
    return undetermined_cell_color;
}

std::string result_clues_key(const KeypadSize& size) { return "Result_clues_X" + size.size_text(); }

std::optional<std::string> SavedResult::cells() const {
    if (!settings_.has(size_.saved_result_key())) return std::nullopt;
    // A value stored as something else than a text reads as an empty one.
    return settings_.get_text(size_.saved_result_key()).value_or("");
}

ResultStanding SavedResult::standing_for(const KeptClues& clues) const {
    const std::optional<std::string> kept = settings_.get_text(result_clues_key(size_));
    if (!kept) return ResultStanding::Painted;
    std::string_view value = *kept;
    ResultStanding standing = ResultStanding::Sure;
    if (value.substr(0, one_picture_tag.size()) == one_picture_tag) {
        value.remove_prefix(one_picture_tag.size());
        standing = ResultStanding::OnePicture;
    }
    const std::optional<KeptClues> kept_clues = decode_kept_clues(value, size_.width(), size_.height());
    return kept_clues && *kept_clues == clues ? standing : ResultStanding::Painted;
}

bool SavedResult::save(std::string_view cells, ResultStanding standing, const KeptClues& clues) {
    const std::string clues_key = result_clues_key(size_);
    const std::optional<std::string> wanted = clues_value(standing, clues);
    const std::optional<std::string> kept = settings_.get_text(clues_key);
    // Go after Go on the same clues costs one write.
    if (wanted && kept == wanted) return settings_.set_text(size_.saved_result_key(), cells);
    // Had the removal not become durable, the old key would stand beside the new cells.
    if (kept && !settings_.remove(clues_key)) return false;
    if (!settings_.set_text(size_.saved_result_key(), cells)) return false;
    // Should this write fail, the cells are only painted at the next start: they stay saved.
    if (wanted) settings_.set_text(clues_key, *wanted);
    return true;
}

void SavedResult::erase() {
    settings_.remove(result_clues_key(size_));
    settings_.remove(size_.saved_result_key());
}

void SavedResult::erase_with_clues() {
    erase();
    settings_.remove(size_.kept_clues_key());
}

}  // namespace nonogram::screens
