// The property checks of every input surface.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <variant>
#include <vector>

#include "cli/puzzle_file.h"
#include "cli/solve_command.h"
#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "fuzz/asset_readers.h"
#include "fuzz/go_check.h"
#include "screens/clue_checks.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/memory_platform.h"
#include "screens/messages.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"
#include "screens/solver_screen_core.h"

namespace nonogram::fuzz {
namespace {

constexpr std::array<SizeVariant, 4> keypad_variants{Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15};

std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (char c : text.substr(0, 60)) {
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

std::string at_size(std::int32_t n, std::string_view what) { return "N=" + std::to_string(n) + ": " + std::string(what); }

// Lengths of the runs of '1' of a line, in order.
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
    if (run != 0) runs.push_back(run);
    return runs;
}

// The blocks of a clue text written the one way a file is named by: "0" alone, or decimal
// numbers of at least 1 without leading zeros separated by single '.'. Nothing for other texts.
std::optional<std::vector<std::int64_t>> canonical_blocks(std::string_view clue) {
    if (clue == "0") return std::vector<std::int64_t>{};
    std::vector<std::int64_t> blocks;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = std::min(clue.find('.', start), clue.size());
        const std::string_view part = clue.substr(start, dot - start);
        if (part.empty() || part.size() > 9 || part.front() == '0') return std::nullopt;
        std::int64_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        blocks.push_back(value);
        if (dot == clue.size()) return blocks;
        start = dot + 1;
    }
}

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

bool is_clue_character(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// What a load gave: the failure, or the items of the set.
struct Load {
    std::optional<LoadFailure> failure;
    std::vector<std::string> items;
};

// Loads `clue` and checks the shape every load keeps: a failure leaves an empty set and count
// 0; a success leaves `count` items of N cells each.
std::string load(const SizeVariant& variant, const AssetReader& assets, LoadMode mode, std::string_view clue,
                 Load& loaded) {
    const Solver solver(variant, assets, mode);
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

// The printed grid of a solve: N lines of N codes 0, 1, 5, each ended by a line feed.
bool is_printed_grid(std::string_view printed, std::int32_t n) {
    const auto width = static_cast<std::size_t>(n);
    if (printed.size() != width * (width + 1)) return false;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const char c = printed[i];
        if (i % (width + 1) == width ? c != '\n' : (c != '0' && c != '1' && c != '5')) return false;
    }
    return true;
}

std::string check_solved(const SolvedGrid& solved, std::int32_t n) {
    if (!is_printed_grid(solved.printed_grid, n)) return "the printed grid is malformed";
    std::string flat = solved.printed_grid;
    std::erase(flat, '\n');
    if (solved.result_string != flat) return "the result string is not the printed grid without line feeds";
    for (std::int32_t row = 0; row < n; ++row) {
        for (std::int32_t column = 0; column < n; ++column) {
            const char printed =
                flat[static_cast<std::size_t>(row) * static_cast<std::size_t>(n) + static_cast<std::size_t>(column)];
            if (solved.grid.at(column, row) != printed - '0') return "the cell grid differs from the printed grid";
        }
    }
    if (solved.total < 0) return "negative total " + std::to_string(solved.total);
    if (solved.passes < 1 || solved.passes > max_passes) return std::to_string(solved.passes) + " passes";
    return "";
}

std::string same_solve(const SolveOutcome& a, const SolveOutcome& b) {
    if (a.index() != b.index()) return "one solve failed, the other did not";
    if (const auto* error = std::get_if<LineLoadError>(&a)) {
        return error->message() == std::get<LineLoadError>(b).message() ? "" : "the two solves failed differently";
    }
    const auto& x = std::get<SolvedGrid>(a);
    const auto& y = std::get<SolvedGrid>(b);
    if (x.printed_grid != y.printed_grid || x.total != y.total || x.passes != y.passes) {
        return "a reused solver solved otherwise than a fresh one";
    }
    return "";
}

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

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

std::vector<std::int64_t> blocks_of(const cli::PuzzleClue& clue) {
    return std::vector<std::int64_t>(clue.blocks.begin(), clue.blocks.end());
}

// The rows of the text's `goal` (N * N digits 0/1, quoted or not) when they are a solution of the
// puzzle's clues; nothing otherwise.
std::optional<std::vector<std::string>> goal_of(std::string_view text, const cli::Puzzle& puzzle) {
    const auto n = static_cast<std::size_t>(puzzle.size);
    for (std::string line : lines_of(text)) {
        std::erase(line, '\r');
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.size() < start + 4) continue;
        std::string key = line.substr(start, 4);
        for (char& c : key) c = static_cast<char>(c | 0x20);
        if (key != "goal") continue;
        std::string cells;
        for (char c : line.substr(start + 4)) {
            if (c == '0' || c == '1') cells += c;
        }
        if (cells.size() != n * n) return std::nullopt;
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < n; ++r) rows.push_back(cells.substr(r * n, n));
        for (std::size_t k = 0; k < n; ++k) {
            std::string column;
            for (const std::string& row : rows) column += row[k];
            if (runs_of(rows[k]) != blocks_of(puzzle.rows[k]) || runs_of(column) != blocks_of(puzzle.columns[k])) {
                return std::nullopt;
            }
        }
        return rows;
    }
    return std::nullopt;
}

}  // namespace

