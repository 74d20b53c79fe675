// The picture of the painted grid: the PNG the keypad screens hand over, decoded apart from the
// writer and compared pixel by pixel with the cells the screen painted.
#include <gtest/gtest.h>

#include "puzzles.h"
#include "screen_fixture.h"
#include "screens/grid_picture.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "support/png_reader.h"

namespace nonogram::screens::testing {
namespace {

using nonogram::testing::decode_png;
using nonogram::testing::DecodedPng;

// The span only points into the text, so the text must outlive it.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Checksums, MatchTheirPublishedCheckValues) {
    EXPECT_EQ(crc32(bytes_of("123456789")), 0xCBF43926U);
    EXPECT_EQ(crc32(bytes_of("")), 0U);
    // The second argument is the checksum of the bytes before, so the inner call takes the first
    // part and the outer one carries on from it.
    EXPECT_EQ(crc32(bytes_of("6789"), crc32(bytes_of("12345"))), 0xCBF43926U) << "continued";
    EXPECT_EQ(adler32(bytes_of("Wikipedia")), 0x11E60398U);
    // Adler-32 starts its first sum at 1 and its second at 0, so no bytes give 1.
    EXPECT_EQ(adler32(bytes_of("")), 1U);
    // Long enough for both sums to wrap their modulus many times.
    const std::string long_text(100000, '\xFF');
    // 100000 bytes of 255 bring the first sum to 25500001, about 389 times the modulus 65521.
    EXPECT_EQ(adler32(bytes_of(long_text)),
              nonogram::testing::png_detail::plain_adler32({long_text.begin(), long_text.end()}));
}

// Packs the colour as 0xRRGGBB without its alpha, the form compared with DecodedPng::pixel: red 1,
// green 2, blue 3 give 0x010203.
std::uint32_t rgb_of(Rgba8 color) { return std::uint32_t{color.r} << 16U | std::uint32_t{color.g} << 8U | color.b; }

class GridPicture : public ScreenTest {
protected:
    // The exported PNG decoded, after checking what was offered.
    DecodedPng exported(const KeypadSize& size) {
        // Forgets earlier offers, so that the count of one below is about this press alone.
        system.offered.clear();
        press([&] { keypad().export_picture(); });
        EXPECT_EQ(system.offered.size(), 1U);
        // EXPECT_EQ lets the test go on, and ASSERT_EQ cannot be used in a function that returns a
        // value. Without this return, front() would read an empty list.
        if (system.offered.empty()) return {};
        EXPECT_EQ(system.offered.front().name, "nonogram-" + size.size_text() + ".png");
        EXPECT_EQ(system.offered.front().media_type, "image/png");
        auto decoded = decode_png(system.offered.front().bytes);
        // decode_png gives either a picture or a text telling the problem; the text becomes the
        // failure, and the empty picture returned then fails the size check.
        if (auto* problem = std::get_if<std::string>(&decoded)) {
            ADD_FAILURE() << *problem;
            return {};
        }
        return std::get<DecodedPng>(decoded);
    }

