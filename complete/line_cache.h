// Line solves remembered: a line's known cells, as the line solver's word sets, and what solving
// them gave, so that the search does not solve the same line in the same state again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "complete/line_solver.h"

namespace nonogram::complete {

/// A table of line solves of one puzzle, by line and known cells, each new one in place of the
/// one its slot held. The search meets the same line in the same state again and again (after
/// each jump back it fixes much of what it had fixed before): three solves in four on Gettys and
/// Frans Faase, which a table of 2^16 to 2^17 places keeps about two thirds of.
/// Not thread-safe.
class LineCache {
public:
    /// No places: it keeps nothing.
    LineCache() = default;
    /// For sets of up to `words` words each, with `entries` places (rounded up to a power of two).
    LineCache(std::size_t words, std::size_t entries);

    /// True when the solve of `line` with `known` (the cells that can be empty, then those that
    /// can be filled: 2 * n words for a line of n words) is kept: `fits` then says whether an
    /// arrangement fits, and if so `narrowed` (2 * n words) gets the narrowed sets.
    [[nodiscard]] bool find(std::int32_t line, std::span<const LineWord> known, std::span<LineWord> narrowed,
                            bool& fits) const;

    /// Keeps the solve of `line` with `known`: whether it fits, and the narrowed sets if so.
    void keep(std::int32_t line, std::span<const LineWord> known, std::span<const LineWord> narrowed, bool fits);

    /// Places in the table.
    [[nodiscard]] std::size_t entries() const { return lines_.size(); }

private:
    [[nodiscard]] std::size_t slot(std::int32_t line, std::span<const LineWord> known) const;

    std::size_t stride_;               // words of one place: its key, then its narrowed sets
    std::vector<std::int32_t> lines_;  // the line of each place, -1 for none
    std::vector<std::uint8_t> fits_;
    std::vector<std::uint32_t> sizes_;  // the words of each place's key
    std::vector<LineWord> words_;
};

}  // namespace nonogram::complete
