// The helpers the property checks share.
#include "fuzz/check_support.h"

#include <algorithm>
#include <sstream>

#include "cli/solve_command.h"

namespace nonogram::fuzz {

// The cut at 60 counts bytes of the input, before escaping, so a text of 60 unprintable bytes
// still gives 240 characters between the quotes.
std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (char c : text.substr(0, 60)) {
        // The cast keeps bytes from 0x80 up positive where char is signed; otherwise the shift
        // below could give a negative index into hex. Byte 0x0A comes out as \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            result += c;
        } else {
            constexpr char hex[] = "0123456789abcdef";
            result += "\\x";
            result += hex[byte >> 4];
            result += hex[byte & 0xF];
        }
    }
    if (text.size() > 60) result += "...";
    return result + "\"";
}

// "1.10" gives {1, 10}; "", "3.", "1..2" and "01" give nothing. "0" gives an empty list, which is
// also what runs_of returns for a line without a '1', so the two can be compared directly.
std::optional<std::vector<std::int64_t>> canonical_blocks(std::string_view clue) {
    if (clue == "0") return std::vector<std::int64_t>{};
    std::vector<std::int64_t> blocks;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = std::min(clue.find('.', start), clue.size());
        const std::string_view part = clue.substr(start, dot - start);
        // Nine digits keep the value below 10^9, far from overflow. A lone "0" has already
        // returned, so a leading '0' here is a padded number or a zero block, as in "0.1".
        if (part.empty() || part.size() > 9 || part.front() == '0') return std::nullopt;
        std::int64_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        blocks.push_back(value);
        // The end is tested here and not in the loop condition so that a trailing '.' is refused:
        // "3." goes round once more and meets an empty part.
        if (dot == clue.size()) return blocks;
        start = dot + 1;
    }
}

std::vector<std::int64_t> runs_of(std::string_view cells) {
    std::vector<std::int64_t> runs;
    std::int64_t run = 0;
    for (char c : cells) {
        if (c == '1') {
            ++run;
        } else if (run != 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    // A run that reaches the last cell has no '0' after it to close it: "01101" gives {2, 1} only
    // through this line.
    if (run != 0) runs.push_back(run);
    return runs;
}

std::vector<std::string> items_of(const std::string& set) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < set.size()) {
        const std::size_t end = std::min(set.find('\n', start), set.size());
        if (end > start) items.push_back(set.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool is_cells(std::string_view item, std::int32_t n) {
    return item.size() == static_cast<std::size_t>(n) &&
           std::all_of(item.begin(), item.end(), [](char c) { return c == '0' || c == '1'; });
}

// Returns the fault found, or "" when the shape holds. A refused load is no fault in itself: it is
// handed on in loaded.failure for the caller to judge.
std::string load(const SizeVariant& variant, const AssetReader& assets, LoadMode mode, std::string_view clue,
                 Load& loaded) {
    const AppSolver solver(variant, assets, mode);
    // Both outputs start with values no load should leave, so a failing load that does not touch
    // them is caught below.
    std::string set = "left over";
    std::int32_t count = 77;
    loaded.failure = solver.Lecteur_de_combinaison(clue, set, count);
    const std::string mode_name = mode == LoadMode::WholeText ? "whole-text load" : "line-by-line load";
    if (loaded.failure) {
        if (!set.empty() || count != 0) return mode_name + " failed but left a set or a count";
        return "";
    }
    loaded.items = items_of(set);
    if (count < 1 || static_cast<std::size_t>(count) != loaded.items.size()) {
        return mode_name + " counted " + std::to_string(count) + " for " + std::to_string(loaded.items.size()) + " items";
    }
    for (const std::string& item : loaded.items) {
        if (!is_cells(item, variant.size)) return mode_name + " let through the item " + quoted(item);
    }
    return "";
}

bool is_printed_grid(std::string_view printed, std::int32_t n) {
    const auto width = static_cast<std::size_t>(n);
    if (printed.size() != width * (width + 1)) return false;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const char c = printed[i];
        // With n = 8 a row takes 9 characters, so the line feeds belong at 8, 17 and so on up to
        // 71.
        if (i % (width + 1) == width ? c != '\n' : (c != '0' && c != '1' && c != '5')) return false;
    }
    return true;
}

CliRun run_tool(std::vector<std::string> arguments, std::string_view input, const std::string& assets_folder) {
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = cli::run_cli(arguments, in, out, err, assets_folder);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Blank lines are kept, unlike in items_of: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string check_fresh(const KeypadView& view, std::int32_t n) {
    const std::vector<std::string> zeros(static_cast<std::size_t>(n), "0");
    if (view.rows != zeros || view.columns != zeros) return "a freshly loaded screen has clues other than \"0\"";
    if (view.cells != std::string(static_cast<std::size_t>(n * n), '-')) return "a freshly loaded screen has painted cells";
    if (view.saved) return "the saved result survived its erasure";
    return "";
}

}  // namespace nonogram::fuzz