std::string check_puzzle_file(std::string_view input, const std::string& assets_folder) {
    const CliRun plain = run_tool({"--stats", "-"}, input, assets_folder);
    const cli::ParseOutcome parsed = cli::parse_puzzle(input);
    const auto* puzzle = std::get_if<cli::Puzzle>(&parsed);
    if (plain.status == cli::exit_input_error) {
        if (!plain.out.empty()) return "an input error wrote to standard output";
        if (plain.err.empty() || plain.err.back() != '\n' || std::count(plain.err.begin(), plain.err.end(), '\n') != 1) {
            return "an input error is not one line on standard error: " + quoted(plain.err);
        }
        // Every clue the reader lets through fits its line, and every such clue has its file.
        if (puzzle != nullptr) return "a puzzle the reader accepts was not solved: " + quoted(plain.err);
        return "";
    }
    if (plain.status != cli::exit_solved && plain.status != cli::exit_contradiction) {
        return "exit status " + std::to_string(plain.status);
    }
    if (puzzle == nullptr) return "a text the reader refuses was solved";
    const std::int32_t n = puzzle->size;
    if (!is_printed_grid(plain.out, n)) return "standard output is not a printed grid: " + quoted(plain.out);
    const std::vector<std::string> rows = lines_of(plain.out);
    const std::vector<std::string> messages = lines_of(plain.err);
    // Line logic never removes an arrangement of a solution: a puzzle with one is no contradiction,
    // and every settled cell is the solution's.
    if (const std::optional<std::vector<std::string>> goal = goal_of(input, *puzzle)) {
        if (plain.status != cli::exit_solved) return "a puzzle whose goal fits its clues was found contradictory";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                if (rows[r][c] != '5' && rows[r][c] != (*goal)[r][c]) {
                    return "cell (" + std::to_string(r + 1) + ", " + std::to_string(c + 1) + ") settled against the goal";
                }
            }
        }
    }
    if (messages.empty() || messages.front().rfind("final total: ", 0) != 0) return "no statistics line";
    if (plain.status == cli::exit_contradiction) {
        if (messages.size() != 2 || messages[1] != screens::impossible_message) return "no contradiction message";
        if (plain.out.find_first_of("15") != std::string::npos) return "a contradiction left cells that are not empty";
    } else {
        if (messages.size() != 1) return "unexpected messages: " + quoted(plain.err);
        // Line logic never removes a fitting arrangement of a solvable puzzle, and of any puzzle
        // keeps only fitting ones: a line settled in every cell reads its own clue.
        for (std::int32_t k = 0; k < n; ++k) {
            const std::string& row = rows[static_cast<std::size_t>(k)];
            std::string column;
            for (const std::string& line : rows) column += line[static_cast<std::size_t>(k)];
            if (row.find('5') == std::string::npos && runs_of(row) != blocks_of(puzzle->rows[static_cast<std::size_t>(k)])) {
                return "row " + std::to_string(k + 1) + " is settled as " + row + " against its clue";
            }
            if (column.find('5') == std::string::npos &&
                runs_of(column) != blocks_of(puzzle->columns[static_cast<std::size_t>(k)])) {
                return "column " + std::to_string(k + 1) + " is settled as " + column + " against its clue";
            }
        }
    }

    const CliRun picture = run_tool({"--picture", "-"}, input, assets_folder);
    if (picture.status != plain.status) return "--picture changed the exit status";
    const std::vector<std::string> drawn = lines_of(picture.out);
    if (drawn.size() < static_cast<std::size_t>(n)) return "the picture has fewer lines than the grid";
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
        std::string cells;
        for (char c : drawn[drawn.size() - static_cast<std::size_t>(n) + r]) {
            if (c == '#') cells += '1';
            if (c == '.') cells += '0';
            if (c == '?') cells += '5';
        }
        if (cells != rows[r]) return "picture row " + std::to_string(r + 1) + " differs from the printed grid";
    }
    return "";
}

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