    // Every pixel of the picture: the grid line colour on the lines, else the colour the
    // screen painted the cell's image with.
    void expect_painted_grid(const DecodedPng& png, const KeypadSize& size) {
        // One cell with the line before it. The closing line at the right and bottom edge adds the
        // 1 in the sizes below: two cells have lines at x = 0, pitch and 2 * pitch.
        constexpr std::int32_t pitch = picture_cell_pixels + picture_line_pixels;
        ASSERT_EQ(png.width, size.width() * pitch + 1);
        ASSERT_EQ(png.height, size.height() * pitch + 1);
        int wrong = 0;
        for (std::int32_t y = 0; y < png.height; ++y) {
            for (std::int32_t x = 0; x < png.width; ++x) {
                const bool line = x % pitch == 0 || y % pitch == 0;
                // The cell number runs row after row: on a 7 x 3 grid, a pixel in the second row
                // and third column belongs to cell 1 * 7 + 2 = 9. On the closing line x / pitch
                // equals the width, which is no column, but there the line colour is chosen and no
                // cell is looked up.
                const std::uint32_t expected =
                    line ? rgb_of(picture_line_color)
                         : rgb_of(color(cell_image_name(y / pitch * size.width() + x / pitch)));
                // The count goes up only for a wrong pixel, and only the first five are reported
                // one by one; the check after the loops still gives the full number.
                if (png.pixel(x, y) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << png.pixel(x, y) << ", not "
                                  << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(GridPicture, AfterGoThePictureIsThePaintedGrid) {
    const KeypadSize size = *KeypadSize::of(8, 8);
    open(size.screen_name());
    type_picture(house_8);
    press([&] { keypad().Lancer_le_calcul(); });
    // Makes sure Go really painted the house; otherwise the picture would be compared with some
    // other grid and could still match.
    ASSERT_EQ(cell_colors(8, 8), joined(house_8));
    // The answer must be set before the export, since its path is what the panel then shows.
    system.offer_answer = {FileOffer::Written, "/home/a/Pictures/nonogram-8.png"};
    expect_painted_grid(exported(size), size);
    EXPECT_EQ(text("Explanation"), "Picture saved as /home/a/Pictures/nonogram-8.png");
}

struct SavedCase {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    friend void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.name; }
};

class GridPictureOfSavedResult : public GridPicture, public ::testing::WithParamInterface<SavedCase> {};

// A saved result of black, white and yellow cells (any other code is yellow), painted when the
// screen opens, pictured as painted; 30 x 30 takes several stored blocks.
TEST_P(GridPictureOfSavedResult, BlackWhiteAndYellowAsPainted) {
    const SavedCase& c = GetParam();
    const KeypadSize size = *KeypadSize::of(c.width, c.height);
    std::string result;
    // 7 leaves 1 when divided by 6, so this walks the six characters in turn: a 2 x 2 grid gets
    // "0151", and the 'x' appears from the fifth cell on.
    for (std::int32_t i = 0; i < size.cells(); ++i) result += "0151x0"[static_cast<std::size_t>(i * 7 % 6)];
    // The result has to be stored before the screen opens, because opening is what paints it.
    settings.set_text(size.saved_result_key(), result);
    open(size.screen_name());
    expect_painted_grid(exported(size), size);
}

// 7 x 3 and 3 x 7 would show width and height being swapped, which no square can.
INSTANTIATE_TEST_SUITE_P(Sizes, GridPictureOfSavedResult,
                         ::testing::Values(SavedCase{"Square2", 2, 2}, SavedCase{"Rectangle7x3", 7, 3},
                                           SavedCase{"Rectangle3x7", 3, 7}, SavedCase{"Square15", 15, 15},
                                           SavedCase{"Square30", 30, 30}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GridPicture, NothingToPictureBeforeAnyResult) {
    open("Niveau_X20");
    press([&] { keypad().export_picture(); });
    EXPECT_TRUE(system.offered.empty());
    EXPECT_EQ(text("Explanation"), picture_needs_result_message);

    // A damaged saved result shorter than the grid paints part of it: no picture of that either.
    settings.set_text("Saugarde_X20", "0101");
    open("Niveau_X20");
    press([&] { keypad().export_picture(); });
    EXPECT_TRUE(system.offered.empty());
    EXPECT_EQ(text("Explanation"), picture_needs_result_message);
}

TEST_F(GridPicture, ThePanelSaysWhereThePictureWentUntilTheNextOperationAnswers) {
    // Fifteen digits cover the 5 x 3 grid, so there is a whole result to export without pressing
    // Go.
    settings.set_text("Saugarde_X5x3", std::string(15, '1'));
    open("Niveau_X5x3");
    const struct {
        FileOffer how;
        const char* detail;
        const char* message;
    } cases[] = {
        {FileOffer::Shared, "nonogram-5x3.png", "Picture nonogram-5x3.png sent to the share sheet"},
        {FileOffer::Downloaded, "nonogram-5x3.png", "Picture downloaded as nonogram-5x3.png"},
        {FileOffer::Failed, "No space left on device", "The picture could not be saved: No space left on device"},
    };
    // The screen stays open between the cases, so each message must also replace the one before.
    for (const auto& c : cases) {
        system.offer_answer = {c.how, c.detail};
        press([&] { keypad().export_picture(); });
        EXPECT_EQ(text("Explanation"), c.message);
    }
    // Go answers where the picture's sentence stood: it does not stay beside Go's result.
    type_picture({"11111", "11111", "11111"});
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(text("Explanation"), "");
    EXPECT_EQ(text("Texte_avertissement"), "");
}

// Folders go one at a time until the rest fits: the third case keeps 44 characters with the
// ellipsis, where one more folder would make 47. A file name too long by itself is still shown
// whole. A backslash also separates folders; the one at the cut is shown as '/', the later ones
// stay.
TEST(ShortenedPath, KeepsTheFileNameWholeAndDropsFoldersFromTheStart) {
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/a/Pictures/nonogram-8.png", "/home/a/Pictures/nonogram-8.png"},
        {"/home/someone-with-a-long-name/Pictures/nonogram-20x30-2.png", "\u2026/Pictures/nonogram-20x30-2.png"},
        {"/a/very/deep/folder/of/folders/that/goes/on/nonogram-20x30-12.png",
         "\u2026/folders/that/goes/on/nonogram-20x30-12.png"},
        {"/home/a/nonogram-with-a-file-name-longer-than-any-line-shows-30x30.png",
         "\u2026/nonogram-with-a-file-name-longer-than-any-line-shows-30x30.png"},
        {"C:\\Users\\someone-with-a-long-name\\Pictures\\nonogram-20x30.png", "\u2026/Pictures\\nonogram-20x30.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortened_path(c.path), c.shown) << c.path;
}

}  // namespace
}  // namespace nonogram::screens::testing
