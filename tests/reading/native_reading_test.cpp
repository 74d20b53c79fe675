// The reading with the native decoder and recognizer (libpng, libjpeg, Tesseract) on generated pictures
// of puzzles: screenshots, scanned pages and photos read back to their true clues, and the bad
// pictures refused with their message.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "reading/native/native_decoder.h"
#include "reading/native/tesseract_recognizer.h"
#include "reading/reading.h"
#include "support/test_pictures.h"

namespace nonogram::reading {
namespace {

using testing::ClueLayout;
using testing::PictureFlaw;
using testing::PictureFont;
using testing::PictureKind;
using testing::PictureSpec;
using testing::ScreenFrame;

// One recognizer for the whole suite: Tesseract takes a tenth of a second to start.
Recognizer& recognizer() {
    static const std::unique_ptr<TesseractRecognizer> shared = [] {
        auto opened = TesseractRecognizer::open();
        if (auto* made = std::get_if<std::unique_ptr<TesseractRecognizer>>(&opened)) return std::move(*made);
        ADD_FAILURE() << std::get<std::string>(opened);
        return std::unique_ptr<TesseractRecognizer>{};
    }();
    return *shared;
}

std::vector<std::vector<std::int32_t>> blocks_of(const std::vector<PuzzleClue>& clues) {
    std::vector<std::vector<std::int32_t>> all;
    for (const PuzzleClue& clue : clues) all.push_back(clue.blocks);
    return all;
}

struct PictureCase {
    std::string name;
    PictureSpec spec;
};

std::ostream& operator<<(std::ostream& out, const PictureCase& c) { return out << c.name; }

class GeneratedPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(GeneratedPictures, AreReadToTheirTrueClues) {
    const testing::TestPicture picture = testing::make_test_picture(GetParam().spec);
    NativeDecoder decoder;
    const ReadingOutcome outcome = read_puzzle(picture.bytes, decoder, recognizer());
    ASSERT_TRUE(std::holds_alternative<PuzzleReading>(outcome)) << std::get<ReadingError>(outcome).message;
    const PuzzleReading& read = std::get<PuzzleReading>(outcome);
    ASSERT_EQ(read.puzzle.width, picture.width);
    ASSERT_EQ(read.puzzle.height, picture.height);
    EXPECT_EQ(blocks_of(read.puzzle.rows), picture.rows);
    EXPECT_EQ(blocks_of(read.puzzle.columns), picture.columns);
    // Every line's strip lies inside the picture.
    for (const auto* lines : {&read.rows, &read.columns}) {
        for (const LineReading& line : *lines) {
            EXPECT_FALSE(line.source.empty());
            EXPECT_GE(line.source.left, 0);
            EXPECT_GE(line.source.top, 0);
            EXPECT_LE(line.source.right(), picture.pixel_width);
            EXPECT_LE(line.source.bottom(), picture.pixel_height);
        }
    }
}

PictureSpec spec(PictureKind kind, std::int32_t width, std::int32_t height, std::uint32_t seed) {
    PictureSpec made;
    made.kind = kind;
    made.width = width;
    made.height = height;
    made.seed = seed;
    return made;
}

PictureSpec with_layout(PictureSpec made, ClueLayout layout, PictureFont font) {
    made.layout = layout;
    made.font = font;
    return made;
}

PictureSpec dark(PictureSpec made) {
    made.dark_theme = true;
    return made;
}

PictureSpec played(PictureSpec made, ScreenFrame frame) {
    made.progress = 0.15;
    made.frame = frame;
    return made;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GeneratedPictures,
    ::testing::Values(
        PictureCase{"Screenshot_2x2",
                    with_layout(spec(PictureKind::Screenshot, 2, 2, 11), ClueLayout::Beside, PictureFont::DejaVuSans)},
        PictureCase{"Screenshot_10x10_InCells", with_layout(spec(PictureKind::Screenshot, 10, 10, 12),
                                                            ClueLayout::InCells, PictureFont::LiberationSans)},
        PictureCase{"Screenshot_15x15_Dark", dark(with_layout(spec(PictureKind::Screenshot, 15, 15, 13),
                                                              ClueLayout::Beside, PictureFont::FreeSansBold))},
        PictureCase{"Screenshot_20x12_PlayedOnAPhone",
                    played(with_layout(spec(PictureKind::Screenshot, 20, 12, 14), ClueLayout::InCells,
                                       PictureFont::DejaVuSerif),
                           ScreenFrame::Phone)},
        PictureCase{"Screenshot_30x30_WebPage", played(with_layout(spec(PictureKind::Screenshot, 30, 30, 15),
                                                                   ClueLayout::Beside, PictureFont::LiberationSansBold),
                                                       ScreenFrame::WebPage)},
        // Small narrow digits: the 3s and the 8s are near enough in shape to pass for one digit.
        PictureCase{"Screenshot_18x29_NarrowFace",
                    with_layout(spec(PictureKind::Screenshot, 18, 29, 50099), ClueLayout::InCells,
                                PictureFont::LiberationSansNarrow)}),
    [](const ::testing::TestParamInfo<PictureCase>& case_info) { return case_info.param.name; });

struct FlawCase {
    PictureFlaw flaw;
    ReadingFault fault;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const FlawCase& c) { return out << testing::flaw_name(c.flaw); }

class BadPictures : public ::testing::TestWithParam<FlawCase> {};

TEST_P(BadPictures, AreRefusedWithTheirMessage) {
    const FlawCase& c = GetParam();
    const testing::TestPicture picture = testing::make_bad_picture(c.flaw, 3);
    NativeDecoder decoder;
    const ReadingOutcome outcome = read_puzzle(picture.bytes, decoder, recognizer());
    ASSERT_TRUE(std::holds_alternative<ReadingError>(outcome));
    EXPECT_EQ(std::get<ReadingError>(outcome).fault, c.fault);
    EXPECT_EQ(std::get<ReadingError>(outcome).message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Flaws, BadPictures,
    ::testing::Values(FlawCase{PictureFlaw::NotAPicture, ReadingFault::NotAPicture,
                               "This file is not a picture the app can read (PNG or JPEG)."},
                      FlawCase{PictureFlaw::TruncatedPng, ReadingFault::CutShort, "The picture's file is cut short."},
                      FlawCase{PictureFlaw::TruncatedJpeg, ReadingFault::CutShort, "The picture's file is cut short."},
                      FlawCase{PictureFlaw::NoGrid, ReadingFault::NoGrid, "No puzzle grid was found in this picture."},
                      FlawCase{PictureFlaw::GridWithoutClues, ReadingFault::NoClues,
                               "The grid in this picture has no clue numbers beside or above it."},
                      FlawCase{PictureFlaw::TooLargePuzzle, ReadingFault::GridTooLarge,
                               "The grid in this picture is 31 x 31; the app solves grids up to 30 x 30."},
                      FlawCase{PictureFlaw::HugePicture, ReadingFault::TooLarge,
                               "This picture is 20000 x 20000 pixels; the largest read is 40 megapixels."}),
    [](const ::testing::TestParamInfo<FlawCase>& case_info) { return testing::flaw_name(case_info.param.flaw); });

TEST(BadPictures, DamagedDataAndTruncatedHeadersAreRefused) {
    NativeDecoder decoder;
    // A PNG signature and nothing after it; a JPEG start of image and junk.
    std::vector<std::uint8_t> signature_only{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::vector<std::uint8_t> junk_jpeg{0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10};
    for (std::int32_t k = 0; k < 200; ++k) junk_jpeg.push_back(static_cast<std::uint8_t>(k * 37));
    junk_jpeg.push_back(0xff);
    junk_jpeg.push_back(0xd9);
    for (const auto* bytes : {&signature_only, &junk_jpeg}) {
        const ReadingOutcome outcome = read_puzzle(*bytes, decoder, recognizer());
        ASSERT_TRUE(std::holds_alternative<ReadingError>(outcome));
        EXPECT_EQ(std::get<ReadingError>(outcome).fault, ReadingFault::Damaged);
        EXPECT_EQ(std::get<ReadingError>(outcome).message, "The picture's file is damaged.");
    }
}

TEST(TesseractRecognizer, ReadsEveryRequestOfABatchByItsIdAndAnEmptyCropAsNothing) {
    // A strip of the digits 4 and 7, drawn as a screenshot's clue would be, read as a line.
    const testing::TestPicture picture = testing::make_test_picture(spec(PictureKind::Screenshot, 5, 5, 21));
    NativeDecoder decoder;
    const auto decoded = decoder.decode(picture.bytes, 1);
    ASSERT_TRUE(std::holds_alternative<DecodedPicture>(decoded));
    std::vector<RecognitionRequest> requests(2);
    requests[0].id = 7;
    requests[1].id = 3;
    requests[1].crop = std::get<DecodedPicture>(decoded).grey;
    requests[1].whitelist = "0123456789";
    const std::vector<RecognitionAnswer> answers = recognizer().recognize(requests);
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0].id, 7);
    EXPECT_TRUE(answers[0].symbols.empty());
    EXPECT_EQ(answers[1].id, 3);
    for (const RecognizedSymbol& symbol : answers[1].symbols) {
        EXPECT_EQ(symbol.text.find_first_not_of("0123456789"), std::string::npos) << symbol.text;
    }
}

TEST(TesseractRecognizer, TellsTheConfidenceOfEveryChoiceOnTheSymbolsScale) {
    // A screenshot's clues read as a block: its digits, each with the other readings weighed.
    const testing::TestPicture picture = testing::make_test_picture(spec(PictureKind::Screenshot, 5, 5, 21));
    NativeDecoder decoder;
    const auto decoded = decoder.decode(picture.bytes, 1);
    ASSERT_TRUE(std::holds_alternative<DecodedPicture>(decoded));
    std::vector<RecognitionRequest> requests(1);
    requests[0].crop = std::get<DecodedPicture>(decoded).grey;
    requests[0].mode = RecognitionMode::Block;
    requests[0].whitelist = "0123456789";
    const std::vector<RecognitionAnswer> answers = recognizer().recognize(requests);
    ASSERT_EQ(answers.size(), 1U);
    ASSERT_FALSE(answers[0].symbols.empty());
    float best_choice = 0;
    for (const RecognizedSymbol& symbol : answers[0].symbols) {
        EXPECT_GE(symbol.confidence, 0.0F) << symbol.text;
        EXPECT_LE(symbol.confidence, 100.0F) << symbol.text;
        for (const SymbolChoice& choice : symbol.choices) {
            EXPECT_GE(choice.confidence, 0.0F) << symbol.text << " as " << choice.text;
            EXPECT_LE(choice.confidence, 100.0F) << symbol.text << " as " << choice.text;
            best_choice = std::max(best_choice, choice.confidence);
        }
    }
    // Clear digits: some choice is well above a share of one.
    EXPECT_GT(best_choice, 50.0F);
}

}  // namespace
}  // namespace nonogram::reading
