// The reading job: the file's checks and decoding, the grid and the clue layout, the batches of
// recognition, the checks of what was read, and the outcome.
#include "reading/reading_job.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "reading/clue_checks.h"
#include "reading/clue_layout.h"
#include "reading/clue_reading.h"
#include "reading/grid_finder.h"
#include "reading/picture_file.h"

namespace nonogram::reading {

struct ReadingJob::State {
    ReadingOptions options;
    std::optional<ReadingOutcome> outcome;
    std::vector<RecognitionRequest> requests;
    std::int32_t reduction = 1;
    PixelBox file_bounds;
    FoundGrid grid;
    ClueLayout layout;
    std::optional<ClueReader> reader;
    std::int32_t stage = 0;  // batches answered
    std::int32_t calls = 0;
    std::int32_t batches = 0;

    void fail(ReadingFault fault, std::string message) {
        outcome = ReadingError{fault, std::move(message)};
        requests.clear();
    }
    void start(const DecodedPicture& picture);
    void next_batch();
    [[nodiscard]] std::vector<LineCandidates> candidates(const std::vector<LineGlyphs>& lines) const;
    void finish();
};

namespace {

constexpr const char* no_clues = "The grid in this picture has no clue numbers beside or above it.";

std::string size_text(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

void ReadingJob::State::start(const DecodedPicture& picture) {
    reduction = std::max(picture.reduction, 1);
    if (file_bounds.empty()) {
        file_bounds = {0, 0, picture.grey.width * reduction, picture.grey.height * reduction};
    }
    // Dark lines and digits on light paper, or light ones on a dark screen: the picture is
    // seen the way its background suggests first, then the other way.
    const bool dark = median_level(picture.grey) < 128;
    std::optional<FoundGrid> found = find_grid(dark ? inverted(picture.grey) : picture.grey);
    if (!found) found = find_grid(dark ? picture.grey : inverted(picture.grey));
    if (!found || found->width < 2 || found->height < 2) {
        fail(ReadingFault::NoGrid, "No puzzle grid was found in this picture.");
        return;
    }
    grid = std::move(*found);
    if (grid.width > options.largest_side || grid.height > options.largest_side) {
        fail(ReadingFault::GridTooLarge, "The grid in this picture is " + size_text(grid.width, grid.height) +
                                             "; the app solves grids up to " +
                                             size_text(options.largest_side, options.largest_side) + ".");
        return;
    }
    layout = clue_layout(grid);
    const bool any =
        std::any_of(layout.rows.begin(), layout.rows.end(), [](const LineGlyphs& l) { return !l.numbers.empty(); }) ||
        std::any_of(layout.columns.begin(), layout.columns.end(),
                    [](const LineGlyphs& l) { return !l.numbers.empty(); });
    if (!any) {
        fail(ReadingFault::NoClues, no_clues);
        return;
    }
    reader.emplace(grid, layout);
    next_batch();
}

void ReadingJob::State::next_batch() {
    requests.clear();
    if (stage == 0) {
        requests = reader->group_strips();
    } else if (stage == 1) {
        // The numbers of the lines the checks doubt, read again alone.
        const SuspectLines suspects = suspect_lines(candidates(layout.rows), candidates(layout.columns), grid.width, grid.height);
        std::vector<const NumberGlyphs*> numbers;
        for (const std::int32_t row : suspects.rows) {
            for (const NumberGlyphs& number : layout.rows[static_cast<std::size_t>(row)].numbers) numbers.push_back(&number);
        }
        for (const std::int32_t column : suspects.columns) {
            for (const NumberGlyphs& number : layout.columns[static_cast<std::size_t>(column)].numbers) numbers.push_back(&number);
        }
        requests = reader->rereads(numbers);
    }
    ++stage;
    if (requests.empty()) {
        finish();
        return;
    }
    calls += static_cast<std::int32_t>(requests.size());
    ++batches;
}

std::vector<LineCandidates> ReadingJob::State::candidates(const std::vector<LineGlyphs>& lines) const {
    std::vector<LineCandidates> all;
    for (const LineGlyphs& line : lines) {
        LineCandidates numbers;
        for (const NumberGlyphs& number : line.numbers) numbers.push_back(reader->candidates(number));
        all.push_back(std::move(numbers));
    }
    return all;
}

void ReadingJob::State::finish() {
    const CluesRead read = checked_clues(candidates(layout.rows), candidates(layout.columns), grid.width, grid.height,
                                         PuzzleCheck{reader->group_changes()});
    // Marks that read as no number at all (buttons, icons beside a bare grid) are no clues.
    const auto blank = [](const LineRead& line) { return line.blocks.empty(); };
    if (std::all_of(read.rows.begin(), read.rows.end(), blank) &&
        std::all_of(read.columns.begin(), read.columns.end(), blank)) {
        fail(ReadingFault::NoClues, no_clues);
        return;
    }
    PuzzleReading reading;
    reading.puzzle.width = grid.width;
    reading.puzzle.height = grid.height;
    const auto line_of = [&](const LineRead& line, const LineGlyphs& glyphs) {
        PuzzleClue clue;
        clue.blocks = line.blocks;
        PixelBox source = mapped_box(glyphs.strip, grid.view_to_picture);
        source = {source.left * reduction, source.top * reduction, source.width * reduction, source.height * reduction};
        LineReading line_reading{!line.doubt.empty(), line.doubt, clipped(source, file_bounds)};
        return std::pair{clue, line_reading};
    };
    for (std::size_t r = 0; r < read.rows.size(); ++r) {
        auto [clue, line] = line_of(read.rows[r], layout.rows[r]);
        reading.puzzle.rows.push_back(std::move(clue));
        reading.rows.push_back(std::move(line));
    }
    for (std::size_t c = 0; c < read.columns.size(); ++c) {
        auto [clue, line] = line_of(read.columns[c], layout.columns[c]);
        reading.puzzle.columns.push_back(std::move(clue));
        reading.columns.push_back(std::move(line));
    }
    reading.recognizer_calls = calls;
    reading.recognizer_batches = batches;
    outcome = std::move(reading);
    requests.clear();
}

ReadingJob::ReadingJob(std::span<const std::uint8_t> bytes, PictureDecoder& decoder, const ReadingOptions& options)
    : state_(std::make_unique<State>()) {
    state_->options = options;
    const std::optional<PictureFormat> format = format_of(bytes);
    const std::optional<PictureHeader> header = format ? decoder.read_header(bytes) : std::nullopt;
    if (!format || !header) {
        state_->fail(
            format ? ReadingFault::Damaged : ReadingFault::NotAPicture,
            format ? "The picture's file is damaged." : "This file is not a picture the app can read (PNG or JPEG).");
        return;
    }
    const std::int64_t pixels = static_cast<std::int64_t>(header->width) * header->height;
    if (pixels > options.largest_picture_pixels) {
        state_->fail(ReadingFault::TooLarge, "This picture is " + size_text(header->width, header->height) +
                                                 " pixels; the largest read is " +
                                                 megapixels(options.largest_picture_pixels) + ".");
        return;
    }
    if (cut_short(bytes, *format)) {
        state_->fail(ReadingFault::CutShort, "The picture's file is cut short.");
        return;
    }
    // A photo is read at no more than about 12 megapixels: a JPEG decoder can decode a larger
    // one at half or a quarter of its size for less time and memory, and loses nothing the
    // reading needs.
    constexpr std::int64_t pixels_needed = 12'000'000;
    std::int32_t most_reduction = 1;
    while (most_reduction < 8 && pixels / (4LL * most_reduction * most_reduction) >= pixels_needed) most_reduction *= 2;
    std::variant<DecodedPicture, DecodeFault> decoded = decoder.decode(bytes, most_reduction);
    if (const DecodeFault* fault = std::get_if<DecodeFault>(&decoded)) {
        switch (*fault) {
            case DecodeFault::CutShort: state_->fail(ReadingFault::CutShort, "The picture's file is cut short."); break;
            case DecodeFault::OutOfMemory:
                state_->fail(ReadingFault::TooLarge, "There is not enough memory to read this picture.");
                break;
            case DecodeFault::Damaged: state_->fail(ReadingFault::Damaged, "The picture's file is damaged."); break;
        }
        return;
    }
    state_->file_bounds = {0, 0, header->width, header->height};
    state_->start(std::get<DecodedPicture>(decoded));
}

ReadingJob::ReadingJob(const DecodedPicture& picture, const ReadingOptions& options) : state_(std::make_unique<State>()) {
    state_->options = options;
    state_->start(picture);
}

ReadingJob::ReadingJob(ReadingJob&&) noexcept = default;
ReadingJob& ReadingJob::operator=(ReadingJob&&) noexcept = default;
ReadingJob::~ReadingJob() = default;

bool ReadingJob::finished() const { return state_->outcome.has_value(); }

const std::vector<RecognitionRequest>& ReadingJob::requests() const { return state_->requests; }

void ReadingJob::take_answers(std::span<const RecognitionAnswer> answers) {
    if (finished()) return;
    state_->reader->take_answers(answers);
    state_->next_batch();
}

const ReadingOutcome& ReadingJob::outcome() const { return *state_->outcome; }

ReadingOutcome read_puzzle(std::span<const std::uint8_t> bytes, PictureDecoder& decoder, Recognizer& recognizer,
                           const ReadingOptions& options) {
    ReadingJob job(bytes, decoder, options);
    while (!job.finished()) {
        const std::vector<RecognitionAnswer> answers = recognizer.recognize(job.requests());
        job.take_answers(answers);
    }
    return job.outcome();
}

}  // namespace nonogram::reading
