// The colour keypad screen: typing coloured blocks, the palette, and the colour solves.
#include "screens/colour_keypad_screen.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "complete/colour_solver.h"
#include "screens/grid_picture.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/search_runner.h"
#include "screens/solve_assistant.h"

namespace nonogram::screens {
namespace {

// Runs the keypad screen of a colour grid, from typed clues to painted cells. Typed and pasted
// clues go through set_clue, which refuses a text that does not read or fit, then shows it, stores
// the clues and drops a running search. The solving actions first get their clues tidied and
// checked by puzzle_or_warning, and their results go through paint and save_shown. The shared
// state is clues_, the painted codes in shown_ and a sentence for each cell in reasons_.
// creation_step has to run first, as it fills the clues the other methods index. A search spans
// frames: finish starts it, frame_step polls it and apply_reply ends it.
constexpr std::string_view colour_button_prefix = "Colour ";
constexpr std::string_view searched_reason = "This cell was found by search: no single step of line logic settles it.";
constexpr std::string_view open_cell_reason = "This cell is still open: press Hint or Finish.";
constexpr std::string_view why_prompt = "Tap a painted cell to see what settled it.";
/// Line logic on the screens' thread: far more than a 30 x 30 grid of a few colours takes.
constexpr std::chrono::milliseconds lines_time_limit{2000};

// The palette's symbols for the solver's sentences: '0' the background, then the letters.
std::string colour_symbols(std::int32_t colours) {
    // A symbol's position is its colour number: for 3 colours the text is "0abc", with 'b' at 2.
    std::string symbols = "0";
    for (std::int32_t c = 1; c <= colours; ++c) symbols += colour_letter(c);
    return symbols;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The clue after typing `digit` in `colour` at the end of `clue`; nothing when it adds no block
// (a 0 that would start one).
std::optional<std::string> typed_digit(std::string clue, char digit, std::int32_t colour) {
    const char letter = colour_letter(colour);
    if (clue == "0") clue.clear();
    // A digit joins the last block only when that block has the chosen colour. After "3a", a 2 in
    // colour a gives "32a" and in colour b gives "3a.2b"; a second block in colour a needs the '.'
    // first, "3a." giving "3a.2a". A 0 can lengthen a block, "1a" to "10a", but not start one.
    const bool starts_block = clue.empty() || clue.back() == '.' || clue.back() != letter;
    if (starts_block) {
        if (digit == '0') return std::nullopt;
        if (!clue.empty() && clue.back() != '.') clue += '.';
        clue += digit;
        clue += letter;
        return clue;
    }
    // The clue ends with the block's letter, so the new digit goes just before it.
    clue.insert(clue.size() - 1, 1, digit);
    return clue;
}

// The clue after a delete: its trailing '.', else the last block's last digit, with its letter
// when no digit is left.
std::string deleted(std::string clue) {
    if (clue.empty() || clue == "0") return "0";
    // True when the clue ends in a digit and its letter, the usual end of a block. Otherwise one
    // character is removed, such as the '.' of "3a.".
    const bool block_last = clue.back() != '.' && clue.size() >= 2 && is_digit(clue[clue.size() - 2]);
    if (!block_last) {
        clue.pop_back();
        return clue.empty() ? "0" : clue;
    }
    clue.erase(clue.size() - 2, 1);
    // Removing the digit may leave a letter without a length. "12a" becomes "1a" and is kept;
    // "3a.2b" becomes "3a.b", then loses 'b' and the '.' to give "3a". The size test comes first
    // because "3a" leaves just "a", where size() - 2 would wrap round.
    if (clue.size() == 1 || !is_digit(clue[clue.size() - 2])) {
        clue.pop_back();
        if (!clue.empty() && clue.back() == '.') clue.pop_back();
    }
    return clue.empty() ? "0" : clue;
}

// A pasted clue in the notation: each run of digits a block, of the letter right after it or of `colour`.
std::string pasted_clue(std::string_view text, std::int32_t colour, std::int32_t colours) {
    // With colour 1 chosen and two colours, "3a 2, 04b" gives "3a.2a.4b": the 2 has no letter and
    // takes the chosen colour, and the 04 loses its zero. Lengths are not checked against the line
    // here; set_clue does that for the whole result.
    std::string clue;
    for (std::size_t i = 0; i < text.size();) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        std::string number;
        while (i < text.size() && is_digit(text[i])) number += text[i++];
        std::int32_t block_colour = colour;
        if (i < text.size()) {
            const std::optional<std::int32_t> named = colour_of_letter(text[i]);
            // A letter past the palette is not consumed. The number takes the chosen colour and
            // the letter is then skipped like any other text between numbers.
            if (named && *named <= colours) {
                block_colour = *named;
                ++i;
            }
        }
        while (number.size() > 1 && number.front() == '0') number.erase(0, 1);
        // A run of zeros is cut to a single "0" above and adds no block, so a pasted "0" clears
        // the line.
        if (number == "0") continue;
        if (!clue.empty()) clue += '.';
        clue += number;
        clue += colour_letter(block_colour);
    }
    return clue.empty() ? "0" : clue;
}

// Cells 1-based in order: runs of three or more as "5 to 7", the others one by one, the last after "and".
std::string listed_cells(const std::vector<std::int32_t>& cells) {
    // Expects ascending order, since a run is found by looking at the next element alone. {2, 3,
    // 4, 8, 9} gives the parts "2 to 4", "8" and "9", read as "2 to 4, 8 and 9".
    std::vector<std::string> parts;
    for (std::size_t k = 0; k < cells.size();) {
        std::size_t end = k;
        while (end + 1 < cells.size() && cells[end + 1] == cells[end] + 1) ++end;
        if (end >= k + 2) {
            parts.push_back(std::to_string(cells[k]) + " to " + std::to_string(cells[end]));
        } else {
            for (std::size_t j = k; j <= end; ++j) parts.push_back(std::to_string(cells[j]));
        }
        k = end + 1;
    }
    std::string listed;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k != 0) listed += k + 1 == parts.size() ? " and " : ", ";
        listed += parts[k];
    }
    return listed;
}

