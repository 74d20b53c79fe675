// The properties each input surface keeps on any bytes. The fuzz targets run them and abort on a
// broken one; the regression suite replays saved inputs through the same functions.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets.h"
#include "engine/puzzle_formats.h"

namespace nonogram::fuzz {

class DamagedFolder;

/// A .non text on standard input of nonogram-solve, solved from the combination files of
/// `assets_folder`: exit status, output and messages keep the tool's promises.
[[nodiscard]] std::string check_puzzle_file(std::string_view input, const std::string& assets_folder);

/// Any text as a clue, on every grid size: the label check, the field check and the loader in
/// both modes (reading `assets`, which must hold every family).
[[nodiscard]] std::string check_clue_text(std::string_view input, const AssetReader& assets);

/// A keypad session: byte 0 picks the screen (bits 0-1) and the loading mode (bit 2); every
/// further byte is one press (a key code, Go, erase, an unknown code). Every Go must show what a
/// fresh solve of the clue labels gives.
[[nodiscard]] std::string check_keypad_session(std::string_view input, const AssetReader& assets);

/// A keypad session on a grid of any size: byte 0 picks the width and byte 1 the height (2 + the
/// byte modulo 29 each), bit 0 of byte 2 the loading mode; then one operation after another,
/// each a byte and what it takes (a text is a length byte and that many bytes). On a keypad
/// screen: the keypad keys, key names, pasted texts, focus by name, Go, the erase question,
/// frames, leaving for the menu, starting the app again, kept values of any bytes; on the menu
/// its grid buttons; on the size choice its fields with any text, its steps and Open. Every
/// operation must leave the screen as a second writing of its rules says, every Go show what a
/// fresh solve of the clue labels gives, and a grid opened again show its labels and cells as it
/// left them.
[[nodiscard]] std::string check_keypad_any_size_session(std::string_view input, const AssetReader& assets);

/// A colour keypad session: bytes 0 and 1 pick the width and the height (2 to 6), byte 2 the
/// palette (2 to 4 offered colours); then one operation after another (keys, palette choices,
/// pastes, key names, Go, Finish, Hint, Why on a cell, focus by name, leaving and opening again).
/// Every label stays in the notation of the palette and within its line, its numbers in their
/// colours, kept in the store as shown and never under the black-and-white keys; Go shows what
/// line logic settles, Finish's only picture fits the clues, and a grid opened again shows the
/// cells saved for its clues.
[[nodiscard]] std::string check_colour_keypad_session(std::string_view input, const AssetReader& assets);

/// A saved result painted when its screen is created: byte 0 picks the screen (bits 0-1) and
/// whether the value is stored as an integer (bit 2); the rest is the stored text.
[[nodiscard]] std::string check_saved_result(std::string_view input, const AssetReader& assets);

/// The saved result's writes, stopped anywhere: byte 0 and byte 1 pick the width and the height
/// (2 to 5), the next W * H bytes a picture (bit 0 each) whose clues are imported; then pairs of
/// bytes, each a stop (bit 0: the app stops after (the rest modulo 6) writes of the operation,
/// then starts again) and an operation (Go, Finish, Hint, Erase, another puzzle imported with one
/// cell turned, a new start). What the store says the saved cells stand for must hold against
/// every picture that fits the clues the labels hold: no cell saved as sure differs in one, and
/// cells saved as one picture of several are one.
[[nodiscard]] std::string check_saved_result_writes(std::string_view input, const AssetReader& assets);

/// The content of one combination file: byte 0 picks the width (bits 0-1) and the line whose
/// clue names the file (bit 2 row or column, bits 3-7 its number); the rest is the file. It is
/// loaded in both modes and solved among lines read from `assets`.
[[nodiscard]] std::string check_combination_file(std::string_view input, const AssetReader& assets);

/// A .non text of any size through nonogram-solve's --line, --full and --unique (with and
/// without --trace, which probes): exit status, output and messages keep the tool's promises,
/// every solution fits the clues, the verdicts agree with each other, with the complete solver
/// called on each of its search backends with and without probing, and on grids of up to 5 x 5
/// with a listing of every arrangement.
[[nodiscard]] std::string check_any_size_puzzle(std::string_view input);

/// Damaged combination files served to nonogram-solve's default mode. Byte 0 picks the width
/// (bits 0-1); the next N * N bits draw a picture, row after row, whose clues make the puzzle;
/// every further 4 bytes, at most 8 times, damage one of the files those clues read: a cell of
/// the other value, a bit flipped, a line dropped, repeated, swapped or replaced by another, the
/// file cut short, a line ended by CR LF or CR, the file deleted. The files are served from
/// `folder`, the real ones read from `real`. The solve either fails with one line on standard
/// error that names a damaged file, or reads only damaged files in the format and of the length
/// of the real ones and, when `content_checked`, gives the exit status of the real files and
/// settles no cell otherwise than they do.
[[nodiscard]] std::string check_damaged_assets(std::string_view input, const AssetReader& real, DamagedFolder& folder,
                                               bool content_checked = true);

/// A folder tree built from the bytes in a fresh temporary folder, three bytes an operation (at
/// most 24): folders, .non and other files holding a puzzle with one solution, one with two, or a
/// malformed text, symbolic links to folders (loops and repeats among them), to files, to
/// nothing and to themselves, and modes that shut folders and files (which bind root too: the
/// batch then runs with the file permissions of nobody). nonogram-solve --batch over it must give
/// exactly the lines a second writing of the walk's rules gives (one for each .non file reached
/// and each entry that cannot be examined, one for each folder reached again), each line whole
/// JSON, exit status 2 exactly when an error line was written, a summary that counts the lines,
/// and no folder walked twice.
[[nodiscard]] std::string check_batch_tree(std::string_view input);

/// A puzzle imported on the size choice. Byte 0 picks how: bit 0 read from a file (written into
/// `scratch_folder`) as a front end reads a file chosen in its dialog, else pasted; bit 1 a visit
/// to the grid before (clues kept, a result saved, another size chosen last); bit 2 the loading
/// mode. The rest is the text. A text that is no puzzle of the app leaves the size choice saying
/// why in one line, the reader's or the size's message, and the store as it was; a puzzle opens
/// its grid's screen with every clue in the labels and kept, the old result gone, the size
/// remembered, and Go there shows what a fresh solve of the clues gives.
[[nodiscard]] std::string check_puzzle_import(std::string_view input, const AssetReader& assets,
                                              const std::string& scratch_folder);

/// The texts that cross to the search worker and back. Byte 0 modulo 4 picks: 0 the rest is a
/// request, 1 a reply, each refused in one line or read as a value whose text reads back as that
/// value (and a request of up to 10 x 10 cells searched, its reply's text read back too); 2 and
/// 3 a reply applied to a keypad screen: bytes 1 and 2 the grid's width and height (2 + the byte
/// modulo 29), byte 3 its picture, bit 2 of byte 0 Cancel pressed first, bit 3 the loading mode,
/// the rest the worker's text, read as the front end reads it. Finish's request reads back as
/// itself; after the reply the screen stays, Finish is back, the labels and a saved result keep
/// their meaning, Go shows what a fresh solve gives, and Hint and Why run to their end.
[[nodiscard]] std::string check_search_texts(std::string_view input, const AssetReader& assets);

/// Any bytes as a picture file through the native decoder and the reading, with the blob
/// recognizer of tests/support: an error of one sentence, or a grid of 2 to 30 a side whose lines
/// are each read, marked uncertain where they cannot hold, and found inside the picture; at most
/// two batches of a bounded size.
[[nodiscard]] std::string check_picture(std::string_view input);

/// The outcome of a picture read applied on the size choice. Byte 0: bit 0 an error (byte 1 its
/// fault, the rest its sentence), else a puzzle read (bytes 1 and 2 its sides, 1 + the byte modulo
/// 32; then each column and each row: a byte, bit 7 read with doubt, bits 0-1 the count of
/// blocks, then a byte a block, modulo 32); bit 1 a visit to the grid before; bit 2 the loading
/// mode; bit 3 strips for the lines; bit 4 one row fewer read than the grid has. An error, a grid
/// the app has no screen for and a reading whose lines are not its grid's leave the size choice
/// saying so, the store as it was; a puzzle read opens its grid with every clue that fits shown
/// and kept (an empty label where it does not), the old result gone, exactly the lines read with
/// doubt marked; an edit clears its line's mark alone, Go shows what a fresh solve gives, and the
/// other marks come back at the next visit.
[[nodiscard]] std::string check_picture_outcome(std::string_view input, const AssetReader& assets);

/// Clue text whose file `check_combination_file` replaces.
inline constexpr std::string_view served_clue = "2.1";

/// A text through the reader of `format`: every fault is one line naming a line of the text;
/// every puzzle read keeps the readers' promises (check_puzzle), is written in its own format and
/// as .non and read back with the same clues, colours and goal (where the format keeps one), the
/// written text told as its format; on grids of up to 100 cells, line logic keeps every colour
/// of a goal that fits the clues; and a colour puzzle of up to 5 x 5 gets the verdict of a
/// listing of every arrangement from the colour solve on each search, with and without probing.
[[nodiscard]] std::string check_puzzle_format(PuzzleFormat format, std::string_view input);

/// Byte 0 picks .mk, .nin or .cwd (modulo 3); the rest goes through check_puzzle_format.
[[nodiscard]] std::string check_clue_list(std::string_view input);

}  // namespace nonogram::fuzz
