// The platform interface for reading a puzzle from a picture away from the screens' thread: a
// thread running the reading natively, the page's decoder and the recognizer's Web Worker in a
// browser. The size choice starts a read, polls it in its frame step and applies what it ends
// with there, so the screens stay on their one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "reading/reading.h"

namespace nonogram::screens {

/// How far a read has come.
struct PictureReadProgress {
    enum class Stage : std::uint8_t {
        Opening,             ///< the file read and decoded, the grid and its clue numbers looked for
        StartingRecognizer,  ///< the character recognizer loading: `done` of `total` bytes downloaded (0 of 0 natively)
        Recognizing,         ///< `done` of `total` clue crops read
    };
    Stage stage = Stage::Opening;
    std::int64_t done = 0;
    std::int64_t total = 0;  ///< 0 while not known

    friend bool operator==(const PictureReadProgress&, const PictureReadProgress&) = default;
};

/// What a read ends with: the reading's outcome and, for a puzzle read, the strip of the picture
/// each of its lines was read from, made small enough to be shown beside the line's clue
/// (`strips_of`): one a column, one a row, or none at all where the reader keeps no picture.
struct PictureReadResult {
    reading::ReadingOutcome outcome = reading::ReadingError{};
    std::vector<reading::GreyImage> column_strips;
    std::vector<reading::GreyImage> row_strips;
};

using PictureReadEvent = std::variant<PictureReadProgress, PictureReadResult>;

/// A read that failed outside the reading itself (a file that cannot be read, a recognizer that
/// cannot start), saying why in `sentence`. The screens show an error's sentence alone, so its
/// fault is Damaged whatever the cause.
[[nodiscard]] PictureReadResult failed_read(std::string sentence);

/// Reads one picture at a time where it does not hold up the screens. Every call comes from the
/// screens' thread. A reader hands the reading a copy of what it reads and takes back values.
class PictureReader {
public:
    virtual ~PictureReader() = default;
    /// Starts reading the picture the front end calls `picture`: a file's path, or a name it gave
    /// a picture it holds (one pasted from the clipboard, one a page's file input chose). A read
    /// still running is dropped first, as `discard` does.
    virtual void start(std::string_view picture) = 0;
    /// What the read started last has come to since the last poll: its progress, or, once, what
    /// it ended with; nothing while nothing new is known, after `discard`, or when none was started.
    [[nodiscard]] virtual std::optional<PictureReadEvent> poll() = 0;
    /// Stops the running read, if any, and drops whatever it would tell: `poll` gives nothing
    /// until the next `start`.
    virtual void discard() = 0;
};

/// What a front end without a picture reader answers: every read ends at once with this sentence.
inline constexpr std::string_view no_picture_reader_message = "This version of the app cannot read pictures.";

/// The reader of a front end that has none.
class NoPictureReader final : public PictureReader {
public:
    void start(std::string_view picture) override;
    [[nodiscard]] std::optional<PictureReadEvent> poll() override;
    void discard() override { started_ = false; }

private:
    bool started_ = false;
};

}  // namespace nonogram::screens