// A line deduction as people read it, the colours being those the cells are painted in: "Row 3
// (2.2.2): cells 3 to 4 have their colour in every arrangement of its blocks." Any other
// deduction in the solver's own words.
std::string step_sentence(const complete::ColourDeduction& deduction, const complete::ColourPuzzle& puzzle,
                          const std::string& symbols) {
    if (deduction.kind != complete::ColourDeduction::Kind::Line) {
        return complete::describe_colour(deduction, puzzle, symbols);
    }
    const bool row = deduction.line.axis == complete::Axis::Row;
    const auto index = static_cast<std::size_t>(deduction.line.index);
    const complete::ColourClue& clue = row ? puzzle.rows()[index] : puzzle.columns()[index];
    std::string blocks;
    for (const complete::ColourBlock& block : clue) {
        blocks += (blocks.empty() ? "" : ".") + std::to_string(block.length);
    }
    std::vector<std::int32_t> cells;
    for (const auto& [cell, colours] : deduction.narrowed) {
        // A deduction may merely rule out some colours of a cell; those cells are left out, as the
        // sentence speaks of cells that have their colour. In a row a cell is named by its column,
        // in a column by its row.
        if (complete::decided(colours)) cells.push_back((row ? cell.column : cell.row) + 1);
    }
    // listed_cells finds its runs only in ascending order.
    std::sort(cells.begin(), cells.end());
    const bool one = cells.size() == 1;
    return std::string(row ? "Row " : "Column ") + std::to_string(index + 1) + " (" + (blocks.empty() ? "0" : blocks) +
           "): " + (one ? "cell " : "cells ") + listed_cells(cells) + (one ? " has its" : " have their") +
           " colour in every arrangement of its blocks.";
}

}  // namespace

// The order matters: creation_step takes the first two entries as the palette of a grid without
// kept clues. The list is built at the first call and lives until the program ends, so the
// reference stays valid.
const std::vector<Rgba8>& offered_colours() {
    static const std::vector<Rgba8> colours{
        {0xE4, 0x1A, 0x1C, 255},  // red
        {0x37, 0x7E, 0xB8, 255},  // blue
        {0x4D, 0xAF, 0x4A, 255},  // green
        {0x98, 0x4E, 0xA3, 255},  // purple
        {0xFF, 0x7F, 0x00, 255},  // orange
        {0x00, 0x00, 0x00, 255},  // black
    };
    return colours;
}

std::string colour_button_name(std::int32_t colour) {
    return std::string(colour_button_prefix) + std::to_string(colour);
}

