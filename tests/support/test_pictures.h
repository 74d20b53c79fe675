// Pictures of nonogram puzzles for the picture reader's tests and benchmarks: screenshots of
// puzzle apps and web pages, scanned printed pages and phone photos of them, each drawn from a
// seed with the true clues of the puzzle it shows, and the bad pictures a reader must refuse.
//
// The same spec gives the same bytes on one build. A picture takes a few tens of milliseconds:
// FreeType draws the digits from Debian's font packages, zlib and libjpeg-turbo encode the file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nonogram::testing {

enum class PictureKind {
    Screenshot,   ///< a phone app, a desktop window or a web page; PNG
    PrintedPage,  ///< a printed page on a flatbed scanner: slight rotation, light noise, mild blur; JPEG
    Photo,        ///< a printed page photographed with a phone: perspective, uneven light, shadow; JPEG
};

/// Where the clue numbers sit.
enum class ClueLayout {
    Beside,   ///< row clues on one line left of each row, column clues stacked above each column
    InCells,  ///< one number a cell in clue areas ruled on the grid's own pitch
};

/// The fonts the digits are drawn with: Debian's fonts-dejavu-core, fonts-liberation and
/// fonts-freefont-ttf.
enum class PictureFont {
    DejaVuSans,
    DejaVuSansBold,
    DejaVuSerif,
    DejaVuSerifBold,
    LiberationSans,
    LiberationSansBold,
    LiberationSerif,
    LiberationSerifBold,
    LiberationSansNarrow,
    FreeSans,
    FreeSansBold,
    FreeSerif,
    FreeSerifBold,
};
inline constexpr int picture_font_count = 13;

/// What surrounds a screenshot's puzzle.
enum class ScreenFrame {
    Phone,    ///< status bar, app bar with a title, buttons below the grid
    Desktop,  ///< a window: title bar, menus, a toolbar, a status line, a scroll bar
    WebPage,  ///< a browser: tabs, the address bar, a page heading, lines of text, a side column
    None,     ///< the puzzle alone on its background (a cropped screenshot)
};

/// What an app writes after each number of a clue but the last ("2.1.1"; stacked column numbers
/// "2." over "1").
enum class ClueSeparator {
    None,
    Dot,
    Comma,
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// What to draw. Every knob left empty is drawn from the seed (each from a stream of its own, so
/// that setting one knob leaves the others as they were).
struct PictureSpec {
    PictureKind kind = PictureKind::Screenshot;
    std::int32_t width = 15;   ///< cells across, 1 to 40 (the reader takes 2 to 30)
    std::int32_t height = 15;  ///< cells down, 1 to 40
    std::uint32_t seed = 1;

