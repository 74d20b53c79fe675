// The test pictures themselves: the same spec gives the same file, every file decodes (zlib,
// libjpeg) to the size it states, the clues are those of the hidden grid, the grid's corners lie
// on its drawn border, and the bad pictures are what their names say.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/puzzle_file.h"
#include "support/picture_files.h"
#include "support/test_pictures.h"

namespace nonogram::testing {
namespace {

Image decoded(const std::vector<std::uint8_t>& bytes) {
    auto result = decode_picture(bytes);
    if (const auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << "does not decode: " << *error;
        return {};
    }
    return std::get<Image>(std::move(result));
}

double luminance(const Image& image, double x, double y) {
    const auto px = std::clamp(static_cast<std::int32_t>(x), 0, image.width - 1);
    const auto py = std::clamp(static_cast<std::int32_t>(y), 0, image.height - 1);
    const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(py) * image.width + px) * 3;
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// The mean luminance along the segment from a to b, `steps` samples.
double mean_along(const Image& image, PicturePoint a, PicturePoint b, int steps = 200) {
    double sum = 0;
    for (int i = 0; i < steps; ++i) {
        const double t = (i + 0.5) / steps;
        sum += luminance(image, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    return sum / steps;
}

PicturePoint lerp(PicturePoint a, PicturePoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

struct KindCase {
    const char* name;
    PictureKind kind;
    std::int32_t width;
    std::int32_t height;

    friend void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }
};

class EveryKind : public ::testing::TestWithParam<KindCase> {
protected:
    [[nodiscard]] PictureSpec spec(std::uint32_t seed = 7) const {
        PictureSpec s;
        s.kind = GetParam().kind;
        s.width = GetParam().width;
        s.height = GetParam().height;
        s.seed = seed;
        s.dark_theme = false;
        s.progress = 0.0;  // no filled cells over the border samples
        s.finished = false;
        return s;
    }
};

TEST_P(EveryKind, TheSameSpecGivesTheSameBytesAndAnotherSeedOthers) {
    const TestPicture first = make_test_picture(spec());
    const TestPicture again = make_test_picture(spec());
    EXPECT_EQ(first.bytes, again.bytes);
    EXPECT_EQ(first.name, again.name);
    const TestPicture other = make_test_picture(spec(8));
    EXPECT_NE(first.bytes, other.bytes);
    EXPECT_NE(first.name, other.name);
}

TEST_P(EveryKind, DecodesToTheStatedSizeInItsFormat) {
    const TestPicture picture = make_test_picture(spec());
    const bool jpeg = GetParam().kind != PictureKind::Screenshot;
    EXPECT_EQ(picture.extension, jpeg ? "jpg" : "png");
    const auto header = read_picture_header(picture.bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, picture.extension);
    const Image image = decoded(picture.bytes);
    EXPECT_EQ(image.width, picture.pixel_width);
    EXPECT_EQ(image.height, picture.pixel_height);
    EXPECT_EQ(header->width, picture.pixel_width);
    EXPECT_EQ(header->height, picture.pixel_height);
    EXPECT_GE(std::min(image.width, image.height), 100);
    EXPECT_EQ(jpeg, picture.style.jpeg_quality > 0);
}

TEST_P(EveryKind, TheCluesAreThoseOfTheHiddenGridAndTheNonTextReadsBackToThem) {
    const TestPicture picture = make_test_picture(spec());
    ASSERT_EQ(picture.grid.size(), static_cast<std::size_t>(picture.height));
    ASSERT_EQ(picture.rows.size(), static_cast<std::size_t>(picture.height));
    ASSERT_EQ(picture.columns.size(), static_cast<std::size_t>(picture.width));
    for (std::size_t r = 0; r < picture.grid.size(); ++r) {
        ASSERT_EQ(picture.grid[r].size(), static_cast<std::size_t>(picture.width));
        EXPECT_EQ(picture.rows[r], clue_of_line(picture.grid[r])) << "row " << r;
    }
    for (std::size_t c = 0; c < picture.columns.size(); ++c) {
        std::string column;
        for (const std::string& row : picture.grid) column += row[c];
        EXPECT_EQ(picture.columns[c], clue_of_line(column)) << "column " << c;
    }
    const ParseOutcome parsed = parse_puzzle(non_text(picture), SizeRule::AnySize);
    ASSERT_TRUE(std::holds_alternative<Puzzle>(parsed)) << std::get<ParseError>(parsed).message();
    const Puzzle& puzzle = std::get<Puzzle>(parsed);
    EXPECT_EQ(puzzle.width, picture.width);
    EXPECT_EQ(puzzle.height, picture.height);
    for (std::size_t r = 0; r < puzzle.rows.size(); ++r) EXPECT_EQ(puzzle.rows[r].blocks, picture.rows[r]);
    for (std::size_t c = 0; c < puzzle.columns.size(); ++c) EXPECT_EQ(puzzle.columns[c].blocks, picture.columns[c]);
}

// The border between the stated corners is drawn dark: each side, sampled along its middle
// stretch, is darker than the cells just inside it.
TEST_P(EveryKind, TheGridCornersLieOnTheDrawnBorder) {
    const TestPicture picture = make_test_picture(spec());
    const Image image = decoded(picture.bytes);
    const auto& k = picture.grid_corners;
    const PicturePoint centre = lerp(k[0], k[2], 0.5);
    for (std::size_t side = 0; side < 4; ++side) {
        const PicturePoint a = lerp(k[side], k[(side + 1) % 4], 0.1);
        const PicturePoint b = lerp(k[side], k[(side + 1) % 4], 0.9);
        // Half a cell inwards: inside the outer cells, clear of the border line.
        const double cell = std::hypot(k[1].x - k[0].x, k[1].y - k[0].y) / picture.width;
        const auto inward = [&](PicturePoint p) {
            const double dx = centre.x - p.x;
            const double dy = centre.y - p.y;
            const double length = std::hypot(dx, dy);
            return PicturePoint{p.x + dx / length * cell * 0.5, p.y + dy / length * cell * 0.5};
        };
        const double on_border = mean_along(image, a, b);
        const double inside = mean_along(image, inward(a), inward(b));
        EXPECT_LT(on_border, inside - 25) << "side " << side;
    }
}

const KindCase kind_cases[] = {
    {"Screenshot_12x9", PictureKind::Screenshot, 12, 9},
    {"PrintedPage_8x8", PictureKind::PrintedPage, 8, 8},
    {"Photo_10x6", PictureKind::Photo, 10, 6},
};
INSTANTIATE_TEST_SUITE_P(TestPictures, EveryKind, ::testing::ValuesIn(kind_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Whether the square of `pitch` pixels at (x, y) holds ink: its middle half spans a wide range
// of light (a digit), where an empty cell is one flat colour.
bool inked(const Image& image, double x, double y, double pitch) {
    double darkest = 255;
    double lightest = 0;
    for (double py = y + pitch * 0.25; py < y + pitch * 0.75; py += 1) {
        for (double px = x + pitch * 0.25; px < x + pitch * 0.75; px += 1) {
            const double l = luminance(image, px, py);
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    }
    return lightest - darkest > 60;
}

std::size_t longest(const std::vector<std::vector<std::int32_t>>& clues) {
    std::size_t most = 1;
    for (const auto& clue : clues) most = std::max(most, clue.size());
    return most;
}

// The numbers are drawn where the clues say: with one number a ruled clue cell, the cells next to
// the grid that a clue fills hold ink and the cells beyond them none (an empty line may show "0").
class CluesInCells : public ::testing::TestWithParam<KindCase> {};

TEST_P(CluesInCells, InkFillsExactlyTheCellsOfEachClue) {
    PictureSpec spec;
    spec.kind = GetParam().kind;
    spec.width = GetParam().width;
    spec.height = GetParam().height;
    spec.seed = 11;
    spec.layout = ClueLayout::InCells;
    spec.furniture = false;
    spec.progress = 0.0;
    spec.dark_theme = false;
    spec.effects = 0.0;
    spec.rotation_degrees = 0.0;
    spec.tilt_degrees = 0.0;
    spec.jpeg_quality = 95;
    const TestPicture picture = make_test_picture(spec);
    const Image image = decoded(picture.bytes);
    const PicturePoint corner = picture.grid_corners[0];
    const double pitch = (picture.grid_corners[1].x - corner.x) / picture.width;
    const auto check = [&](const std::vector<std::int32_t>& clue, std::size_t cells, auto cell_at,
                           const std::string& line) {
        std::size_t ink = 0;
        for (std::size_t k = 1; k <= cells; ++k) {
            const bool here = inked(image, cell_at(k).x, cell_at(k).y, pitch);
            if (here && ink == k - 1)
                ink = k;
            else
                EXPECT_FALSE(here) << line << ": ink in clue cell " << k << " beyond the numbers";
        }
        if (clue.empty())
            EXPECT_LE(ink, 1U) << line;
        else
            EXPECT_EQ(ink, clue.size()) << line;
    };
    for (std::size_t r = 0; r < picture.rows.size(); ++r) {
        check(
            picture.rows[r], longest(picture.rows),
            [&](std::size_t k) {
                return PicturePoint{corner.x - static_cast<double>(k) * pitch,
                                    corner.y + static_cast<double>(r) * pitch};
            },
            "row " + std::to_string(r));
    }
    for (std::size_t c = 0; c < picture.columns.size(); ++c) {
        check(
            picture.columns[c], longest(picture.columns),
            [&](std::size_t k) {
                return PicturePoint{corner.x + static_cast<double>(c) * pitch,
                                    corner.y - static_cast<double>(k) * pitch};
            },
            "column " + std::to_string(c));
    }
}

const KindCase clue_cases[] = {
    {"Screenshot_14x11", PictureKind::Screenshot, 14, 11},
    {"PrintedPage_12x12", PictureKind::PrintedPage, 12, 12},
};
INSTANTIATE_TEST_SUITE_P(TestPictures, CluesInCells, ::testing::ValuesIn(clue_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TestPictures, AKnobSetLeavesTheOtherKnobsAndTheGridAsDrawn) {
    PictureSpec plain;
    plain.width = 9;
    plain.height = 7;
    plain.seed = 3;
    PictureSpec set = plain;
    set.font = PictureFont::FreeSerifBold;
    set.cell_pixels = 27;
    set.furniture = false;
    const TestPicture a = make_test_picture(plain);
    const TestPicture b = make_test_picture(set);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.style.layout, b.style.layout);
    EXPECT_EQ(a.style.digit_color, b.style.digit_color);
    EXPECT_EQ(a.style.thick_lines, b.style.thick_lines);
    EXPECT_EQ(b.style.font, PictureFont::FreeSerifBold);
    EXPECT_EQ(b.style.frame, ScreenFrame::None);
    // A fixed cell is drawn as given: the grid's corners are 9 and 7 pitches apart.
    EXPECT_EQ(b.style.cell_pixels, 27);
    EXPECT_DOUBLE_EQ(b.grid_corners[1].x - b.grid_corners[0].x, 9 * 27);
    EXPECT_DOUBLE_EQ(b.grid_corners[3].y - b.grid_corners[0].y, 7 * 27);
    EXPECT_NE(a.name, b.name);
}

// The knobs of what some apps draw beside the clues and of a solved grid, each checked on the
// picture: set, it shows; left to the seed, screenshots draw it now and then, pages never.
struct ClueMarkCase {
    const char* name;
    ClueSeparator separator;
    bool line_marks;
    bool finished;

    friend void PrintTo(const ClueMarkCase& c, std::ostream* out) { *out << c.name; }
};

class ClueMarks : public ::testing::TestWithParam<ClueMarkCase> {
protected:
    static PictureSpec spec(ClueSeparator separator, bool line_marks, bool finished) {
        PictureSpec s;
        s.width = 12;
        s.height = 9;
        s.seed = 5;
        s.layout = ClueLayout::Beside;
        s.furniture = false;
        s.dark_theme = false;
        s.cell_pixels = 24;
        s.digit_color = Rgb{0, 0, 0};
        s.clue_background = Rgb{255, 255, 255};
        s.separator = separator;
        s.line_marks = line_marks;
        s.finished = finished;
        return s;
    }
};

bool coloured(const Image& image, double x, double y) {
    const auto px = static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(x), 0, image.width - 1));
    const auto py = static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(y), 0, image.height - 1));
    const std::uint8_t* p = image.pixels.data() + (py * static_cast<std::size_t>(image.width) + px) * 3;
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 20;
}

Rgb pixel(const Image& image, double x, double y) {
    const auto px = static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(x), 0, image.width - 1));
    const auto py = static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(y), 0, image.height - 1));
    const std::uint8_t* p = image.pixels.data() + (py * static_cast<std::size_t>(image.width) + px) * 3;
    return {p[0], p[1], p[2]};
}

