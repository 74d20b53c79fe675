// How clues are written for people: the one form every label, the focus bar and the warnings
// show, and the reading of a clue pasted or typed with spaces between its numbers.
//
// A clue label's text is its display form: the block lengths in decimal with '.' between two
// blocks, exactly as typed, a trailing '.' included ("3.1.2", "3.", "3..2"). Texte_valeur_case
// repeats it and the warnings quote it ("Row 3: no arrangement fits "3..2""), so front ends show
// a label's text as it is; the labels above the grid (`is_column_label_name`) show it stacked by
// `stacked_clue_text`, which each front end's Ui hands them with the text.
#pragma once

#include <string>
#include <string_view>

namespace nonogram::screens {

/// A clue's display form written from top to bottom, for the labels above the grid: a line
/// break after every '.' but a last one, so that each line holds one block and the separator
/// after it. "3.1.2" -> "3.\n1.\n2"; "3." -> "3."; "3..2" -> "3.\n.\n2"; "" and "0" as they are.
[[nodiscard]] std::string stacked_clue_text(std::string_view clue_text);

/// A clue as people copy it from a puzzle, in the keypad's form: digits are kept, each '.' is
/// kept as typed, and every other run of characters between two numbers (spaces, commas, line
/// breaks, any other character) is one separator. Leading and trailing separators and leading
/// '.' go. "5 5" -> "5.5"; " 3, 1  2 " -> "3.1.2"; "3 . 2" -> "3.2"; "3." -> "3."; "4\t\t4" ->
/// "4.4"; "abc" -> "".
[[nodiscard]] std::string clue_from_pasted_text(std::string_view text);

}  // namespace nonogram::screens