// Compares whole names instead of parsing the number, so "Colour 1" is not taken for the start of
// "Colour 12", and a form such as "Colour 01" is refused.
std::optional<std::int32_t> colour_of_button_name(std::string_view name) {
    for (std::int32_t colour = 1; colour <= most_screen_colours; ++colour) {
        if (name == colour_button_name(colour)) return colour;
    }
    return std::nullopt;
}

ColourKeypadScreen::ColourKeypadScreen(const KeypadSize& size, ScreenServices services)
    : size_(size), services_(services) {}

// A search started by finish may still be unanswered when the screen goes. It is given up here, as
// no later frame_step will poll for it.
ColourKeypadScreen::~ColourKeypadScreen() {
    if (searching_) services_.search.discard();
}

// Lines share one numbering: columns are 1 to width, then rows follow. On a grid 5 wide and 3
// high, position 7 is row 2, its clue is rows[1] and its length is 5 cells. line_length, clue_at
// and the focus use the same numbering.
std::string ColourKeypadScreen::line_name(std::int32_t position) const {
    return position > size_.width() ? row_label_name(position - size_.width()) : column_label_name(position);
}

std::int32_t ColourKeypadScreen::line_length(std::int32_t position) const {
    return position > size_.width() ? size_.width() : size_.height();
}

// `position` must lie within 1 to size_.lines(), as it is not checked. The reference leads
// straight into clues_: writing through it neither redraws the label nor stores anything, so the
// writer has to call show_clue and keep_clues itself.
std::string& ColourKeypadScreen::clue_at(std::int32_t position) {
    return position > size_.width() ? clues_.clues.rows[static_cast<std::size_t>(position - size_.width() - 1)]
                                    : clues_.clues.columns[static_cast<std::size_t>(position - 1)];
}

// The focused line is shown twice, in its own label and in the focus label, so both are written
// here and cannot drift apart.
void ColourKeypadScreen::show_clue(std::int32_t position) {
    Ui& ui = services_.ui;
    const std::string& text = clue_at(position);
    const std::vector<Rgba8> colors = number_colors(text, clues_.palette);
    const std::string name = line_name(position);
    ui.set_text(name, text);
    ui.set_number_colors(name, colors);
    if (position == focus_) {
        ui.set_text(focus_clue_label_name, text);
        ui.set_number_colors(focus_clue_label_name, colors);
    }
}

// The clues have to be in place before anything else is shown: show_clue and move_focus_to read
// them, and the saved result is looked up by them. A missing value and one that
// decode_colour_clues refuses are treated alike, as an empty grid with two colours.
void ColourKeypadScreen::creation_step() {
    Ui& ui = services_.ui;
    ui.set_visible(erase_question_name, false);
    ui.set_visible(cancel_button_name, false);
    std::optional<ColourClues> kept;
    if (const std::optional<std::string> value = services_.settings.get_text(colour_clues_key(size_))) {
        kept = decode_colour_clues(*value, size_.width(), size_.height());
    }
    if (kept) {
        clues_ = std::move(*kept);
    } else {
        clues_.palette.assign(offered_colours().begin(), offered_colours().begin() + 2);
        clues_.clues.columns.assign(static_cast<std::size_t>(size_.width()), "0");
        clues_.clues.rows.assign(static_cast<std::size_t>(size_.height()), "0");
    }
    for (std::int32_t position = 1; position <= size_.lines(); ++position) show_clue(position);
    move_focus_to(1);
    show_palette();
    // The saved cells are painted only if they were stored with exactly these clues; otherwise the
    // grid starts without a result.
    if (std::optional<std::string> saved = ColourSavedResult(services_.settings, size_).cells_for(clues_)) {
        paint(*saved);
    }
}

void ColourKeypadScreen::show_palette() {
    Ui& ui = services_.ui;
    const auto colours = static_cast<std::int32_t>(clues_.palette.size());
    // Goes through every possible colour, not just the palette's, so that buttons beyond the
    // palette are hidden. A layout may have fewer buttons, hence the test that each exists.
    for (std::int32_t colour = 1; colour <= most_screen_colours; ++colour) {
        const std::string name = colour_button_name(colour);
        if (!ui.exists(name)) continue;
        ui.set_visible(name, colour <= colours);
        if (colour > colours) continue;
        ui.set_color(name, clues_.palette[static_cast<std::size_t>(colour - 1)]);
        ui.set_outline(name, colour == chosen_ ? chosen_colour_outline : no_mark_color);
        ui.set_text(name, colour == chosen_ ? chosen_colour_mark : "");
    }
}