    std::optional<ClueLayout> layout;
    std::optional<PictureFont> font;
    /// Distance between grid lines in pixels as drawn: on the screen for a screenshot (8 to 60),
    /// on the page before the scanner or camera for the other kinds.
    std::optional<std::int32_t> cell_pixels;
    std::optional<double> screen_scale;  ///< screenshots: 0.5 to 4 (drawn 1 to 3), scales lines, text, furniture
    std::optional<ScreenFrame> frame;    ///< screenshots only
    std::optional<Rgb> digit_color;
    std::optional<Rgb> clue_background;  ///< behind the clue numbers
    std::optional<bool> dark_theme;      ///< screenshots: light lines and digits on a dark screen
    std::optional<bool> thick_lines;     ///< a thicker line every five cells
    std::optional<double> density;       ///< share of filled cells in the hidden grid, 0 to 1
    /// Screenshots: the chance of each cell being marked as the player left it (filled where the
    /// hidden grid is, else crossed or dotted), 0 to 1; drawn from 0.03 to 0.3 when drawn at all.
    std::optional<double> progress;
    /// Screenshots: the puzzle solved, every filled cell black and no other mark (progress is
    /// then not drawn).
    std::optional<bool> finished;
    std::optional<ClueSeparator> separator;  ///< screenshots with clues beside the grid
    /// Screenshots with clues beside the grid: a rounded mark in a light colour between each
    /// line's clue and the grid, one line's in another colour (the line being edited).
    std::optional<bool> line_marks;
    std::optional<double> row_clue_gap;  ///< Beside layout: space between row numbers, 0 to 5 digit widths
    std::optional<bool> furniture;       ///< screenshots: the app's or page's surroundings, or the puzzle alone
    /// Pages: the strength of the scanner's or camera's light, shadow, blur, grain and paper
    /// texture, 0 (none) to 1.
    std::optional<double> effects;
    std::optional<double> rotation_degrees;    ///< pages: the turn of the page in the picture, -45 to 45
    std::optional<double> tilt_degrees;        ///< pages: how far the camera looks from straight down, 0 to 40
    std::optional<std::int32_t> jpeg_quality;  ///< pages (JPEG): 1 to 100
};

/// Every knob as it was drawn.
struct PictureStyle {
    ClueLayout layout = ClueLayout::Beside;
    PictureFont font = PictureFont::DejaVuSans;
    std::int32_t cell_pixels = 0;
    double screen_scale = 1;
    ScreenFrame frame = ScreenFrame::None;
    Rgb digit_color;
    Rgb clue_background;
    bool dark_theme = false;
    bool thick_lines = false;
    double density = 0;
    double progress = 0;
    bool finished = false;
    ClueSeparator separator = ClueSeparator::None;
    bool line_marks = false;
    double row_clue_gap = 0;
    bool furniture = false;
    double effects = 0;
    double rotation_degrees = 0;
    double tilt_degrees = 0;
    std::int32_t jpeg_quality = 0;  ///< 0 for a PNG
    std::int32_t digit_pixels = 0;  ///< height of the digits' em square in pixels as drawn
};

/// What a bad picture gets wrong.
enum class PictureFlaw {
    NotAPicture,       ///< a text file under a picture's name
    TruncatedPng,      ///< a screenshot's PNG cut short inside its image data
    TruncatedJpeg,     ///< a photo's JPEG cut short inside its scan
    NoGrid,            ///< a photo of a page of text and shapes
    GridWithoutClues,  ///< a screenshot of a grid with no numbers around it
    TooLargePuzzle,    ///< a screenshot of a 31 x 31 puzzle, beyond the app's 30 x 30
    HugePicture,       ///< a valid 20000 x 20000 PNG of about 1 MB (a blank page)
};
inline constexpr int picture_flaw_count = 7;

/// A point of a picture in pixels, (0, 0) the top left corner of the top left pixel.
struct PicturePoint {
    double x = 0;
    double y = 0;
};

struct TestPicture {
    std::string name;  ///< readable and unique: "photo_15x15_dejavu-sans_s42"
    PictureKind kind = PictureKind::Screenshot;
    std::int32_t width = 0;   ///< cells; 0 when the picture shows no puzzle
    std::int32_t height = 0;  ///< cells
    /// The true clues, top to bottom and left to right; an empty vector for an empty line. Both
    /// empty when the picture shows no clues.
    std::vector<std::vector<std::int32_t>> rows;
    std::vector<std::vector<std::int32_t>> columns;
    std::vector<std::string> grid;    ///< the hidden picture the clues come from: '1' filled, '0' empty
    std::vector<std::uint8_t> bytes;  ///< the encoded file
    std::string extension;            ///< "png" or "jpg"
    std::int32_t pixel_width = 0;     ///< the picture's size in pixels (0 for NotAPicture)
    std::int32_t pixel_height = 0;
    /// The grid's outer corners in the picture: top left, top right, bottom right, bottom left
    /// (the centre of the outer line). Zero when there is no grid.
    std::array<PicturePoint, 4> grid_corners{};
    PictureStyle style;
    std::optional<PictureFlaw> flaw;  ///< set for the bad pictures only
};

/// The picture a spec describes. Throws std::invalid_argument for a side outside 1..40 or a
/// knob out of its range, std::runtime_error when a font file is missing (the fonts-* packages).
[[nodiscard]] TestPicture make_test_picture(const PictureSpec& spec);

/// `count` specs of `kind` for benchmarks: sizes from 2 x 2 to 30 x 30, rectangles included
/// (the first specs hold the extremes), fonts and layouts in turn, every other knob from each
/// spec's own seed.
[[nodiscard]] std::vector<PictureSpec> varied_specs(PictureKind kind, int count, std::uint32_t seed);

/// One bad picture, drawn from `seed`.
[[nodiscard]] TestPicture make_bad_picture(PictureFlaw flaw, std::uint32_t seed);
/// Every bad picture, one of each flaw.
[[nodiscard]] std::vector<TestPicture> bad_pictures(std::uint32_t seed);

/// The puzzle of a picture in the .non text format (width, height, rows, columns; "0" for an
/// empty line), headed by a comment with the picture's name.
[[nodiscard]] std::string non_text(const TestPicture& picture);

/// Short names for file names and reports: "screenshot", "printed", "photo"; "dejavu-sans-bold".
[[nodiscard]] std::string kind_name(PictureKind kind);
[[nodiscard]] std::string font_name(PictureFont font);
[[nodiscard]] std::string flaw_name(PictureFlaw flaw);
/// The kind of a kind_name(), if it is one.
[[nodiscard]] std::optional<PictureKind> kind_from_name(const std::string& name);

/// The block lengths of a row of '0'/'1' characters.
[[nodiscard]] std::vector<std::int32_t> clue_of_line(const std::string& line);

}  // namespace nonogram::testing
