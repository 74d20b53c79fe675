// The search for what reasoning leaves open: the puzzle as a SAT problem for CaDiCaL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "complete/puzzle.h"
#include "complete/solve_types.h"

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
    /// Encodes the puzzle with the cells of `known` fixed. The encoding and the solver stop when
    /// `deadline` passes or `stop` (may be null or empty; must outlive the search) says so; an
    /// encoding cut short is abandoned, and every `next` is then TimedOut.
    ///
    /// The solver lives on a thread of its own, which encodes, solves and frees it, while the
    /// calling thread watches the deadline and asks `stop` about once a millisecond (always on
    /// the calling thread). So every call returns within a few milliseconds of either, even on a
    /// grid where the solver takes seconds to notice; work left running that way finishes on its
    /// thread, and the search is then abandoned. The destructor does not wait for it either.
    /// Lines with `enforced[line] == 0` (rows, then columns) are not encoded: any arrangement of
    /// their cells is allowed; an empty `enforced` encodes every line.
    SatSearch(const Puzzle& puzzle, const Grid& known, const std::vector<std::uint8_t>& enforced,
              std::optional<Deadline> deadline, const StopRequest* stop);

    /// About how many clauses the encoding of the puzzle's lines with these cells known adds:
    /// four times the sum over open lines of blocks times slack, plus their lengths.
    [[nodiscard]] static std::int64_t estimated_clauses(const Puzzle& puzzle, const Grid& known);
    ~SatSearch();
    SatSearch(const SatSearch&) = delete;
    SatSearch& operator=(const SatSearch&) = delete;

    enum class Outcome { Solution, NoSolution, TimedOut };

    /// Looks for a solution unlike every one returned before; on Solution, `solution` holds it.
    Outcome next(Grid& solution);

    /// `known` with, in addition, the cells the solver has found to hold in every solution not
    /// yet returned.
    [[nodiscard]] const Grid& known() const { return known_; }

    [[nodiscard]] std::int64_t calls() const { return calls_; }
    /// Clauses given to the solver (0 when the encoding did not finish in time).
    [[nodiscard]] std::int64_t clauses() const { return clauses_; }
    /// True when the encoding was cut short by the deadline or a stop, or when the solver did not
    /// stop in time and was left to finish on its own: no solver call is made after that.
    [[nodiscard]] bool abandoned() const { return abandoned_; }

    struct Channel;
    struct Impl;

private:
    [[nodiscard]] bool out_of_time() const;
    // Waits for the solver's thread to finish its task, raising its stop flag at the deadline or
    // on a stop; false when it did not finish within a short grace after that.
    bool wait_watched();

    std::shared_ptr<Channel> channel_;
    std::unique_ptr<Impl> inline_;  // the solver, when no thread could be started for it
    bool worker_ = false;
    Grid known_;
    std::optional<Deadline> deadline_;
    const StopRequest* stop_;
    bool abandoned_ = false;
    std::int64_t clauses_ = 0;
    std::int64_t calls_ = 0;
};

}  // namespace nonogram::complete