void ColourKeypadScreen::frame_step() {
    if (searching_) {
        if (std::optional<SearchReply> reply = services_.search.poll()) apply_reply(*reply);
    }
    // Leaving needs no storing step: the clues are written to the settings at each change.
    if (services_.input.escape_held()) Afficher_Menu_principal();
}

void ColourKeypadScreen::Afficher_Menu_principal() { services_.navigator.load_screen(menu_screen_name); }

void ColourKeypadScreen::ask_erase() {
    services_.ui.set_text(erase_question_text_name, erase_question_text);
    services_.ui.set_visible(erase_question_name, true);
}

void ColourKeypadScreen::cancel_erase() { services_.ui.set_visible(erase_question_name, false); }

// The result goes before the clues. A stop between the two leaves clues without a result, which
// creation_step shows as a grid not yet solved.
void ColourKeypadScreen::Effacer_sauvergarde() {
    ColourSavedResult(services_.settings, size_).erase();
    services_.settings.remove(colour_clues_key(size_));
    services_.navigator.load_screen(size_choice_screen_name);
}

void ColourKeypadScreen::keep_clues() {
    // A store that cannot keep them costs only the clues of the next visit, as on black and white.
    services_.settings.set_text(colour_clues_key(size_), encode_colour_clues(clues_));
}

// A running search was started with the earlier clues, so it is dropped before its reply could be
// painted beside the new ones.
void ColourKeypadScreen::clues_changed() {
    keep_clues();
    if (searching_) drop_search();
}

// The new text is checked against the palette and the line's length before anything is touched. A
// refused text therefore leaves the old clue in clues_, on the label and in the settings, with
// just the warning changed.
void ColourKeypadScreen::set_clue(std::int32_t position, std::string text) {
    const std::optional<complete::ColourClue> clue =
        colour_clue_of_text(text, static_cast<std::int32_t>(clues_.palette.size()));
    const std::int32_t length = line_length(position);
    if (!clue || complete::cells_needed(*clue) > length) {
        services_.ui.set_text(warning_label_name, maximum_message(length));
        return;
    }
    // An unchanged text, such as a delete on "0", stores nothing and lets a running search go on.
    if (clue_at(position) == text) return;
    clue_at(position) = std::move(text);
    show_clue(position);
    services_.ui.set_text(warning_label_name, "");
    clues_changed();
}

// The next and previous keys walk through the shared numbering, so the last column leads to the
// first row, and the ends wrap round. The other keys build a whole new clue text and leave its
// acceptance to set_clue.
void ColourKeypadScreen::Clic_clavier(std::int32_t valeur_touche) {
    if (valeur_touche == key_next_line) {
        move_focus_to(focus_ == size_.lines() ? 1 : focus_ + 1);
        return;
    }
    if (valeur_touche == key_previous_line) {
        move_focus_to(focus_ == 1 ? size_.lines() : focus_ - 1);
        return;
    }
    // This refers to the clue itself, not a copy, so it shows the new text once set_clue has run.
    // Each branch reads it before that call.
    const std::string& clue = clue_at(focus_);
    if (valeur_touche == key_delete) {
        set_clue(focus_, deleted(clue));
    } else if (valeur_touche == key_dot) {
        if (clue == "0") return;
        if (clue.back() == '.') {
            services_.ui.set_text(warning_label_name, double_dot_message);
            return;
        }
        set_clue(focus_, clue + '.');
    } else if (valeur_touche >= 0 && valeur_touche <= 9) {
        if (std::optional<std::string> typed = typed_digit(clue, static_cast<char>('0' + valeur_touche), chosen_)) {
            set_clue(focus_, std::move(*typed));
        }
    }
}

void ColourKeypadScreen::press_key(std::string_view key) {
    if (key.size() == 1) {
        // Palette letters are tried before the keypad's keys, so a letter that names a colour
        // picks it. A letter past the palette goes on to the keypad's own table.
        const std::optional<std::int32_t> colour = colour_of_letter(key.front());
        if (colour && *colour <= static_cast<std::int32_t>(clues_.palette.size())) {
            choose_colour(colour_button_name(*colour));
            return;
        }
    }
    const std::optional<std::int32_t> code = keypad_code_for_key(key);
    if (!code) return;
    // A space does nothing on a line of "0" or after a '.'. Stopping it here keeps it from
    // reaching Clic_clavier, where a second '.' would raise a warning.
    if ((key == " " || key == "Shift+ ") && (clue_at(focus_) == "0" || clue_at(focus_).back() == '.')) return;
    Clic_clavier(*code);
}

