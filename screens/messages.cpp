// The messages that are made of more than one part.
#include "screens/messages.h"

#include <algorithm>

#include "engine/size_table.h"

namespace nonogram::screens {

std::string shortened_path(std::string_view path) {
    if (path.size() <= longest_shown_path) return std::string(path);
    constexpr std::string_view ellipsis = "\u2026/";
    std::size_t start = path.find_last_of("/\\");
    if (start == std::string_view::npos || start == 0) return std::string(path);
    // The folders are taken back from the name while "…/" and they still fit.
    while (start > 0) {
        const std::size_t before = path.find_last_of("/\\", start - 1);
        if (before == std::string_view::npos || path.size() - before - 1 + 2 > longest_shown_path) break;
        start = before;
    }
    return std::string(ellipsis) + std::string(path.substr(start + 1));
}

std::string picture_offered_message(FileOffer how, std::string_view detail) {
    switch (how) {
        case FileOffer::Written: return "Picture saved as " + shortened_path(detail);
        case FileOffer::Shared: return "Picture " + std::string(detail) + " sent to the share sheet";
        case FileOffer::Downloaded: return "Picture downloaded as " + std::string(detail);
        case FileOffer::Failed: break;
    }
    return "The picture could not be saved: " + std::string(detail);
}

std::string puzzle_size_message(std::int32_t width, std::int32_t height) {
    const std::string grid = "The puzzle is " + std::to_string(width) + " x " + std::to_string(height);
    if (width > largest_side || height > largest_side) {
        const std::string side = std::to_string(largest_side);
        return grid + ", larger than the app's largest grid, " + side + " x " + side;
    }
    const std::string side = std::to_string(smallest_side);
    return grid + ", smaller than the app's smallest grid, " + side + " x " + side;
}

std::string not_a_puzzle_message(const ParseError& error) {
    std::string text = "This text is not a puzzle: " + error.what;
    if (error.file_line != 0) text += " (line " + std::to_string(error.file_line) + ")";
    return text + ".";
}

std::string unreadable_file_message(std::string_view reason) {
    return "The puzzle could not be read: " + std::string(reason);
}

}  // namespace nonogram::screens

namespace nonogram::screens {

std::string picture_progress_message(const PictureReadProgress& progress) {
    using Stage = PictureReadProgress::Stage;
    if (progress.stage == Stage::Opening) return "Looking for the puzzle in the picture...";
    const bool starting = progress.stage == Stage::StartingRecognizer;
    const std::string what = starting ? "Downloading the character recognizer (once)" : "Reading the clues";
    if (progress.total <= 0) return starting ? "Starting the character recognizer..." : what + "...";
    const double share = static_cast<double>(std::clamp<std::int64_t>(progress.done, 0, progress.total)) /
                         static_cast<double>(progress.total);
    return what + ": " + std::to_string(static_cast<std::int32_t>(100 * share)) + " %";
}

std::string doubtful_lines_message(std::int32_t count) {
    if (count == 1) return "1 clue may be misread: it is outlined in green. Tap it to compare it with the picture.";
    return std::to_string(count) +
           " clues may be misread: they are outlined in green. Tap one to compare it with the picture.";
}

}  // namespace nonogram::screens
