// The size table's lookups.
#include "engine/size_table.h"

#include "engine/combination_file.h"

namespace nonogram {

std::string SizeVariant::saved_result_key() const { return "Saugarde_X" + std::to_string(size); }

std::string SizeVariant::file_prefix() const {
    std::string prefix(1, '/');
    prefix += combination_file_prefix(size);
    return prefix;
}

std::optional<SizeVariant> keypad_variant_for_size(std::int32_t n) {
    for (const SizeVariant& variant : size_variants) {
        if (variant.size == n && variant.clue_widgets == ClueWidgetKind::Label) return variant;
    }
    return std::nullopt;
}

}  // namespace nonogram
