// The search for what reasoning leaves open: the puzzle as a SAT problem for CaDiCaL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "complete/puzzle.h"
#include "complete/solver.h"

namespace nonogram::complete {

/// Finds solutions one after another, each new one different from those before.
///
/// Encoding, per line of n cells with blocks b_0..b_{k-1}: block j starts somewhere in a window
/// [L_j, R_j] (its leftmost and rightmost starts); an order variable u(j, p) says "block j starts
/// at or before p", so u(j, p) -> u(j, p + 1), and u(j + 1, p) -> u(j, p - b_j - 1) keeps a gap
/// between blocks. Cell p is covered by block j when u(j, p) and not u(j, p - b_j); a filled cell
/// must be covered by some block and an empty one by none. Every clause has at most three
/// literals, and the variables number about k times the slack of each line. Measured against an
/// automaton encoding whose unit propagation equals line solving, this one is smaller and solves
/// the hard puzzles several times faster.
class SatSearch {
public:
    /// Encodes the puzzle with the cells of `known` fixed. The solver stops when `deadline` passes
    /// or `stop` (may be null or empty; must outlive the search) says so.
    SatSearch(const Puzzle& puzzle, const Grid& known, std::optional<Deadline> deadline, const StopRequest* stop);
    ~SatSearch();
    SatSearch(const SatSearch&) = delete;
    SatSearch& operator=(const SatSearch&) = delete;

    enum class Outcome { Solution, NoSolution, TimedOut };

    /// Looks for a solution unlike every one returned before; on Solution, `solution` holds it.
    Outcome next(Grid& solution);

    /// `known` with, in addition, the cells the solver has found to hold in every solution not
    /// yet returned.
    [[nodiscard]] Grid known() const;

    [[nodiscard]] std::int64_t calls() const { return calls_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::int64_t calls_ = 0;
};

}  // namespace nonogram::complete