// The pasted clue replaces the line's clue as a whole, and one too long for the line is refused by
// set_clue, leaving the old one.
void ColourKeypadScreen::paste_clue(std::string_view text) {
    set_clue(focus_, pasted_clue(text, chosen_, static_cast<std::int32_t>(clues_.palette.size())));
}

// A line can be chosen by its label or by its focus image; a name that is neither leaves the focus
// where it was.
void ColourKeypadScreen::focus_line(std::string_view name) {
    for (std::int32_t position = 1; position <= size_.lines(); ++position) {
        if (name == line_name(position) || name == focus_image_name(position)) {
            move_focus_to(position);
            return;
        }
    }
}

void ColourKeypadScreen::move_focus_to(std::int32_t position) {
    Ui& ui = services_.ui;
    std::string& left = clue_at(focus_);
    // Leaving a line drops its half-typed '.'. Choosing the line that already has the focus keeps
    // it, so typing can go on after "3a.".
    if (position != focus_ && left.size() > 1 && left.back() == '.') {
        left.pop_back();
        show_clue(focus_);
        // Stores without clues_changed: "3a." and "3a" are the same puzzle, so a running search
        // stays valid and is not dropped.
        keep_clues();
    }
    // The old line is unmarked before the new one is marked. When both are the same line, the
    // second write leaves it marked.
    ui.set_color(focus_image_name(focus_), unfocused_line_color);
    focus_ = position;
    ui.set_color(focus_image_name(focus_), focused_line_color);
    ui.set_text(focus_label_name, line_name(focus_) + ":");
    show_clue(focus_);
}

// The choice affects the digits typed from now on and pasted numbers without a letter; blocks
// already in the clues keep their colours. The palette is redrawn to move the mark.
void ColourKeypadScreen::choose_colour(std::string_view name) {
    const std::optional<std::int32_t> colour = colour_of_button_name(name);
    if (!colour || *colour > static_cast<std::int32_t>(clues_.palette.size())) return;
    chosen_ = *colour;
    show_palette();
}

// Brings each clue to one spelling: an empty text becomes "0" and "3a." becomes "3a". Saved
// results are matched by the clues' text, so without this the same puzzle could miss its own
// result.
void ColourKeypadScreen::tidy_clues() {
    for (std::int32_t position = 1; position <= size_.lines(); ++position) {
        std::string& clue = clue_at(position);
        if (clue.empty()) clue = "0";
        if (clue.size() > 1 && clue.back() == '.') clue.pop_back();
        show_clue(position);
    }
    keep_clues();
}

// Tidying comes first because the test for an empty grid compares with exactly "0". The scan stops
// at the first line with a block. On success the warning label is cleared, so an old message does
// not stand beside a new result.
std::optional<complete::ColourPuzzle> ColourKeypadScreen::puzzle_or_warning() {
    tidy_clues();
    bool only_zeros = true;
    for (std::int32_t position = 1; position <= size_.lines() && only_zeros; ++position) {
        only_zeros = clue_at(position) == "0";
    }
    if (only_zeros) {
        services_.ui.set_text(warning_label_name, only_zero_message);
        return std::nullopt;
    }
    auto made = colour_puzzle_of_texts(clues_);
    if (const auto* why = std::get_if<std::string>(&made)) {
        services_.ui.set_text(warning_label_name, *why);
        return std::nullopt;
    }
    services_.ui.set_text(warning_label_name, "");
    return std::get<complete::ColourPuzzle>(std::move(made));
}

void ColourKeypadScreen::paint(const std::string& codes) {
    shown_ = codes;
    Ui& ui = services_.ui;
    // The printed grid as on black and white, a row a line: each colour's cells in its letter.
    std::string printed;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        ui.set_color(cell_image_name(static_cast<std::int32_t>(i)), colour_code_color(codes[i], clues_.palette));
        printed += codes[i];
        // Ends a printed row after each `width` cells: at width 5, after cells 4 and 9.
        if ((i + 1) % static_cast<std::size_t>(size_.width()) == 0) printed += '\n';
    }
    ui.set_text(results_label_name, printed);
    // Reasons of the right number are kept, so the sentences of earlier hints survive a repaint.
    // They are reset only when the count differs, as at the first result, which makes reasons_
    // indexable by cell once paint has run.
    if (reasons_.size() != codes.size()) reasons_.assign(codes.size(), std::string());
}

