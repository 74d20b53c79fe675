// The property checks of an import: a .non text pasted or chosen as a file on the size choice,
// through its operations as the front ends call them.
#include "fuzz/surface_checks.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/puzzle_file.h"
#include "fuzz/check_support.h"
#include "fuzz/go_check.h"
#include "screens/colour_clues.h"
#include "screens/kept_clues.h"
#include "screens/layout_names.h"
#include "screens/menu_screen.h"
#include "screens/messages.h"
#include "screens/puzzle_import.h"
#include "screens/screen_operations.h"
#include "screens/size_choice_screen.h"
#include "support/temp_folder.h"

namespace nonogram::fuzz {
namespace {

// What an import may change in the store: the kept clues and the saved result of one grid, and
// the size last chosen.
struct StoreView {
    std::optional<std::string> kept;
    std::optional<std::string> saved;
    std::optional<std::string> last_size;
    bool operator==(const StoreView&) const = default;
};

StoreView store_view(const screens::MemorySettings& settings, const KeypadSize& size) {
    return {settings.get_text(size.kept_clues_key()), settings.get_text(size.saved_result_key()),
            settings.get_text(screens::last_grid_size_key)};
}

// A visit before the import: clues of every line "1", a result of every cell white, another
// grid chosen last.
void plant_visit(screens::MemorySettings& settings, const KeypadSize& size) {
    const screens::KeptClues clues{std::vector<std::string>(static_cast<std::size_t>(size.width()), "1"),
                                   std::vector<std::string>(static_cast<std::size_t>(size.height()), "1")};
    settings.set_text(size.kept_clues_key(), screens::encode_kept_clues(clues));
    settings.set_text(size.saved_result_key(), std::string(static_cast<std::size_t>(size.cells()), '0'));
    settings.set_text(screens::last_grid_size_key, "7x9");
}

// What the import must say when it refuses the text, as the size choice's one warning line;
// nothing when it must open the puzzle's grid.
std::optional<std::string> expected_refusal(std::string_view text, const ParseOutcome& parsed) {
    if (text.size() > screens::largest_import_bytes) return std::string(screens::import_too_long_message);
    if (const auto* error = std::get_if<ParseError>(&parsed)) return screens::not_a_puzzle_message(*error);
    const Puzzle& puzzle = std::get<Puzzle>(parsed);
    if (!KeypadSize::of(puzzle.width, puzzle.height)) return screens::puzzle_size_message(puzzle.width, puzzle.height);
    return std::nullopt;
}

// A refused text: the size choice stays, says why in one line, and the store is as it was.
std::string check_refused(MemoryApp& app, const std::string& message, const KeypadSize& planted,
                          const StoreView& before) {
    if (app.host.current_name() != screens::size_choice_screen_name) return "a refused import left the size choice";
    const std::string warning = app.ui.text("Texte_avertissement").value_or("<none>");
    if (warning != message) return "the warning reads " + quoted(warning) + ", not " + quoted(message);
    if (warning.empty() || warning.find_first_of("\r\n") != std::string::npos) {
        return "the refusal is not one line: " + quoted(warning);
    }
    if (store_view(app.settings, planted) != before) return "a refused import changed the store";
    return "";
}

// An imported puzzle: its grid's screen shows every clue, kept as the grid's clues, without the
// old result; and Go there solves the puzzle's clues as a fresh solve does.
std::string check_opened(MemoryApp& app, screens::ScreenOperations& operations, const AssetReader& assets,
                         const Puzzle& puzzle) {
    const KeypadSize size = *KeypadSize::of(puzzle.width, puzzle.height);
    if (app.host.current_name() != size.screen_name()) {
        return "the import opened " + quoted(app.host.current_name()) + ", not " + quoted(size.screen_name());
    }
    const screens::KeptClues clues{clue_texts(puzzle.columns), clue_texts(puzzle.rows)};
    const StoreView store = store_view(app.settings, size);
    if (store.kept != screens::encode_kept_clues(clues)) return "the kept clues are not the puzzle's";
    if (store.saved) return "the grid's old result survived the import";
    if (store.last_size != size.size_text()) return "the size last chosen is not the imported grid's";
    const KeypadView before = read_view(size, app.ui, app.settings);
    if (before.columns != clues.columns || before.rows != clues.rows) return "the clue labels are not the puzzle's";
    if (before.cells.find_first_not_of('-') != std::string::npos) return "the imported grid opened painted";

    screens::KeypadScreen* screen = app.keypad();
    if (screen == nullptr) return "the imported grid's screen is no keypad screen";
    const std::int32_t focus = screen->focus_actuel();
    if (screens::run_operation(operations, screens::LayoutKind::Keypad, "Lancer_le_calcul") !=
        screens::OperationOutcome::Ran) {
        return "Go did not run on the imported grid";
    }
    const KeypadView after = read_view(size, app.ui, app.settings);
    const LoadMode mode = screens::load_mode_for(app.system.platform_id);
    if (std::string fault = check_go(size, assets, mode, focus, before, after); !fault.empty()) return "Go: " + fault;
    return "";
}

// The colour puzzle a text is, when the import opens it as a colour grid (or refuses it as one).
const Puzzle* colour_puzzle(std::string_view text, const ParseOutcome& read) {
    if (text.size() > screens::largest_import_bytes) return nullptr;
    const auto* puzzle = std::get_if<Puzzle>(&read);
    return puzzle != nullptr && is_multicolour(*puzzle) ? puzzle : nullptr;
}

// A colour puzzle imported: its colour grid opens with its clues and palette kept under the colour
// keys, or a grid or palette the app cannot show is refused in one line; either way the
// black-and-white keys stay as they were.
std::string check_colour_import(MemoryApp& app, const Puzzle& puzzle, const StoreView& before,
                                const KeypadSize& planted) {
    if (store_view(app.settings, planted) != before) return "a colour import changed the black-and-white keys";
    const std::optional<KeypadSize> size = KeypadSize::of(puzzle.width, puzzle.height);
    const std::string warning = app.ui.text("Texte_avertissement").value_or("<none>");
    const bool too_many = block_colour_count(puzzle) > screens::most_screen_colours;
    if (!size || too_many) {
        if (app.host.current_name() != screens::size_choice_screen_name)
            return "a refused colour import left the size choice";
        if (!size && warning != screens::puzzle_size_message(puzzle.width, puzzle.height)) {
            return "the colour grid's size is refused as " + quoted(warning);
        }
        if (warning.empty() || warning.find_first_of("\r\n") != std::string::npos) return "the refusal is not one line";
        return "";
    }
    if (app.host.current_name() != screens::colour_screen_name(*size)) {
        return "the colour import opened " + quoted(app.host.current_name());
    }
    const std::optional<std::string> kept = app.settings.get_text(screens::colour_clues_key(*size));
    const std::optional<screens::ColourClues> clues =
        kept ? screens::decode_colour_clues(*kept, size->width(), size->height()) : std::nullopt;
    if (!clues || static_cast<std::int32_t>(clues->palette.size()) != block_colour_count(puzzle)) {
        return "the colour clues kept are not the puzzle's";
    }
    if (app.settings.has(screens::colour_result_key(*size))) return "the colour grid's old result survived the import";
    return "";
}

}  // namespace

std::string check_puzzle_import(std::string_view input, const AssetReader& assets, const std::string& scratch_folder) {
    if (input.empty()) return "";
    const auto selector = static_cast<unsigned char>(input[0]);
    const bool from_file = (selector & 1U) != 0;
    const bool visited = (selector & 2U) != 0;
    const std::string_view text = input.substr(1);
    const ParseOutcome parsed = parse_puzzle(text, SizeRule::AnySize);
    const std::optional<std::string> refusal = expected_refusal(text, parsed);
    // The grid whose store the import may touch: the puzzle's, or one it must leave alone.
    const Puzzle* puzzle = refusal ? nullptr : &std::get<Puzzle>(parsed);
    const KeypadSize planted =
        puzzle != nullptr ? *KeypadSize::of(puzzle->width, puzzle->height) : *KeypadSize::of(10, 10);

    MemoryApp app(assets);
    app.system.platform_id = (selector & 4U) != 0 ? screens::PlatformId::Android : screens::PlatformId::Other;
    app.settings.set_int(screens::tutorial_finished_key, 1);
    if (visited) plant_visit(app.settings, planted);
    screens::ScreenOperations operations(app.host);
    if (operations.start(screens::size_choice_screen_name) != screens::OperationOutcome::Ran) {
        return "the size choice did not open";
    }
    const StoreView before = store_view(app.settings, planted);

    // As the front ends do: the text of a paste as it is; a file's read first, from its path.
    const auto size_choice = [&operations](std::string_view name, std::string_view argument) {
        return screens::run_operation(operations, screens::LayoutKind::SizeChoice, name, argument)
            .value_or(screens::OperationOutcome::WrongScreen);
    };
    screens::OperationOutcome imported = screens::OperationOutcome::Failed;
    std::optional<std::string> message = refusal;
    if (from_file) {
        const std::string path = scratch_folder + "/puzzle.non";
        nonogram::testing::write_text(path, text);
        std::variant<std::string, screens::UnreadableImport> read = screens::read_import_file(path);
        if (const auto* unreadable = std::get_if<screens::UnreadableImport>(&read)) {
            // A file longer than an import reads is refused before it is read.
            if (text.size() <= screens::largest_import_bytes) return "a regular file unreadable: " + unreadable->reason;
            message = screens::unreadable_file_message(unreadable->reason);
            imported = size_choice("import_unreadable", unreadable->reason);
        } else if (std::get<std::string>(read) != text) {
            return "the file reads back otherwise than it was written";
        } else {
            imported = size_choice("import_puzzle", std::get<std::string>(read));
        }
    } else {
        imported = size_choice("import_puzzle", text);
    }
    if (imported != screens::OperationOutcome::Ran) return "the import did not run to its end";
    // A colour puzzle, which the black-and-white reader refuses, opens a colour grid of its own.
    const ParseOutcome read = read_non(text, SizeRule::AnySize);
    if (const Puzzle* colour = colour_puzzle(text, read); colour != nullptr && message == refusal) {
        return check_colour_import(app, *colour, before, planted);
    }
    if (message) return check_refused(app, *message, planted, before);
    return check_opened(app, operations, assets, *puzzle);
}

}  // namespace nonogram::fuzz