TEST_P(ClueMarks, EachKnobShowsWhereItSaysAndLeavesTheCluesAndGrid) {
    const ClueMarkCase& c = GetParam();
    const TestPicture plain = make_test_picture(spec(ClueSeparator::None, false, false));
    const TestPicture picture = make_test_picture(spec(c.separator, c.line_marks, c.finished));
    EXPECT_EQ(picture.style.separator, c.separator);
    EXPECT_EQ(picture.style.line_marks, c.line_marks);
    EXPECT_EQ(picture.style.finished, c.finished);
    EXPECT_EQ(picture.grid, plain.grid);
    EXPECT_EQ(picture.rows, plain.rows);
    EXPECT_EQ(picture.columns, plain.columns);
    const Image image = decoded(picture.bytes);
    const PicturePoint corner = picture.grid_corners[0];
    const double pitch = (picture.grid_corners[1].x - corner.x) / picture.width;
    // The separators and marks take room between the clues and the grid, so the grid moves
    // right and down by as much as they take; nothing else moves it.
    const bool wider = c.separator != ClueSeparator::None || c.line_marks;
    EXPECT_EQ(corner.x > plain.grid_corners[0].x, wider);
    EXPECT_EQ(corner.y > plain.grid_corners[0].y, c.line_marks);

    // Finished: every filled cell black, every other white, in the middle of each cell.
    for (std::size_t r = 0; r < picture.grid.size(); ++r) {
        for (std::size_t k = 0; k < picture.grid[r].size(); ++k) {
            const double l = luminance(image, corner.x + (static_cast<double>(k) + 0.5) * pitch,
                                       corner.y + (static_cast<double>(r) + 0.5) * pitch);
            if (c.finished && picture.grid[r][k] == '1') {
                EXPECT_LT(l, 10) << "row " << r << " cell " << k;
            } else if (c.finished || picture.style.progress == 0) {
                EXPECT_GT(l, 240) << "row " << r << " cell " << k;
            }
        }
    }

    // Line marks: within a pitch of the grid, each row's middle and each column's meets one
    // run of coloured pixels; in its middle, all are of one colour but one line's.
    std::vector<Rgb> marks;
    const auto first_colour = [&](PicturePoint from, double dx, double dy) -> std::optional<Rgb> {
        double start = 0;
        for (double t = 0.2 * pitch; t < pitch; t += 1) {  // from beyond the border line
            const bool here = coloured(image, from.x + dx * t, from.y + dy * t);
            if (here && start == 0) start = t;
            if (!here && start > 0) {
                const double middle = (start + t) / 2;
                return pixel(image, from.x + dx * middle, from.y + dy * middle);
            }
        }
        return std::nullopt;
    };
    for (std::int32_t r = 0; r < picture.height; ++r) {
        const auto mark = first_colour({corner.x, corner.y + (r + 0.5) * pitch}, -1, 0);
        if (mark) marks.push_back(*mark);
    }
    for (std::int32_t k = 0; k < picture.width; ++k) {
        const auto mark = first_colour({corner.x + (k + 0.5) * pitch, corner.y}, 0, -1);
        if (mark) marks.push_back(*mark);
    }
    if (!c.line_marks) {
        EXPECT_TRUE(marks.empty());
        return;
    }
    ASSERT_EQ(marks.size(), static_cast<std::size_t>(picture.width + picture.height));
    std::set<std::array<int, 3>> colours;
    for (const Rgb& mark : marks) colours.insert({mark.r, mark.g, mark.b});
    ASSERT_EQ(colours.size(), 2U);
    const auto first = std::count_if(marks.begin(), marks.end(), [&](const Rgb& m) { return m == marks.front(); });
    EXPECT_TRUE(first == 1 || first == static_cast<std::ptrdiff_t>(marks.size()) - 1);
}

