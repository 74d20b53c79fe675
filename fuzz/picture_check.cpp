// The property check of fuzz_picture: any bytes as a picture file, decoded by the native decoder and read
// with the blob recognizer (cheap and the same on every run): an error that is one sentence, or
// a puzzle whose lines and strips keep their shape; a bounded number of batches and calls.
#include <algorithm>
#include <string>

#include "fuzz/check_support.h"
#include "fuzz/surface_checks.h"
#include "reading/native/native_decoder.h"
#include "reading/reading_job.h"
#include "support/blob_digits.h"

namespace nonogram::fuzz {
namespace {

// Pictures beyond this are refused from their header, so that each input stays quick.
constexpr std::int64_t largest_fuzzed_pixels = 1'500'000;
// A batch never holds more requests than this, and a reading takes at most two batches.
constexpr std::size_t most_requests = 4000;

std::string check_error(const reading::ReadingError& error) {
    const std::string& message = error.message;
    if (message.empty() || message.back() != '.') return "an error message is no sentence: " + quoted(message);
    if (message.find('\n') != std::string::npos) return "an error message has two lines: " + quoted(message);
    return "";
}

std::string check_line(const reading::LineReading& line, const PuzzleClue& clue, std::int32_t length,
                       const reading::PixelBox& file) {
    if (line.uncertain == line.reason.empty()) return "a line is uncertain without a reason, or the other way";
    if (std::any_of(clue.blocks.begin(), clue.blocks.end(), [](std::int32_t block) { return block < 1; })) {
        return "a clue holds a block below 1";
    }
    std::int64_t used = static_cast<std::int64_t>(clue.blocks.size()) - 1;
    for (const std::int32_t block : clue.blocks) used += block;
    if (used > length && !line.uncertain) return "a clue longer than its line is not marked uncertain";
    if (line.source.left < 0 || line.source.top < 0 || line.source.right() > file.right() ||
        line.source.bottom() > file.bottom()) {
        return "a line's strip reaches beyond the picture";
    }
    return "";
}

std::string check_reading(const reading::PuzzleReading& reading, const reading::PixelBox& file) {
    const Puzzle& puzzle = reading.puzzle;
    if (puzzle.width < 2 || puzzle.height < 2 || puzzle.width > 30 || puzzle.height > 30) {
        return "a grid of " + std::to_string(puzzle.width) + " x " + std::to_string(puzzle.height) + " was read";
    }
    if (puzzle.rows.size() != static_cast<std::size_t>(puzzle.height) || reading.rows.size() != puzzle.rows.size() ||
        puzzle.columns.size() != static_cast<std::size_t>(puzzle.width) ||
        reading.columns.size() != puzzle.columns.size()) {
        return "the lines read do not match the grid's sides";
    }
    for (std::size_t r = 0; r < puzzle.rows.size(); ++r) {
        if (std::string fault = check_line(reading.rows[r], puzzle.rows[r], puzzle.width, file); !fault.empty()) {
            return "row " + std::to_string(r + 1) + ": " + fault;
        }
    }
    for (std::size_t c = 0; c < puzzle.columns.size(); ++c) {
        if (std::string fault = check_line(reading.columns[c], puzzle.columns[c], puzzle.height, file);
            !fault.empty()) {
            return "column " + std::to_string(c + 1) + ": " + fault;
        }
    }
    return "";
}

}  // namespace

std::string check_picture(std::string_view input) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    reading::NativeDecoder decoder;
    reading::ReadingOptions options;
    options.largest_picture_pixels = largest_fuzzed_pixels;
    const std::optional<reading::PictureHeader> header = decoder.read_header(bytes);
    reading::ReadingJob job(bytes, decoder, options);
    testing::BlobRecognizer recognizer;
    std::int32_t batches = 0;
    while (!job.finished()) {
        if (job.requests().empty()) return "a job that has not finished asks for nothing";
        if (job.requests().size() > most_requests) return "a batch of " + std::to_string(job.requests().size());
        if (++batches > 2) return "a reading takes a third batch";
        job.take_answers(recognizer.recognize(job.requests()));
    }
    if (!job.requests().empty()) return "a finished job still asks for crops";
    if (const auto* error = std::get_if<reading::ReadingError>(&job.outcome())) return check_error(*error);
    if (!header) return "a puzzle was read from bytes whose header cannot be read";
    return check_reading(std::get<reading::PuzzleReading>(job.outcome()), {0, 0, header->width, header->height});
}

}  // namespace nonogram::fuzz
