// The reader of a front end that reads no pictures.
#include "screens/picture_reader.h"

namespace nonogram::screens {

void NoPictureReader::start(std::string_view picture) {
    (void)picture;
    started_ = true;
}

std::optional<PictureReadEvent> NoPictureReader::poll() {
    if (!started_) return std::nullopt;
    started_ = false;
    return failed_read(std::string(no_picture_reader_message));
}

PictureReadResult failed_read(std::string sentence) {
    PictureReadResult result;
    result.outcome = reading::ReadingError{reading::ReadingFault::Damaged, std::move(sentence)};
    return result;
}

}  // namespace nonogram::screens