std::string check_combination_file(std::string_view input, const AssetReader& assets) {
    if (input.empty()) return "";
    const auto selector = static_cast<unsigned char>(input[0]);
    const SizeVariant& variant = keypad_variants[selector & 3U];
    const std::int32_t n = variant.size;
    const LineKind kind = (selector & 4U) != 0 ? LineKind::Column : LineKind::Row;
    const std::int32_t number = static_cast<std::int32_t>((selector >> 3U) % static_cast<unsigned>(n)) + 1;
    const std::string content(input.substr(1));
    const std::string path = assets.folder() + variant.file_prefix() + clue_key_from_text(served_clue) + ".txt";
    const OneFileAssets served(assets, path, content);

    // A file in the format (lines of N cells, each ended by one line feed) reads the same both ways.
    std::vector<std::string> lines = lines_of(content);
    const bool well_formed = !content.empty() && content.back() == '\n' &&
                             std::all_of(lines.begin(), lines.end(), [n](const std::string& l) { return is_cells(l, n); });

    Load loads[2];
    const LoadMode modes[2] = {LoadMode::LineByLine, LoadMode::WholeText};
    for (int m = 0; m < 2; ++m) {
        if (std::string fault = load(variant, served, modes[m], served_clue, loads[m]); !fault.empty()) {
            return at_size(n, fault);
        }
        if (loads[m].failure && loads[m].failure->kind != LoadFailureKind::DamagedFile) {
            return at_size(n, "a file that exists was not reported as damaged");
        }
        if (well_formed && (loads[m].failure || loads[m].items != lines)) {
            return at_size(n, "a well-formed file was not read as it stands");
        }
    }
    if (!loads[0].failure && !loads[1].failure && loads[0].items != loads[1].items) {
        return at_size(n, "both modes accept the file but read different combinations");
    }

    std::vector<std::string> rows(static_cast<std::size_t>(n), "1");
    std::vector<std::string> columns(static_cast<std::size_t>(n), "1");
    (kind == LineKind::Row ? rows : columns)[static_cast<std::size_t>(number - 1)] = served_clue;
    for (int m = 0; m < 2; ++m) {
        Solver fresh(variant, served, modes[m]);
        const SolveOutcome outcome = fresh.solve(rows, columns);
        if (const auto* error = std::get_if<LineLoadError>(&outcome)) {
            if (!loads[m].failure) return at_size(n, "the solve failed on a file the loader accepts");
            if (error->kind != kind || error->number != number || error->clue_text != served_clue ||
                error->failure.kind != LoadFailureKind::DamagedFile) {
                return at_size(n, "the solve blamed another line: " + error->message());
            }
            const std::string message = error->message();
            if (message.find(line_name(kind, number)) == std::string::npos ||
                message.find("\"" + std::string(served_clue) + "\"") == std::string::npos) {
                return at_size(n, "the message names neither the line nor its clue: " + message);
            }
        } else {
            if (loads[m].failure) return at_size(n, "the solve read a file the loader refuses");
            if (std::string fault = check_solved(std::get<SolvedGrid>(outcome), n); !fault.empty()) return at_size(n, fault);
        }
        // A solver that solved something else first gives the same outcome.
        Solver reused(variant, served, modes[m]);
        const std::vector<std::string> others(static_cast<std::size_t>(n), "1");
        (void)reused.solve(others, others);
        if (std::string fault = same_solve(outcome, reused.solve(rows, columns)); !fault.empty()) return at_size(n, fault);
    }
    return "";
}