const ClueMarkCase clue_mark_cases[] = {
    {"Dots", ClueSeparator::Dot, false, false},      {"Commas", ClueSeparator::Comma, false, false},
    {"LineMarks", ClueSeparator::None, true, false}, {"Finished", ClueSeparator::None, false, true},
    {"AllAtOnce", ClueSeparator::Dot, true, true},
};
INSTANTIATE_TEST_SUITE_P(TestPictures, ClueMarks, ::testing::ValuesIn(clue_mark_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TestPictures, ClueMarksAreDrawnNowAndThenOnScreenshotsOnly) {
    std::set<ClueSeparator> separators;
    int marked = 0;
    int finished = 0;
    for (const PictureKind kind : {PictureKind::Screenshot, PictureKind::PrintedPage}) {
        const std::uint32_t seeds = kind == PictureKind::Screenshot ? 40 : 8;
        for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
            PictureSpec s;
            s.kind = kind;
            s.width = 3;
            s.height = 3;
            s.seed = seed;
            s.furniture = false;
            s.layout = ClueLayout::Beside;
            const TestPicture picture = make_test_picture(s);
            if (kind != PictureKind::Screenshot) {
                EXPECT_EQ(picture.style.separator, ClueSeparator::None) << seed;
                EXPECT_FALSE(picture.style.line_marks) << seed;
                EXPECT_FALSE(picture.style.finished) << seed;
                continue;
            }
            separators.insert(picture.style.separator);
            marked += picture.style.line_marks ? 1 : 0;
            finished += picture.style.finished ? 1 : 0;
        }
    }
    EXPECT_EQ(separators.size(), 3U);
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, 40);
    EXPECT_GT(finished, 0);
    EXPECT_LT(finished, 40);
}

