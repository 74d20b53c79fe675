// Names of the combination files, shared by the loader and the generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nonogram {

/// Clue key of a clue text: its parts between '.' joined by '-' ("3.1.2" -> "3-1-2", "3." -> "3-").
[[nodiscard]] std::string clue_key_from_text(std::string_view clue_text);

/// Clue key of a combination: the lengths of its runs of '1' over its first `bound` characters,
/// joined by '-' ("000000011101011" -> "3-1-2"). Empty for a combination without any '1'.
[[nodiscard]] std::string clue_key_from_combination(std::string_view combination, std::size_t bound);

/// Clue text of a line drawn as '0'/'1' characters: its runs of '1' joined by '.', or "0" for a
/// line without any ("0011101" -> "3.1").
[[nodiscard]] std::string clue_text_from_combination(std::string_view combination);

/// "Combi_X" + width + "_": the family prefix the generator writes.
[[nodiscard]] std::string combination_file_prefix(std::int32_t width);

/// "Combi_X15_3-1-2.txt".
[[nodiscard]] std::string combination_file_name(std::int32_t width, std::string_view clue_key);

/// Where the loader looks for a combination file: the assets folder (without a trailing
/// separator), '/', then the file's name ("assets/Combi_X15_3-1-2.txt").
[[nodiscard]] std::string combination_file_path(std::string_view folder, std::int32_t width, std::string_view clue_key);

}  // namespace nonogram