namespace {

// The in-memory app, opened on one keypad screen.
struct MemoryApp {
    explicit MemoryApp(const AssetReader& assets)
        : host(layouts, ui, settings, input, system, assets, screens::screen_factory({})) {}
    screens::MemoryUi ui;
    screens::MemoryLayouts layouts{ui};
    screens::MemorySettings settings;
    screens::MemoryInput input;
    screens::MemorySystem system;
    screens::ScreenHost host;

    screens::KeypadScreen* keypad() { return dynamic_cast<screens::KeypadScreen*>(host.current()); }
};

// A freshly loaded keypad screen: clue labels "0", no cell painted, no saved result.
std::string check_fresh(const KeypadView& view, std::int32_t n) {
    const std::vector<std::string> zeros(static_cast<std::size_t>(n), "0");
    if (view.rows != zeros || view.columns != zeros) return "a freshly loaded screen has clues other than \"0\"";
    if (view.cells != std::string(static_cast<std::size_t>(n * n), '-')) return "a freshly loaded screen has painted cells";
    if (view.saved) return "the saved result survived its erasure";
    return "";
}

// Clue labels as the keypad keeps them: never opening with '.', never asking for more than N cells.
std::string check_labels(const KeypadView& view, std::int32_t n) {
    for (const std::vector<std::string>* lines : {&view.rows, &view.columns}) {
        for (const std::string& clue : *lines) {
            if (!std::all_of(clue.begin(), clue.end(), is_clue_character)) return "clue label " + quoted(clue);
            if (!clue.empty() && clue.front() == '.') return "clue label " + quoted(clue) + " opens with '.'";
            if (screens::required_length(clue) > n) return "clue label " + quoted(clue) + " asks for more than N cells";
        }
    }
    return "";
}

// The label of focus position `position`: 1..N the columns, N+1..2N the rows.
const std::string& label_at(const KeypadView& view, std::int32_t n, std::int32_t position) {
    return position > n ? view.rows[static_cast<std::size_t>(position - n - 1)]
                        : view.columns[static_cast<std::size_t>(position - 1)];
}

// A key edits the focused label alone; a focus move only takes one trailing '.' from the line it leaves.
std::string check_one_label_changed(const KeypadView& before, const KeypadView& after, std::int32_t n,
                                    std::int32_t focus, bool moved) {
    for (std::int32_t k = 1; k <= 2 * n; ++k) {
        const std::string& was = label_at(before, n, k);
        const std::string& now = label_at(after, n, k);
        if (was == now || (k == focus && !moved)) continue;
        if (k == focus && !was.empty() && was.back() == '.' && now == was.substr(0, was.size() - 1)) continue;
        return "a key changed the label " + quoted(was) + " of position " + std::to_string(k) + " to " + quoted(now);
    }
    return "";
}

std::string check_focus_images(const screens::MemoryUi& ui, std::int32_t n, std::int32_t focus, bool must_be_red) {
    for (std::int32_t k = 1; k <= 2 * n; ++k) {
        const screens::MemoryUiObject* image = ui.find(screens::focus_image_name(k));
        if (image == nullptr) return "focus image " + std::to_string(k) + " missing";
        const bool red = image->color == screens::focused_line_color;
        if (k == focus ? (must_be_red && !red) : red) return "focus image " + std::to_string(k) + " coloured wrongly";
    }
    return "";
}

}  // namespace