TEST(TestPictures, SpecsOutOfRangeAreRefused) {
    const auto refused = [](auto change) {
        PictureSpec spec;
        change(spec);
        EXPECT_THROW(static_cast<void>(make_test_picture(spec)), std::invalid_argument);
    };
    refused([](PictureSpec& s) { s.width = 0; });
    refused([](PictureSpec& s) { s.height = 41; });
    refused([](PictureSpec& s) { s.jpeg_quality = 0; });
    refused([](PictureSpec& s) { s.density = 1.5; });
    refused([](PictureSpec& s) { s.cell_pixels = 2; });
}

TEST(TestPictures, VariedSpecsCoverTheSizesFontsAndLayouts) {
    const std::vector<PictureSpec> specs = varied_specs(PictureKind::Photo, 60, 5);
    ASSERT_EQ(specs.size(), 60U);
    std::set<PictureFont> fonts;
    std::set<ClueLayout> layouts;
    std::set<std::uint32_t> seeds;
    bool smallest = false;
    bool largest = false;
    bool rectangle = false;
    for (const PictureSpec& spec : specs) {
        EXPECT_EQ(spec.kind, PictureKind::Photo);
        EXPECT_TRUE(spec.width >= 2 && spec.width <= 30 && spec.height >= 2 && spec.height <= 30);
        smallest = smallest || (spec.width == 2 && spec.height == 2);
        largest = largest || (spec.width == 30 && spec.height == 30);
        rectangle = rectangle || spec.width != spec.height;
        fonts.insert(*spec.font);
        layouts.insert(*spec.layout);
        seeds.insert(spec.seed);
    }
    EXPECT_TRUE(smallest && largest && rectangle);
    EXPECT_EQ(fonts.size(), static_cast<std::size_t>(picture_font_count));
    EXPECT_EQ(layouts.size(), 2U);
    EXPECT_EQ(seeds.size(), specs.size());
}

