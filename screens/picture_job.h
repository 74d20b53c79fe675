// What every picture reader runs, whatever thread or worker it runs on: the file of a picture
// read from its path, a reading job driven a few crops at a time (so that a reader can tell how
// far it is and stop between two handfuls), and the strips of the picture each line was read
// from, cut small enough to be shown beside the line's clue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "reading/reading_job.h"
#include "screens/picture_reader.h"

namespace nonogram::screens {

/// The largest picture file a reader reads from a path: room for a 40-megapixel photo.
inline constexpr std::size_t largest_picture_file_bytes = std::size_t{64} << 20U;

/// The bytes of the picture file at `path`, read as an import reads its file (`read_file`):
/// nothing but a regular file is opened, nothing is waited on, no more than
/// `largest_picture_file_bytes` is read; else the sentence that says why not.
[[nodiscard]] std::variant<std::vector<std::uint8_t>, std::string> read_picture_file(const std::string& path);

/// "This picture is 12000 x 10000 pixels; the largest read is 40 megapixels.": the reading's
/// sentence for a picture a front end holds decoded already (a pasted one) that is too large.
[[nodiscard]] std::optional<std::string> too_large_picture(std::int32_t width, std::int32_t height,
                                                           const reading::ReadingOptions& options = {});

/// A picture kept to cut the strips from: its grey, made smaller where it is large, and how many
/// of its pixels make one pixel of the file the reading's boxes are given in.
struct StripSource {
    reading::GreyImage grey;
    double scale = 1;
};

/// The most pixels a strip source keeps: the strips need no more, and a photo's copy stays small.
inline constexpr std::int64_t strip_source_pixels = 4'000'000;

/// The strip source of a decoded picture: a copy, shrunk to at most `strip_source_pixels`.
[[nodiscard]] StripSource strip_source(const reading::DecodedPicture& picture);

/// The strips are made no longer than this along the line and no thicker than this across it,
/// in pixels, so that sixty of them take little memory; a front end scales them to its room.
inline constexpr std::int32_t strip_length_pixels = 480;
inline constexpr std::int32_t strip_thickness_pixels = 48;

/// The strip of `source` each line of `reading` was read from (its box, with a margin of a tenth
/// of its thickness, shrunk to `strip_length_pixels` by `strip_thickness_pixels` at most, never
/// enlarged): the columns' and the rows'. A box outside the picture gives an empty strip.
[[nodiscard]] std::pair<std::vector<reading::GreyImage>, std::vector<reading::GreyImage>> strips_of(
    const reading::PuzzleReading& reading, const StripSource& source);

/// A decoder that keeps a strip source of what it decodes, for the strips of the reading.
class KeepingDecoder final : public reading::PictureDecoder {
public:
    /// `decoder` must outlive this object.
    explicit KeepingDecoder(reading::PictureDecoder& decoder) : decoder_(decoder) {}

    [[nodiscard]] std::optional<reading::PictureHeader> read_header(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::variant<reading::DecodedPicture, reading::DecodeFault> decode(
        std::span<const std::uint8_t> bytes, std::int32_t most_reduction) override;

    /// The strip source of the last picture decoded, taken away; nothing when none was.
    [[nodiscard]] std::optional<StripSource> take_kept();

private:
    reading::PictureDecoder& decoder_;
    std::optional<StripSource> kept_;
};

/// A reading job driven a few crops at a time: the requests of its batch are handed out in
/// handfuls, their answers gathered until the whole batch is answered, and then the job takes
/// them and makes its next batch.
///
///     PictureJob job(reading::ReadingJob(bytes, decoder), decoder.take_kept());
///     while (!job.finished()) job.take_answers(recognizer.recognize(job.next_requests(8)));
///     PictureReadResult result = job.result();
class PictureJob {
public:
    /// `picture`: what the job reads, to cut the strips from; nothing: a result without strips.
    PictureJob(reading::ReadingJob job, std::optional<StripSource> picture);

    [[nodiscard]] bool finished() const { return job_.finished(); }
    /// The next at most `most` requests of the batch not handed out yet; empty once all of them
    /// are (their answers awaited), and once the job is finished.
    [[nodiscard]] std::vector<reading::RecognitionRequest> next_requests(std::size_t most);
    /// Answers to requests handed out (an answer to none of them is ignored). Once every request
    /// of the batch is answered, the job takes the answers and makes its next batch or finishes.
    void take_answers(std::span<const reading::RecognitionAnswer> answers);
    /// The crops answered, of all the batches made so far.
    [[nodiscard]] PictureReadProgress progress() const;
    /// Precondition: finished(). The outcome with its strips; the job keeps no picture after.
    [[nodiscard]] PictureReadResult result();

private:
    void take_batch();

    reading::ReadingJob job_;
    std::optional<StripSource> picture_;
    std::size_t handed_ = 0;                           // requests of the batch handed out
    std::vector<reading::RecognitionAnswer> answers_;  // of the batch, so far
    std::vector<bool> answered_;                       // by the request's place in the batch
    std::size_t answered_count_ = 0;
    std::int64_t done_ = 0;   // crops answered in the batches taken
    std::int64_t total_ = 0;  // crops of the batches made
};

}  // namespace nonogram::screens
