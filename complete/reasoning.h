// Reasoning without search over one puzzle's grid: line propagation, counting and probing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "complete/line_queue.h"
#include "complete/line_solver.h"
#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::complete {

enum class Progress {
    Consistent,     ///< nothing contradicts what is known
    Contradiction,  ///< the known cells admit no solution
    TimedOut,       ///< the deadline passed; what was fixed before holds
};

/// The cells of one solve, the trail of cells fixed since the start (so that a probe can be
/// undone back to a mark), and the queue of lines to solve again. Lines 0..H-1 are the rows,
/// H..H+W-1 the columns.
class Reasoner {
public:
    /// `stop` and `trace` (either may be null or empty) must outlive the reasoner.
    Reasoner(const Puzzle& puzzle, std::optional<Deadline> deadline, const StopRequest* stop, const TraceHook* trace);

    /// Leaves out the lines with `enforced[line] == 0`: they are never solved, and counting,
    /// which needs every clue, is skipped. Before `start`; a vector of another size is ignored.
    void set_enforced(std::vector<std::uint8_t> enforced);
    /// Lines whose solving fixed a cell or found no arrangement so far (1 each), every line once
    /// counting has fixed a cell or found the totals at odds: no other line took part.
    [[nodiscard]] const std::vector<std::uint8_t>& used_lines() const { return used_; }

    [[nodiscard]] Grid grid() const;
    /// True when no cell is Unknown (every fixed cell is on the trail).
    [[nodiscard]] bool complete() const { return trail_.size() == cells_.size(); }
    [[nodiscard]] std::int64_t line_solves() const { return line_solves_; }
    [[nodiscard]] std::optional<LineRef> failed_line() const { return failed_line_; }
    /// The deadline has passed or a stop is requested.
    [[nodiscard]] bool past_deadline() const;

    /// Fixes the given cells and queues their lines; Contradiction when one is already fixed the
    /// other way. Queues every line the first time.
    Progress start(const Grid* given);

    /// Solves queued lines until the queue is empty, reporting each line's deductions.
    Progress propagate() { return propagate_lines(true); }

    /// One pass of counting over every class of lines (see counting in reasoning.cpp); `changed`
    /// is set when it fixed a cell. The fixed cells' lines are queued, not solved.
    Progress count(bool& changed);

    /// Probes every Unknown cell both ways until a whole round fixes nothing, propagating each
    /// conclusion; `changed` is set when it fixed a cell. `probes` counts the cells tried.
    Progress probe(bool& changed, std::int64_t& probes);

private:
    // The sums over one class's lines of the fewest and the most filled cells each can put there.
    struct CountSums {
        std::int64_t least = 0;
        std::int64_t most = 0;
    };
    // How one value of a probed cell ended, and the line without arrangement if it failed.
    struct Branch {
        Progress progress = Progress::Consistent;
        std::optional<LineRef> failure;
    };

    Progress propagate_lines(bool report);
    // Solves one line and writes back what it fixed; false when it has no arrangement.
    bool solve_line(std::int32_t line, bool report);

    // Counting over the crossing lines of `counted` seen from the lines of `axis`.
    Progress count_class(Axis axis, LineClass counted, bool& changed);
    // Marks the class's crossing lines in `counted_`; returns the filled cells they hold.
    std::int64_t mark_class(Axis axis, LineClass counted);
    // Each line's range on the marked lines into `ranges_`; false when a line has no arrangement.
    bool gather_ranges(Axis axis, CountSums& sums);
    // Narrows the deduction's line to its arrangements at the deduction's extreme and fixes the cells.
    bool settle_at_extreme(Deduction deduction, bool& changed);

    Progress probe_cell(std::int32_t cell, bool& fixed);
    Branch try_value(std::int32_t cell, Cell value);
    // Notes the cells fixed since `mark` as seen in this round.
    void remember_branch(std::size_t mark);
    Progress settle_contradiction(std::int32_t cell, Cell wrong, std::optional<LineRef> failure, bool& fixed);
    Progress settle_agreement(std::int32_t cell, std::size_t mark, bool& fixed);

    bool assign(std::int32_t index, Cell value);
    void undo(std::size_t mark);
    void enqueue(std::int32_t line);
    void emit(const Deduction& deduction) const;
    [[nodiscard]] CellRef ref(std::int32_t index) const { return CellRef{index / width_, index % width_}; }
    [[nodiscard]] const Clue& clue_of_line(std::int32_t line) const;
    [[nodiscard]] LineRef line_ref(std::int32_t line) const;
    // Copies line `line` of the grid into `line_` and returns its first index and step in the grid.
    void load_line(std::int32_t line, std::size_t& first, std::size_t& step, std::span<Cell>& cells);

    const Puzzle& puzzle_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t line_count_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> trail_;
    LineQueue queue_;
    std::vector<Cell> before_;
    std::vector<Cell> line_;
    LineSolver line_solver_;
    std::optional<LineRef> failed_line_;
    std::int64_t line_solves_ = 0;
    std::optional<Deadline> deadline_;
    const StopRequest* stop_;
    const TraceHook* trace_;
    // Probing: the value each cell took in the filled branch of the probe numbered seen_round_.
    std::vector<Cell> seen_value_;
    std::vector<std::uint32_t> seen_round_;
    std::uint32_t round_ = 0;
    std::vector<std::pair<std::int32_t, Cell>> agreed_;
    // Counting: the crossing lines of the class counted, and each line's range on them.
    std::vector<std::uint8_t> counted_;
    std::vector<CountRange> ranges_;
    std::vector<std::uint8_t> enforced_;  // empty: every line
    std::vector<std::uint8_t> used_;
};

}  // namespace nonogram::complete