// A lossless round trip through every filter: a picture whose rows favour each of them.
TEST(PictureFiles, APngDecodesToTheSamePixelsWithAndWithoutAlpha) {
    Image image{37, 23, 3, {}};
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            image.pixels.push_back(static_cast<std::uint8_t>(x * 7 + (y % 3 == 0 ? 0 : y * 5)));
            image.pixels.push_back(static_cast<std::uint8_t>((x * y) % 251));
            image.pixels.push_back(static_cast<std::uint8_t>(y % 2 == 0 ? 200 : x ^ y));
        }
    }
    for (const bool alpha : {false, true}) {
        const Image back = decoded(encode_png(image, PngOptions{alpha, 6}));
        EXPECT_EQ(back.width, image.width);
        EXPECT_EQ(back.height, image.height);
        EXPECT_EQ(back.pixels, image.pixels) << (alpha ? "RGBA" : "RGB");
    }
}

// The blank PNG repeats the bytes of one band of rows; one of several bands and a rest decodes
// whole and white.
TEST(PictureFiles, ABlankPngOfSeveralBandsDecodesWhite) {
    const Image image = decoded(blank_png(4000, 1500));
    EXPECT_EQ(image.width, 4000);
    EXPECT_EQ(image.height, 1500);
    EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint8_t v) { return v == 255; }));
}