std::string check_keypad_session(std::string_view input, const AssetReader& assets) {
    if (input.empty()) return "";
    const auto selector = static_cast<unsigned char>(input[0]);
    const SizeVariant& variant = keypad_variants[selector & 3U];
    const std::int32_t n = variant.size;
    MemoryApp app(assets);
    app.system.platform_id = (selector & 4U) != 0 ? screens::PlatformId::Android : screens::PlatformId::Other;
    const LoadMode mode = screens::load_mode_for(app.system.platform_id);
    app.host.start(variant.screen_name);
    bool focus_moved = false;
    std::optional<KeypadView> last_key_view;

    // Longer sessions find nothing that a few hundred presses do not, and slow the fuzzer down.
    const std::string_view presses = input.substr(1, 1024);
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const auto byte = static_cast<unsigned char>(presses[i]);
        const std::string where = "press " + std::to_string(i + 1) + ": ";
        screens::KeypadScreen* screen = app.keypad();
        if (screen == nullptr || app.host.current_name() != variant.screen_name) return where + "the screen was left";
        const std::int32_t focus = screen->focus_actuel();
        const unsigned op = byte % 24U;
        // Only Go and erasing touch the cell images: reading them for every press would
        // take most of the fuzzer's time.
        const bool is_key = op < 14;
        const bool paints = op >= 14 && op <= 18;
        // A key's view after it is the next key's view before it.
        const KeypadView before = paints || !last_key_view ? read_view(variant, app.ui, app.settings, paints)
                                                           : std::move(*last_key_view);
        last_key_view.reset();
        if (is_key) {
            const auto key = static_cast<std::int32_t>(op);
            app.host.run([&] { screen->Clic_clavier(key); });
            KeypadView after = read_view(variant, app.ui, app.settings, false);
            const std::int32_t now = screen->focus_actuel();
            if (std::string fault = check_labels(after, n); !fault.empty()) return where + fault;
            if (now < 1 || now > 2 * n) return where + "focus position " + std::to_string(now);
            if (after.shown_value != label_at(after, n, now)) return where + "Texte_valeur_case does not show the focused clue";
            if (key >= screens::key_next_line) {
                const std::int32_t step = key == screens::key_next_line ? 1 : -1;
                if (now != (focus - 1 + step + 2 * n) % (2 * n) + 1) return where + "the focus did not move by one line";
                focus_moved = true;
            } else if (now != focus) {
                return where + "an edit key moved the focus";
            }
            if (std::string fault = check_one_label_changed(before, after, n, focus, key >= screens::key_next_line);
                !fault.empty()) {
                return where + fault;
            }
            if (after.resultats != before.resultats || after.saved != before.saved) {
                return where + "a key changed the result";
            }
            if (key >= screens::key_next_line) {
                if (std::string fault = check_focus_images(app.ui, n, now, focus_moved); !fault.empty()) {
                    return where + fault;
                }
            }
            last_key_view = std::move(after);
        } else if (op < 18) {
            app.host.run([&] { screen->Lancer_le_calcul(); });
            const KeypadView after = read_view(variant, app.ui, app.settings);
            if (std::string fault = check_go(variant, assets, mode, focus, before, after); !fault.empty()) {
                return where + "Go: " + fault;
            }
        } else if (op == 18) {
            app.host.run([&] { screen->Effacer_sauvergarde(); });
            if (app.keypad() == nullptr || app.host.current_name() != variant.screen_name) {
                return where + "erasing did not reload the screen";
            }
            if (std::string fault = check_fresh(read_view(variant, app.ui, app.settings), n); !fault.empty()) {
                return where + fault;
            }
            if (app.keypad()->focus_actuel() != 1) return where + "a reloaded screen is not focused on column 1";
            focus_moved = false;
        } else {
            // A frame without Back, or a key code the keypad does not have: nothing changes.
            const std::int32_t code = op == 19 ? 0 : (byte & 1U) != 0 ? 14 + static_cast<std::int32_t>(byte) : -1 - byte;
            if (op == 19) {
                app.host.frame();
            } else {
                app.host.run([&] { screen->Clic_clavier(code); });
            }
            if (app.keypad() != screen || screen->focus_actuel() != focus ||
                !(read_view(variant, app.ui, app.settings, false) == before)) {
                return where + (op == 19 ? "a frame without Back changed the screen"
                                         : "unknown key code " + std::to_string(code) + " changed the screen");
            }
        }
    }
    return "";
}

