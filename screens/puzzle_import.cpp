// A .non text turned into the kept clues of its grid.
#include "screens/puzzle_import.h"

#include <string>
#include <utility>

#include "engine/assets.h"
#include "engine/puzzle_file.h"
#include "screens/colour_clues.h"
#include "screens/kept_clues.h"
#include "screens/messages.h"
#include "screens/saved_result.h"

namespace nonogram::screens {

std::string file_fault_reason(const AssetFault& fault) {
    switch (fault.kind) {
        case AssetFaultKind::Missing: return "no such file";
        case AssetFaultKind::Directory: return "it is a folder";
        case AssetFaultKind::NotRegularFile:
            return fault.detail.empty() ? "it is not a regular file"
                                        : "it is not a regular file (" + fault.detail + ")";
        case AssetFaultKind::PermissionDenied: return "permission denied";
        case AssetFaultKind::SymlinkLoop: return "its symbolic links lead back to themselves";
        case AssetFaultKind::ReadFailed: return fault.detail.empty() ? "the system could not read it" : fault.detail;
        case AssetFaultKind::TooLarge: return "it is larger than the app reads";
    }
    return "the system could not read it";
}

std::variant<std::string, UnreadableImport> read_import_file(const std::string& path) {
    AssetText text = read_file(path, largest_import_bytes);
    if (const auto* fault = std::get_if<AssetFault>(&text)) {
        if (fault->kind == AssetFaultKind::TooLarge) {
            return UnreadableImport{"it is larger than " + std::to_string(largest_import_bytes >> 20U) +
                                    " MiB, more than any puzzle of the app"};
        }
        return UnreadableImport{file_fault_reason(*fault)};
    }
    return std::get<std::string>(std::move(text));
}

ImportOutcome import_puzzle_text(std::string_view text, Settings& settings) {
    if (text.size() > largest_import_bytes) return ImportRefusal{std::string(import_too_long_message)};
    ParseOutcome parsed = parse_puzzle(text, SizeRule::AnySize);
    if (const auto* error = std::get_if<ParseError>(&parsed)) return ImportRefusal{not_a_puzzle_message(*error)};
    const Puzzle& puzzle = std::get<Puzzle>(parsed);
    const std::optional<KeypadSize> size = KeypadSize::of(puzzle.width, puzzle.height);
    if (!size) return ImportRefusal{puzzle_size_message(puzzle.width, puzzle.height)};

    // The reader has checked that every clue fits its line, so the keypad screen restores each.
    const KeptClues clues{clue_texts(puzzle.columns), clue_texts(puzzle.rows)};
    // The marks of a picture read of the old clues go first, so that none stands beside the new.
    settings.remove(read_marks_key(*size));
    if (!settings.set_text(size->kept_clues_key(), encode_kept_clues(clues))) {
        return ImportRefusal{std::string(import_not_kept_message)};
    }
    SavedResult(settings, *size).erase();
    return *size;
}

namespace {

std::vector<std::string> colour_texts(const std::vector<PuzzleClue>& clues) {
    std::vector<std::string> texts;
    for (const PuzzleClue& clue : clues) {
        complete::ColourClue blocks;
        for (std::size_t k = 0; k < clue.blocks.size(); ++k) {
            blocks.push_back(complete::ColourBlock{clue.blocks[k], block_colour(clue, k)});
        }
        texts.push_back(colour_clue_text(blocks));
    }
    return texts;
}

// The clue text of a line read, or "" where the blocks as read are no clue of a line of `length`.
std::string read_clue_text(const PuzzleClue& clue, std::int32_t length) {
    std::int64_t cells = clue.blocks.empty() ? 0 : static_cast<std::int64_t>(clue.blocks.size()) - 1;
    for (const std::int32_t block : clue.blocks) {
        if (block < 1) return "";
        cells += block;
    }
    return cells <= length ? nonogram::clue_text(clue) : "";
}

// The texts of the lines read, and the marks of those read with doubt.
bool texts_of_lines(const std::vector<PuzzleClue>& clues, const std::vector<reading::LineReading>& lines,
                    std::int32_t length, std::vector<std::string>& texts, std::vector<std::string>& marks) {
    if (clues.size() != lines.size()) return false;
    for (std::size_t k = 0; k < clues.size(); ++k) {
        texts.push_back(read_clue_text(clues[k], length));
        marks.push_back(lines[k].uncertain ? texts.back() : std::string(unmarked_line));
    }
    return true;
}

}  // namespace

std::optional<Puzzle> colour_puzzle_of_text(std::string_view text) {
    if (text.size() > largest_import_bytes) return std::nullopt;
    // The .non reader alone, as the black-and-white import: every other format's reader would
    // weigh on the web app's first download, which holds this code too.
    ParseOutcome read = read_non(text, SizeRule::AnySize);
    auto* puzzle = std::get_if<Puzzle>(&read);
    if (puzzle == nullptr || !is_multicolour(*puzzle)) return std::nullopt;
    return std::move(*puzzle);
}

std::optional<ImportOutcome> import_colour_puzzle_text(std::string_view text, Settings& settings) {
    const std::optional<Puzzle> puzzle = colour_puzzle_of_text(text);
    if (!puzzle) return std::nullopt;

    const std::optional<KeypadSize> size = KeypadSize::of(puzzle->width, puzzle->height);
    if (!size) return ImportRefusal{puzzle_size_message(puzzle->width, puzzle->height)};
    const std::int32_t colours = block_colour_count(*puzzle);
    if (colours > most_screen_colours) {
        return ImportRefusal{"This puzzle has " + std::to_string(colours) + " colours, more than the " +
                             std::to_string(most_screen_colours) + " a grid of the app shows"};
    }
    ColourClues clues;
    for (std::int32_t colour = 1; colour <= colours; ++colour) {
        const std::uint32_t rgb = shown_rgb(puzzle->colours, static_cast<std::size_t>(colour));
        clues.palette.push_back(Rgba8{static_cast<std::uint8_t>(rgb >> 16U), static_cast<std::uint8_t>(rgb >> 8U),
                                      static_cast<std::uint8_t>(rgb), 255});
    }
    clues.clues = KeptClues{colour_texts(puzzle->columns), colour_texts(puzzle->rows)};
    // The old result goes first: a stop between the two writes leaves no result beside new clues.
    ColourSavedResult(settings, *size).erase();
    if (!settings.set_text(colour_clues_key(*size), encode_colour_clues(clues))) {
        return ImportRefusal{std::string(import_not_kept_message)};
    }
    return *size;
}

ImportOutcome import_puzzle_reading(const reading::PuzzleReading& reading,
                                    std::vector<reading::GreyImage> column_strips,
                                    std::vector<reading::GreyImage> row_strips, Settings& settings,
                                    ReadStrips& strips) {
    const Puzzle& puzzle = reading.puzzle;
    const std::optional<KeypadSize> size = KeypadSize::of(puzzle.width, puzzle.height);
    if (!size) return ImportRefusal{puzzle_size_message(puzzle.width, puzzle.height)};
    KeptClues clues;
    ReadMarks marks;
    if (static_cast<std::int32_t>(puzzle.columns.size()) != puzzle.width ||
        static_cast<std::int32_t>(puzzle.rows.size()) != puzzle.height ||
        !texts_of_lines(puzzle.columns, reading.columns, puzzle.height, clues.columns, marks.columns) ||
        !texts_of_lines(puzzle.rows, reading.rows, puzzle.width, clues.rows, marks.rows)) {
        return ImportRefusal{std::string(reading_mismatch_message)};
    }
    settings.remove(read_marks_key(*size));
    if (!settings.set_text(size->kept_clues_key(), encode_kept_clues(clues))) {
        return ImportRefusal{std::string(import_not_kept_message)};
    }
    SavedResult(settings, *size).erase();
    // Should this write fail, the lines are only unmarked: the clues read stay.
    if (marks.any()) settings.set_text(read_marks_key(*size), encode_read_marks(marks));
    // Strips that are not one a line belong to no line: none are shown.
    if (column_strips.size() != clues.columns.size() || row_strips.size() != clues.rows.size()) {
        column_strips.clear();
        row_strips.clear();
    }
    strips.keep(*size, std::move(column_strips), std::move(row_strips));
    return *size;
}

}  // namespace nonogram::screens