TEST(BadPictures, EachIsWhatItsNameSays) {
    const std::vector<TestPicture> bad = bad_pictures(4);
    ASSERT_EQ(bad.size(), static_cast<std::size_t>(picture_flaw_count));
    std::set<std::string> names;
    for (const TestPicture& picture : bad) {
        ASSERT_TRUE(picture.flaw);
        EXPECT_EQ(picture.name, "bad_" + flaw_name(*picture.flaw) + "_s4");
        names.insert(picture.name);
    }
    EXPECT_EQ(names.size(), bad.size());
    const auto of = [&](PictureFlaw flaw) { return bad[static_cast<std::size_t>(flaw)]; };

    const TestPicture text = of(PictureFlaw::NotAPicture);
    EXPECT_FALSE(read_picture_header(text.bytes));
    EXPECT_TRUE(std::holds_alternative<std::string>(decode_picture(text.bytes)));

    const TestPicture no_grid = of(PictureFlaw::NoGrid);
    EXPECT_EQ(decoded(no_grid.bytes).width, no_grid.pixel_width);
    EXPECT_EQ(no_grid.width, 0);
    EXPECT_TRUE(no_grid.rows.empty() && no_grid.columns.empty());

    const TestPicture bare = of(PictureFlaw::GridWithoutClues);
    EXPECT_EQ(decoded(bare.bytes).height, bare.pixel_height);
    EXPECT_GE(bare.width, 10);
    EXPECT_EQ(bare.grid.size(), static_cast<std::size_t>(bare.height));
    EXPECT_TRUE(bare.rows.empty() && bare.columns.empty());

    const TestPicture large = of(PictureFlaw::TooLargePuzzle);
    EXPECT_EQ(decoded(large.bytes).width, large.pixel_width);
    EXPECT_EQ(large.width, 31);
    EXPECT_EQ(large.rows.size(), 31U);
    EXPECT_EQ(large.columns.size(), 31U);
}

TEST(BadPictures, TheTruncatedOnesAreCutFromValidFiles) {
    for (const auto& [flaw, kind] : {std::pair{PictureFlaw::TruncatedPng, PictureKind::Screenshot},
                                     std::pair{PictureFlaw::TruncatedJpeg, PictureKind::Photo}}) {
        const TestPicture cut = make_bad_picture(flaw, 4);
        PictureSpec whole_spec;
        whole_spec.kind = kind;
        whole_spec.width = 10;
        whole_spec.height = 10;
        whole_spec.seed = 4;
        const TestPicture whole = make_test_picture(whole_spec);
        ASSERT_LT(cut.bytes.size(), whole.bytes.size() * 2 / 3);
        EXPECT_TRUE(std::equal(cut.bytes.begin(), cut.bytes.end(), whole.bytes.begin())) << flaw_name(flaw);
        EXPECT_EQ(decoded(whole.bytes).width, whole.pixel_width);
        const auto header = read_picture_header(cut.bytes);
        ASSERT_TRUE(header) << "the header survives the cut";
        EXPECT_EQ(header->width, whole.pixel_width);
        const auto result = decode_picture(cut.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << flaw_name(flaw);
        EXPECT_FALSE(std::get<std::string>(result).empty());
    }
}

TEST(BadPictures, TheHugePngStatesItsSizeIsSmallAndIsRefusedUnread) {
    const TestPicture huge = make_bad_picture(PictureFlaw::HugePicture, 1);
    const auto header = read_picture_header(huge.bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, "png");
    EXPECT_EQ(header->width, 20000);
    EXPECT_EQ(header->height, 20000);
    EXPECT_LT(huge.bytes.size(), 2U << 20U);
    // Refused from its header; every chunk's CRC is checked on the way.
    const auto result = decode_picture(huge.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("pixels"), std::string::npos) << std::get<std::string>(result);
}

}  // namespace
}  // namespace nonogram::testing
