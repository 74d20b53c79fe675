// The size table's lookups.
#include "engine/size_table.h"

namespace nonogram {

// Turns grid sides into the texts that name screens and settings keys, and turns such texts back
// into grids. Table lookups scan size_variants and return a copy of the matching row. A screen
// name outside the table goes through keypad_size_for_text to KeypadSize::of, which checks the
// range; the grid is then written out again and compared with the input, so formatting and parsing
// must change together. Input that fits nothing gives nullopt.
std::string SizeVariant::saved_result_key() const { return "Saugarde_X" + std::to_string(size); }

std::optional<SizeVariant> keypad_variant_for_size(std::int32_t n) {
    for (const SizeVariant& variant : size_variants) {
        // Two rows have size 15; the Label test keeps Resolution_demo from standing for a keypad
        // grid.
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

std::optional<KeypadSize> KeypadSize::of(std::int32_t width, std::int32_t height) {
    const auto within = [](std::int32_t side) { return side >= smallest_side && side <= largest_side; };
    if (!within(width) || !within(height)) return std::nullopt;
    return KeypadSize(width, height);
}

std::optional<SizeVariant> KeypadSize::combination_variant() const {
    if (width_ != height_) return std::nullopt;
    return keypad_variant_for_size(width_);
}

std::string KeypadSize::size_text() const {
    std::string text = std::to_string(width_);
    if (height_ != width_) {
        text += 'x';
        text += std::to_string(height_);
    }
    return text;
}

std::string KeypadSize::screen_name() const {
    if (const std::optional<SizeVariant> variant = combination_variant()) return std::string(variant->screen_name);
    return "Niveau_X" + size_text();
}

// For a square this equals SizeVariant::saved_result_key: 15 x 15 gives "Saugarde_X15" although
// its screen is "SampleScene".
std::string KeypadSize::saved_result_key() const { return "Saugarde_X" + size_text(); }

std::string KeypadSize::kept_clues_key() const { return "Indices_X" + size_text(); }

std::optional<std::int32_t> side_of_digits(std::string_view text) {
    // Two digits cap the value at 99, so the sum below cannot overflow.
    if (text.empty() || text.size() > 2) return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

namespace {

// A side written as the names write it: its digits with no leading zero.
std::optional<std::int32_t> side_of(std::string_view text) {
    // The empty check must precede front(); side_of_digits then refuses the empty text.
    if (!text.empty() && text.front() == '0') return std::nullopt;
    return side_of_digits(text);
}

}  // namespace

std::optional<KeypadSize> keypad_size_for_text(std::string_view size_text) {
    const std::size_t cross = size_text.find('x');
    // Without an 'x', cross is npos and substr takes the whole text, so "20" gives 20 for both
    // sides. In "20x30x5" the height text is "30x5", which side_of_digits refuses.
    const std::optional<std::int32_t> width = side_of(size_text.substr(0, cross));
    const std::optional<std::int32_t> height =
        cross == std::string_view::npos ? width : side_of(size_text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    const std::optional<KeypadSize> size = KeypadSize::of(*width, *height);
    // One text per grid: a square is its side alone, never "8x8".
    if (!size || size->size_text() != size_text) return std::nullopt;
    return size;
}

std::optional<KeypadSize> keypad_size_for_screen(std::string_view screen_name) {
    // The table comes first because "SampleScene" lacks the prefix tested below.
    if (const std::optional<SizeVariant> variant = keypad_variant_for_screen(screen_name)) {
        return KeypadSize::of(variant->size, variant->size);
    }
    constexpr std::string_view prefix = "Niveau_X";
    // substr stops at the end of a shorter name, which then compares unequal, so the prefix can be
    // cut off below without passing the end.
    if (screen_name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::optional<KeypadSize> size = keypad_size_for_text(screen_name.substr(prefix.size()));
    // Only the one name of each grid: the 15 x 15 screen is "SampleScene", not "Niveau_X15".
    if (!size || size->screen_name() != screen_name) return std::nullopt;
    return size;
}

}  // namespace nonogram
