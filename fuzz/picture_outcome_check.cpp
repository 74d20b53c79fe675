// The property checks of a picture read's outcome, any puzzle reading or error, applied by the size
// choice and then shown, edited and solved on the keypad screen it opens.
#include "fuzz/surface_checks.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/clue_text.h"
#include "fuzz/check_support.h"
#include "fuzz/go_check.h"
#include "screens/kept_clues.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/menu_screen.h"
#include "screens/messages.h"
#include "screens/picture_lines.h"
#include "screens/saved_result.h"
#include "screens/screen_operations.h"
#include "screens/size_choice_screen.h"

namespace nonogram::fuzz {
namespace {

using reading::GreyImage;
using reading::LineReading;
using reading::PuzzleReading;

// The bytes of the input, one at a time, 0 once they run out.
struct Bytes {
    std::string_view data;
    std::size_t at = 0;
    std::uint8_t next() { return at < data.size() ? static_cast<std::uint8_t>(data[at++]) : 0; }
    std::string_view rest() { return at < data.size() ? data.substr(at) : std::string_view(); }
};

// One line read: a byte whose bit 7 is the doubt and bits 0-1 the count of blocks, then a byte a
// block, 0 to 31 (zeros and blocks too long for the line among them).
void read_line(Bytes& bytes, PuzzleReading& reading, bool row) {
    const std::uint8_t head = bytes.next();
    PuzzleClue clue;
    for (std::uint8_t k = 0; k < (head & 3U); ++k) clue.blocks.push_back(bytes.next() % 32);
    const bool doubt = (head & 0x80U) != 0;
    LineReading line{doubt, doubt ? "a digit read with low confidence" : "", {0, 0, 10, 10}};
    (row ? reading.puzzle.rows : reading.puzzle.columns).push_back(std::move(clue));
    (row ? reading.rows : reading.columns).push_back(std::move(line));
}

// The result the input describes. Byte 0: bit 0 an error (then byte 1 its fault, the rest its
// sentence); bit 3 strips for the lines, bit 4 one line too few. Else bytes 1 and 2 the sides,
// 1 + the byte modulo 32 (so 31 and 32 too), then the lines.
screens::PictureReadResult result_of(std::uint8_t selector, Bytes& bytes) {
    screens::PictureReadResult result;
    if ((selector & 1U) != 0) {
        const auto fault = static_cast<reading::ReadingFault>(bytes.next() % 7);
        result.outcome = reading::ReadingError{fault, std::string(bytes.rest())};
        return result;
    }
    PuzzleReading reading;
    reading.puzzle.width = 1 + bytes.next() % 32;
    reading.puzzle.height = 1 + bytes.next() % 32;
    for (std::int32_t c = 0; c < reading.puzzle.width; ++c) read_line(bytes, reading, false);
    for (std::int32_t r = 0; r < reading.puzzle.height; ++r) read_line(bytes, reading, true);
    if ((selector & 16U) != 0) reading.rows.pop_back();
    if ((selector & 8U) != 0) {
        for (std::int32_t c = 0; c < reading.puzzle.width; ++c) result.column_strips.emplace_back(4, 20, 60);
        for (std::int32_t r = 0; r < reading.puzzle.height; ++r) result.row_strips.emplace_back(20, 4, 90);
    }
    result.outcome = std::move(reading);
    return result;
}

// The label text a line read must show: its clue, or "" where the blocks read do not fit.
std::string expected_text(const PuzzleClue& clue, std::int32_t length) {
    std::int64_t cells = clue.blocks.empty() ? 0 : static_cast<std::int64_t>(clue.blocks.size()) - 1;
    for (const std::int32_t block : clue.blocks) {
        if (block < 1) return "";
        cells += block;
    }
    return cells <= length ? format_clue_text(clue.blocks) : "";
}

struct Store {
    std::optional<std::string> kept;
    std::optional<std::string> saved;
    std::optional<std::string> marks;
    std::optional<std::string> last_size;
    bool operator==(const Store&) const = default;
};

Store store_of(const screens::MemorySettings& settings, const KeypadSize& size) {
    return {settings.get_text(size.kept_clues_key()), settings.get_text(size.saved_result_key()),
            settings.get_text(screens::read_marks_key(size)), settings.get_text(screens::last_grid_size_key)};
}

// A visit before: every clue "1", every cell white, a mark on column 1, another grid chosen last.
void plant_visit(screens::MemorySettings& settings, const KeypadSize& size) {
    const screens::KeptClues clues{std::vector<std::string>(static_cast<std::size_t>(size.width()), "1"),
                                   std::vector<std::string>(static_cast<std::size_t>(size.height()), "1")};
    settings.set_text(size.kept_clues_key(), screens::encode_kept_clues(clues));
    settings.set_text(size.saved_result_key(), std::string(static_cast<std::size_t>(size.cells()), '0'));
    screens::ReadMarks marks = screens::ReadMarks::none(size.width(), size.height());
    marks.columns[0] = "1";
    settings.set_text(screens::read_marks_key(size), screens::encode_read_marks(marks));
    settings.set_text(screens::last_grid_size_key, "7x9");
}

bool outlined(const screens::MemoryUi& ui, std::string_view name) {
    const screens::MemoryUiObject* object = ui.find(name);
    return object != nullptr && object->outline == screens::doubtful_line_color;
}

std::string label_of(const KeypadSize& size, std::int32_t position) {
    return position > size.width() ? screens::row_label_name(position - size.width())
                                   : screens::column_label_name(position);
}

// The screen shows every line read, marked where it was read with doubt and only there.
std::string check_shown(MemoryApp& app, const KeypadSize& size, const PuzzleReading& reading,
                        const std::vector<bool>& marked) {
    for (std::int32_t position = 1; position <= size.lines(); ++position) {
        const bool row = position > size.width();
        const auto k = static_cast<std::size_t>(row ? position - size.width() - 1 : position - 1);
        const PuzzleClue& clue = row ? reading.puzzle.rows[k] : reading.puzzle.columns[k];
        const std::string expected = expected_text(clue, row ? size.width() : size.height());
        const std::string name = label_of(size, position);
        if (app.ui.text(name) != expected) return name + " reads " + quoted(app.ui.text(name).value_or("<none>"));
        if (outlined(app.ui, name) != marked[static_cast<std::size_t>(position - 1)]) {
            return name + (marked[static_cast<std::size_t>(position - 1)] ? " lost its mark" : " is marked unread");
        }
    }
    return "";
}

// The grid opened: clues, marks and strips as read, kept; an edit clears its line's mark alone;
// Go solves; the marks left come back at the next visit.
std::string check_opened(MemoryApp& app, screens::ScreenOperations& operations, const AssetReader& assets,
                         const PuzzleReading& reading, bool strips) {
    const KeypadSize size = *KeypadSize::of(reading.puzzle.width, reading.puzzle.height);
    if (app.host.current_name() != size.screen_name()) return "opened " + quoted(app.host.current_name());
    const Store store = store_of(app.settings, size);
    if (store.saved) return "the old result survived";
    if (store.last_size != size.size_text()) return "the size last chosen is not the grid read";
    std::vector<bool> marked;
    for (const LineReading& line : reading.columns) marked.push_back(line.uncertain);
    for (const LineReading& line : reading.rows) marked.push_back(line.uncertain);
    if (std::string fault = check_shown(app, size, reading, marked); !fault.empty()) return fault;
    const screens::MemoryUiObject* strip = app.ui.find(screens::read_strip_name);
    if (strip == nullptr || strip->visible != strips) return "the focused line's strip is not shown as it was read";

    const auto keypad = [&operations](std::string_view name, const screens::OperationArgument& argument = {}) {
        return screens::run_operation(operations, screens::LayoutKind::Keypad, name, argument);
    };
    // An edit of the focused line (column 1) clears its mark, and no other.
    keypad("Clic_clavier", std::int32_t{1});
    marked[0] = false;
    if (outlined(app.ui, label_of(size, 1))) return "an edit left its line's mark";
    const KeypadView before = read_view(size, app.ui, app.settings);
    const std::int32_t focus = app.keypad()->focus_actuel();
    if (keypad("Lancer_le_calcul") != screens::OperationOutcome::Ran) return "Go did not run";
    const KeypadView after = read_view(size, app.ui, app.settings);
    const LoadMode mode = screens::load_mode_for(app.system.platform_id);
    if (std::string fault = check_go(size, assets, mode, focus, before, after); !fault.empty()) return "Go: " + fault;
    if (screens::decode_kept_clues(app.settings.get_text(size.kept_clues_key()).value_or(""), size.width(),
                                   size.height()) != screens::KeptClues{after.columns, after.rows}) {
        return "the kept clues are not the labels'";
    }

    // The next visit: every mark but the edited line's, on the same clues (Go wrote "0" in
    // empty labels, which reads as the empty clue read).
    keypad("Afficher_Menu_principal");
    if (operations.start(size.screen_name()) != screens::OperationOutcome::Ran) return "the grid did not reopen";
    for (std::int32_t position = 1; position <= size.lines(); ++position) {
        if (outlined(app.ui, label_of(size, position)) != marked[static_cast<std::size_t>(position - 1)]) {
            return label_of(size, position) + "'s mark is not as it was left";
        }
    }
    return "";
}

}  // namespace

std::string check_picture_outcome(std::string_view input, const AssetReader& assets) {
    Bytes bytes{input};
    const std::uint8_t selector = bytes.next();
    screens::PictureReadResult result = result_of(selector, bytes);
    const auto* reading = std::get_if<PuzzleReading>(&result.outcome);
    const std::optional<KeypadSize> read_size =
        reading != nullptr ? KeypadSize::of(reading->puzzle.width, reading->puzzle.height) : std::nullopt;
    const KeypadSize planted = read_size.value_or(*KeypadSize::of(10, 10));
    const bool lines_match = reading != nullptr && reading->rows.size() == reading->puzzle.rows.size();

    screens::MemorySearchRunner search;
    screens::MemoryPictureReader pictures;
    MemoryApp app(assets, search, pictures);
    app.system.platform_id = (selector & 4U) != 0 ? screens::PlatformId::Android : screens::PlatformId::Other;
    app.settings.set_int(screens::tutorial_finished_key, 1);
    if ((selector & 2U) != 0) plant_visit(app.settings, planted);
    screens::ScreenOperations operations(app.host);
    if (operations.start(screens::size_choice_screen_name) != screens::OperationOutcome::Ran) return "no size choice";
    const Store before = store_of(app.settings, planted);
    if (screens::run_operation(operations, screens::LayoutKind::SizeChoice, "read_picture",
                               std::string_view("x.png")) != screens::OperationOutcome::Ran) {
        return "read_picture did not run";
    }
    // Progress first, as a reader tells it, then the result.
    pictures.tell(screens::PictureReadProgress{screens::PictureReadProgress::Stage::Recognizing, selector, 255});
    pictures.tell(result);
    const bool strips = (selector & 8U) != 0;
    for (int frame = 0; frame < 3; ++frame) operations.frame();

    if (reading != nullptr && read_size && lines_match) return check_opened(app, operations, assets, *reading, strips);
    if (app.host.current_name() != screens::size_choice_screen_name) return "a refused outcome left the size choice";
    std::string expected;
    if (reading == nullptr) {
        expected = std::get<reading::ReadingError>(result.outcome).message;
    } else if (!read_size) {
        expected = screens::puzzle_size_message(reading->puzzle.width, reading->puzzle.height);
    } else {
        expected = std::string(screens::reading_mismatch_message);
    }
    const std::string warning = app.ui.text(screens::warning_label_name).value_or("<none>");
    if (warning != expected) return "the warning reads " + quoted(warning) + ", not " + quoted(expected);
    if (!app.ui.text(screens::picture_progress_name).value_or("x").empty()) return "the progress stayed shown";
    if (store_of(app.settings, planted) != before) return "a refused outcome changed the store";
    return "";
}

}  // namespace nonogram::fuzz
