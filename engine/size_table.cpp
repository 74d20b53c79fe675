// The size table's lookups.
#include "engine/size_table.h"

namespace nonogram {

std::string SizeVariant::saved_result_key() const { return "Saugarde_X" + std::to_string(size); }

std::optional<SizeVariant> keypad_variant_for_size(std::int32_t n) {
    for (const SizeVariant& variant : size_variants) {
        if (variant.size == n && variant.clue_widgets == ClueWidgetKind::Label) return variant;
    }
    return std::nullopt;
}

std::optional<SizeVariant> variant_for_screen(std::string_view screen_name) {
    for (const SizeVariant& variant : size_variants) {
        if (variant.screen_name == screen_name) return variant;
    }
    return std::nullopt;
}

std::optional<SizeVariant> keypad_variant_for_screen(std::string_view screen_name) {
    const std::optional<SizeVariant> variant = variant_for_screen(screen_name);
    if (!variant || variant->clue_widgets != ClueWidgetKind::Label) return std::nullopt;
    return variant;
}

}  // namespace nonogram
