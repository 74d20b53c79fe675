// Picture files, the reading job in handfuls, and the strips of the lines read.
#include "screens/picture_job.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "reading/picture_file.h"
#include "screens/puzzle_import.h"

namespace nonogram::screens {

std::variant<std::vector<std::uint8_t>, std::string> read_picture_file(const std::string& path) {
    // The limit goes to `read_file` itself, so a file that is too large comes back as a `TooLarge`
    // fault and not as a shortened text.
    AssetText text = read_file(path, largest_picture_file_bytes);
    if (const auto* fault = std::get_if<AssetFault>(&text)) {
        if (fault->kind == AssetFaultKind::TooLarge) {
            // Shifting right by 20 turns bytes into MiB, so the sentence follows the constant: 64
            // << 20 bytes reads as 64.
            return "The picture's file is larger than " + std::to_string(largest_picture_file_bytes >> 20U) +
                   " MiB, more than the app reads.";
        }
        return "The picture could not be read: " + file_fault_reason(*fault) + ".";
    }
    const std::string& bytes = std::get<std::string>(text);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::string> too_large_picture(std::int32_t width, std::int32_t height,
                                             const reading::ReadingOptions& options) {
    // One side is widened before the product: 60000 x 60000 is 3.6 billion, which would overflow
    // 32 bits. A picture of exactly the limit is accepted.
    if (static_cast<std::int64_t>(width) * height <= options.largest_picture_pixels) return std::nullopt;
    return "This picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; the largest read is " + reading::megapixels(options.largest_picture_pixels) + ".";
}

StripSource strip_source(const reading::DecodedPicture& picture) {
    const reading::GreyImage& grey = picture.grey;
    // The grey may already be smaller than the file by `reduction`, while the boxes are in the
    // file's pixels. The `max` keeps a reduction of 0 from dividing by zero.
    const double file_scale = 1.0 / std::max(picture.reduction, 1);
    const std::int64_t pixels = static_cast<std::int64_t>(grey.width) * grey.height;
    if (pixels <= strip_source_pixels) return {grey, file_scale};
    // The square root is taken because the factor applies to both sides: 4000 x 4000 is four times
    // the limit, so the factor is 0.5 and the copy 2000 x 2000.
    const double shrink = std::sqrt(static_cast<double>(strip_source_pixels) / static_cast<double>(pixels));
    // Cutting the fraction off rather than rounding keeps the product within the limit; the
    // minimum of 1 keeps a very thin picture from losing a side.
    const auto width = std::max<std::int32_t>(1, static_cast<std::int32_t>(grey.width * shrink));
    const auto height = std::max<std::int32_t>(1, static_cast<std::int32_t>(grey.height * shrink));
    // The scale uses the width really made and includes the decoder's reduction: a reduction of 2
    // and a shrink by half give 0.25.
    return {reading::resized(grey, width, height), file_scale * width / grey.width};
}

namespace {

// Maps the box from file pixels to source pixels, rounding outwards so that no edge of a digit is
// cut. A box at (100, 200) of 300 x 40 with scale 0.5 has a margin of 4 and becomes 48..202 by
// 98..122.
reading::GreyImage strip_of(const reading::PixelBox& box, const StripSource& source) {
    if (box.empty()) return {};
    const double scale = source.scale;
    const double margin = 0.1 * std::min(box.width, box.height);
    const auto left = static_cast<std::int32_t>(std::floor((box.left - margin) * scale));
    const auto top = static_cast<std::int32_t>(std::floor((box.top - margin) * scale));
    const auto right = static_cast<std::int32_t>(std::ceil((box.right() + margin) * scale));
    const auto bottom = static_cast<std::int32_t>(std::ceil((box.bottom() + margin) * scale));
    // The margin can reach past the picture's edge, so the box is clipped before cropping.
    const reading::PixelBox inside = reading::clipped({left, top, right - left, bottom - top}, source.grey.bounds());
    if (inside.empty()) return {};
    reading::GreyImage strip = reading::cropped(source.grey, inside);
    const std::int32_t longer = std::max(strip.width, strip.height);
    const std::int32_t shorter = std::min(strip.width, strip.height);
    // Comparing the longer side with the length and the shorter with the thickness serves rows and
    // columns alike. A 960 x 60 strip gets min(1, 0.5, 0.8) = 0.5 and becomes 480 x 30.
    const double shrink = std::min({1.0, static_cast<double>(strip_length_pixels) / longer,
                                    static_cast<double>(strip_thickness_pixels) / shorter});
    if (shrink >= 1.0) return strip;
    // The minimum of 1 matters for thin strips: 2000 x 1 shrinks by 0.24, and its height would
    // round to 0.
    return reading::resized(strip, std::max(1, static_cast<std::int32_t>(std::lround(strip.width * shrink))),
                            std::max(1, static_cast<std::int32_t>(std::lround(strip.height * shrink))));
}

}  // namespace

std::pair<std::vector<reading::GreyImage>, std::vector<reading::GreyImage>> strips_of(
    const reading::PuzzleReading& reading, const StripSource& source) {
    std::pair<std::vector<reading::GreyImage>, std::vector<reading::GreyImage>> strips;
    // Each line adds a strip even when it is empty, so a strip's index stays the line's index;
    // `ReadStrips::strip` relies on this.
    for (const reading::LineReading& line : reading.columns) strips.first.push_back(strip_of(line.source, source));
    for (const reading::LineReading& line : reading.rows) strips.second.push_back(strip_of(line.source, source));
    return strips;
}

std::optional<reading::PictureHeader> KeepingDecoder::read_header(std::span<const std::uint8_t> bytes) {
    return decoder_.read_header(bytes);
}

std::variant<reading::DecodedPicture, reading::DecodeFault> KeepingDecoder::decode(std::span<const std::uint8_t> bytes,
                                                                                   std::int32_t most_reduction) {
    // Cleared before decoding, so that a failed decode does not leave the strips of an earlier
    // picture to be taken.
    kept_.reset();
    std::variant<reading::DecodedPicture, reading::DecodeFault> decoded = decoder_.decode(bytes, most_reduction);
    if (const auto* picture = std::get_if<reading::DecodedPicture>(&decoded)) kept_ = strip_source(*picture);
    return decoded;
}

std::optional<StripSource> KeepingDecoder::take_kept() {
    std::optional<StripSource> kept = std::move(kept_);
    // A moved-from optional still holds a value; without the reset a second call would return an
    // emptied source instead of nothing.
    kept_.reset();
    return kept;
}

PictureJob::PictureJob(reading::ReadingJob job, std::optional<StripSource> picture)
    : job_(std::move(job)), picture_(std::move(picture)) {
    take_batch();
}

// Starts the bookkeeping for the batch `job_` now holds. The total grows with each batch, so the
// shown share can drop: after 40 of 40, a next batch of 10 makes it 40 of 50.
void PictureJob::take_batch() {
    handed_ = 0;
    answers_.clear();
    answered_count_ = 0;
    answered_.assign(job_.requests().size(), false);
    total_ += static_cast<std::int64_t>(job_.requests().size());
}

std::vector<reading::RecognitionRequest> PictureJob::next_requests(std::size_t most) {
    const std::vector<reading::RecognitionRequest>& batch = job_.requests();
    // The inner `min` keeps the unsigned subtraction from wrapping round. With a batch of 10, 8
    // handed out and `most` 8, the count is 2.
    const std::size_t count = std::min(most, batch.size() - std::min(handed_, batch.size()));
    std::vector<reading::RecognitionRequest> requests(batch.begin() + static_cast<std::ptrdiff_t>(handed_),
                                                      batch.begin() + static_cast<std::ptrdiff_t>(handed_ + count));
    handed_ += count;
    return requests;
}

void PictureJob::take_answers(std::span<const reading::RecognitionAnswer> answers) {
    if (job_.finished()) return;
    const std::vector<reading::RecognitionRequest>& batch = job_.requests();
    for (const reading::RecognitionAnswer& answer : answers) {
        // Among the handed-out requests only: an answer to one not asked yet, or to no request, or
        // a second answer to one, would count a crop that was not read.
        const auto asked_end = batch.begin() + static_cast<std::ptrdiff_t>(std::min(handed_, batch.size()));
        const auto asked = std::find_if(batch.begin(), asked_end, [&](const reading::RecognitionRequest& request) {
            return request.id == answer.id;
        });
        if (asked == asked_end) continue;
        const auto place = static_cast<std::size_t>(asked - batch.begin());
        if (answered_[place]) continue;
        answered_[place] = true;
        ++answered_count_;
        // Answers are gathered in the order they arrive, which need not be the order of the
        // requests.
        answers_.push_back(answer);
    }
    // The job gets its answers in one go, so a partly answered batch waits here for later calls.
    if (answered_count_ < batch.size()) return;
    // This must come before the job takes the answers: `batch` refers to the job's own list, which
    // its next batch replaces. `take_batch` then sets the current count back to 0, so the crops
    // move to `done_` without being counted twice.
    done_ += static_cast<std::int64_t>(batch.size());
    job_.take_answers(answers_);
    take_batch();
}

PictureReadProgress PictureJob::progress() const {
    return {PictureReadProgress::Stage::Recognizing, done_ + static_cast<std::int64_t>(answered_count_), total_};
}

PictureReadResult PictureJob::result() {
    PictureReadResult result;
    result.outcome = job_.outcome();
    if (const auto* reading = std::get_if<reading::PuzzleReading>(&result.outcome); reading && picture_) {
        auto strips = strips_of(*reading, *picture_);
        result.column_strips = std::move(strips.first);
        result.row_strips = std::move(strips.second);
    }
    // Frees the grey copy once the strips are cut; a further call would give a result without
    // strips.
    picture_.reset();
    return result;
}

}  // namespace nonogram::screens
