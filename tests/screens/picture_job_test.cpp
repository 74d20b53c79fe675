// What every picture reader runs: the reading job in handfuls, answered in any order, giving what
// the whole job gives; the strips of the lines read; the picture file read from its path; and
// the marks' stored format.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens/picture_job.h"
#include "screens/picture_lines.h"
#include "support/blob_digits.h"
#include "support/temp_folder.h"

namespace nonogram::screens {
namespace {

using nonogram::testing::blob_puzzle_picture;
using nonogram::testing::BlobRecognizer;
using reading::DecodedPicture;
using reading::GreyImage;
using reading::PuzzleReading;
using reading::ReadingJob;
using reading::RecognitionAnswer;
using reading::RecognitionRequest;

Puzzle small_puzzle() {
    Puzzle puzzle;
    puzzle.width = 6;
    puzzle.height = 5;
    for (const std::vector<std::int32_t>& blocks :
         std::vector<std::vector<std::int32_t>>{{1, 2}, {4}, {}, {2, 2}, {1}}) {
        puzzle.rows.push_back(PuzzleClue{blocks, 0, {}});
    }
    for (const std::vector<std::int32_t>& blocks :
         std::vector<std::vector<std::int32_t>>{{2}, {1}, {1, 2}, {1}, {3}, {2}}) {
        puzzle.columns.push_back(PuzzleClue{blocks, 0, {}});
    }
    return puzzle;
}

DecodedPicture picture_of(const Puzzle& puzzle) { return DecodedPicture{blob_puzzle_picture(puzzle), 1}; }

// Drives `job` with the blob recognizer, `most` requests at a time, each handful answered in
// reverse order and with an answer to no request and a second answer to the first request.
PictureReadResult drive(PictureJob job, std::size_t most, std::vector<PictureReadProgress>& seen) {
    BlobRecognizer recognizer;
    for (int handfuls = 0; !job.finished() && handfuls < 100000; ++handfuls) {
        std::vector<RecognitionRequest> requests = job.next_requests(most);
        EXPECT_LE(requests.size(), most);
        std::vector<RecognitionAnswer> answers = recognizer.recognize(requests);
        std::reverse(answers.begin(), answers.end());
        if (!answers.empty()) {
            RecognitionAnswer stray = answers.back();
            answers.push_back(stray);  // a second answer to one request
            stray.id = -12345;
            stray.text = "7";
            answers.push_back(stray);  // an answer to none
        }
        job.take_answers(answers);
        seen.push_back(job.progress());
    }
    EXPECT_TRUE(job.finished());
    EXPECT_TRUE(job.next_requests(most).empty());
    return job.result();
}

class Handfuls : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Handfuls, GiveWhatTheWholeJobGivesAndCountUpToTheLastCrop) {
    const Puzzle puzzle = small_puzzle();
    const DecodedPicture picture = picture_of(puzzle);
    BlobRecognizer whole;
    ReadingJob reference(picture);
    while (!reference.finished()) reference.take_answers(whole.recognize(reference.requests()));
    const auto& expected = std::get<PuzzleReading>(reference.outcome());
    ASSERT_EQ(expected.puzzle.rows.size(), 5U);

