// The formats people share puzzles in: each one's reader and writer (one source file each), the
// format told by the text itself, and one call that reads any of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/puzzle_file.h"

namespace nonogram {

enum class PuzzleFormat {
    Non,        ///< the .non text (puzzle_file.h), and .nonpack bundles of them
    WebpbnXml,  ///< the XML export of webpbn.com: <puzzleset><puzzle>...
    Olsak,      ///< the .g format: a colour table after `#d`, then `: rows` and `: columns`
    Mk,         ///< .mk: "height width", the row clues, a line "#", the column clues
    Nin,        ///< .nin: "width height", the row clues, then the column clues
    Cwd,        ///< .cwd: the height, the width, the row clues, a blank line, the column clues
    Pbm,        ///< a plain (P1) or raw (P4) PBM picture: its black cells are the solution
    GameId,     ///< a game id of Simon Tatham's Pattern, "15x15:2/1.1/5/...", columns first
};

/// Every format, in the order the detection tries the text formats.
inline constexpr PuzzleFormat every_puzzle_format[] = {PuzzleFormat::Non, PuzzleFormat::WebpbnXml, PuzzleFormat::Olsak,
                                                       PuzzleFormat::Mk,  PuzzleFormat::Nin,       PuzzleFormat::Cwd,
                                                       PuzzleFormat::Pbm, PuzzleFormat::GameId};

/// The name `--format` and `--convert` take: "non", "xml", "g", "mk", "nin", "cwd", "pbm", "gameid".
[[nodiscard]] std::string_view format_name(PuzzleFormat format);

/// The format of a name `format_name` gives ("nonpack" is "non", "pbn" is "xml"); nothing else.
[[nodiscard]] std::optional<PuzzleFormat> format_named(std::string_view name);

/// The format a file's name says by its extension (".non", ".nonpack", ".xml", ".pbn", ".g",
/// ".mk", ".nin", ".cwd", ".pbm"); nothing for another name.
[[nodiscard]] std::optional<PuzzleFormat> format_of_name(std::string_view name);

/// The names of every format, "non, xml, g, ...", for messages.
[[nodiscard]] std::string format_names();

/// The format a text is in, told by its content alone: a PBM magic number (P1 and P4, and the
/// greymaps' and colour pictures' P2, P3, P5, P6, which the PBM reader refuses by name), a '<'
/// first, one line "WxH:..." (a game id), a `: rows` line (.g), a key line such as `width`,
/// `rows` (.non), then the clue lists by their first lines; nothing when it looks like none.
[[nodiscard]] std::optional<PuzzleFormat> detect_format(std::string_view text);

/// What reading a text gives: its format, and one outcome per puzzle it holds (a .nonpack bundle
/// or an XML puzzle set may hold several, each read on its own).
struct ReadPuzzles {
    PuzzleFormat format = PuzzleFormat::Non;
    std::vector<BundledPuzzle> puzzles;
};

/// Reads `text` in `format`, or in the format `detect_format` tells, or, when it tells none, in
/// `fallback` (the format of the file's name, say), .non without one: its messages then say what
/// the text lacks. A fault of the whole text (XML that does not parse) is the error. Never throws.
[[nodiscard]] std::variant<ReadPuzzles, ParseError> read_puzzles(std::string_view text, SizeRule rule,
                                                                 std::optional<PuzzleFormat> format = std::nullopt,
                                                                 std::optional<PuzzleFormat> fallback = std::nullopt);

/// `puzzle` written in `format`, as that format's reader reads it back, or why the format cannot
/// hold it (colours where it has none, a picture without a goal).
[[nodiscard]] WriteOutcome write_puzzle(const Puzzle& puzzle, PuzzleFormat format);

/// Several puzzles written in `format` as one text: .non bundles them with `====` lines, the XML
/// export in one <puzzleset>; the other formats hold one puzzle only.
[[nodiscard]] WriteOutcome write_puzzles(const std::vector<Puzzle>& puzzles, PuzzleFormat format);

// ---- One reader and one writer per format, each in its own source file.

/// The webpbn XML export (webpbn_xml.cpp): a <puzzleset> of <puzzle>s or one <puzzle>; its
/// <color>s (name, char, shade), `defaultcolor` and `backgroundcolor`, the <clues> of rows and
/// columns as <line>s of <count>s (a `color` attribute each, else the default), the <solution>
/// of type "goal" (or the first) as an <image> of rows between '|', and <title>, <author>,
/// <copyright>, <source>, <id>, <description> kept as properties.
[[nodiscard]] std::variant<std::vector<BundledPuzzle>, ParseError> read_webpbn_xml(std::string_view text,
                                                                                   SizeRule rule);
[[nodiscard]] WriteOutcome write_webpbn_xml(const Puzzle& puzzle);

/// The .g format (olsak_file.cpp). '#' starts a comment line, except `#d`, after which each line
/// `N:C #RRGGBB NAME` defines colour N (0 the background) written C in clues (no C for the
/// background). `: rows` and `: columns` each start a section of one clue per line, blocks
/// separated by spaces, each a length with the colour's character after it; a bare length has
/// colour 1. Without a colour table, black and white.
[[nodiscard]] ParseOutcome read_olsak(std::string_view text, SizeRule rule);
[[nodiscard]] WriteOutcome write_olsak(const Puzzle& puzzle);

/// The clue-list formats (clue_list_files.cpp), black and white: each clue a line of lengths
/// separated by spaces, "0" or a blank line for an empty one; lines after the last clue may be
/// blank. See PuzzleFormat for their layouts.
[[nodiscard]] ParseOutcome read_mk(std::string_view text, SizeRule rule);
[[nodiscard]] ParseOutcome read_nin(std::string_view text, SizeRule rule);
[[nodiscard]] ParseOutcome read_cwd(std::string_view text, SizeRule rule);
[[nodiscard]] WriteOutcome write_mk(const Puzzle& puzzle);
[[nodiscard]] WriteOutcome write_nin(const Puzzle& puzzle);
[[nodiscard]] WriteOutcome write_cwd(const Puzzle& puzzle);

/// A PBM picture (pbm_file.cpp), plain (P1: '0' and '1' for each cell) or raw (P4: a bit for
/// each cell, rows padded to whole bytes), '#' comments in the header; its clues are computed
/// from it, and it is the puzzle's goal. The writer draws the goal (P1).
[[nodiscard]] ParseOutcome read_pbm(std::string_view text, SizeRule rule);
[[nodiscard]] WriteOutcome write_pbm(const Puzzle& puzzle);

/// A game id of Simon Tatham's Pattern (game_id.cpp), one line: "WxH:" (an optional "pattern:"
/// before it), then the W column clues and the H row clues separated by '/', blocks separated
/// by '.', an empty clue empty (or "0"). A random seed ("15x15#1234") holds no clues.
[[nodiscard]] ParseOutcome read_game_id(std::string_view text, SizeRule rule);
[[nodiscard]] WriteOutcome write_game_id(const Puzzle& puzzle);

}  // namespace nonogram
