// The property checks of a keypad session on grids of any size: every keypad operation, Go, the
// erase question, leaving and reopening the screen, and the size choice that opens another grid.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/check_support.h"
#include "fuzz/go_check.h"
#include "fuzz/keypad_models.h"
#include "screens/clue_notation.h"
#include "screens/kept_clues.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/menu_screen.h"
#include "screens/messages.h"
#include "screens/size_choice_screen.h"
#include "screens/solver_screen_core.h"

namespace nonogram::fuzz {
namespace {

// Longer sessions find nothing that a few hundred operations do not, and slow the fuzzer down.
constexpr std::size_t most_operations = 1024;

// Key names a keyboard sends, and some it never does, picked by one byte.
// clang-format off
constexpr std::array<std::string_view, 40> key_names{
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", ",", " ",
    "Backspace", "Delete", "Enter", "Tab", "ArrowDown", "ArrowRight", "ArrowUp", "ArrowLeft",
    "Shift+Tab", "Shift+Enter", "Shift+ ", "Shift+3", "Shift+.", "Shift+ArrowUp", "Shift+Backspace",
    "Ctrl+v", "Ctrl+3", "Alt+3", "Meta+Enter", "Escape", "a", "Shift+", "Shift+Shift+Tab", "", "F1", "Home",
    "Decimal"};
// clang-format on

// The input after its header, read one operation at a time; past its end every byte is 0.
class Bytes {
public:
    // Keeps a view, not a copy, so the input must outlive the reader.
    explicit Bytes(std::string_view bytes) : rest_(bytes) {}
    [[nodiscard]] bool empty() const { return rest_.empty(); }
    unsigned next() {
        // An operation cut off by the end of the input still completes with zero operands, so the
        // decoding needs no error path.
        if (rest_.empty()) return 0;
        // The cast keeps bytes from 0x80 up positive where char is signed; the callers take
        // remainders of the value and use them as indexes.
        const auto byte = static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    // A length byte, then that many bytes (fewer at the end of the input).
    std::string text() {
        const std::size_t length = next();
        // substr shortens the count to what is left, and the prefix removed is the length really
        // taken. A length byte of 200 with 3 bytes left gives a text of 3 bytes.
        const std::string_view taken = rest_.substr(0, length);
        rest_.remove_prefix(taken.size());
        return std::string(taken);
    }
    // A step of the size choice: mostly one up or down, else any 8-bit or 32-bit value.
    std::int32_t step() {
        // A kind of 0 is one up and 1 is one down. Kind 2 reads a signed byte, so 0xFF means -1.
        // Kind 3 reads four bytes, highest first, so FF FF FF FE means -2 and the extremes of 32
        // bits can be reached.
        const unsigned kind = next() % 4U;
        if (kind < 2) return kind == 0 ? 1 : -1;
        if (kind == 2) return static_cast<std::int32_t>(static_cast<signed char>(next()));
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8U | next();
        return static_cast<std::int32_t>(bits);
    }

private:
    // What is still unread; the session ends once this is empty.
    std::string_view rest_;
};

// What a session knows of a grid it has shown: its clue labels and cells as it left them, its
// saved result, and whether the kept value in the store is one the labels did not write.
struct GridMemory {
    // fresh_memory and remember fill this struct by position, so the order of the fields must not
    // change without changing both.
    std::vector<std::string> columns;
    std::vector<std::string> rows;
    std::string cells;
    std::optional<std::string> saved;
    // While set, check_kept does not compare the stored value with the labels.
    bool foreign = false;
};

// Stands for a grid the session has not left yet, and for one just erased: labels "0", cells
// unpainted, no saved result.
GridMemory fresh_memory(const KeypadSize& size) {
    return {std::vector<std::string>(static_cast<std::size_t>(size.width()), "0"),
            std::vector<std::string>(static_cast<std::size_t>(size.height()), "0"),
            std::string(static_cast<std::size_t>(size.cells()), '-'), std::nullopt, false};
}

// A keypad screen as its creation leaves it when nothing is kept.
KeypadView fresh_view(const KeypadSize& size) {
    // The texts not assigned here, among them the warning, the shown value and the focus text, are
    // expected to be empty on a new screen. The marks are 'l' because the focus has not moved yet.
    KeypadView view;
    view.columns.assign(static_cast<std::size_t>(size.width()), "0");
    view.rows.assign(static_cast<std::size_t>(size.height()), "0");
    view.focus_marks.assign(static_cast<std::size_t>(size.lines()), 'l');
    view.cells.assign(static_cast<std::size_t>(size.cells()), '-');
    return view;
}

// The label of a focus position: 1..W the columns, W+1..W+H the rows.
template <typename View>
auto& label_at(View& view, const KeypadSize& size, std::int32_t position) {
    // There is no range check: the position must lie in 1..W+H. With a width of 5, position 5 is
    // columns[4] and position 6 is rows[0]. The template serves KeypadView and GridMemory, const
    // or not, and returns a reference through which callers edit the label.
    return position > size.width() ? view.rows[static_cast<std::size_t>(position - size.width() - 1)]
                                   : view.columns[static_cast<std::size_t>(position - 1)];
}

// A row crosses all columns and so has as many cells as the grid is wide; a column has as many as
// it is high. On a grid 5 wide and 8 high, position 6 is a row of 5 cells.
std::int32_t line_length(const KeypadSize& size, std::int32_t position) {
    return position > size.width() ? size.width() : size.height();
}

// This text serves as the label's name in focus_line and, with a colon added, as the expected
// Texte_focus.
std::string line_label(const KeypadSize& size, std::int32_t position) {
    return position > size.width() ? "Row " + std::to_string(position - size.width())
                                   : "Column " + std::to_string(position);
}

// The first thing in which the screen differs from what was expected.
std::string view_difference(const KeypadView& got, const KeypadView& expected) {
    // Equality decides; the rest looks for the field to name. The loops stop at the shorter list,
    // so a wrong number of labels is not indexed out of range but falls through to the last
    // message.
    if (got == expected) return "";
    for (std::size_t k = 0; k < got.columns.size() && k < expected.columns.size(); ++k) {
        if (got.columns[k] != expected.columns[k]) {
            return "Column " + std::to_string(k + 1) + " reads " + quoted(got.columns[k]) + ", expected " +
                   quoted(expected.columns[k]);
        }
    }
    for (std::size_t k = 0; k < got.rows.size() && k < expected.rows.size(); ++k) {
        if (got.rows[k] != expected.rows[k]) {
            return "Row " + std::to_string(k + 1) + " reads " + quoted(got.rows[k]) + ", expected " +
                   quoted(expected.rows[k]);
        }
    }
    const auto field = [](std::string_view name, const std::string& was, const std::string& wanted) {
        return std::string(name) + " reads " + quoted(was) + ", expected " + quoted(wanted);
    };
    if (got.warning != expected.warning) return field("Texte_avertissement", got.warning, expected.warning);
    if (got.shown_value != expected.shown_value) {
        return field("Texte_valeur_case", got.shown_value, expected.shown_value);
    }
    if (got.focus_text != expected.focus_text) return field("Texte_focus", got.focus_text, expected.focus_text);
    if (got.focus_marks != expected.focus_marks) {
        return field("the focus images", got.focus_marks, expected.focus_marks);
    }
    if (got.resultats != expected.resultats) return field("Resultats", got.resultats, expected.resultats);
    if (got.erase_question_shown != expected.erase_question_shown) {
        return got.erase_question_shown ? "the erase question is shown" : "the erase question is hidden";
    }
    if (got.erase_question_text != expected.erase_question_text) {
        return field("the erase question", got.erase_question_text, expected.erase_question_text);
    }
    // An absent saved result is printed as "(none)"; the test itself compares the optionals, so
    // absent and empty remain different.
    if (got.saved != expected.saved) {
        return field("the saved result", got.saved.value_or("(none)"), expected.saved.value_or("(none)"));
    }
    if (got.cells != expected.cells) return field("the cells", got.cells, expected.cells);
    return "the clue labels are not the grid's";
}

// What an operation is expected to leave: the screen and the focus position.
struct Expected {
    // Starts as a copy of the screen before the operation, so whatever the model leaves alone is
    // required to stay unchanged.
    KeypadView view;
    std::int32_t focus = 1;
};

// Plays one session and keeps a model beside it. Each step decodes an operation for the screen now
// shown, predicts the outcome from the screen before, runs it through the host and compares. The
// model's memory is grids_ for grids left behind, and size_, known_, moved_ and foreign_ for the
// keypad screen on show. The methods returning a string give an empty one when all holds,
// otherwise the fault.
class SessionCheck {
public:
    // The assets are held by reference and the input as a view, so both must outlive the session.
    SessionCheck(const AssetReader& assets, std::string_view input) : assets_(assets), app_(assets), bytes_(input) {}