// A refused save costs only the next visit: the cells stay painted and a warning is shown.
void ColourKeypadScreen::save_shown() {
    if (!ColourSavedResult(services_.settings, size_).save(shown_, clues_)) {
        services_.ui.set_text(warning_label_name, not_saved_message);
    }
}

void ColourKeypadScreen::say(std::string_view text) { services_.ui.set_text(explanation_name, text); }

void ColourKeypadScreen::clear_marks() {
    for (std::int32_t i = 0; i < size_.cells(); ++i) services_.ui.set_outline(cell_image_name(i), no_mark_color);
}

void ColourKeypadScreen::Lancer_le_calcul() {
    if (searching_) drop_search();
    clear_marks();
    say("");
    const std::optional<complete::ColourPuzzle> puzzle = puzzle_or_warning();
    if (!puzzle) return;
    const std::string symbols = colour_symbols(puzzle->colour_count());
    std::vector<std::string> reasons(static_cast<std::size_t>(size_.cells()));
    // The solver reports each deduction through this hook while it runs, and the first one to
    // settle a cell supplies its sentence; later ones find it filled. Cells are numbered row by
    // row: at width 5, row 1 and column 3 give 1 * 5 + 3 = 8.
    const complete::ColourTraceHook trace = [&](const complete::ColourDeduction& deduction) {
        for (const auto& [cell, colours] : deduction.narrowed) {
            const std::size_t index = static_cast<std::size_t>(cell.row) * size_.width() + cell.column;
            if (index < reasons.size() && complete::decided(colours) && reasons[index].empty()) {
                reasons[index] = step_sentence(deduction, *puzzle, symbols);
            }
        }
    };
    const complete::ColourLineSolveResult solved =
        complete::solve_colour_by_lines(*puzzle, std::chrono::steady_clock::now() + lines_time_limit, trace);
    if (solved.status == complete::LineSolveResult::Status::Contradiction) {
        // As on black and white: contradicting clues paint every cell white, and say so.
        paint(std::string(static_cast<std::size_t>(size_.cells()), '0'));
        reasons_.assign(reasons.size(), std::string(why_contradicted_message));
        services_.ui.set_text(warning_label_name, impossible_message);
    } else {
        paint(colour_cell_codes(solved.grid));
        // Replaces the earlier sentences as a whole, unlike hint, because this solve starts again
        // from the clues alone.
        reasons_ = std::move(reasons);
    }
    save_shown();
}

void ColourKeypadScreen::finish() {
    if (searching_) drop_search();
    clear_marks();
    // The puzzle is built only to check the clues; the search receives the clue texts themselves.
    if (!puzzle_or_warning()) return;
    SearchRequest request;
    request.width = size_.width();
    request.height = size_.height();
    request.row_clues = clues_.clues.rows;
    request.column_clues = clues_.clues.columns;
    request.colours = static_cast<std::int32_t>(clues_.palette.size());
    // Cells already shown are handed on as known. Before the first result shown_ is empty, fails
    // the check and is left out of the request.
    if (is_colour_codes(shown_, size_.cells(), request.colours)) request.known_cells = shown_;
    request.time_limit = finish_time_limit;
    // Two solutions are enough to tell a single answer from several, and apply_pictures compares
    // no more than two.
    request.solution_limit = 2;
    // Set before the poll at the end of this method: apply_reply turns it off again, and setting
    // it afterwards would leave the screen waiting for a reply already taken.
    searching_ = true;
    cancelled_ = false;
    services_.ui.set_visible(finish_button_name, false);
    services_.ui.set_visible(cancel_button_name, true);
    say(searching_message);
    services_.search.start(request);
    // A reply that is ready at once is applied in this call instead of waiting for the next frame.
    if (std::optional<SearchReply> reply = services_.search.poll()) apply_reply(*reply);
}

// Asks the search to stop but goes on waiting for its reply, so searching_ stays true and the
// cells found so far can still be painted. cancelled_ makes a second press do nothing and later
// picks the message.
void ColourKeypadScreen::cancel_search() {
    if (!searching_ || cancelled_) return;
    cancelled_ = true;
    services_.search.cancel();
    say(stopping_message);
}