std::string check_saved_result(std::string_view input, const AssetReader& assets) {
    if (input.empty()) return "";
    const auto selector = static_cast<unsigned char>(input[0]);
    const SizeVariant& variant = keypad_variants[selector & 3U];
    const std::int32_t n = variant.size;
    const bool as_integer = (selector & 4U) != 0;
    const std::string text(input.substr(1));
    MemoryApp app(assets);
    if (as_integer) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4 && i < text.size(); ++i) bits = bits << 8U | static_cast<unsigned char>(text[i]);
        app.settings.set_int(variant.saved_result_key(), static_cast<std::int32_t>(bits));
    } else {
        app.settings.set_text(variant.saved_result_key(), text);
    }
    app.host.start(variant.screen_name);
    screens::KeypadScreen* screen = app.keypad();
    if (screen == nullptr || app.host.current_name() != variant.screen_name) return "the screen did not open";

    const KeypadView view = read_view(variant, app.ui, app.settings);
    const std::size_t cells = view.cells.size();
    const std::size_t painted = std::min(view.cells.find('-'), cells);
    if (view.cells.find_first_not_of('-', painted) != std::string::npos) return "painted cells are not a prefix: " + view.cells;
    if (view.cells.substr(0, painted).find_first_not_of("015") != std::string::npos) return "a cell of another colour";
    if (as_integer) {
        if (painted != 0) return "a saved result stored as an integer painted cells";
    } else {
        // One cell per character; a UTF-8 character takes one to four bytes.
        const std::size_t most = std::min(cells, text.size());
        const std::size_t least = std::min(cells, (text.size() + 2) / 3);
        if (painted > most || painted < least) return std::to_string(painted) + " cells painted from " + quoted(text);
        std::size_t ascii = 0;  // the leading plain-ASCII characters, one byte and one cell each
        while (ascii < most && (static_cast<unsigned char>(text[ascii]) & 0x80U) == 0) ++ascii;
        if (ascii == most && painted != most) return "an ASCII result did not paint one cell per character";
        for (std::size_t i = 0; i < ascii; ++i) {
            const char expected = text[i] == '0' || text[i] == '1' ? text[i] : '5';
            if (view.cells[i] != expected) return "cell " + std::to_string(i) + " painted against " + quoted(text);
        }
        if (screen->Resultat_a_afficher_sans_retour_ligne() != text) return "the screen does not hold the saved result";
        if (view.saved != text) return "creating the screen changed the saved result";
    }
    if (!view.warning.empty() || !view.resultats.empty()) return "creating the screen wrote a message";

    app.host.run([&] { screen->Effacer_sauvergarde(); });
    screen = app.keypad();
    if (screen == nullptr || app.host.current_name() != variant.screen_name) return "erasing did not reload the screen";
    if (app.settings.has(variant.saved_result_key())) return "the saved result survived its erasure";
    if (std::string fault = check_fresh(read_view(variant, app.ui, app.settings), n); !fault.empty()) return fault;
    app.host.run([&] { screen->Lancer_le_calcul(); });
    if (app.ui.text("Texte_avertissement") != screens::only_zero_message) return "Go after erasing did not say \"Only 0\"";
    return "";
}

}  // namespace nonogram::fuzz