    std::string run(const KeypadSize& size, bool android);

private:
    std::string step();
    std::string keypad_step(screens::KeypadScreen& screen);
    std::string menu_step();
    std::string size_choice_step(screens::SizeChoiceScreen& screen);

    // Keypad operations.
    std::string edit_or_move(screens::KeypadScreen& screen, std::int32_t code);
    std::string press_key(screens::KeypadScreen& screen, const std::string& name);
    std::string paste(screens::KeypadScreen& screen, const std::string& text);
    std::string focus_line(screens::KeypadScreen& screen, const std::string& name);
    std::string go(screens::KeypadScreen& screen);
    std::string erase_question(screens::KeypadScreen& screen, bool ask);
    std::string erase(screens::KeypadScreen& screen);
    std::string changes_nothing(screens::KeypadScreen& screen, unsigned selector);
    std::string leave(screens::KeypadScreen& screen, bool by_back_key);
    std::string relaunch(std::optional<std::string> kept);
    std::string plant_texts(const std::string& blob);

    // What the operations share.
    // The screen as it is: reading it is most of the cost of a session, so the screen an
    // operation left is kept, without its cells, as the next operation's screen before it.
    KeypadView view(bool with_cells) {
        // The remembered screen is returned only for a view without cells. Code that runs
        // something on the screen must reset known_ first, or the view "after" would be the one
        // from before.
        if (!with_cells && known_) return *known_;
        return read_view(*size_, app_.ui, app_.settings, with_cells);
    }
    // Dropping the cells makes a remembered view equal to one read without them, so the two can be
    // compared whichever way they were obtained.
    void keep_view(KeypadView view) {
        view.cells.clear();
        known_ = std::move(view);
    }
    Expected model_key(const KeypadView& before, std::int32_t focus, std::int32_t code);
    void model_move(Expected& expected, std::int32_t to);
    std::string expect(const KeypadView& before, const Expected& expected,
                       const std::function<void(screens::KeypadScreen&)>& operation);
    std::string check_state(const KeypadView& before, const KeypadView& after, std::int32_t focus);
    std::string check_focus_marks(const KeypadView& view, std::int32_t focus) const;
    std::string check_kept(const KeypadView& before, const KeypadView& after);
    void remember();
    std::string check_entered();
    std::string check_size_choice_created();
    std::string size_field(screens::SizeChoiceScreen& screen, std::string_view field, std::string_view other);
    std::string size_step(screens::SizeChoiceScreen& screen, std::string_view field, std::string_view other);
    std::string open_size(screens::SizeChoiceScreen& screen);
    std::string to_menu(bool by_back_key);