// Unlike cancel_search, this gives the reply up: with searching_ off, frame_step no longer polls.
// The two buttons go back to their state before finish.
void ColourKeypadScreen::drop_search() {
    services_.search.discard();
    searching_ = false;
    services_.ui.set_visible(cancel_button_name, false);
    services_.ui.set_visible(finish_button_name, true);
    say("");
}

void ColourKeypadScreen::apply_reply(const SearchReply& reply) {
    using Verdict = SearchReply::Verdict;
    searching_ = false;
    services_.ui.set_visible(cancel_button_name, false);
    services_.ui.set_visible(finish_button_name, true);
    const auto colours = static_cast<std::int32_t>(clues_.palette.size());
    const auto fits = [&](const std::string& codes) { return is_colour_codes(codes, size_.cells(), colours); };
    if (reply.verdict == Verdict::Unique || reply.verdict == Verdict::Found || reply.verdict == Verdict::Multiple) {
        apply_pictures(reply);
        return;
    }
    if (reply.verdict == Verdict::None) {
        say(none_message);
    } else if (reply.verdict == Verdict::Stopped) {
        // The reply's cells are checked before painting, since press_cell and hint index shown_ by
        // cell and count on its length.
        if (!fits(reply.known_cells)) {
            say(damaged_reply_message);
            return;
        }
        paint(reply.known_cells);
        save_shown();
        say(cancelled_ ? cancelled_message : timed_out_message);
    } else {
        say(reply.refusal);
    }
}

void ColourKeypadScreen::apply_pictures(const SearchReply& reply) {
    const auto colours = static_cast<std::int32_t>(clues_.palette.size());
    const std::size_t needed = reply.verdict == SearchReply::Verdict::Multiple ? 2 : 1;
    // The number of pictures is tested first, so the loop does not index past the list. Multiple
    // needs two good pictures, the other verdicts one, and nothing is painted until those have
    // passed.
    bool sound = reply.solutions.size() >= needed;
    for (std::size_t k = 0; sound && k < needed; ++k)
        sound = is_colour_codes(reply.solutions[k], size_.cells(), colours);
    if (!sound) {
        say(damaged_reply_message);
        return;
    }
    const std::string& picture = reply.solutions[0];
    const bool unique = reply.verdict == SearchReply::Verdict::Unique;
    paint(picture);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // Only blank sentences are filled, so cells explained earlier keep their explanation.
        if (reasons_[i].empty() && unique) reasons_[i] = searched_reason;
        // Marks where the two solutions disagree: "a0b" against "ab0" outlines cells 1 and 2. The
        // picture painted is the first.
        if (needed == 2 && reply.solutions[1][i] != picture[i]) {
            services_.ui.set_outline(cell_image_name(static_cast<std::int32_t>(i)), differs_mark_color);
        }
    }
    say(unique ? unique_message : needed == 2 ? multiple_message : found_message);
    save_shown();
}

void ColourKeypadScreen::hint() {
    if (searching_) drop_search();
    clear_marks();
    const std::optional<complete::ColourPuzzle> puzzle = puzzle_or_warning();
    if (!puzzle) return;
    const std::string symbols = colour_symbols(puzzle->colour_count());
    // Works on a copy, so shown_ is unchanged if no hint is found. Without a usable result the
    // copy starts with every cell open.
    std::string shown = is_colour_codes(shown_, size_.cells(), puzzle->colour_count())
                            ? shown_
                            : std::string(static_cast<std::size_t>(size_.cells()), open_colour_code);
    // The first deduction of line logic that settles a cell the grid leaves open: its cells are
    // painted and its sentence said.
    std::optional<std::string> sentence;
    std::vector<std::int32_t> settled;
    const complete::ColourTraceHook trace = [&](const complete::ColourDeduction& deduction) {
        // The solver starts from the clues, not from the painted grid, so its first deductions may
        // repeat what is already shown. They are passed over until one settles an open cell; once
        // a sentence is set, later calls return at once.
        if (sentence) return;
        for (const auto& [cell, colours] : deduction.narrowed) {
            const std::int32_t index = cell.row * size_.width() + cell.column;
            // With "5a5" shown, a deduction giving cell 0 colour 2 and cell 1 colour 1 changes the
            // copy to "ba5" and lists only cell 0 as settled.
            if (!complete::decided(colours) || shown[static_cast<std::size_t>(index)] != open_colour_code) continue;
            const std::int32_t colour = complete::colour_of(colours);
            shown[static_cast<std::size_t>(index)] = colour == 0 ? '0' : colour_letter(colour);
            settled.push_back(index);
        }
        if (!settled.empty()) sentence = step_sentence(deduction, *puzzle, symbols);
    };
    const complete::ColourLineSolveResult solved =
        complete::solve_colour_by_lines(*puzzle, std::chrono::steady_clock::now() + lines_time_limit, trace);
    if (!sentence) {
        const bool complete_grid = shown.find(open_colour_code) == std::string::npos;
        // Contradiction is asked about first: after Lancer_le_calcul has painted such a grid white
        // no cell is open, and it would otherwise be called complete.
        say(solved.status == complete::LineSolveResult::Status::Contradiction ? hint_contradiction_message
            : complete_grid                                                   ? hint_complete_message
                                                                              : hint_stuck_message);
        return;
    }
    // Painting comes before the sentences are stored, because paint gives reasons_ its size when
    // this is the first result.
    paint(shown);
    for (const std::int32_t index : settled) {
        reasons_[static_cast<std::size_t>(index)] = *sentence;
        services_.ui.set_outline(cell_image_name(index), settled_mark_color);
    }
    say(*sentence);
    save_shown();
}

