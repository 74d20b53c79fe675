// What the complete solver's benchmarks read: a .non file as nonogram-solve reads it.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <variant>
#include <vector>

#include "complete/puzzle.h"
#include "engine/puzzle_file.h"

namespace nonogram::bench {

/// A .non file read by the engine's reader, as nonogram-solve reads it; nothing for a file it
/// refuses.
inline std::optional<complete::Puzzle> read_puzzle(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const ParseOutcome parsed = parse_puzzle(text.str(), SizeRule::AnySize);
    const auto* read = std::get_if<Puzzle>(&parsed);
    if (read == nullptr) return std::nullopt;
    std::vector<complete::Clue> rows;
    std::vector<complete::Clue> columns;
    for (const PuzzleClue& clue : read->rows) rows.push_back(clue.blocks);
    for (const PuzzleClue& clue : read->columns) columns.push_back(clue.blocks);
    auto made = complete::Puzzle::make(std::move(rows), std::move(columns));
    if (auto* puzzle = std::get_if<complete::Puzzle>(&made)) return std::move(*puzzle);
    return std::nullopt;
}

}  // namespace nonogram::bench
