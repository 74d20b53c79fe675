// The property checks of any text as a clue: the label check, the field check and the loader.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/clue_text.h"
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

// The label check: a text within the grid stays as it is, "" and "." become "0", and a clue in
// excess loses its last character with the maximum message.
std::string check_label(std::string_view input, std::int32_t n) {
    const std::string base = (input.empty() || input == ".") ? "0" : std::string(input);
    const screens::CheckOutcome label = screens::check_clue_label(input, n);
    if (screens::required_length(base) > n) {
        const std::size_t cut = base.size() - std::min(label.text.size(), base.size());
        if (base.rfind(label.text, 0) != 0 || cut < 1 || cut > 4 || label.warning != screens::maximum_message(n)) {
            return "the label check did not drop the last character with the maximum message";
        }
    } else if (label.text != base || label.warning != "") {
        return "the label check changed a text within the grid";
    }
    return "";
}

// The field check: a cut of the text's digits and '.', with a warning for every cut.
std::string check_field(std::string_view input, std::int32_t n) {
    const screens::CheckOutcome field = screens::check_clue_field(input, n);
    std::string filtered;
    for (char c : input) {
        if (is_clue_character(c)) filtered += c;
    }
    if (input.empty() || input.front() == '.') {
        if (!field.text.empty() || field.warning) return "the field check kept a text it discards";
    } else if (filtered.empty()) {
        if (!field.text.empty() || field.warning) return "the field check kept nothing but warned";
    } else {
        if (filtered.rfind(field.text, 0) != 0) return "the field check gave more than a cut filtered text";
        if (!field.warning) return "the field check of a clue left the warning alone";
        if (*field.warning == "" && field.text != filtered) return "the field check cut without warning";
        if (*field.warning != screens::maximum_message(n) && screens::required_length(field.text) > n) {
            return "the field check let a clue in excess through without the maximum message";
        }
    }
    return "";
}

// The arrangements a successful load gives: every arrangement of the blocks, in order.
std::string check_arrangements(const Load& loaded, const std::vector<std::int64_t>& blocks, std::int32_t n) {
    const std::int64_t need = cells_needed(blocks);
    const auto k = static_cast<std::int64_t>(blocks.size());
    const std::int64_t expected = k == 0 ? 1 : binomial(n - need + k, k);
    if (static_cast<std::int64_t>(loaded.items.size()) != expected) {
        return "loaded " + std::to_string(loaded.items.size()) + " arrangements instead of " + std::to_string(expected);
    }
    for (std::size_t i = 0; i < loaded.items.size(); ++i) {
        if (runs_of(loaded.items[i]) != blocks) return "loaded " + loaded.items[i] + " which does not fit";
        if (i > 0 && !(loaded.items[i - 1] < loaded.items[i])) return "arrangements out of order";
    }
    return "";
}

// The loader, in both modes: the same answer, a refusal for the right reason, and every
// arrangement of a clue that a file names.
std::string check_loads(const SizeVariant& variant, const AssetReader& assets, std::string_view input, bool charset,
                        const std::optional<std::vector<std::int64_t>>& blocks) {
    const std::int32_t n = variant.size;
    Load by_line;
    Load whole;
    if (std::string fault = load(variant, assets, LoadMode::LineByLine, input, by_line); !fault.empty()) return fault;
    if (std::string fault = load(variant, assets, LoadMode::WholeText, input, whole); !fault.empty()) return fault;
    if (by_line.failure.has_value() != whole.failure.has_value() || by_line.items != whole.items ||
        (by_line.failure && by_line.failure->kind != whole.failure->kind)) {
        return "the two loading modes disagree on a real file";
    }
    if (by_line.failure) {
        if ((by_line.failure->kind == LoadFailureKind::InvalidCharacter) == charset) {
            return "the loader refused for the wrong reason";
        }
        if (blocks && cells_needed(*blocks) <= n) return "a clue that fits its line was not loaded";
        return "";
    }
    if (!blocks) return "a clue not written as a file is named was loaded";
    return check_arrangements(by_line, *blocks, n);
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
        if (std::string fault = check_label(input, n); !fault.empty()) return at_size(n, fault);
        if (std::string fault = check_field(input, n); !fault.empty()) return at_size(n, fault);
        if (std::string fault = check_loads(variant, assets, input, charset, blocks); !fault.empty()) {
            return at_size(n, fault);
        }
    }
    return "";
}

}  // namespace nonogram::fuzz
