// What the property checks of several input surfaces share: texts quoted for messages, runs and
// lines of cells, the shape of a load, nonogram-solve run in-process, the in-memory app.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "fuzz/go_check.h"
#include "screens/keypad_screen.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"
#include "support/memory_platform.h"

namespace nonogram::fuzz {

/// The four keypad screens, picked by two bits of a selector byte.
inline constexpr std::array<SizeVariant, 4> keypad_variants{Resolution_x8, Resolution_x10, Resolution_x12,
                                                              Resolution_x15};

/// At most 60 characters of `text` in double quotes, other bytes than printable ASCII as \xNN.
[[nodiscard]] std::string quoted(std::string_view text);
/// The same for a std::string, which argument-dependent lookup would otherwise hand to std::quoted
/// wherever <iomanip> is included.
inline std::string quoted(const std::string& text) { return quoted(std::string_view(text)); }

/// A fault found on the grid of size `n`.
inline std::string at_size(std::int32_t n, std::string_view what) {
    return "N=" + std::to_string(n) + ": " + std::string(what);
}

/// Lengths of the runs of '1' of a line, in order.
[[nodiscard]] std::vector<std::int64_t> runs_of(std::string_view cells);

/// The blocks of a clue text written the one way a file is named by: "0" alone, or decimal
/// numbers of at least 1 without leading zeros separated by single '.'. Nothing for other texts.
[[nodiscard]] std::optional<std::vector<std::int64_t>> canonical_blocks(std::string_view clue);

/// The non-empty items of a combination set, in order.
[[nodiscard]] std::vector<std::string> items_of(const std::string& set);

/// True when `item` is N characters '0' or '1'.
[[nodiscard]] bool is_cells(std::string_view item, std::int32_t n);

/// A character a clue text may hold.
inline bool is_clue_character(char c) { return (c >= '0' && c <= '9') || c == '.'; }

/// What a load gave: the failure, or the items of the set.
struct Load {
    std::optional<LoadFailure> failure;
    std::vector<std::string> items;
};

/// Loads `clue` and checks the shape every load keeps: a failure leaves an empty set and count
/// 0; a success leaves `count` items of N cells each.
[[nodiscard]] std::string load(const SizeVariant& variant, const AssetReader& assets, LoadMode mode,
                               std::string_view clue, Load& loaded);

/// The printed grid of a solve: N lines of N codes 0, 1, 5, each ended by a line feed.
[[nodiscard]] bool is_printed_grid(std::string_view printed, std::int32_t n);

/// What nonogram-solve did: its exit status and its two output streams.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// nonogram-solve run in-process with `arguments` and `input` on standard input.
[[nodiscard]] CliRun run_tool(std::vector<std::string> arguments, std::string_view input,
                              const std::string& assets_folder);

/// The lines of a text, without their line feeds; a last line feed starts no further line.
[[nodiscard]] std::vector<std::string> lines_of(std::string_view text);

/// The in-memory app, opened on one keypad screen.
struct MemoryApp {
    explicit MemoryApp(const AssetReader& assets)
        : host(layouts, ui, settings, input, system, assets, screens::screen_factory({})) {}
    /// The same with searches run by `search`, which must outlive the app.
    MemoryApp(const AssetReader& assets, screens::SearchRunner& search)
        : host(layouts, ui, settings, input, system, assets, screens::screen_factory({}), search) {}
    /// The same with pictures read by `pictures`, which must outlive the app too.
    MemoryApp(const AssetReader& assets, screens::SearchRunner& search, screens::PictureReader& pictures)
        : host(layouts, ui, settings, input, system, assets, screens::screen_factory({}), search, pictures) {}
    screens::MemoryUi ui;
    screens::MemoryLayouts layouts{ui};
    screens::MemorySettings settings;
    screens::MemoryInput input;
    screens::MemorySystem system;
    screens::ScreenHost host;

    screens::KeypadScreen* keypad() { return dynamic_cast<screens::KeypadScreen*>(host.current()); }
};

/// A freshly loaded keypad screen: clue labels "0", no cell painted, no saved result.
[[nodiscard]] std::string check_fresh(const KeypadView& view, std::int32_t n);

}  // namespace nonogram::fuzz