    const AssetReader& assets_;
    MemoryApp app_;
    Bytes bytes_;
    // A placeholder until run() takes the mode from the platform; go() hands it to check_go so
    // that the fresh engine loads its files the way the screen does.
    LoadMode mode_ = LoadMode::LineByLine;
    // A size without an entry has not been left in this session, and check_entered then expects a
    // blank grid.
    std::map<std::string, GridMemory> grids_;  // by size text
    std::optional<KeypadSize> chosen_;         // the grid the size choice last opened
    // The keypad screen shown, if one is.
    std::optional<KeypadSize> size_;
    std::optional<KeypadView> known_;  // the screen as the last operation left it, without cells
    bool moved_ = false;               // the focus moved since the screen was created
    bool foreign_ = false;             // the kept value is not the one the labels write
};

// The platform and the tutorial flag are set before the host starts, so they are in place when the
// first screen is created. The load mode is derived from the platform and has to follow it.
std::string SessionCheck::run(const KeypadSize& size, bool android) {
    app_.system.platform_id = android ? screens::PlatformId::Android : screens::PlatformId::Other;
    mode_ = screens::load_mode_for(app_.system.platform_id);
    app_.settings.set_int(screens::tutorial_finished_key, 1);
    app_.host.start(size.screen_name());
    // Besides checking, this sets size_, without which no keypad operation could run.
    if (std::string fault = check_entered(); !fault.empty()) return "opening: " + fault;
    // The input is tested between operations, not within one, so the operation that consumes the
    // last byte is still carried out and checked. Counting from 1 makes the number in the report
    // the ordinal of the operation.
    for (std::size_t i = 1; i <= most_operations && !bytes_.empty(); ++i) {
        if (std::string fault = step(); !fault.empty()) return "operation " + std::to_string(i) + ": " + fault;
    }
    return "";
}

std::string SessionCheck::step() {
    // The screen is asked for again at every step, since the previous operation may have replaced
    // it. With no screen at all the casts give null and the session ends in the last message.
    screens::Screen* current = app_.host.current();
    if (auto* keypad = dynamic_cast<screens::KeypadScreen*>(current)) return keypad_step(*keypad);
    if (dynamic_cast<screens::Script_menu_principal*>(current) != nullptr) return menu_step();
    if (auto* choice = dynamic_cast<screens::SizeChoiceScreen*>(current)) return size_choice_step(*choice);
    return "the session reached the screen " + quoted(app_.host.current_name());
}

// One operation on a keypad screen, by its byte modulo 32: 0..13 the keypad keys, 14..16 Go,
// 17 press_key with a text, 18 paste_clue with a text, 19 focus_line with a name of a clue label
// or focus image picked by two bytes (one past each end naming none), 20 focus_line with a
// text, 21 ask_erase, 22 cancel_erase, 23 Effacer_sauvergarde, 24 a frame without Back, 25 Back,
// 26 the menu button, 27 the app started again, 28 the same with a kept value of any text, 29
// the same with texts of any bytes kept, one per line (split at line feeds), 30 a key code the
// keypad does not have, 31 press_key with a key name picked by a byte.
std::string SessionCheck::keypad_step(screens::KeypadScreen& screen) {
    // Go takes three of the 32 values, so sessions solve more often than an even share would give.
    const unsigned op = bytes_.next() % 32U;
    if (op < 14) return edit_or_move(screen, static_cast<std::int32_t>(op));
    switch (op) {
        case 14:
        case 15:
        case 16: return go(screen);
        case 17: return press_key(screen, bytes_.text());
        case 18: return paste(screen, bytes_.text());
        case 19: {
            const unsigned kind = bytes_.next() % 3U;
            const auto count = static_cast<unsigned>(kind == 0   ? size_->width()
                                                     : kind == 1 ? size_->height()
                                                                 : size_->lines());
            // On a side of 5 lines the remainder by 7 gives 0..6, of which 1..5 name a line and 0
            // and 6 lie just outside.
            const auto k = static_cast<std::int32_t>(bytes_.next() % (count + 2));  // 0 and count + 1 name no line
            return focus_line(screen, kind == 0   ? screens::column_label_name(k)
                                      : kind == 1 ? screens::row_label_name(k)
                                                  : screens::focus_image_name(k));
        }
        case 20: return focus_line(screen, bytes_.text());
        case 21: return erase_question(screen, true);
        case 22: return erase_question(screen, false);
        case 23: return erase(screen);
        case 24:
        // 256 is a value no byte can have, so changes_nothing can tell the plain frame from a key
        // code picked by the input.
        case 30: return changes_nothing(screen, op == 24 ? 256U : bytes_.next());
        case 25:
        case 26: return leave(screen, op == 25);
        case 27: return relaunch(std::nullopt);
        case 28: return relaunch(bytes_.text());
        case 29: return plant_texts(bytes_.text());
        default: return press_key(screen, std::string(key_names[bytes_.next() % key_names.size()]));
    }
}

// ---- Keypad operations --------------------------------------------------------------------------

Expected SessionCheck::model_key(const KeypadView& before, std::int32_t focus, std::int32_t code) {
    // Works on the copy of the screen, so `before` stays intact for the later comparison. A move
    // of the focus also sets moved_.
    Expected expected{before, focus};
    if (code == screens::key_next_line || code == screens::key_previous_line) {
        const std::int32_t lines = size_->lines();
        // Positions wrap around the whole grid. With 10 lines, next from 10 gives (9 + 1) % 10 + 1
        // = 1 and previous from 1 gives (0 + 9) % 10 + 1 = 10. Adding lines - 1 instead of
        // subtracting 1 keeps the remainder from going negative.
        model_move(expected, (focus - 1 + (code == screens::key_next_line ? 1 : lines - 1)) % lines + 1);
        return expected;
    }
    std::string& label = label_at(expected.view, *size_, focus);
    // Deleting on an empty label changes nothing, not even the warning, and the return also keeps
    // pop_back below from an empty string.
    if (code == screens::key_delete && label.empty()) return expected;
    // A "0" stands for an untouched clue, so typing replaces it: key 3 on "0" gives "3", not "03".
    // For a deletion the "0" is kept, so that there is a character to remove and the text becomes
    // empty.
    std::string typed = label == "0" && code != screens::key_delete ? std::string() : label;
    if (code == screens::key_delete) {
        typed.pop_back();
    } else {
        // Any code but key_dot is taken as the digit itself: 7 appends '7'.
        typed += code == screens::key_dot ? '.' : static_cast<char>('0' + code);
    }
    // The typed text is judged against the length of the focused line, and the result replaces
    // label, warning and shown value alike. The warning is taken over even when it is empty, so an
    // older one is not expected to linger.
    CheckedLabel checked = label_check(std::move(typed), line_length(*size_, focus));
    label = std::move(checked.text);
    expected.view.warning = std::move(checked.warning);
    expected.view.shown_value = label;
    return expected;
}

// The focus leaves its line, which loses one trailing '.', for the line at `to`.
void SessionCheck::model_move(Expected& expected, std::int32_t to) {
    KeypadView& view = expected.view;
    // The line being left turns 'u' while lines not yet visited keep 'l', so after the first move
    // both marks occur among the unfocused lines. The warning is not touched by a move.
    view.focus_marks[static_cast<std::size_t>(expected.focus - 1)] = 'u';
    std::string& left = label_at(view, *size_, expected.focus);
    // A half-typed "3." becomes "3" when its line is left; the line arrived at keeps its text as
    // it is.
    if (!left.empty() && left.back() == '.') left.pop_back();
    expected.focus = to;
    view.focus_marks[static_cast<std::size_t>(to - 1)] = 'f';
    view.focus_text = line_label(*size_, to) + ":";
    view.shown_value = label_at(view, *size_, to);
    // Set while predicting, before the operation runs, because check_focus_marks reads it
    // afterwards and demands 'l' everywhere as long as it is false.
    moved_ = true;
}

std::string SessionCheck::edit_or_move(screens::KeypadScreen& screen, std::int32_t code) {
    const KeypadView before = view(false);
    // The prediction has to be made from the focus before the key, as the operation may move it.
    const Expected expected = model_key(before, screen.focus_actuel(), code);
    const std::string fault =
        expect(before, expected, [code](screens::KeypadScreen& keypad) { keypad.Clic_clavier(code); });
    return fault.empty() ? "" : "key " + std::to_string(code) + ": " + fault;
}

std::string SessionCheck::press_key(screens::KeypadScreen& screen, const std::string& name) {
    const std::string where = "press_key(" + quoted(name) + "): ";
    std::optional<std::int32_t> code = key_code_of(name);
    // The screen's key table is compared with the model's first, so a wrong mapping is reported as
    // such rather than as a strange change of the screen. In the message the second lookup can be
    // dereferenced: if the model has no code and the two differ, the screen's has one.
    if (screens::keypad_code_for_key(name) != code) {
        return where + "keypad_code_for_key gives " +
               (code ? "nothing, not key " + std::to_string(*code)
                     : "key " + std::to_string(*screens::keypad_code_for_key(name)) + ", not nothing");
    }
    const KeypadView before = view(false);
    const std::int32_t focus = screen.focus_actuel();
    const std::string& clue = label_at(before, *size_, focus);
    // A space separates two numbers: none before the first, nor after a separator.
    if ((name == " " || name == "Shift+ ") && (clue.empty() || clue == "0" || clue.back() == '.')) code.reset();
    // Without a code the key must change nothing, so the screen before is also the one expected
    // after.
    const Expected expected = code ? model_key(before, focus, *code) : Expected{before, focus};
    const std::string fault =
        expect(before, expected, [&name](screens::KeypadScreen& keypad) { keypad.press_key(name); });
    return fault.empty() ? "" : where + fault;
}

std::string SessionCheck::paste(screens::KeypadScreen& screen, const std::string& text) {
    const std::string where = "paste_clue(" + quoted(text) + "): ";
    const std::string clue = pasted_clue(text);
    // The reading of the text is compared on its own before the paste, so a fault there is told
    // apart from one in how the screen applies the clue.
    if (screens::clue_from_pasted_text(text) != clue) {
        return where + "read as " + quoted(screens::clue_from_pasted_text(text)) + ", not " + quoted(clue);
    }
    const KeypadView before = view(false);
    Expected expected{before, screen.focus_actuel()};
    const std::int32_t length = line_length(*size_, expected.focus);
    // A clue that asks for more cells than the line has is refused whole: the warning changes, the
    // label and the shown value stay. On a line of 5 cells the text is "Maximum value: 5".
    if (cells_asked(clue) > length) {
        expected.view.warning = "Maximum value: " + std::to_string(length);
    } else {
        // A pasted clue replaces the label instead of being added to it, then passes the same
        // check as typed text. The focus is expected to stay.
        CheckedLabel checked = label_check(clue, length);
        std::string& label = label_at(expected.view, *size_, expected.focus);
        label = std::move(checked.text);
        expected.view.warning = std::move(checked.warning);
        expected.view.shown_value = label;
    }
    const std::string fault =
        expect(before, expected, [&text](screens::KeypadScreen& keypad) { keypad.paste_clue(text); });
    return fault.empty() ? "" : where + fault;
}

std::string SessionCheck::focus_line(screens::KeypadScreen& screen, const std::string& name) {
    const KeypadView before = view(false);
    Expected expected{before, screen.focus_actuel()};
    for (std::int32_t position = 1; position <= size_->lines(); ++position) {
        // Either name selects the line: on a grid 5 wide, "Row 1" and "Image2 (6)" both mean
        // position 6. If no position matches, the screen is expected to stay as it was.
        const bool named = name == line_label(*size_, position) || name == "Image2 (" + std::to_string(position) + ")";
        // Naming the line already focused is not a move: its trailing '.' stays, and so do the
        // marks and the focus text.
        if (named && position != expected.focus) model_move(expected, position);
        if (named) break;
    }
    const std::string fault =
        expect(before, expected, [&name](screens::KeypadScreen& keypad) { keypad.focus_line(name); });
    return fault.empty() ? "" : "focus_line(" + quoted(name) + "): " + fault;
}

std::string SessionCheck::go(screens::KeypadScreen& screen) {
    // Unlike the other keypad operations this one needs the cells, because Go paints them and a
    // refused or failed Go must leave them as they were.
    const KeypadView before = view(true);
    const std::int32_t focus = screen.focus_actuel();
    // Go does not pass through expect(), so the remembered screen is dropped here; it is kept
    // again once check_go has accepted the new one.
    known_.reset();
    app_.host.run([&] { screen.Lancer_le_calcul(); });
    if (app_.keypad() != &screen) return "Go left the screen";
    if (screen.focus_actuel() != focus) return "Go moved the focus";
    const KeypadView after = view(true);
    if (std::string fault = check_go(*size_, assets_, mode_, focus, before, after); !fault.empty()) {
        return "Go: " + fault;
    }
    keep_view(after);
    // The general rules still apply after Go. Tidying may change labels, in which case check_kept
    // also demands that the stored clues follow.
    if (std::string fault = check_state(before, after, focus); !fault.empty()) return "Go: " + fault;
    return "";
}

std::string SessionCheck::erase_question(screens::KeypadScreen& screen, bool ask) {
    const KeypadView before = view(false);
    Expected expected{before, screen.focus_actuel()};
    expected.view.erase_question_shown = ask;
    // The text is expected to change when the question is asked; cancelling hides the question and
    // leaves its text in place.
    if (ask) expected.view.erase_question_text = screens::erase_question_text;
    const std::string fault = expect(before, expected, [ask](screens::KeypadScreen& keypad) {
        if (ask) {
            keypad.ask_erase();
        } else {
            keypad.cancel_erase();
        }
    });
    return fault.empty() ? "" : (ask ? "ask_erase: " : "cancel_erase: ") + fault;
}

std::string SessionCheck::erase(screens::KeypadScreen& screen) {
    // A copy, because the reload leads to check_entered, which assigns size_ again. For the same
    // reason `screen` is not used once the erasure has run.
    const KeypadSize size = *size_;
    known_.reset();
    app_.host.run([&] { screen.Effacer_sauvergarde(); });
    if (app_.host.current_name() != size.screen_name()) return "erasing did not reload the screen";
    if (app_.settings.has(size.saved_result_key())) return "the saved result survived its erasure";
    if (app_.settings.has(size.kept_clues_key())) return "the kept clues survived their erasure";
    // The memory is made blank before check_entered reads it, so the reloaded screen must come up
    // with labels "0", unpainted cells and no saved result.
    grids_[size.size_text()] = fresh_memory(size);
    const std::string fault = check_entered();
    return fault.empty() ? "" : "erasing: " + fault;
}

// A frame without Back (selector 256), or a key code the keypad does not have.
std::string SessionCheck::changes_nothing(screens::KeypadScreen& screen, unsigned selector) {
    // Odd selectors give codes from 15 up and even ones codes from -1 down: 5 becomes 19 and 4
    // becomes -5. The keypad's own codes 0..13 cannot come out. The two highest byte values are
    // replaced by the limits of 32 bits, and for 256 the code is not used.
    std::int32_t code =
        (selector & 1U) != 0 ? 14 + static_cast<std::int32_t>(selector) : -1 - static_cast<std::int32_t>(selector);
    if (selector == 254) code = INT32_MIN;
    if (selector == 255) code = INT32_MAX;
    const KeypadView before = view(false);
    const std::string fault =
        expect(before, Expected{before, screen.focus_actuel()}, [this, selector, code](screens::KeypadScreen& keypad) {
            if (selector == 256) {
                app_.host.frame();
            } else {
                keypad.Clic_clavier(code);
            }
        });
    if (fault.empty()) return "";
    return (selector == 256 ? "a frame without Back: " : "key code " + std::to_string(code) + ": ") + fault;
}

// Runs `operation` on the screen, which must stay, and compares it with `expected` afterwards.
std::string SessionCheck::expect(const KeypadView& before, const Expected& expected,
                                 const std::function<void(screens::KeypadScreen&)>& operation) {
    // The address is noted before the operation and compared afterwards, before anything is read
    // through it, because an operation that left the screen may have destroyed the object.
    screens::KeypadScreen* screen = app_.keypad();
    app_.host.run([&] { operation(*screen); });
    if (app_.keypad() != screen) return "the screen was left";
    const std::int32_t focus = screen->focus_actuel();
    // The focus is compared ahead of the view, so a wrong move is reported as a position rather
    // than through the labels and marks that follow from it.
    if (focus != expected.focus) {
        return "focus position " + std::to_string(focus) + ", expected " + std::to_string(expected.focus);
    }
    // Without this reset view(false) would hand back the screen from before the operation, and the
    // comparison would look at stale data. The cells are empty on both sides of it.
    known_.reset();
    const KeypadView after = view(false);
    if (std::string fault = view_difference(after, expected.view); !fault.empty()) return fault;
    keep_view(after);
    return check_state(before, after, focus);
}

// ---- What holds after every operation on a keypad screen ----------------------------------------

std::string SessionCheck::check_state(const KeypadView& before, const KeypadView& after, std::int32_t focus) {
    // Independent of what the operation was meant to do: even a label the model predicted must be
    // one that fits_label accepts for the length of its line.
    for (std::int32_t position = 1; position <= size_->lines(); ++position) {
        const std::string& clue = label_at(after, *size_, position);
        if (!fits_label(clue, line_length(*size_, position))) {
            return line_label(*size_, position) + " holds " + quoted(clue) + ", which no keypad leaves on " +
                   std::to_string(line_length(*size_, position)) + " cells";
        }
    }
    // Has to come before label_at below and check_focus_marks, neither of which checks the
    // position.
    if (focus < 1 || focus > size_->lines()) return "focus position " + std::to_string(focus);
    if (std::string fault = check_focus_marks(after, focus); !fault.empty()) return fault;
    // Texte_valeur_case shows the focused clue; it is still empty on a label reading "0" when
    // nothing has written it since the screen was created, or when Go found that label empty.
    const std::string& focused = label_at(after, *size_, focus);
    if (after.shown_value != focused && !(after.shown_value.empty() && focused == "0")) {
        return "Texte_valeur_case reads " + quoted(after.shown_value) + " with " + quoted(focused) + " focused";
    }
    return check_kept(before, after);
}

// The focus mark is on the focused line alone once the focus has moved; until then every focus
// image keeps the layout's colour.
std::string SessionCheck::check_focus_marks(const KeypadView& view, std::int32_t focus) const {
    // Until the first move Texte_focus must be empty; afterwards it names the focused line, as in
    // "Row 2:".
    const std::string focused_name = line_label(*size_, focus) + ":";
    if (view.focus_text != (moved_ ? focused_name : std::string())) {
        return "Texte_focus reads " + quoted(view.focus_text);
    }
    for (std::size_t k = 0; k < view.focus_marks.size(); ++k) {
        const char mark = view.focus_marks[k];
        const bool focused = k + 1 == static_cast<std::size_t>(focus);
        // Before any move all marks must be 'l'. After it the focused line must be 'f', and
        // another line may be 'u' if the focus has been there or 'l' if it has not.
        const bool right = !moved_ ? mark == 'l' : focused ? mark == 'f' : mark == 'u' || mark == 'l';
        if (!right) {
            return "focus image " + std::to_string(k + 1) + " is marked '" + std::string(1, mark) + "' with " +
                   std::to_string(focus) + " focused";
        }
    }
    return "";
}

// The kept clues written are exactly the labels; a kept value the labels did not write (one
// planted in the store) stays until the first label changes.
std::string SessionCheck::check_kept(const KeypadView& before, const KeypadView& after) {
    // A changed label means the screen has written the store itself, so from here on the stored
    // value must match the labels. check_entered passes the same view twice, which leaves the flag
    // alone.
    if (before.rows != after.rows || before.columns != after.columns) foreign_ = false;
    if (foreign_) return "";
    const std::optional<std::string> kept = app_.settings.get_text(size_->kept_clues_key());
    if (!kept) {
        // Nothing kept is acceptable as long as all labels read "0"; one typed clue is enough to
        // require a stored value.
        const auto zero = [](const std::string& clue) { return clue == "0"; };
        if (std::all_of(after.columns.begin(), after.columns.end(), zero) &&
            std::all_of(after.rows.begin(), after.rows.end(), zero)) {
            return "";
        }
        return "typed clues are not kept";
    }
    // The expected value is built by the model's own encoding and compared byte for byte, so a
    // different spelling of the same clues is a fault too.
    const std::string value = kept_value(after.columns, after.rows);
    if (*kept != value) return "the kept clues read " + quoted(*kept) + ", the labels " + quoted(value);
    return "";
}

// ---- Leaving and coming back ---------------------------------------------------------------------

void SessionCheck::remember() {
    // Reads the screen with its cells, which must be painted again when the grid is reopened. It
    // has to run while the screen is still shown and size_ is still set.
    const KeypadView left = view(true);
    grids_[size_->size_text()] = GridMemory{left.columns, left.rows, left.cells, left.saved, foreign_};
}

std::string SessionCheck::leave(screens::KeypadScreen& screen, bool by_back_key) {
    remember();
    // For Back the key press happens inside to_menu. The menu button is pressed here instead, and
    // to_menu(false) just does the bookkeeping and the check.
    if (by_back_key) return to_menu(true);
    app_.host.run([&] { screen.Afficher_Menu_principal(); });
    return to_menu(false);
}

std::string SessionCheck::to_menu(bool by_back_key) {
    if (by_back_key) {
        // The key is held for one frame and then released; left down, it would act as Back again
        // in a later frame.
        app_.input.escape = true;
        app_.host.frame();
        app_.input.escape = false;
    }
    // The keypad screen is gone, so its size and remembered view must not serve the next one;
    // check_entered sets them anew. Coming from the size choice both are empty already.
    size_.reset();
    known_.reset();
    if (app_.host.current_name() != screens::menu_screen_name) {
        return std::string(by_back_key ? "Back" : "the menu button") + " did not open the menu";
    }
    return "";
}

// The app started again on the same screen; with `kept`, that value is found in the store first.
std::string SessionCheck::relaunch(std::optional<std::string> kept) {
    remember();
    const KeypadSize size = *size_;
    // A reference into the map, so the changes below are what check_entered finds when it looks
    // the size up after the restart.
    GridMemory& memory = grids_[size.size_text()];
    // Without a planted value the grid must return exactly as it was left. With one, the labels
    // are worked out anew while the cells and the saved result remain the remembered ones.
    if (kept) {
        app_.settings.set_text(size.kept_clues_key(), *kept);
        // Restored are the texts of a value the encoder writes, each one that a keypad could have typed.
        memory.columns = fresh_memory(size).columns;
        memory.rows = fresh_memory(size).rows;
        if (const std::optional<std::vector<std::string>> texts = kept_texts(*kept, size.width(), size.height())) {
            for (std::int32_t position = 1; position <= size.lines(); ++position) {
                const std::string& text = (*texts)[static_cast<std::size_t>(position - 1)];
                // One unusable text costs its own line alone, which stays "0"; the others are
                // still restored.
                if (!fits_label(text, line_length(size, position))) continue;
                label_at(memory, size, position) = text;
            }
        }
        // Encoding the restored labels again shows whether the planted value is one they would
        // write. If a text was dropped or the value was unreadable, the two differ and check_kept
        // must wait for the first change of a label.
        memory.foreign = *kept != kept_value(memory.columns, memory.rows);
    }
    known_.reset();
    // The app object is the same, so the store survives the restart and the new screen reads its
    // clues from there.
    app_.host.start(size.screen_name());
    const std::string fault = check_entered();
    return fault.empty() ? ""
                         : (kept ? "relaunched on the kept value " + quoted(*kept) + ": " : "relaunched: ") + fault;
}

// Texts of any bytes, one per line of the grid, kept and read back, then found in the store.
std::string SessionCheck::plant_texts(const std::string& blob) {
    std::vector<std::string> texts(static_cast<std::size_t>(size_->lines()));
    std::size_t line = 0;
    for (char c : blob) {
        if (c == '\n') {
            // After the last line the text goes on at the first. On 4 lines "a", "b", "", "c" and
            // "d" separated by line feeds give "ad", "b", "" and "c".
            line = (line + 1) % texts.size();
        } else {
            texts[line] += c;
        }
    }
    screens::KeptClues clues;
    // The texts follow the focus positions, the first W for the columns and the rest for the rows;
    // kept_texts returns them in the same order, which lets them be compared directly below.
    clues.columns.assign(texts.begin(), texts.begin() + size_->width());
    clues.rows.assign(texts.begin() + size_->width(), texts.end());
    const std::string value = screens::encode_kept_clues(clues);
    if (value != kept_value(clues.columns, clues.rows)) {
        return "the kept clues of " + quoted(blob) + " read " + quoted(value);
    }
    // Bytes from 0x80 up are caught whether char is signed or not: signed they are negative and
    // below 0x21, unsigned they are above 0x7E.
    if (value.find_first_of(",;= ") != std::string::npos ||
        std::any_of(value.begin(), value.end(), [](char c) { return c < 0x21 || c > 0x7E; })) {
        return "the kept value " + quoted(value) + " is not plain ASCII without ',', ';' and '='";
    }
    // The screen's decoder must return the very texts that were encoded, including ones no keypad
    // could type; sorting those out is left to the restoring of the screen.
    if (screens::decode_kept_clues(value, size_->width(), size_->height()) != clues) {
        return "the kept value " + quoted(value) + " does not read back as it was written";
    }
    // The model's decoder is held to the same round trip, because relaunch relies on it to predict
    // the labels.
    if (kept_texts(value, size_->width(), size_->height()) != texts) {
        return "the kept value " + quoted(value) + " is not its texts'";
    }
    // The value now goes through a real restart, where lines whose text fits_label refuses are
    // expected to read "0".
    return relaunch(value);
}

// A keypad screen just created: its labels and cells as the grid last left them.
std::string SessionCheck::check_entered() {
    const std::optional<KeypadSize> size = keypad_size_for_screen(app_.host.current_name());
    screens::KeypadScreen* screen = app_.keypad();
    if (!size || screen == nullptr) return "no keypad screen opened";
    if (screen->size() != *size) return "the screen " + quoted(app_.host.current_name()) + " is of another grid";
    // Assigned before anything below calls view() or check_state(), which both dereference size_.
    size_ = *size;
    known_.reset();
    const auto known = grids_.find(size->size_text());
    // A copy of what the grid looked like when last left, or a blank grid on a first visit.
    const GridMemory memory = known == grids_.end() ? fresh_memory(*size) : known->second;
    const std::optional<std::string> kept = app_.settings.get_text(size->kept_clues_key());
    KeypadView expected = fresh_view(*size);
    expected.columns = memory.columns;
    expected.rows = memory.rows;
    expected.cells = memory.cells;
    expected.saved = memory.saved;
    // Restoring the kept clues shows the focused one.
    if (kept && kept_texts(*kept, size->width(), size->height())) expected.shown_value = expected.columns.front();
    // Both flags belong to the screen just created and must be set before check_state at the end,
    // which judges the focus marks and the kept clues by them.
    moved_ = false;
    foreign_ = memory.foreign;
    if (screen->focus_actuel() != 1) return "a new screen is not focused on column 1";
    // Read with the cells, so a grid solved earlier has to come back painted as it was.
    const KeypadView got = view(true);
    if (std::string fault = view_difference(got, expected); !fault.empty()) return fault;
    keep_view(got);
    // With the same view as before and after, no label counts as changed, and a foreign kept value
    // stays marked as foreign.
    return check_state(got, got, 1);
}

// ---- The menu and the size choice ----------------------------------------------------------------

std::string SessionCheck::menu_step() {
    // step() has already established the type; the reference cast would throw if that were not so.
    auto& menu = dynamic_cast<screens::Script_menu_principal&>(*app_.host.current());
    const unsigned button = bytes_.next() % 8U;
    std::string_view expected = screens::size_choice_screen_name;
    if (button < 4) {
        // The button number indexes the size table, so its first four entries must stand in the
        // order of the X8, X10, X12 and X15 calls below.
        expected = size_variants[button].screen_name;
        app_.host.run([&] {
            if (button == 0) menu.X8();
            if (button == 1) menu.X10();
            if (button == 2) menu.X12();
            if (button == 3) menu.X15();
        });
    } else {
        app_.host.run([&] { menu.other_size(); });
    }
    if (app_.host.current_name() != expected) return "the menu opened " + quoted(app_.host.current_name());
    // Opening a square goes through the same check as a reopened grid, so clues and cells left
    // there earlier in the session must be back.
    const std::string fault = button < 4 ? check_entered() : check_size_choice_created();
    return fault.empty() ? "" : "from the menu: " + fault;
}

std::string SessionCheck::check_size_choice_created() {
    // chosen_ is set by open_size alone. A square opened from the menu therefore does not change
    // what the fields must show, and before the first choice they show the default side.
    const std::string width = std::to_string(chosen_ ? chosen_->width() : screens::default_chosen_side);
    const std::string height = std::to_string(chosen_ ? chosen_->height() : screens::default_chosen_side);
    if (app_.ui.text("Width") != width || app_.ui.text("Height") != height) {
        return "the size choice opened on " + quoted(app_.ui.text("Width").value_or("")) + " x " +
               quoted(app_.ui.text("Height").value_or("")) + ", not the grid last opened from it";
    }
    return "";
}

std::string SessionCheck::size_choice_step(screens::SizeChoiceScreen& screen) {
    // Opening has two of the eight values, and so has going back to the menu, once by Back and
    // once by the button; the other four edit a field.
    const unsigned op = bytes_.next() % 8U;
    switch (op) {
        case 0: return size_field(screen, "Width", "Height");
        case 1: return size_field(screen, "Height", "Width");
        case 2: return size_step(screen, "Width", "Height");
        case 3: return size_step(screen, "Height", "Width");
        case 4:
        case 5: return open_size(screen);
        case 6: return to_menu(true);
        default: app_.host.run([&] { screen.Afficher_Menu_principal(); }); return to_menu(false);
    }
}

// Any text typed into a field, which its check then cuts to its first two digits.
std::string SessionCheck::size_field(screens::SizeChoiceScreen& screen, std::string_view field,
                                     std::string_view other) {
    const std::string text = bytes_.text();
    const std::optional<std::string> other_before = app_.ui.text(other);
    const std::optional<std::string> warning = app_.ui.text("Texte_avertissement");
    app_.ui.set_text(field, text);
    app_.host.run([&] { screen.check_size_field(field); });
    const std::string where = std::string(field) + " typed as " + quoted(text) + ": ";
    if (app_.ui.text(field) != size_field_digits(text)) {
        return where + "it reads " + quoted(app_.ui.text(field).value_or(""));
    }
    if (app_.ui.text(other) != other_before) return where + "the other field changed";
    // The range is said as soon as the field cannot become a side, and goes once both are sides.
    std::optional<std::string> expected = warning;
    const std::string digits = size_field_digits(text);
    const std::optional<std::int32_t> width = side_of_field(field == "Width" ? digits : other_before.value_or(""));
    const std::optional<std::int32_t> height = side_of_field(field == "Width" ? other_before.value_or("") : digits);
    const bool both_sides = width && height && KeypadSize::of(*width, *height).has_value();
    if (side_out_of_reach(digits)) {
        expected = std::string(screens::size_range_message);
    } else if (warning == screens::size_range_message && both_sides) {
        expected = "";
    }
    if (app_.ui.text("Texte_avertissement") != expected) {
        return where + "the warning reads " + quoted(app_.ui.text("Texte_avertissement").value_or("")) + ", not " +
               quoted(expected.value_or(""));
    }
    return "";
}

std::string SessionCheck::size_step(screens::SizeChoiceScreen& screen, std::string_view field, std::string_view other) {
    const std::int32_t step = bytes_.step();
    // The field may hold anything size_field left there, including an empty text, so the model
    // works from the text and not from a number.
    const std::string was = app_.ui.text(field).value_or("");
    const std::optional<std::string> other_before = app_.ui.text(other);
    app_.host.run([&] {
        if (field == "Width") {
            screen.change_width(step);
        } else {
            screen.change_height(step);
        }
    });
    const std::string where = std::string(field) + " " + quoted(was) + " moved by " + std::to_string(step) + ": ";
    // stepped_side gives the expected side for any text and any 32-bit step, so large steps test
    // the limits as well as ones by one.
    if (app_.ui.text(field) != std::to_string(stepped_side(was, step))) {
        return where + "it reads " + quoted(app_.ui.text(field).value_or(""));
    }
    if (app_.ui.text(other) != other_before) return where + "the other field changed";
    if (app_.ui.text("Texte_avertissement") != "") return where + "the warning was not cleared";
    return "";
}

std::string SessionCheck::open_size(screens::SizeChoiceScreen& screen) {
    const std::string width = app_.ui.text("Width").value_or("");
    const std::string height = app_.ui.text("Height").value_or("");
    const std::optional<std::int32_t> w = side_of_field(width);
    const std::optional<std::int32_t> h = side_of_field(height);
    // Absent if either field gives no side or KeypadSize::of refuses the pair; both cases must
    // lead to the same refusal below.
    const std::optional<KeypadSize> size = w && h ? KeypadSize::of(*w, *h) : std::nullopt;
    const std::string where = "Open on " + quoted(width) + " x " + quoted(height) + ": ";
    // Asked before the button is pressed, while the size choice is certain to exist; after a
    // successful opening `screen` is not used again.
    if (screen.chosen_size() != size) return where + "chosen_size() names another grid";
    app_.host.run([&] { screen.open_size(); });
    if (!size) {
        // A refusal keeps the same screen with both fields untouched and shows the range message.
        if (app_.host.current() != &screen) return where + "the size choice was left";
        if (app_.ui.text("Texte_avertissement") != screens::size_range_message) return where + "no warning";
        if (app_.ui.text("Width") != width || app_.ui.text("Height") != height) return where + "a field changed";
        return "";
    }
    if (app_.host.current_name() != size->screen_name()) return where + "opened " + quoted(app_.host.current_name());
    if (app_.settings.get_text(screens::last_grid_size_key) != size->size_text()) {
        return where + "the choice is not kept";
    }
    // Recorded once the opening has succeeded, so the next visit to the size choice is expected to
    // start from this grid; a refused choice leaves the earlier one in force.
    chosen_ = size;
    const std::string fault = check_entered();
    return fault.empty() ? "" : where + fault;
}

}  // namespace

std::string check_keypad_any_size_session(std::string_view input, const AssetReader& assets) {
    // Three header bytes are needed: width, height and platform. Shorter inputs count as holding.
    if (input.size() < 3) return "";
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
    // The remainder by 29 gives sides from 2 to 30: a byte of 0 means 2, 28 means 30 and 29 means
    // 2 again. run() is given the dereferenced size, so KeypadSize::of has to accept this whole
    // range.
    const std::optional<KeypadSize> size = KeypadSize::of(2 + byte(0) % 29, 2 + byte(1) % 29);
    SessionCheck session(assets, input.substr(3));
    // The lowest bit of the third byte chooses the platform and with it the load mode; its other
    // bits have no effect.
    return session.run(*size, (byte(2) & 1U) != 0);
}

}  // namespace nonogram::fuzz