void ColourKeypadScreen::toggle_why() {
    why_ = !why_;
    services_.ui.set_text(why_button_name, why_ ? why_on_text : why_off_text);
    say(why_ ? why_prompt : "");
}

void ColourKeypadScreen::press_cell(std::string_view name) {
    if (!why_) return;
    const std::optional<std::int32_t> index = cell_index_of_name(name, size_.cells());
    if (!index) return;
    // Nothing has been painted yet, so there is no code to look up; this has to come before shown_
    // is indexed below.
    if (shown_.empty()) {
        say(why_nothing_message);
        return;
    }
    const auto at = static_cast<std::size_t>(*index);
    if (shown_[at] == open_colour_code) {
        say(open_cell_reason);
        return;
    }
    say(reasons_[at].empty() ? std::string(searched_reason) : reasons_[at]);
}

void ColourKeypadScreen::export_picture() {
    // Open cells are accepted, so an unfinished grid can be exported with them in their own
    // colour. Before the first result shown_ is empty and is refused here.
    if (!is_colour_codes(shown_, size_.cells(), static_cast<std::int32_t>(clues_.palette.size()))) {
        say(picture_needs_result_message);
        return;
    }
    // The black-and-white picture's geometry, each cell then filled in its own colour.
    const std::optional<RgbPicture> grid = grid_picture(std::string(shown_.size(), '0'), size_.width(), size_.height());
    if (!grid) {
        say(picture_needs_result_message);
        return;
    }
    RgbPicture picture = *grid;
    // The distance from one cell to the next is a cell and one line, and the first cell starts
    // after the outer line. With cells of 10 pixels and lines of 1, for example, the pitch is 11
    // and column 2 covers pixels 23 to 32. Only the insides are filled, so the grid lines of the
    // base picture remain.
    constexpr std::int32_t pitch = picture_cell_pixels + picture_line_pixels;
    for (std::int32_t i = 0; i < size_.cells(); ++i) {
        const Rgba8 color = colour_code_color(shown_[static_cast<std::size_t>(i)], clues_.palette);
        const std::int32_t left = picture_line_pixels + (i % size_.width()) * pitch;
        const std::int32_t top = picture_line_pixels + (i / size_.width()) * pitch;
        for (std::int32_t y = top; y < top + picture_cell_pixels; ++y) {
            for (std::int32_t x = left; x < left + picture_cell_pixels; ++x) {
                // Pixels lie row by row with three bytes each: in a picture 50 wide, x = 2 and y =
                // 1 start at 3 * (50 + 2) = 156.
                const std::size_t at = 3 * (static_cast<std::size_t>(y) * picture.width + x);
                picture.pixels[at] = color.r;
                picture.pixels[at + 1] = color.g;
                picture.pixels[at + 2] = color.b;
            }
        }
    }
    const std::vector<std::uint8_t> png = encode_png(picture);
    const FileOfferOutcome offered =
        services_.system.offer_file(picture_file_name(size_.size_text()), "image/png", png);
    say(picture_offered_message(offered.how, offered.detail));
}

}  // namespace nonogram::screens
