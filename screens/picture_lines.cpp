// The marks and strips of the lines read from a picture.
#include "screens/picture_lines.h"

#include <algorithm>

#include "screens/layout_names.h"

namespace nonogram::screens {
namespace {

// A label's text as a solve reads it: an empty one is "0".
std::string_view as_solved(std::string_view text) { return text.empty() ? std::string_view("0") : text; }

}  // namespace

// Makes one entry for each line of the grid, so that the other methods can index by position
// without growing the lists.
ReadMarks ReadMarks::none(std::int32_t columns, std::int32_t rows) {
    return {std::vector<std::string>(static_cast<std::size_t>(columns), std::string(unmarked_line)),
            std::vector<std::string>(static_cast<std::size_t>(rows), std::string(unmarked_line))};
}

bool ReadMarks::any() const {
    const auto set = [](const std::string& mark) { return mark != unmarked_line; };
    return std::any_of(columns.begin(), columns.end(), set) || std::any_of(rows.begin(), rows.end(), set);
}

// The key holds only the grid's size, so two puzzles of the same size share one entry and the
// later one replaces the marks.
std::string read_marks_key(const KeypadSize& size) { return "Read_marks_X" + size.size_text(); }

// A mark is the text of the clue as it was read, so the marks can be stored in the form of kept
// clues.
std::string encode_read_marks(const ReadMarks& marks) {
    return encode_kept_clues(KeptClues{marks.columns, marks.rows});
}

std::optional<ReadMarks> decode_read_marks(std::string_view value, std::int32_t width, std::int32_t height) {
    std::optional<KeptClues> texts = decode_kept_clues(value, width, height);
    if (!texts) return std::nullopt;
    return ReadMarks{std::move(texts->columns), std::move(texts->rows)};
}

// Holds the strips of one grid size at a time: keeping those of another size drops the earlier
// ones.
void ReadStrips::keep(const KeypadSize& size, std::vector<reading::GreyImage> columns,
                      std::vector<reading::GreyImage> rows) {
    size_ = size;
    columns_ = std::move(columns);
    rows_ = std::move(rows);
}

// Positions count from 1, the columns first and then the rows: with a width of 20, position 23 is
// the row with index 2. The pointer goes into this object's own lists, so it must not be used
// after the next `keep` or `forget`.
const reading::GreyImage* ReadStrips::strip(const KeypadSize& size, std::int32_t position) const {
    if (size_ != size || position < 1 || position > size.lines()) return nullptr;
    const bool column = position <= size.width();
    const std::vector<reading::GreyImage>& strips = column ? columns_ : rows_;
    const auto index = static_cast<std::size_t>(column ? position - 1 : position - size.width() - 1);
    if (index >= strips.size() || strips[index].empty()) return nullptr;
    return &strips[index];
}

void ReadStrips::forget(const KeypadSize& size) {
    // Strips kept for another size belong to another grid and stay.
    if (size_ != size) return;
    size_.reset();
    columns_.clear();
    rows_.clear();
}

PictureLines::PictureLines(const KeypadSize& size, ScreenServices services)
    : size_(size), services_(services), marks_(ReadMarks::none(size.width(), size.height())) {}

// Row labels are numbered from 1 again: with a width of 10, position 13 is row 3.
std::string PictureLines::label_name(std::int32_t position) const {
    return position > size_.width() ? row_label_name(position - size_.width()) : column_label_name(position);
}

// Precondition: `position` is between 1 and `size_.lines()`, as nothing is checked here. Callers
// loop over that range or ask `marked` first.
std::string& PictureLines::mark_at(std::int32_t position) {
    return position > size_.width() ? marks_.rows[static_cast<std::size_t>(position - size_.width() - 1)]
                                    : marks_.columns[static_cast<std::size_t>(position - 1)];
}

bool PictureLines::marked(std::int32_t position) const {
    if (position < 1 || position > size_.lines()) return false;
    return (position > size_.width() ? marks_.rows[static_cast<std::size_t>(position - size_.width() - 1)]
                                     : marks_.columns[static_cast<std::size_t>(position - 1)]) != unmarked_line;
}

// Puts back the stored marks whose clue is still the one that was read, and returns how many were
// outlined. `clues` must have an entry for each line of the grid. An empty text and "0" count as
// the same clue.
std::int32_t PictureLines::restore(const KeptClues& clues, std::int32_t focus_position) {
    std::int32_t count = 0;
    if (const std::optional<std::string> kept = services_.settings.get_text(read_marks_key(size_))) {
        // A stored value that does not decode for this grid's size is treated as no marks at all.
        if (const std::optional<ReadMarks> read = decode_read_marks(*kept, size_.width(), size_.height())) {
            for (std::int32_t position = 1; position <= size_.lines(); ++position) {
                const bool column = position <= size_.width();
                const auto index = static_cast<std::size_t>(column ? position - 1 : position - size_.width() - 1);
                const std::string& mark = column ? read->columns[index] : read->rows[index];
                const std::string& clue = column ? clues.columns[index] : clues.rows[index];
                // A line edited since it was read holds another clue: its mark is gone.
                if (mark == unmarked_line || as_solved(mark) != as_solved(clue)) continue;
                // Only the marks in memory are set: a stale mark is skipped here but stays in the
                // settings until a later `edited` or `forget` writes them.
                mark_at(position) = mark;
                services_.ui.set_outline(label_name(position), doubtful_line_color);
                ++count;
            }
        }
    }
    // Outside the branches above, so that the strip of the focused line is shown even when no line
    // is marked.
    focus(focus_position);
    return count;
}

// A position without a strip, such as 0 for no line, hides the picture.
void PictureLines::focus(std::int32_t position) {
    Ui& ui = services_.ui;
    if (const reading::GreyImage* strip = services_.read_strips.strip(size_, position)) {
        ui.set_picture(read_strip_name, *strip);
        ui.set_visible(read_strip_name, true);
    } else {
        ui.set_visible(read_strip_name, false);
    }
}

void PictureLines::edited(std::int32_t position) {
    // After the first edit the line is no longer marked, so further typing returns here and writes
    // nothing to the settings.
    if (!marked(position)) return;
    // The mark must go before `any()` is asked below, or the last mark would never lead to the
    // removal of the key.
    mark_at(position) = unmarked_line;
    // An outline with zero alpha is fully transparent, which is how the mark disappears from the
    // label.
    services_.ui.set_outline(label_name(position), Rgba8{0, 0, 0, 0});
    // A write that fails leaves the old marks, which name the clue read: the line holds another
    // one now (or the same typed again, whose mark then comes back at the next visit).
    Settings& settings = services_.settings;
    if (marks_.any()) {
        settings.set_text(read_marks_key(size_), encode_read_marks(marks_));
    } else {
        // With no mark left the key is removed, rather than storing a list of unmarked lines.
        settings.remove(read_marks_key(size_));
    }
}

void PictureLines::forget() {
    for (std::int32_t position = 1; position <= size_.lines(); ++position) {
        if (!marked(position)) continue;
        mark_at(position) = unmarked_line;
        services_.ui.set_outline(label_name(position), Rgba8{0, 0, 0, 0});
    }
    // Done even when no line is marked, since the settings can still hold marks that `restore`
    // skipped.
    services_.settings.remove(read_marks_key(size_));
    services_.read_strips.forget(size_);
    // Comes after the strips are dropped and hides the picture of the line that had the focus.
    focus(0);
}

}  // namespace nonogram::screens