    std::vector<PictureReadProgress> seen;
    PictureReadResult result = drive(PictureJob(ReadingJob(picture), strip_source(picture)), GetParam(), seen);
    const auto* read = std::get_if<PuzzleReading>(&result.outcome);
    ASSERT_NE(read, nullptr);
    for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(read->puzzle.rows[r].blocks, expected.puzzle.rows[r].blocks);
    for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(read->puzzle.columns[c].blocks, expected.puzzle.columns[c].blocks);
    EXPECT_EQ(read->rows, expected.rows);
    EXPECT_EQ(read->columns, expected.columns);
    ASSERT_FALSE(seen.empty());
    for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_GE(seen[k].done, seen[k - 1].done);
    EXPECT_EQ(seen.back().done, seen.back().total);
    EXPECT_EQ(seen.back().total, expected.recognizer_calls);
    EXPECT_EQ(result.column_strips.size(), 6U);
    EXPECT_EQ(result.row_strips.size(), 5U);
}

INSTANTIATE_TEST_SUITE_P(PictureJob, Handfuls, ::testing::Values(1U, 3U, 8U, 100000U),
                         [](const auto& test) { return "Of" + std::to_string(test.param); });

TEST(PictureJob, AnErrorComesWithoutStripsAndAJobWithoutAPictureCutsNone) {
    std::vector<PictureReadProgress> seen;
    const DecodedPicture blank{GreyImage(300, 200, 255), 1};
    PictureReadResult failed = drive(PictureJob(ReadingJob(blank), strip_source(blank)), 8, seen);
    ASSERT_TRUE(std::holds_alternative<reading::ReadingError>(failed.outcome));
    EXPECT_TRUE(failed.column_strips.empty());
    EXPECT_TRUE(failed.row_strips.empty());

    const DecodedPicture picture = picture_of(small_puzzle());
    PictureReadResult read = drive(PictureJob(ReadingJob(picture), std::nullopt), 8, seen);
    ASSERT_TRUE(std::holds_alternative<PuzzleReading>(read.outcome));
    EXPECT_TRUE(read.column_strips.empty());
    EXPECT_TRUE(read.row_strips.empty());
}

// A picture of two shades: the strip of a box holds the picture's pixels there.
TEST(Strips, HoldThePictureWhereEachLineWasReadWithinTheirBounds) {
    GreyImage grey(1000, 600, 255);
    for (std::int32_t y = 100; y < 120; ++y) {
        for (std::int32_t x = 40; x < 240; ++x) grey.set(x, y, static_cast<std::uint8_t>(x % 200));
    }
    PuzzleReading reading;
    reading.rows.push_back({false, "", {40, 100, 200, 20}});    // small: kept as it is, with its margin
    reading.rows.push_back({false, "", {0, 0, 1000, 30}});      // long: shrunk to the length allowed
    reading.columns.push_back({false, "", {500, 0, 90, 600}});  // thick: shrunk to the thickness allowed
    reading.columns.push_back({false, "", {2000, 0, 10, 10}});  // outside: none
    reading.columns.push_back({false, "", {0, 0, 0, 0}});       // empty: none
    const auto [columns, rows] = strips_of(reading, StripSource{grey, 1});
    ASSERT_EQ(rows.size(), 2U);
    ASSERT_EQ(columns.size(), 3U);
    EXPECT_EQ(rows[0].width, 200 + 2 * 2);
    EXPECT_EQ(rows[0].height, 20 + 2 * 2);
    EXPECT_EQ(rows[0].at(2 + 10, 2 + 5), grey.at(40 + 10, 100 + 5));
    EXPECT_LE(rows[1].width, strip_length_pixels);
    EXPECT_LE(columns[0].width, strip_thickness_pixels);
    EXPECT_LE(columns[0].height, strip_length_pixels);
    EXPECT_TRUE(columns[1].empty());
    EXPECT_TRUE(columns[2].empty());
}

TEST(Strips, ComeFromAReducedCopyOfALargePictureAtTheSamePlace) {
    // 4000 x 3000, a dark band at rows 1500 .. 1599 of the file, decoded at half size.
    GreyImage grey(2000, 1500, 255);
    for (std::int32_t y = 750; y < 800; ++y) {
        for (std::int32_t x = 0; x < 2000; ++x) grey.set(x, y, 0);
    }
    const StripSource source = strip_source(DecodedPicture{grey, 2});
    EXPECT_LE(static_cast<std::int64_t>(source.grey.width) * source.grey.height, strip_source_pixels);
    EXPECT_NEAR(source.scale * 4000, source.grey.width, 1);
    PuzzleReading reading;
    reading.rows.push_back({false, "", {0, 1500, 400, 100}});
    reading.rows.push_back({false, "", {0, 200, 400, 100}});
    const auto strips = strips_of(reading, source);
    ASSERT_EQ(strips.second.size(), 2U);
    const GreyImage& band = strips.second[0];
    const GreyImage& paper = strips.second[1];
    ASSERT_FALSE(band.empty());
    EXPECT_LT(band.at(band.width / 2, band.height / 2), 40);
    EXPECT_GT(paper.at(paper.width / 2, paper.height / 2), 215);
}

// A decoder that hands out one picture.
class OnePicture : public reading::PictureDecoder {
public:
    std::optional<reading::PictureHeader> read_header(std::span<const std::uint8_t>) override {
        return reading::PictureHeader{reading::PictureFormat::Png, 30, 20};
    }
    std::variant<DecodedPicture, reading::DecodeFault> decode(std::span<const std::uint8_t>, std::int32_t) override {
        if (fail) return reading::DecodeFault::Damaged;
        return DecodedPicture{GreyImage(30, 20, 7), 1};
    }
    bool fail = false;
};

TEST(KeepingDecoder, KeepsWhatItDecodedOnceAndNothingOfAFailure) {
    OnePicture inner;
    KeepingDecoder decoder(inner);
    EXPECT_FALSE(decoder.take_kept().has_value());
    ASSERT_TRUE(std::holds_alternative<DecodedPicture>(decoder.decode({}, 1)));
    const std::optional<StripSource> kept = decoder.take_kept();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->grey, GreyImage(30, 20, 7));
    EXPECT_FALSE(decoder.take_kept().has_value());
    inner.fail = true;
    (void)decoder.decode({}, 1);
    EXPECT_FALSE(decoder.take_kept().has_value());
}

