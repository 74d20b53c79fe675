// Reasoning without guesses over a colour puzzle's grid: line propagation, counting per colour
// and probing, on a trail of narrowed cells that a search can undo.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "complete/colour_line_solver.h"
#include "complete/colour_types.h"
#include "complete/line_queue.h"
#include "complete/reasoning.h"

namespace nonogram::complete {

/// The colours of each cell, the trail of narrowings since the start (so that a guess can be
/// undone back to a mark), and the queue of lines to solve again. Lines 0..H-1 are the rows,
/// H..H+W-1 the columns.
class ColourReasoner {
public:
    /// `stop` and `trace` (either may be null or empty) must outlive the reasoner.
    ColourReasoner(const ColourPuzzle& puzzle, std::optional<Deadline> deadline, const StopRequest* stop,
                   const ColourTraceHook* trace);

    [[nodiscard]] ColourGrid grid() const;
    [[nodiscard]] const std::vector<Colours>& cells() const { return cells_; }
    [[nodiscard]] std::int64_t open_cells() const;
    [[nodiscard]] std::int64_t line_solves() const { return line_solves_; }
    [[nodiscard]] std::optional<LineRef> failed_line() const { return failed_line_; }
    /// The line of the last contradiction, rows first (-1 for none): what a search weighs.
    [[nodiscard]] std::int32_t failed_index() const { return failed_index_; }
    [[nodiscard]] bool past_deadline() const;

    /// Narrows every cell to the given colours and queues every line.
    Progress start(const ColourGrid* given);

    /// Solves queued lines until none is left, reporting each line's deductions when `report`.
    Progress propagate(bool report = true);

    /// One pass of counting, colour by colour, over every class of lines; `changed` is set when
    /// it narrowed a cell.
    Progress count(bool& changed);

    /// Tries every open cell with each of its colours until a round narrows nothing.
    Progress probe(bool& changed, std::int64_t& probes);

    /// Narrows cell `index` to `allowed` and queues its lines; false when no colour is left.
    bool restrict(std::int32_t index, Colours allowed);

    /// The trail's length, and the grid back to what it was at such a mark.
    [[nodiscard]] std::size_t mark() const { return trail_.size(); }
    void undo(std::size_t mark);
    /// Forgets the queued lines (after a contradiction the search undoes).
    void clear_queue() { queue_.clear(); }

private:
    struct CountSums {
        std::int64_t least = 0;
        std::int64_t most = 0;
    };

    bool solve_line(std::int32_t line, bool report);
    void load_line(std::int32_t line, std::size_t& first, std::size_t& step, std::span<Colours>& cells);
    [[nodiscard]] const ColourClue& clue_of_line(std::int32_t line) const;
    [[nodiscard]] LineRef line_ref(std::int32_t line) const;
    [[nodiscard]] CellRef ref(std::int32_t index) const { return CellRef{index / width_, index % width_}; }
    void set(std::int32_t index, Colours value);
    void emit(const ColourDeduction& deduction) const;

    Progress count_class(Axis axis, LineClass counted, std::int32_t colour, bool& changed);
    std::int64_t mark_class(Axis axis, LineClass counted, std::int32_t colour);
    bool gather_ranges(Axis axis, std::int32_t colour, CountSums& sums);
    bool settle_at_extreme(ColourDeduction deduction, bool& changed);

    // What trying each colour of one cell found: the colours that failed (and a line that did),
    // and the cells every other colour's branch narrowed, with the union of what they allowed.
    struct Probe {
        Colours options = 0;
        Colours wrong = 0;
        std::optional<LineRef> failure;
        std::map<std::int32_t, Colours> agreed;
    };
    Progress probe_cell(std::int32_t cell, bool& fixed);
    Progress try_colours(std::int32_t cell, Probe& probe);

    const ColourPuzzle& puzzle_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t line_count_;
    std::vector<Colours> cells_;
    std::vector<std::pair<std::int32_t, Colours>> trail_;  // each narrowed cell and what it was before
    LineQueue queue_;
    std::vector<Colours> before_;
    std::vector<Colours> line_;
    ColourLineSolver line_solver_;
    std::optional<LineRef> failed_line_;
    std::int32_t failed_index_ = -1;
    std::int64_t line_solves_ = 0;
    std::optional<Deadline> deadline_;
    const StopRequest* stop_;
    const ColourTraceHook* trace_;
    std::vector<std::uint8_t> counted_;
    std::vector<CountRange> ranges_;
};

}  // namespace nonogram::complete
