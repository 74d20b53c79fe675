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

namespace {

std::string import_fault_reason(const AssetFault& fault) {
    switch (fault.kind) {
        case AssetFaultKind::Missing: return "no such file";
        case AssetFaultKind::Directory: return "it is a folder";
        case AssetFaultKind::NotRegularFile:
            return fault.detail.empty() ? "it is not a regular file"
                                        : "it is not a regular file (" + fault.detail + ")";
        case AssetFaultKind::PermissionDenied: return "permission denied";
        case AssetFaultKind::SymlinkLoop: return "its symbolic links lead back to themselves";
        case AssetFaultKind::ReadFailed: return fault.detail.empty() ? "the system could not read it" : fault.detail;
        case AssetFaultKind::TooLarge:
            return "it is larger than " + std::to_string(largest_import_bytes >> 20U) +
                   " MiB, more than any puzzle of the app";
    }
    return "the system could not read it";
}

}  // namespace

std::variant<std::string, UnreadableImport> read_import_file(const std::string& path) {
    AssetText text = read_file(path, largest_import_bytes);
    if (const auto* fault = std::get_if<AssetFault>(&text)) return UnreadableImport{import_fault_reason(*fault)};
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

}  // namespace

std::optional<ImportOutcome> import_colour_puzzle_text(std::string_view text, Settings& settings) {
    if (text.size() > largest_import_bytes) return std::nullopt;
    // The .non reader alone, as the black-and-white import: every other format's reader would
    // weigh on the web app's first download, which holds this code too.
    const ParseOutcome read = read_non(text, SizeRule::AnySize);
    const auto* puzzle = std::get_if<Puzzle>(&read);
    if (puzzle == nullptr || !is_multicolour(*puzzle)) return std::nullopt;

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

}  // namespace nonogram::screens
