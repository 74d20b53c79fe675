// Reading a puzzle from a picture on the size choice, with a reader the test plays out: what it
// ends with applied as an import, its progress shown, its failures changing nothing, and the
// lines read with doubt marked on the keypad screen, with their strips, until they are edited.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/clue_text.h"
#include "screen_fixture.h"
#include "screens/kept_clues.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/picture_lines.h"
#include "screens/saved_result.h"

namespace nonogram::screens::testing {
namespace {

using reading::GreyImage;
using reading::LineReading;
using reading::PuzzleReading;
using reading::ReadingError;
using reading::ReadingFault;

constexpr Rgba8 no_outline{0, 0, 0, 0};

// The blocks of a clue text ("3.1" -> {3, 1}, "0" -> {}).
PuzzleClue clue_of(const std::string& text) {
    PuzzleClue clue;
    if (text == "0") return clue;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t dot = std::min(text.find('.', at), text.size());
        clue.blocks.push_back(std::stoi(text.substr(at, dot - at)));
        at = dot + 1;
    }
    return clue;
}

// A strip a test can tell from another: `shade` throughout.
GreyImage strip(std::uint8_t shade) { return GreyImage(12, 4, shade); }

// A puzzle read from a picture of `picture`, the lines of `doubtful_rows` and `doubtful_columns`
// (1-based) read with doubt; the clue of a row in `misread` read as its text instead.
struct ReadPicture {
    std::vector<std::string> picture;
    std::vector<std::int32_t> doubtful_rows;
    std::vector<std::int32_t> doubtful_columns;
    std::vector<std::pair<std::int32_t, std::string>> misread;  // row, clue read

