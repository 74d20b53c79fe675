// The reading job end to end on pictures drawn with blob digits, read by the blob recognizer: the
// puzzle read back, the batches and their answers in any order or missing, and the errors of
// pictures without a readable puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "reading/reading_job.h"
#include "support/blob_digits.h"
#include "support/case_names.h"

namespace nonogram::reading {
namespace {

using testing::blob_puzzle_picture;
using testing::BlobLayout;
using testing::BlobRecognizer;

PuzzleClue clue_of(const std::vector<bool>& cells) {
    PuzzleClue clue;
    std::int32_t run = 0;
    for (const bool filled : cells) {
        if (filled) {
            ++run;
        } else if (run > 0) {
            clue.blocks.push_back(run);
            run = 0;
        }
    }
    if (run > 0) clue.blocks.push_back(run);
    return clue;
}

// The puzzle of a random picture of `width` x `height` cells, about `density` filled.
Puzzle random_puzzle(std::int32_t width, std::int32_t height, double density, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::vector<bool>> cells(static_cast<std::size_t>(height),
                                         std::vector<bool>(static_cast<std::size_t>(width)));
    for (auto& row : cells) {
        for (std::size_t c = 0; c < row.size(); ++c) row[c] = static_cast<double>(random() % 1000) < density * 1000;
    }
    Puzzle puzzle;
    puzzle.width = width;
    puzzle.height = height;
    for (const auto& row : cells) puzzle.rows.push_back(clue_of(row));
    for (std::size_t c = 0; c < static_cast<std::size_t>(width); ++c) {
        std::vector<bool> column;
        for (const auto& row : cells) column.push_back(row[c]);
        puzzle.columns.push_back(clue_of(column));
    }
    return puzzle;
}

std::vector<std::vector<std::int32_t>> blocks_of(const std::vector<PuzzleClue>& clues) {
    std::vector<std::vector<std::int32_t>> all;
    for (const PuzzleClue& clue : clues) all.push_back(clue.blocks);
    return all;
}

// Runs a job, each batch answered by `answer`.
template <typename Answer>
ReadingOutcome run_job(ReadingJob& job, Answer answer, std::int32_t& batches) {
    batches = 0;
    while (!job.finished()) {
        EXPECT_FALSE(job.requests().empty());
        job.take_answers(answer(job.requests()));
        if (++batches > 10) break;
    }
    EXPECT_TRUE(job.finished());
    EXPECT_TRUE(job.requests().empty());
    return job.outcome();
}

struct BlobCase {
    std::string name;
    std::int32_t width;
    std::int32_t height;
    double density;
    BlobLayout layout;
};

std::ostream& operator<<(std::ostream& out, const BlobCase& c) { return out << c.name; }

class BlobPictures : public ::testing::TestWithParam<BlobCase> {};

TEST_P(BlobPictures, ReadBackExactlyAndSurely) {
    const BlobCase& c = GetParam();
    const Puzzle puzzle = random_puzzle(c.width, c.height, c.density, 7);
    ReadingJob job(DecodedPicture{blob_puzzle_picture(puzzle, c.layout), 1});
    BlobRecognizer recognizer;
    std::int32_t batches = 0;
    const ReadingOutcome outcome = run_job(
        job, [&](const auto& requests) { return recognizer.recognize(requests); }, batches);
    ASSERT_TRUE(std::holds_alternative<PuzzleReading>(outcome)) << std::get<ReadingError>(outcome).message;
    const PuzzleReading& read = std::get<PuzzleReading>(outcome);
    EXPECT_EQ(read.puzzle.width, c.width);
    EXPECT_EQ(read.puzzle.height, c.height);
    EXPECT_EQ(blocks_of(read.puzzle.rows), blocks_of(puzzle.rows));
    EXPECT_EQ(blocks_of(read.puzzle.columns), blocks_of(puzzle.columns));
    for (const auto* lines : {&read.rows, &read.columns}) {
        for (const LineReading& line : *lines) EXPECT_FALSE(line.uncertain) << line.reason;
    }
    // Every glyph group in a strip or two, not a call a number.
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(read.recognizer_calls, recognizer.calls);
    EXPECT_LE(read.recognizer_calls, 12);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlobPictures,
                         ::testing::Values(BlobCase{"Smallest_2x2", 2, 2, 0.5, {}},
                                           BlobCase{"Square_5x5", 5, 5, 0.5, {}},
                                           BlobCase{"Rectangle_12x7", 12, 7, 0.55, {}},
                                           BlobCase{"Full_15x15", 15, 15, 0.6, {}},
                                           BlobCase{"Largest_30x30", 30, 30, 0.5, {.pitch = 26, .digit_height = 16}},
                                           BlobCase{"NoThickLines_10x10", 10, 10, 0.5, {.thick_every_five = false}},
                                           BlobCase{"TwoDigitNumbers_25x6", 25, 6, 0.9, {}}),
                         [](const ::testing::TestParamInfo<BlobCase>& case_info) { return case_info.param.name; });

class Job : public ::testing::Test {
protected:
    Puzzle puzzle = random_puzzle(8, 6, 0.5, 3);
    GreyImage picture = blob_puzzle_picture(puzzle);
};

TEST_F(Job, AnswersInAnyOrderWithStraysReadAsInOrder) {
    ReadingJob in_order(DecodedPicture{picture, 1});
    ReadingJob shuffled(DecodedPicture{picture, 1});
    std::int32_t batches = 0;
    const ReadingOutcome expected = run_job(
        in_order, [](const auto& requests) { return BlobRecognizer{}.recognize(requests); }, batches);
    const ReadingOutcome outcome = run_job(
        shuffled,
        [](const auto& requests) {
            std::vector<RecognitionAnswer> answers = BlobRecognizer{}.recognize(requests);
            std::reverse(answers.begin(), answers.end());
            answers.push_back({999, "7\n", {{"7", {0, 0, 4, 4}, 99.0F, {}}}});  // an id no request has
            answers.push_back(answers.front());                                 // an answer twice
            return answers;
        },
        batches);
    ASSERT_TRUE(std::holds_alternative<PuzzleReading>(outcome));
    EXPECT_EQ(blocks_of(std::get<PuzzleReading>(outcome).puzzle.rows),
              blocks_of(std::get<PuzzleReading>(expected).puzzle.rows));
    EXPECT_EQ(blocks_of(std::get<PuzzleReading>(outcome).puzzle.columns), blocks_of(puzzle.columns));
}

TEST_F(Job, UnansweredRequestsCountAsReadAsNothing) {
    // Nothing answered at all: after the strips and the numbers alone, no clue was read.
    ReadingJob silent(DecodedPicture{picture, 1});
    std::int32_t batches = 0;
    const ReadingOutcome nothing = run_job(
        silent, [](const auto&) { return std::vector<RecognitionAnswer>{}; }, batches);
    EXPECT_EQ(batches, 2);  // the strips, then each number alone
    ASSERT_TRUE(std::holds_alternative<ReadingError>(nothing));
    EXPECT_EQ(std::get<ReadingError>(nothing).fault, ReadingFault::NoClues);

    // The strips answered, the numbers alone not: the lines read stay as the strips read them;
    // and where the last strip went unanswered, its glyphs' lines are uncertain.
    ReadingJob partly(DecodedPicture{picture, 1});
    std::int32_t round = 0;
    const ReadingOutcome outcome = run_job(
        partly,
        [&](const auto& requests) {
            std::vector<RecognitionAnswer> answers = BlobRecognizer{}.recognize(requests);
            if (round++ > 0) return std::vector<RecognitionAnswer>{};
            answers.pop_back();
            return answers;
        },
        batches);
    ASSERT_TRUE(std::holds_alternative<PuzzleReading>(outcome));
    const PuzzleReading& read = std::get<PuzzleReading>(outcome);
    std::int32_t uncertain = 0;
    for (const auto* lines : {&read.rows, &read.columns}) {
        for (const LineReading& line : *lines) uncertain += line.uncertain ? 1 : 0;
    }
    EXPECT_GT(uncertain, 0);
}

TEST_F(Job, MisreadDigitsAreReadAgainAndMended) {
    // The recognizer reads every 1 in a strip as a 9 (a 1 alone it reads right): the line
    // lengths catch it, the numbers of those lines are read again alone, and the group of 1s
    // takes the readings alone.
    ReadingJob job(DecodedPicture{picture, 1});
    std::int32_t batches = 0;
    const ReadingOutcome outcome = run_job(
        job,
        [](const auto& requests) {
            std::vector<RecognitionAnswer> answers = BlobRecognizer{}.recognize(requests);
            for (RecognitionAnswer& answer : answers) {
                if (answer.symbols.size() < 3) continue;  // strips hold many glyphs, numbers few
                for (RecognizedSymbol& symbol : answer.symbols) {
                    if (symbol.text == "1") symbol.text = "9";
                }
            }
            return answers;
        },
        batches);
    ASSERT_TRUE(std::holds_alternative<PuzzleReading>(outcome));
    EXPECT_EQ(batches, 2);
    EXPECT_EQ(blocks_of(std::get<PuzzleReading>(outcome).puzzle.rows), blocks_of(puzzle.rows));
    EXPECT_EQ(blocks_of(std::get<PuzzleReading>(outcome).puzzle.columns), blocks_of(puzzle.columns));
}

TEST_F(Job, EachLineSaysWhereInThePictureItWasRead) {
    ReadingJob job(DecodedPicture{picture, 2});  // decoded at half the file's size
    std::int32_t batches = 0;
    const ReadingOutcome outcome = run_job(
        job, [](const auto& requests) { return BlobRecognizer{}.recognize(requests); }, batches);
    ASSERT_TRUE(std::holds_alternative<PuzzleReading>(outcome));
    const PuzzleReading& read = std::get<PuzzleReading>(outcome);
    const BlobLayout layout;
    // In the file's pixels: twice the picture's. Row r's strip is left of the grid, on its band.
    const std::int32_t grid_top = 2 * (picture.height - layout.margin - 3 - puzzle.height * layout.pitch);
    for (std::int32_t r = 0; r < puzzle.height; ++r) {
        const PixelBox& source = read.rows[static_cast<std::size_t>(r)].source;
        EXPECT_NEAR(source.centre_y(), grid_top + 2 * (r + 0.5) * layout.pitch, 3.0) << "row " << r;
        EXPECT_GT(source.width, 0);
        EXPECT_LE(source.right(), 2 * picture.width);
    }
    for (const LineReading& column : read.columns) EXPECT_LE(column.source.bottom(), grid_top + 3);
}

struct ErrorCase {
    std::string name;
    GreyImage picture;
    ReadingOptions options;
    ReadingFault fault;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

class PictureErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PictureErrors, FinishAtOnceWithTheirMessage) {
    const ErrorCase& c = GetParam();
    ReadingJob job(DecodedPicture{c.picture, 1}, c.options);
    ASSERT_TRUE(job.finished());
    EXPECT_TRUE(job.requests().empty());
    ASSERT_TRUE(std::holds_alternative<ReadingError>(job.outcome()));
    EXPECT_EQ(std::get<ReadingError>(job.outcome()).fault, c.fault);
    EXPECT_EQ(std::get<ReadingError>(job.outcome()).message, c.message);
}

GreyImage without_clues() {
    // The grid of a picture, with the clue area painted over.
    const Puzzle puzzle = random_puzzle(6, 6, 0.5, 1);
    GreyImage picture = blob_puzzle_picture(puzzle);
    const BlobLayout layout;
    const std::int32_t grid_left = picture.width - layout.margin - 3 - 6 * layout.pitch;
    const std::int32_t grid_top = picture.height - layout.margin - 3 - 6 * layout.pitch;
    for (std::int32_t y = 0; y < picture.height; ++y) {
        for (std::int32_t x = 0; x < picture.width; ++x) {
            if (x < grid_left - 3 || y < grid_top - 3) picture.set(x, y, 255);
        }
    }
    return picture;
}

INSTANTIATE_TEST_SUITE_P(
    Unreadable, PictureErrors,
    ::testing::Values(
        ErrorCase{
            "Blank", GreyImage(300, 200, 255), {}, ReadingFault::NoGrid, "No puzzle grid was found in this picture."},
        ErrorCase{"Tiny", GreyImage(3, 3, 0), {}, ReadingFault::NoGrid, "No puzzle grid was found in this picture."},
        ErrorCase{"GridBeyondTheLargestSide",
                  blob_puzzle_picture(random_puzzle(31, 31, 0.5, 2), {.pitch = 18, .digit_height = 10}),
                  {},
                  ReadingFault::GridTooLarge,
                  "The grid in this picture is 31 x 31; the app solves grids up to 30 x 30."},
        ErrorCase{"GridBeyondAChosenSide",
                  blob_puzzle_picture(random_puzzle(9, 4, 0.5, 2)),
                  {.largest_side = 8},
                  ReadingFault::GridTooLarge,
                  "The grid in this picture is 9 x 4; the app solves grids up to 8 x 8."},
        ErrorCase{"GridWithoutClues",
                  without_clues(),
                  {},
                  ReadingFault::NoClues,
                  "The grid in this picture has no clue numbers beside or above it."}),
    [](const ::testing::TestParamInfo<ErrorCase>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace nonogram::reading
