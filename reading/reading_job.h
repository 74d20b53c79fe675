// The reading as a resumable job: it hands out batches of recognition requests and takes their
// answers whenever they come (at once natively, later from a browser's Web Worker), until it
// ends with an outcome.
//
//     ReadingJob job(bytes, decoder);
//     while (!job.finished()) job.take_answers(recognizer.recognize(job.requests()));
//     const ReadingOutcome& outcome = job.outcome();
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "reading/reading.h"

namespace nonogram::reading {

class ReadingJob {
public:
    /// Checks and decodes the file's bytes, finds the grid and its clue numbers, and makes the
    /// first batch; a file or picture the reading cannot take finishes the job at once with its
    /// error.
    ReadingJob(std::span<const std::uint8_t> bytes, PictureDecoder& decoder, const ReadingOptions& options = {});
    /// The same from a picture decoded already, `reduction` times smaller than its file.
    explicit ReadingJob(const DecodedPicture& picture, const ReadingOptions& options = {});
    ReadingJob(ReadingJob&&) noexcept;
    ReadingJob& operator=(ReadingJob&&) noexcept;
    ~ReadingJob();

    [[nodiscard]] bool finished() const;
    /// The batch the job waits for (each request with an id of its own); empty once finished.
    [[nodiscard]] const std::vector<RecognitionRequest>& requests() const;
    /// The answers to the batch. A request left unanswered counts as a crop read as nothing,
    /// an answer to no request of the batch is ignored. Then the job makes its next batch, or
    /// finishes. Does nothing once finished.
    void take_answers(std::span<const RecognitionAnswer> answers);
    /// Precondition: finished().
    [[nodiscard]] const ReadingOutcome& outcome() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace nonogram::reading
