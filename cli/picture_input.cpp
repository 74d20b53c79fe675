// Reading the picture's file, the reading itself, and its outcome as a .non text and messages.
#include "cli/picture_input.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/shown_name.h"
#include "reading/reading.h"

namespace nonogram::cli {
namespace {

// The file's bytes, or the complaint.
std::variant<std::vector<std::uint8_t>, std::string> file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Nothing has been read yet, so errno here still comes from the failed open.
    if (!file) return "cannot read " + shown_name(path) + ": " + std::strerror(errno);
    std::vector<std::uint8_t> bytes;
    char buffer[1 << 16];
    // The last read usually comes up short and fails, yet gcount() still counts its bytes. A file
    // of 70,000 bytes gives 65,536 and then 4,464; the next read gives 0 and ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
        // Checked after each block of 64 KiB, so memory stays within about one block of the bound
        // even if the file grows while it is read. A file of exactly the bound passes.
        if (bytes.size() > largest_picture_bytes) {
            return shown_name(path) + ": this file is larger than " + std::to_string(largest_picture_bytes >> 20) +
                   " MB; a picture of a puzzle is far smaller";
        }
    }
    // Reaching the end sets eofbit and failbit but not badbit, so bad() picks out a real read
    // error.
    if (file.bad()) return "cannot read " + shown_name(path) + ": " + std::strerror(errno);
    return bytes;
}

// Rows come before columns, numbered from 1. Index i serves both the readings and the clues, so
// each clue list must be at least as long as its list of readings.
std::vector<std::string> uncertain_lines(const reading::PuzzleReading& reading) {
    std::vector<std::string> lines;
    const auto add = [&](const std::vector<reading::LineReading>& read, const std::vector<PuzzleClue>& clues,
                         const char* kind) {
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (!read[i].uncertain) continue;
            lines.push_back(std::string(kind) + " " + std::to_string(i + 1) + ": uncertain (" + read[i].reason +
                            "): read as " + clue_text(clues[i]));
        }
    };
    add(reading.rows, reading.puzzle.rows, "row");
    add(reading.columns, reading.puzzle.columns, "column");
    return lines;
}

}  // namespace

std::variant<PictureInput, std::string> read_picture_input(const std::string& path, const PictureServices& services,
                                                           std::int32_t largest_side) {
    std::variant<std::vector<std::uint8_t>, std::string> bytes = file_bytes(path);
    // The file is read before any service is made, so a bad path costs no recognizer start.
    if (const std::string* complaint = std::get_if<std::string>(&bytes)) return *complaint;
    std::variant<std::unique_ptr<reading::Recognizer>, std::string> recognizer = services.make_recognizer();
    if (const std::string* complaint = std::get_if<std::string>(&recognizer)) {
        return "cannot read pictures: " + *complaint;
    }
    const std::unique_ptr<reading::PictureDecoder> decoder = services.make_decoder();
    reading::ReadingOptions options;
    options.largest_side = largest_side;
    const reading::ReadingOutcome outcome =
        reading::read_puzzle(std::get<std::vector<std::uint8_t>>(bytes), *decoder,
                             *std::get<std::unique_ptr<reading::Recognizer>>(recognizer), options);
    if (const auto* error = std::get_if<reading::ReadingError>(&outcome))
        return shown_name(path) + ": " + error->message;
    // A reference into the const outcome, so the puzzle below is copied from it, and outcome must
    // outlive the last use here.
    const auto& reading = std::get<reading::PuzzleReading>(outcome);
    // A black-and-white puzzle always has a .non text.
    WriteOutcome text = write_non(reading.puzzle);
    if (const auto* fault = std::get_if<WriteFault>(&text)) return shown_name(path) + ": " + fault->what;
    PictureInput input;
    input.puzzle = reading.puzzle;
    // The text is moved out, so it must not be used after this line.
    input.input = {shown_name(path), std::move(std::get<std::string>(text))};
    input.uncertain = uncertain_lines(reading);
    return input;
}

}  // namespace nonogram::cli
