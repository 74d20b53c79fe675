// The search for what reasoning leaves open in a colour puzzle, as a SAT problem for CaDiCaL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "complete/colour_puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::complete {

/// Finds solutions one after another, each new one different from those before.
///
/// The order encoding of sat_search.h with colours: a variable x(p, c) for each cell and colour
/// and f(p) for "p is not background", f(p) the same as some x(p, c) and at most one x(p, c) a
/// cell. Per line, u(j, p) says "block j starts at or before p"; block j + 1 starts at least the
/// length of block j, and a gap when both have one colour, after it; a cell that block j covers
/// has its colour, and a cell of no background lies in no gap. Known colours are units.
///
/// Unlike the black-and-white SAT search it runs on the calling thread, which CaDiCaL's
/// terminator asks for the deadline and the stop request between its steps: colour puzzles are
/// small enough that those steps stay short, and the encoding checks the clock every 1024
/// clauses. A puzzle whose encoding would pass `most_clauses` is not encoded: every `next` is then
/// TimedOut at once, and `too_large` says so.
class ColourSatSearch {
public:
    ColourSatSearch(const ColourPuzzle& puzzle, const ColourGrid& known, std::optional<Deadline> deadline,
                    const StopRequest* stop);
    ~ColourSatSearch();
    ColourSatSearch(const ColourSatSearch&) = delete;
    ColourSatSearch& operator=(const ColourSatSearch&) = delete;

    /// About how many clauses the encoding adds: per line, blocks times slack twice and the
    /// cells, and per cell the colours' pairs.
    [[nodiscard]] static std::int64_t estimated_clauses(const ColourPuzzle& puzzle);
    static constexpr std::int64_t most_clauses = 2'000'000;

    enum class Outcome { Solution, NoSolution, TimedOut };

    Outcome next(ColourGrid& solution);

    [[nodiscard]] const ColourGrid& known() const { return known_; }
    [[nodiscard]] std::int64_t calls() const { return calls_; }
    [[nodiscard]] std::int64_t clauses() const;
    [[nodiscard]] bool too_large() const { return too_large_; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    ColourGrid known_;
    std::int64_t calls_ = 0;
    bool too_large_ = false;
};

}  // namespace nonogram::complete
