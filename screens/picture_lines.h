// What a puzzle read from a picture leaves for its grid's keypad screen: which lines were read
// with doubt (kept in the settings store, as they cost a few bytes), and the strip of the picture
// each line was read from (kept for the run only: a picture's strips are large, and the picture
// itself is still at hand after a relaunch).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/size_table.h"
#include "reading/image.h"
#include "screens/kept_clues.h"
#include "screens/platform.h"
#include "screens/screen.h"

namespace nonogram::screens {

/// The colour that marks the clue label of a line read with doubt (`Ui::set_outline`): a green
/// that is none of the cells' colours (black, white, yellow), nor of Finish's and Hint's marks
/// (magenta, blue, orange), nor of the focus images (red, light blue).
inline constexpr Rgba8 doubtful_line_color{0, 150, 70, 255};

/// What `ReadMarks` holds for a line that is not marked: no label holds it.
inline constexpr std::string_view unmarked_line = "-";

/// The lines of a grid read from a picture with doubt, each with the clue it was read as, the
/// others `unmarked_line`: a mark stands only while its line holds that clue, so a mark kept for
/// other clues shows nowhere.
struct ReadMarks {
    std::vector<std::string> columns;  ///< columns 1..W
    std::vector<std::string> rows;     ///< rows 1..H

    /// Unmarked lines, `columns` and `rows` of them.
    static ReadMarks none(std::int32_t columns, std::int32_t rows);
    [[nodiscard]] bool any() const;
    friend bool operator==(const ReadMarks&, const ReadMarks&) = default;
};

/// The settings key of a grid's marks: "Read_marks_X" + the size text.
[[nodiscard]] std::string read_marks_key(const KeypadSize& size);

/// The value kept under `read_marks_key`: the kept clues' encoding (`encode_kept_clues`) of the
/// W column and H row texts, the clue read for a marked line and "-" for any other. A 3 x 2 grid
/// whose column 2 was read with doubt as "2.1" keeps "%2D/2.1/%2D|%2D/%2D".
[[nodiscard]] std::string encode_read_marks(const ReadMarks& marks);
/// The marks of a value `encode_read_marks` wrote for a grid of `width` x `height`; nothing for
/// any other value, which is then ignored whole.
[[nodiscard]] std::optional<ReadMarks> decode_read_marks(std::string_view value, std::int32_t width,
                                                         std::int32_t height);

/// The strips of the last picture read, for its grid's keypad screen: one grid's at a time, so
/// that they stay a few hundred kilobytes at most.
class ReadStrips {
public:
    /// Keeps the strips of the columns and the rows of `size`'s grid, in place of any kept before.
    void keep(const KeypadSize& size, std::vector<reading::GreyImage> columns, std::vector<reading::GreyImage> rows);
    /// The strip of the line at focus position `position` (1..W the columns, W+1..W+H the rows) of
    /// `size`'s grid; nullptr when none is kept for it, or it is empty.
    [[nodiscard]] const reading::GreyImage* strip(const KeypadSize& size, std::int32_t position) const;
    /// Forgets the strips of `size`'s grid, if they are the ones kept.
    void forget(const KeypadSize& size);

private:
    std::optional<KeypadSize> size_;
    std::vector<reading::GreyImage> columns_;
    std::vector<reading::GreyImage> rows_;
};

/// The lines of a keypad screen as they were read from a picture: their marks on their clue
/// labels, and the strip of the focused line in "Read strip" (hidden when it has none). Writes
/// only the labels' outlines, the strip and the marks' settings key.
class PictureLines {
public:
    /// Touches no UI. Everything in `services` must outlive the object.
    PictureLines(const KeypadSize& size, ScreenServices services);

    /// The creation step, once the labels hold their clues (`clues`): marks each line the kept
    /// marks name whose label holds the clue it was read as, and shows the strip of the line at
    /// `focus`. How many lines it marks.
    std::int32_t restore(const KeptClues& clues, std::int32_t focus);
    /// The focus moved to `position`: its strip is shown, or none.
    void focus(std::int32_t position);
    /// The line at `position` was edited (a key, a paste): its mark goes, here and in the store.
    void edited(std::int32_t position);
    /// Every mark and strip of the grid goes (the grid is erased).
    void forget();
    /// Whether the line at `position` is marked.
    [[nodiscard]] bool marked(std::int32_t position) const;

private:
    [[nodiscard]] std::string& mark_at(std::int32_t position);
    [[nodiscard]] std::string label_name(std::int32_t position) const;

    KeypadSize size_;
    ScreenServices services_;
    ReadMarks marks_;  // those shown
};

}  // namespace nonogram::screens
