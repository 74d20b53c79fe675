// The picture reader's module (nonogram_reading.mjs and .wasm), which the reading's Web Worker
// (site/reading/reading_worker.js) loads at the first picture read: the reading job over the grey
// pixels the worker decoded, a handful of crops at a time, its requests and answers in the
// recognizer's byte layout (recognition_codec.h), and its result in the page module's
// (picture_result_codec.h). A module of its own, so that a first visit downloads none of it.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "reading/reading_job.h"
#include "screens/picture_job.h"
#include "web/picture_result_codec.h"
#include "web/recognition_codec.h"

namespace {

using nonogram::screens::PictureJob;
using nonogram::screens::PictureReadResult;

constexpr const char* no_memory = "There is not enough memory to read this picture.";
constexpr const char* answers_unread = "The character recognizer sent back answers the app cannot read.";

std::optional<PictureJob> job;
std::optional<PictureReadResult> failed;  // a read that failed outside the job
std::vector<std::uint8_t> handed;         // the bytes the last call hands back

void fail(const char* sentence) {
    job.reset();
    failed = nonogram::screens::failed_read(sentence);
}

const std::uint8_t* hand_back(std::vector<std::uint8_t> bytes, std::size_t* length) {
    handed = std::move(bytes);
    *length = handed.size();
    return handed.data();
}

}  // namespace

extern "C" {

/// Starts reading a picture decoded into `width` x `height` grey bytes at `pixels` (copied), in
/// place of any read before.
EMSCRIPTEN_KEEPALIVE void reading_start(const std::uint8_t* pixels, std::int32_t width, std::int32_t height) {
    job.reset();
    failed.reset();
    try {
        nonogram::reading::DecodedPicture picture{nonogram::reading::GreyImage(width, height), 1};
        const std::size_t size = picture.grey.pixels.size();
        picture.grey.pixels.assign(pixels, pixels + size);
        job.emplace(nonogram::reading::ReadingJob(picture), nonogram::screens::strip_source(picture));
    } catch (const std::bad_alloc&) {
        fail(no_memory);
    }
}

/// 1 once the read has ended (its result ready), else 0.
EMSCRIPTEN_KEEPALIVE int reading_finished() { return failed || !job || job->finished() ? 1 : 0; }

/// The next at most `most` requests to recognize, as "NRQ1" bytes (their length in *length);
/// nullptr while the requests handed out are unanswered, and once the read has ended.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* reading_requests(std::int32_t most, std::size_t* length) {
    *length = 0;
    if (reading_finished() == 1) return nullptr;
    const std::vector<nonogram::reading::RecognitionRequest> requests =
        job->next_requests(most > 0 ? static_cast<std::size_t>(most) : 1U);
    if (requests.empty()) return nullptr;
    return hand_back(nonogram::web::encode_requests(requests), length);
}

/// The answers to requests handed out, as "NRA1" bytes. Answers that are not in the layout end
/// the read with a sentence that says so.
EMSCRIPTEN_KEEPALIVE void reading_answers(const std::uint8_t* bytes, std::size_t length) {
    if (reading_finished() == 1) return;
    auto answers = nonogram::web::decode_answers({bytes, length});
    if (!std::holds_alternative<std::vector<nonogram::reading::RecognitionAnswer>>(answers)) {
        fail(answers_unread);
        return;
    }
    try {
        job->take_answers(std::get<std::vector<nonogram::reading::RecognitionAnswer>>(answers));
    } catch (const std::bad_alloc&) {
        fail(no_memory);
    }
}

/// The crops read and the crops asked for so far.
EMSCRIPTEN_KEEPALIVE std::int32_t reading_done() { return job ? static_cast<std::int32_t>(job->progress().done) : 0; }
EMSCRIPTEN_KEEPALIVE std::int32_t reading_total() { return job ? static_cast<std::int32_t>(job->progress().total) : 0; }

/// What the read ended with, as "NPR1" bytes (their length in *length); nullptr before it ends.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* reading_result(std::size_t* length) {
    *length = 0;
    if (reading_finished() == 0) return nullptr;
    PictureReadResult result = failed ? std::move(*failed)
                               : job  ? job->result()
                                      : nonogram::screens::failed_read("The picture reader was handed no picture.");
    job.reset();
    failed.reset();
    return hand_back(nonogram::web::encode_picture_result(result), length);
}

}  // extern "C"