TEST(PictureFile, IsReadWholeFromARegularFileAndRefusedOtherwiseInOneSentence) {
    const nonogram::testing::TempFolder folder;
    const std::string file = folder / "shot.png";
    std::ofstream(file, std::ios::binary) << std::string("\x89PNG\r\n\x1a\nrest", 12);
    const auto read = read_picture_file(file);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(read));
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(read).size(), 12U);

    const auto sentence = [](const std::variant<std::vector<std::uint8_t>, std::string>& outcome) {
        return std::holds_alternative<std::string>(outcome) ? std::get<std::string>(outcome) : "(read)";
    };
    EXPECT_EQ(sentence(read_picture_file(folder / "none.png")), "The picture could not be read: no such file.");
    EXPECT_EQ(sentence(read_picture_file(folder.str())), "The picture could not be read: it is a folder.");
#ifndef __EMSCRIPTEN__  // node's emulated file system has no FIFOs
    const std::string fifo = folder / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(sentence(read_picture_file(fifo)), "The picture could not be read: it is not a regular file (a FIFO).");
#endif
    const std::string large = folder / "large.jpg";
    std::ofstream(large, std::ios::binary).put('x');
    std::filesystem::resize_file(large, largest_picture_file_bytes + 1);
    EXPECT_EQ(sentence(read_picture_file(large)), "The picture's file is larger than 64 MiB, more than the app reads.");
}

TEST(PictureFile, APictureHeldDecodedIsRefusedBeyondTheReadingsLargestAsTheReadingSaysIt) {
    EXPECT_FALSE(too_large_picture(8000, 5000).has_value());
    EXPECT_EQ(too_large_picture(10000, 10000).value_or(""),
              "This picture is 10000 x 10000 pixels; the largest read is 40 megapixels.");
}

TEST(ReadMarks, ReadBackAsWrittenAndOnlyForTheirGrid) {
    ReadMarks marks = ReadMarks::none(3, 2);
    EXPECT_FALSE(marks.any());
    marks.columns[1] = "2.1";
    EXPECT_EQ(encode_read_marks(marks), "%2D/2.1/%2D|%2D/%2D");
    EXPECT_EQ(decode_read_marks("%2D/2.1/%2D|%2D/%2D", 3, 2), marks);
    EXPECT_TRUE(marks.any());
    // An empty clue read (a line whose blocks did not fit) is a mark too.
    marks.rows[1] = "";
    EXPECT_EQ(decode_read_marks(encode_read_marks(marks), 3, 2), marks);
    EXPECT_FALSE(decode_read_marks(encode_read_marks(marks), 2, 3).has_value());
    EXPECT_FALSE(decode_read_marks("%2D/2.1|%2D/%2D", 3, 2).has_value());
    EXPECT_FALSE(decode_read_marks("junk", 3, 2).has_value());
}

TEST(ReadStrips, KeepOneGridsStripsAndAnswerOnlyForItsLines) {
    ReadStrips strips;
    const KeypadSize five = *KeypadSize::of(5, 4);
    std::vector<GreyImage> columns(5, GreyImage(3, 9, 1));
    columns[2] = GreyImage();
    strips.keep(five, columns, std::vector<GreyImage>(4, GreyImage(9, 3, 2)));
    ASSERT_NE(strips.strip(five, 1), nullptr);
    EXPECT_EQ(strips.strip(five, 1)->at(0, 0), 1);
    EXPECT_EQ(strips.strip(five, 3), nullptr);  // empty
    ASSERT_NE(strips.strip(five, 6), nullptr);
    EXPECT_EQ(strips.strip(five, 6)->at(0, 0), 2);
    EXPECT_EQ(strips.strip(five, 0), nullptr);
    EXPECT_EQ(strips.strip(five, 10), nullptr);
    EXPECT_EQ(strips.strip(*KeypadSize::of(4, 5), 1), nullptr);
    strips.forget(*KeypadSize::of(4, 5));
    EXPECT_NE(strips.strip(five, 1), nullptr);
    strips.forget(five);
    EXPECT_EQ(strips.strip(five, 1), nullptr);
}

}  // namespace
}  // namespace nonogram::screens