    [[nodiscard]] PictureReadResult result() const {
        const PictureClues clues = clues_of_picture(picture);
        PictureReadResult result;
        PuzzleReading reading;
        reading.puzzle.width = static_cast<std::int32_t>(clues.columns.size());
        reading.puzzle.height = static_cast<std::int32_t>(clues.rows.size());
        for (std::size_t r = 0; r < clues.rows.size(); ++r) {
            std::string text = clues.rows[r];
            for (const auto& [row, read] : misread) {
                if (row == static_cast<std::int32_t>(r + 1)) text = read;
            }
            reading.puzzle.rows.push_back(clue_of(text));
            const bool doubt = std::find(doubtful_rows.begin(), doubtful_rows.end(), r + 1) != doubtful_rows.end();
            reading.rows.push_back(LineReading{doubt, doubt ? "a digit read with low confidence" : "", {}});
            result.row_strips.push_back(strip(static_cast<std::uint8_t>(100 + r)));
        }
        for (std::size_t c = 0; c < clues.columns.size(); ++c) {
            reading.puzzle.columns.push_back(clue_of(clues.columns[c]));
            const bool doubt =
                std::find(doubtful_columns.begin(), doubtful_columns.end(), c + 1) != doubtful_columns.end();
            reading.columns.push_back(LineReading{doubt, doubt ? "a digit read with low confidence" : "", {}});
            result.column_strips.push_back(strip(static_cast<std::uint8_t>(10 + c)));
        }
        result.outcome = std::move(reading);
        return result;
    }
};

// A 5 x 5 picture with one picture only: a plus and its corners.
const std::vector<std::string> plus_picture{"10101", "00100", "11111", "00100", "10101"};

class PictureRead : public ScreenTest {
protected:
    void SetUp() override {
        open_size_choice();
        ASSERT_EQ(host.current_name(), size_choice_screen_name);
    }
    SizeChoiceScreen& size_choice() { return current<SizeChoiceScreen>(); }
    void read(std::string_view picture) {
        press([&] { size_choice().read_picture(picture); });
    }
    // Tells the running read `event` and runs the frame step that polls it.
    void tell(PictureReadEvent event) {
        pictures.tell(std::move(event));
        host.frame();
    }
    // Reads `picture` through to its end: the keypad screen of its grid, where all is well.
    void read_through(const ReadPicture& picture) {
        read("shot.png");
        tell(picture.result());
    }
    [[nodiscard]] Rgba8 outline(std::string_view name) const {
        const MemoryUiObject* object = ui.find(name);
        return object != nullptr ? object->outline : Rgba8{1, 2, 3, 4};
    }
    [[nodiscard]] const GreyImage& shown_strip() const { return ui.find(read_strip_name)->picture; }
};

TEST_F(PictureRead, ShowsItsProgressThenOpensTheGridWithEveryClueAsAnImportDoes) {
    const KeypadSize size = *KeypadSize::of(5, 5);
    // What the grid held before: other clues and the result of a solve of them, and marks.
    settings.set_text(size.kept_clues_key(), "1/1/1/1/1|1/1/1/1/1");
    settings.set_text(size.saved_result_key(), "1111111111111111111111111");
    settings.set_text(result_clues_key(size), "1/1/1/1/1|1/1/1/1/1");

    read("file:///home/a/shot.png");
    EXPECT_EQ(pictures.started, std::vector<std::string>{"file:///home/a/shot.png"});
    EXPECT_EQ(text(picture_progress_name), "Looking for the puzzle in the picture...");
    using Stage = PictureReadProgress::Stage;
    tell(PictureReadProgress{Stage::StartingRecognizer, 1'200'000, 3'900'000});
    EXPECT_EQ(text(picture_progress_name), "Downloading the character recognizer (once): 30 %");
    tell(PictureReadProgress{Stage::Recognizing, 20, 50});
    EXPECT_EQ(text(picture_progress_name), "Reading the clues: 40 %");
    ASSERT_EQ(host.current_name(), size_choice_screen_name);

    tell(ReadPicture{plus_picture, {}, {}, {}}.result());
    ASSERT_EQ(host.current_name(), size.screen_name());
    const PictureClues clues = clues_of_picture(plus_picture);
    for (std::int32_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(text(row_label_name(k)), clues.rows[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(text(column_label_name(k)), clues.columns[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(outline(row_label_name(k)), no_outline);
    }
    EXPECT_EQ(settings.get_text(size.kept_clues_key()), encode_kept_clues({clues.columns, clues.rows}));
    EXPECT_FALSE(settings.has(size.saved_result_key()));
    EXPECT_FALSE(settings.has(result_clues_key(size)));
    EXPECT_FALSE(settings.has(read_marks_key(size)));
    EXPECT_EQ(settings.get_text(last_grid_size_key), "5");
    EXPECT_EQ(text(explanation_name), "");
    // Go solves the clues read as it solves typed ones.
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(cell_colors(5), joined(plus_picture));
}

TEST_F(PictureRead, ARectangleOpensItsOwnScreen) {
    read_through(ReadPicture{{"1100110011", "0011001100"}, {2}, {}, {}});
    EXPECT_EQ(host.current_name(), "Niveau_X10x2");
    EXPECT_EQ(text(row_label_name(1)), "2.2.2");
    EXPECT_EQ(outline(row_label_name(2)), doubtful_line_color);
}

TEST_F(PictureRead, MarksTheLinesReadWithDoubtAndShowsEachLinesStripWhenFocused) {
    read_through(ReadPicture{plus_picture, {3}, {2, 5}, {}});
    ASSERT_EQ(host.current_name(), "Niveau_X5");
    for (std::int32_t position = 1; position <= 10; ++position) {
        const bool doubtful = position == 2 || position == 5 || position == 5 + 3;
        const std::string name = position > 5 ? row_label_name(position - 5) : column_label_name(position);
        EXPECT_EQ(outline(name), doubtful ? doubtful_line_color : no_outline) << name;
        EXPECT_EQ(keypad().picture_lines().marked(position), doubtful) << name;
    }
    EXPECT_EQ(text(explanation_name),
              "3 clues may be misread: they are outlined in green. Tap one to compare it with the picture.");
    // The first column has the focus: its strip is shown.
    EXPECT_TRUE(visible(read_strip_name));
    EXPECT_EQ(shown_strip(), strip(10));
    press([&] { keypad().focus_line(row_label_name(3)); });
    EXPECT_TRUE(visible(read_strip_name));
    EXPECT_EQ(shown_strip(), strip(102));
    key(key_next_line);
    EXPECT_EQ(shown_strip(), strip(103));
}

TEST_F(PictureRead, EditingALineClearsItsMarkHereAndAtTheNextVisitButMovingDoesNot) {
    const KeypadSize size = *KeypadSize::of(5, 5);
    read_through(ReadPicture{plus_picture, {3, 4}, {}, {}});
    press([&] { keypad().focus_line(row_label_name(3)); });
    EXPECT_EQ(outline(row_label_name(3)), doubtful_line_color);
    // Typing the same clue again still clears the mark: the user has looked at the line.
    key(key_delete);
    type_clue(row_label_name(3), "5");
    EXPECT_EQ(outline(row_label_name(3)), no_outline);
    EXPECT_EQ(outline(row_label_name(4)), doubtful_line_color);
    press([&] { keypad().paste_clue("1"); });  // on row 3 still: no mark to clear
    press([&] { keypad().focus_line(row_label_name(4)); });
    press([&] { keypad().paste_clue("1"); });
    EXPECT_EQ(outline(row_label_name(4)), no_outline);
    EXPECT_FALSE(settings.has(read_marks_key(size)));

    // A line left unedited keeps its mark across visits.
    open_size_choice();
    read_through(ReadPicture{plus_picture, {1}, {}, {}});
    open(menu_screen_name);
    open("Niveau_X5");
    EXPECT_EQ(outline(row_label_name(1)), doubtful_line_color);
}

TEST_F(PictureRead, MarksSurviveARelaunchButTheStripsDoNot) {
    read_through(ReadPicture{plus_picture, {2}, {}, {}});
    // Another run of the app on the same store.
    MemoryPictureReader other_pictures;
    MemorySearchRunner other_search;
    ScreenHost relaunched(layouts, ui, settings, input, system, assets, screen_factory({}), other_search,
                          other_pictures);
    relaunched.start("Niveau_X5");
    EXPECT_EQ(outline(row_label_name(2)), doubtful_line_color);
    EXPECT_FALSE(visible(read_strip_name));
    relaunched.run([&] { dynamic_cast<KeypadScreen&>(*relaunched.current()).focus_line(row_label_name(2)); });
    EXPECT_FALSE(visible(read_strip_name));
}

TEST_F(PictureRead, AClueThatDoesNotFitItsLineIsLeftEmptyAndMarked) {
    read_through(ReadPicture{plus_picture, {2}, {}, {{2, "3.3"}}});
    ASSERT_EQ(host.current_name(), "Niveau_X5");
    EXPECT_EQ(text(row_label_name(2)), "");
    EXPECT_EQ(outline(row_label_name(2)), doubtful_line_color);
    // Go reads the empty line as "0", and the mark stays until the line is typed.
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(outline(row_label_name(2)), doubtful_line_color);
}

TEST_F(PictureRead, FinishNamesTheMisreadLineAmongThoseThatCannotAllHold) {
    // Row 2 read as "1.1" where the picture has "1": no picture fits.
    read_through(ReadPicture{plus_picture, {2}, {}, {{2, "1.1"}}});
    ASSERT_EQ(host.current_name(), "Niveau_X5");
    press([&] { keypad().finish(); });
    host.frame();
    EXPECT_NE(text(explanation_name).find("Row 2"), std::string::npos) << text(explanation_name);
    EXPECT_NE(text(explanation_name).find("cannot all hold"), std::string::npos) << text(explanation_name);
    // Hint says the clues contradict each other, as it does of typed ones.
    press([&] { keypad().hint(); });
    EXPECT_FALSE(text(explanation_name).empty());
}

TEST_F(PictureRead, EraseForgetsTheMarksAndTheStrips) {
    const KeypadSize size = *KeypadSize::of(5, 5);
    read_through(ReadPicture{plus_picture, {2}, {}, {}});
    press([&] { keypad().Effacer_sauvergarde(); });
    ASSERT_EQ(host.current_name(), "Niveau_X5");
    EXPECT_FALSE(settings.has(read_marks_key(size)));
    EXPECT_EQ(outline(row_label_name(2)), no_outline);
    EXPECT_FALSE(visible(read_strip_name));
}

TEST_F(PictureRead, ATextImportOfTheSameGridForgetsTheMarksAndTheStrips) {
    const KeypadSize size = *KeypadSize::of(5, 5);
    read_through(ReadPicture{plus_picture, {2}, {}, {}});
    open_size_choice();
    press([&] { size_choice().import_puzzle("width 5\nheight 5\nrows\n5\n0\n0\n0\n0\ncolumns\n1\n1\n1\n1\n1\n"); });
    ASSERT_EQ(host.current_name(), "Niveau_X5");
    EXPECT_FALSE(settings.has(read_marks_key(size)));
    EXPECT_EQ(outline(row_label_name(2)), no_outline);
    EXPECT_FALSE(visible(read_strip_name));
}

struct RefusalCase {
    const char* name;
    PictureReadResult result;
    std::string message;
    bool store_refuses = false;
};

class PictureRefused : public PictureRead, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PictureRefused, SaysWhyInOneSentenceAndChangesNothing) {
    const RefusalCase& c = GetParam();
    const KeypadSize size = *KeypadSize::of(5, 5);
    settings.set_text(size.kept_clues_key(), "1/1/1/1/1|1/1/1/1/1");
    settings.set_text(size.saved_result_key(), "1111111111111111111111111");
    settings.set_text(read_marks_key(size), "%2D/%2D/%2D/%2D/%2D|1/%2D/%2D/%2D/%2D");
    const int writes = settings.writes;
    settings.writable = !c.store_refuses;
    read("picture.png");
    tell(c.result);
    EXPECT_EQ(host.current_name(), size_choice_screen_name);
    EXPECT_EQ(text(warning_label_name), c.message);
    EXPECT_EQ(text(warning_label_name).find('\n'), std::string::npos);
    EXPECT_EQ(text(picture_progress_name), "");
    EXPECT_EQ(settings.writes, writes);
    EXPECT_EQ(settings.get_text(size.kept_clues_key()), "1/1/1/1/1|1/1/1/1/1");
    EXPECT_TRUE(settings.has(size.saved_result_key()));
    EXPECT_TRUE(settings.has(read_marks_key(size)));
    EXPECT_FALSE(pictures.running());
}

PictureReadResult error_result(ReadingFault fault, std::string message) {
    PictureReadResult result;
    result.outcome = ReadingError{fault, std::move(message)};
    return result;
}

PictureReadResult too_large_result() {
    std::vector<std::string> picture(31, std::string(31, '1'));
    return ReadPicture{picture, {}, {}, {}}.result();
}

PictureReadResult mismatched_result() {
    PictureReadResult result = ReadPicture{plus_picture, {}, {}, {}}.result();
    std::get<PuzzleReading>(result.outcome).rows.pop_back();
    return result;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PictureRefused,
    ::testing::Values(
        RefusalCase{"NoGrid", error_result(ReadingFault::NoGrid, "No puzzle grid was found in this picture."),
                    "No puzzle grid was found in this picture."},
        RefusalCase{"HugePicture",
                    error_result(ReadingFault::TooLarge,
                                 "This picture is 10000 x 10000 pixels; the largest read is 40 megapixels."),
                    "This picture is 10000 x 10000 pixels; the largest read is 40 megapixels."},
        RefusalCase{"CutShort", error_result(ReadingFault::CutShort, "The picture's file is cut short."),
                    "The picture's file is cut short."},
        RefusalCase{"GridLargerThanTheApps", too_large_result(),
                    "The puzzle is 31 x 31, larger than the app's largest grid, 30 x 30"},
        RefusalCase{"LinesThatAreNotTheGrids", mismatched_result(), std::string(reading_mismatch_message)},
        RefusalCase{"StoreRefusesTheClues", ReadPicture{plus_picture, {1}, {}, {}}.result(),
                    std::string(import_not_kept_message), true}),
    [](const auto& test) { return std::string(test.param.name); });

// Every stop between two writes of the import leaves clues and marks that read safely: the old
// clues with their own marks or none, or the new clues with the new marks or none, never a mark of
// one read beside the clues of another.
TEST_F(PictureRead, AStopBetweenAnyTwoWritesLeavesOnlyMarksOfTheCluesKept) {
    const KeypadSize size = *KeypadSize::of(5, 5);
    const std::string old_clues = "1/1/1/1/1|1/1/1/1/1";
    for (int writes = 0; writes <= 6; ++writes) {
        SCOPED_TRACE(writes);
        settings.writes_left.reset();
        settings.set_text(size.kept_clues_key(), old_clues);
        // The old read's marks on every row: any left beside the new clues would show on rows 2
        // and 4, whose new clues are "1" too.
        settings.set_text(read_marks_key(size), "%2D/%2D/%2D/%2D/%2D|1/1/1/1/1");
        open_size_choice();
        settings.writes_left = writes;
        read_through(ReadPicture{plus_picture, {3}, {}, {}});
        settings.writes_left.reset();
        open("Niveau_X5");
        std::string marked;
        for (std::int32_t row = 1; row <= 5; ++row) {
            marked += outline(row_label_name(row)) == doubtful_line_color ? '1' : '0';
        }
        if (settings.get_text(size.kept_clues_key()) == old_clues) {
            EXPECT_TRUE(marked == "11111" || marked == "00000") << marked;
        } else {
            EXPECT_TRUE(marked == "00100" || marked == "00000") << marked;
        }
        if (writes >= 6) {
            EXPECT_EQ(marked, "00100");
        }
    }
}

TEST_F(PictureRead, ANewPictureOrLeavingTheScreenDropsTheReadInProgress) {
    read("first.png");
    read("second.png");
    EXPECT_EQ(pictures.started, (std::vector<std::string>{"first.png", "second.png"}));
    // Opening a grid, an import, the menu and Back each drop it.
    press([&] { size_choice().open_size(); });
    EXPECT_EQ(pictures.discards, 1);
    EXPECT_FALSE(pictures.running());

    open_size_choice();
    read("third.png");
    press([&] { size_choice().import_puzzle("width 2\nheight 2\nrows\n1\n1\ncolumns\n2\n0\n"); });
    EXPECT_EQ(pictures.discards, 2);
    EXPECT_EQ(host.current_name(), "Niveau_X2");

    open_size_choice();
    read("fourth.png");
    input.escape = true;
    host.frame();
    input.escape = false;
    EXPECT_EQ(host.current_name(), menu_screen_name);
    EXPECT_EQ(pictures.discards, 3);
    EXPECT_FALSE(pictures.running());
}

TEST_F(PictureRead, WithoutAReaderTheScreenSaysSoAndStays) {
    MemorySearchRunner other_search;
    ScreenHost host_without(layouts, ui, settings, input, system, assets, screen_factory({}), other_search);
    settings.set_int("Demo", 1);
    host_without.start(size_choice_screen_name);
    host_without.run([&] { dynamic_cast<SizeChoiceScreen&>(*host_without.current()).read_picture("a.png"); });
    host_without.frame();
    EXPECT_EQ(host_without.current_name(), size_choice_screen_name);
    EXPECT_EQ(text(warning_label_name), no_picture_reader_message);
}

}  // namespace
}  // namespace nonogram::screens::testing
