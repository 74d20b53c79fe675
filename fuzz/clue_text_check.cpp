// The property checks of any text as a clue: the label check, the field check and the loader.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "fuzz/check_support.h"
#include "screens/clue_checks.h"
#include "screens/messages.h"

namespace nonogram::fuzz {
namespace {

// Cells the blocks take with one gap between neighbours.
std::int64_t cells_needed(const std::vector<std::int64_t>& blocks) {
    std::int64_t cells = 0;
    for (std::int64_t block : blocks) cells += block;
    return blocks.empty() ? 0 : cells + static_cast<std::int64_t>(blocks.size()) - 1;
}

std::int64_t binomial(std::int64_t n, std::int64_t k) {
    if (k < 0 || k > n) return 0;
    std::int64_t result = 1;
    for (std::int64_t i = 1; i <= k; ++i) result = result * (n - k + i) / i;
    return result;
}

}  // namespace

std::string check_clue_text(std::string_view input, const AssetReader& assets) {
    const std::int64_t length = screens::required_length(input);
    if (length < 0 || length > screens::required_length_beyond) return "required length " + std::to_string(length);
    const bool charset = is_clue_text_charset(input);
    const std::optional<std::vector<std::int64_t>> blocks = canonical_blocks(input);

    for (const SizeVariant& variant : size_variants) {
        const std::int32_t n = variant.size;
        if (screens::is_in_excess(input, n) != (length > n)) return at_size(n, "is_in_excess disagrees with the length");

        // Label check.
        const std::string base = (input.empty() || input == ".") ? "0" : std::string(input);
        const screens::CheckOutcome label = screens::check_clue_label(input, n);
        if (screens::required_length(base) > n) {
            const std::size_t cut = base.size() - std::min(label.text.size(), base.size());
            if (base.rfind(label.text, 0) != 0 || cut < 1 || cut > 4 || label.warning != screens::maximum_message(n)) {
                return at_size(n, "the label check did not drop the last character with the maximum message");
            }
        } else if (label.text != base || label.warning != "") {
            return at_size(n, "the label check changed a text within the grid");
        }

        // Field check.
        const screens::CheckOutcome field = screens::check_clue_field(input, n);
        std::string filtered;
        for (char c : input) {
            if (is_clue_character(c)) filtered += c;
        }
        if (input.empty() || input.front() == '.') {
            if (!field.text.empty() || field.warning) return at_size(n, "the field check kept a text it discards");
        } else if (filtered.empty()) {
            if (!field.text.empty() || field.warning) return at_size(n, "the field check kept nothing but warned");
        } else {
            if (filtered.rfind(field.text, 0) != 0) return at_size(n, "the field check gave more than a cut filtered text");
            if (!field.warning) return at_size(n, "the field check of a clue left the warning alone");
            if (*field.warning == "" && field.text != filtered) return at_size(n, "the field check cut without warning");
            if (*field.warning != screens::maximum_message(n) && screens::required_length(field.text) > n) {
                return at_size(n, "the field check let a clue in excess through without the maximum message");
            }
        }

        // The loader, in both modes.
        Load by_line;
        Load whole;
        if (std::string fault = load(variant, assets, LoadMode::LineByLine, input, by_line); !fault.empty()) {
            return at_size(n, fault);
        }
        if (std::string fault = load(variant, assets, LoadMode::WholeText, input, whole); !fault.empty()) {
            return at_size(n, fault);
        }
        if (by_line.failure.has_value() != whole.failure.has_value() || by_line.items != whole.items ||
            (by_line.failure && by_line.failure->kind != whole.failure->kind)) {
            return at_size(n, "the two loading modes disagree on a real file");
        }
        if (by_line.failure) {
            if ((by_line.failure->kind == LoadFailureKind::InvalidCharacter) == charset) {
                return at_size(n, "the loader refused for the wrong reason");
            }
            if (blocks && cells_needed(*blocks) <= n) return at_size(n, "a clue that fits its line was not loaded");
            continue;
        }
        if (!blocks) return at_size(n, "a clue not written as a file is named was loaded");
        const std::int64_t need = cells_needed(*blocks);
        const auto k = static_cast<std::int64_t>(blocks->size());
        const std::int64_t expected = k == 0 ? 1 : binomial(n - need + k, k);
        if (static_cast<std::int64_t>(by_line.items.size()) != expected) {
            return at_size(n, "loaded " + std::to_string(by_line.items.size()) + " arrangements instead of " +
                                  std::to_string(expected));
        }
        for (std::size_t i = 0; i < by_line.items.size(); ++i) {
            if (runs_of(by_line.items[i]) != *blocks) return at_size(n, "loaded " + by_line.items[i] + " which does not fit");
            if (i > 0 && !(by_line.items[i - 1] < by_line.items[i])) return at_size(n, "arrangements out of order");
        }
    }
    return "";
}

}  // namespace nonogram::fuzz
