// The size choice's fields, steps and opening of the chosen grid.
#include "screens/size_choice_screen.h"

#include <algorithm>

#include "screens/colour_clues.h"
#include "screens/colour_keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/puzzle_import.h"

namespace nonogram::screens {
namespace {

// The chosen width, height and colour count are kept as text in the ui under these names. Each
// step reads the text back, parses it and writes the new value, so typing and the step buttons
// work on the same value.
constexpr std::string_view width_field = "Width";
constexpr std::string_view height_field = "Height";
constexpr std::string_view colours_label = "Colours";
constexpr std::int32_t default_colours = 2;

}  // namespace

SizeChoiceScreen::SizeChoiceScreen(ScreenServices services) : services_(services) {}

// `reading_` is true from `read_picture` until the result is taken or the read is dropped, so only
// a read begun here and still open is discarded.
SizeChoiceScreen::~SizeChoiceScreen() {
    if (reading_) services_.pictures.discard();
}

// Both sides come from the remembered size or both from the default: a stored text that is no
// keypad size changes neither. The colour count is not remembered here and starts at 2 each time.
void SizeChoiceScreen::creation_step() {
    std::int32_t width = default_chosen_side;
    std::int32_t height = default_chosen_side;
    if (const std::optional<std::string> last = services_.settings.get_text(last_grid_size_key)) {
        if (const std::optional<KeypadSize> size = keypad_size_for_text(*last)) {
            width = size->width();
            height = size->height();
        }
    }
    services_.ui.set_text(width_field, std::to_string(width));
    services_.ui.set_text(height_field, std::to_string(height));
    services_.ui.set_text(colours_label, std::to_string(default_colours));
    services_.ui.set_text(picture_progress_name, "");
}

// Takes at most one picture event a frame. Progress only rewrites the progress line, while a
// result ends the read and goes to `apply`, which may load another screen.
void SizeChoiceScreen::frame_step() {
    if (reading_) {
        if (std::optional<PictureReadEvent> event = services_.pictures.poll()) {
            if (const auto* progress = std::get_if<PictureReadProgress>(&*event)) {
                services_.ui.set_text(picture_progress_name, picture_progress_message(*progress));
            } else {
                // Cleared before `apply`, because the read is over by then and a later `drop_read`
                // or the destructor must find nothing to discard.
                reading_ = false;
                services_.ui.set_text(picture_progress_name, "");
                apply(std::get<PictureReadResult>(std::move(*event)));
            }
        }
    }
    if (services_.input.escape_held()) Afficher_Menu_principal();
}

void SizeChoiceScreen::change_width(std::int32_t step) { change_side(width_field, step); }

void SizeChoiceScreen::change_height(std::int32_t step) { change_side(height_field, step); }

// A field that does not read as a number counts as the default side, and the step is added to
// that. The result is always within the bounds, so any warning shown can be cleared.
void SizeChoiceScreen::change_side(std::string_view field, std::int32_t step) {
    const std::int32_t side = side_of_digits(services_.ui.text(field).value_or("")).value_or(default_chosen_side);
    // Summed in 64 bits, so a step of any size is taken whole and then kept within the bounds.
    const std::int64_t next = std::clamp<std::int64_t>(std::int64_t{side} + step, smallest_side, largest_side);
    services_.ui.set_text(field, std::to_string(next));
    services_.ui.set_text(warning_label_name, "");
}

// Repairs the text first, then judges it. Typing "1a234" leaves "12": the letter is skipped, and
// digits after the second are dropped.
void SizeChoiceScreen::check_size_field(std::string_view field) {
    const std::optional<std::string> text = services_.ui.text(field);
    if (!text) return;
    std::string digits;
    for (char c : *text) {
        if (c >= '0' && c <= '9' && digits.size() < 2) digits += c;
    }
    // Written only when repaired, so an unchanged field sees no change event of its own.
    if (digits != *text) services_.ui.set_text(field, digits);
    // Said as soon as no more typing can bring the side into range; a lone "1" may become "12".
    const std::optional<std::int32_t> side = side_of_digits(digits);
    const bool out_of_range =
        side && (*side > largest_side || *side == 0 || (digits.size() == 2 && *side < smallest_side));
    // The warning label is shared with import refusals and picture errors, so only the range
    // message itself is taken away here. It also stays until both fields form a size, since the
    // other field may be the one out of range.
    const bool range_said = services_.ui.text(warning_label_name) == size_range_message;
    if (out_of_range && !range_said) {
        services_.ui.set_text(warning_label_name, size_range_message);
    } else if (!out_of_range && range_said && chosen_size()) {
        services_.ui.set_text(warning_label_name, "");
    }
}

std::optional<KeypadSize> SizeChoiceScreen::chosen_size() const {
    const std::optional<std::int32_t> width = side_of_digits(services_.ui.text(width_field).value_or(""));
    const std::optional<std::int32_t> height = side_of_digits(services_.ui.text(height_field).value_or(""));
    if (!width || !height) return std::nullopt;
    return KeypadSize::of(*width, *height);
}

// A size out of range leaves a running picture read alone. A valid one drops the read first, so
// that its result cannot open another grid afterwards.
void SizeChoiceScreen::open_size() {
    const std::optional<KeypadSize> size = chosen_size();
    if (!size) {
        services_.ui.set_text(warning_label_name, size_range_message);
        return;
    }
    drop_read();
    open_grid(*size);
}

void SizeChoiceScreen::open_grid(const KeypadSize& size) {
    // Remembering the choice is a convenience: a store that cannot keep it still opens the grid.
    services_.settings.set_text(last_grid_size_key, size.size_text());
    services_.navigator.load_screen(size.screen_name());
}

// A running picture read is dropped before the text is looked at, so even a refused text ends it.
// Colour puzzles are tried first, and only a text that is none goes on to the black and white
// import.
void SizeChoiceScreen::import_puzzle(std::string_view text) {
    drop_read();
#ifdef NONOGRAM_BLACK_AND_WHITE
    if (colour_puzzle_of_text(text)) {
        services_.system.load_colour_grids(size_choice_screen_name, "import_puzzle", text);
        return;
    }
#else
    // Three outcomes: nothing means no colour puzzle and falls through, a refusal is shown, and a
    // size opens the colour grid.
    if (const std::optional<ImportOutcome> colour = import_colour_puzzle_text(text, services_.settings)) {
        if (const auto* refusal = std::get_if<ImportRefusal>(&*colour)) {
            services_.ui.set_text(warning_label_name, refusal->message);
            return;
        }
        const KeypadSize& size = std::get<KeypadSize>(*colour);
        services_.navigator.load_screen(colour_screen_name(size));
        return;
    }
#endif
    const ImportOutcome outcome = import_puzzle_text(text, services_.settings);
    if (const auto* refusal = std::get_if<ImportRefusal>(&outcome)) {
        services_.ui.set_text(warning_label_name, refusal->message);
        return;
    }
    const KeypadSize& size = std::get<KeypadSize>(outcome);
    // A text brings no picture strips, so strips kept for this size from an earlier picture would
    // sit beside clues they do not show.
    services_.read_strips.forget(size);
    open_grid(size);
}

void SizeChoiceScreen::import_unreadable(std::string_view reason) {
    services_.ui.set_text(warning_label_name, unreadable_file_message(reason));
}

// Setting `reading_` is what makes `frame_step` poll. The empty progress value gives the line a
// text before the first event arrives.
void SizeChoiceScreen::read_picture(std::string_view picture) {
    services_.ui.set_text(warning_label_name, "");
    services_.ui.set_text(picture_progress_name, picture_progress_message(PictureReadProgress{}));
    reading_ = true;
    services_.pictures.start(picture);
}

// The progress line is cleared here because `frame_step` stops polling once `reading_` is false
// and would leave the old text standing.
void SizeChoiceScreen::drop_read() {
    if (!reading_) return;
    services_.pictures.discard();
    reading_ = false;
    services_.ui.set_text(picture_progress_name, "");
}

// Taken by value so the strips can be moved on to the import. An error or refusal only sets the
// warning, and the player stays on this screen with the fields unchanged.
void SizeChoiceScreen::apply(PictureReadResult result) {
    if (const auto* error = std::get_if<reading::ReadingError>(&result.outcome)) {
        services_.ui.set_text(warning_label_name, error->message);
        return;
    }
    const ImportOutcome outcome =
        import_puzzle_reading(std::get<reading::PuzzleReading>(result.outcome), std::move(result.column_strips),
                              std::move(result.row_strips), services_.settings, services_.read_strips);
    if (const auto* refusal = std::get_if<ImportRefusal>(&outcome)) {
        services_.ui.set_text(warning_label_name, refusal->message);
        return;
    }
    open_grid(std::get<KeypadSize>(outcome));
}

void SizeChoiceScreen::Afficher_Menu_principal() {
    drop_read();
    services_.navigator.load_screen(menu_screen_name);
}

// Keeps the count between 2 and the number of offered colours: at 2, a step of -1 gives 1, which
// is raised to 2 again.
void SizeChoiceScreen::change_colours(std::int32_t step) {
    const std::int32_t now = side_of_digits(services_.ui.text(colours_label).value_or("")).value_or(default_colours);
    const auto most = static_cast<std::int64_t>(offered_colours().size());
    const std::int64_t next = std::clamp<std::int64_t>(std::int64_t{now} + step, 2, most);
    services_.ui.set_text(colours_label, std::to_string(next));
}

void SizeChoiceScreen::open_colour_size() {
    const std::optional<KeypadSize> size = chosen_size();
    if (!size) {
        services_.ui.set_text(warning_label_name, size_range_message);
        return;
    }
#ifdef NONOGRAM_BLACK_AND_WHITE
    // The fields stay as they are for the build with colour grids, which runs this again.
    services_.system.load_colour_grids(size_choice_screen_name, "open_colour_size", "");
#else
    const auto most = static_cast<std::int32_t>(offered_colours().size());
    // Clamped again because the label's text is read afresh, and the palette copy below must not
    // run past the end of the offered colours.
    const std::int32_t colours =
        std::clamp(side_of_digits(services_.ui.text(colours_label).value_or("")).value_or(default_colours), 2, most);
    Settings& settings = services_.settings;
    std::optional<ColourClues> kept;
    if (const std::optional<std::string> value = settings.get_text(colour_clues_key(*size))) {
        kept = decode_colour_clues(*value, size->width(), size->height());
    }
    // Saved clues are kept only when they decode for this size and use the chosen number of
    // colours. With 3 colours saved and 4 chosen, they are replaced by a blank puzzle.
    if (!kept || kept->palette.size() != static_cast<std::size_t>(colours)) {
        ColourClues fresh;
        fresh.palette.assign(offered_colours().begin(), offered_colours().begin() + colours);
        // Every line starts with the clue "0", one per column and one per row, so the stored
        // puzzle has the full shape of the grid.
        fresh.clues.columns.assign(static_cast<std::size_t>(size->width()), "0");
        fresh.clues.rows.assign(static_cast<std::size_t>(size->height()), "0");
        // The old result first: a stop between the writes leaves no result beside other clues.
        ColourSavedResult(settings, *size).erase();
        settings.set_text(colour_clues_key(*size), encode_colour_clues(fresh));
    }
    settings.set_text(last_grid_size_key, size->size_text());
    services_.navigator.load_screen(colour_screen_name(*size));
#endif
}

}  // namespace nonogram::screens
