// The search of our own for what reasoning leaves open in a colour puzzle: conflict learning over
// the colour line solver, as the builtin search does for black and white.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "complete/colour_line_solver.h"
#include "complete/colour_types.h"
#include "complete/line_queue.h"

namespace nonogram::complete {

/// Finds solutions one after another, each new one different from those before.
///
/// A conflict-learning search whose constraints are whole lines, as BuiltinSearch is for black
/// and white, over one variable per cell and colour ("cell p has colour c"): a cell has one
/// colour, so one true variable makes the others false and one left not false is true.
/// Propagation solves every line with a newly narrowed cell on the colour line solver, each
/// colour it takes from a cell an assignment of that variable to false, and runs the clauses
/// learnt so far. A colour a line takes from a cell is explained by the colours taken earlier
/// from that line's cells that its clue needs for it: they are left out one by one (a few at a
/// time first), the latest first, while the clue still does without the colour. From a conflict
/// the search learns a clause at the first unique implication point, jumps back and goes on.
/// Decisions give the cell most involved in recent conflicts the colour it had in the longest
/// trail reached (else the last it had, else the background); restarts follow Luby's sequence;
/// learnt clauses are thinned out and kept below 50 000.
///
/// Not thread-safe; one search per thread. It holds no global state.
class ColourSearch {
public:
    /// Starts from the colours of `known` (the reasoning's fixpoint, say). The search stops when
    /// `deadline` passes or `stop` (may be null or empty; must outlive the search) says so.
    ColourSearch(const ColourPuzzle& puzzle, const ColourGrid& known, std::optional<Deadline> deadline,
                 const StopRequest* stop);

    enum class Outcome { Solution, NoSolution, TimedOut };

    /// Looks for a solution unlike every one returned before; on Solution, `solution` holds it.
    Outcome next(ColourGrid& solution);

    /// Ends the search (as TimedOut, `over_budget` then true) once it has met this many conflicts
    /// in all its calls; a larger budget after that lets the next call go on where it stopped.
    void set_conflict_budget(std::int64_t conflicts);
    [[nodiscard]] bool over_budget() const { return over_budget_; }

    /// `known` with the colours the search has taken away for good (before any decision), while
    /// no solution has been returned.
    [[nodiscard]] const ColourGrid& known() const { return known_; }
    [[nodiscard]] std::int64_t calls() const { return calls_; }
    [[nodiscard]] std::int64_t conflicts() const { return conflicts_; }
    [[nodiscard]] std::int64_t decisions() const { return decisions_; }
    /// Lines solved, or checked for a fit while explaining.
    [[nodiscard]] std::int64_t line_solves() const { return line_solves_; }

private:
    // A literal says that a cell has a colour (2 * variable + 1) or has it not (2 * variable).
    using Literal = std::int32_t;

    struct Reason {
        enum class Kind : std::uint8_t { None, Line, Clause, OneLeft, OtherTrue };
        Kind kind = Kind::None;
        std::int32_t index = 0;   // the line, the clause, the cell (OneLeft) or the true variable (OtherTrue)
        std::int32_t before = 0;  // Line: the trail's length when that line was solved
    };

    struct Clause {
        std::uint32_t start = 0;
        std::uint32_t size = 0;  // 0: the slot is free
        double activity = 0;
        std::int32_t glue = 0;
        bool learnt = false;
    };

    struct Watcher {
        std::int32_t clause = 0;
        Literal blocker = 0;
        std::uint32_t start = 0;
    };

    enum class Propagation { Fixpoint, Conflict, Stopped };

    // What cannot all hold: a line without arrangement, a clause, a cell without colour, or a
    // cell with two (`index` and `other` the two true variables).
    struct Conflict {
        enum class Kind : std::uint8_t { Line, Clause, NoColour, TwoColours };
        Kind kind = Kind::Line;
        std::int32_t index = 0;
        std::int32_t other = 0;
    };

    // Variables and literals.
    [[nodiscard]] std::int32_t variable(std::int32_t cell, std::int32_t colour) const {
        return cell * stride_ + colour;
    }
    [[nodiscard]] std::int32_t cell_of_variable(std::int32_t variable) const { return variable / stride_; }
    [[nodiscard]] std::int32_t colour_of_variable(std::int32_t variable) const { return variable % stride_; }
    [[nodiscard]] static Literal has(std::int32_t variable) { return 2 * variable + 1; }
    [[nodiscard]] static Literal has_not(std::int32_t variable) { return 2 * variable; }
    [[nodiscard]] static std::int32_t variable_of(Literal literal) { return literal >> 1; }
    [[nodiscard]] static bool positive(Literal literal) { return (literal & 1) != 0; }
    // 1 true, -1 false, 0 unassigned.
    [[nodiscard]] int truth(Literal literal) const;
    [[nodiscard]] std::int32_t level() const { return static_cast<std::int32_t>(level_start_.size()); }

    // Lines.
    [[nodiscard]] std::int32_t line_length(std::int32_t line) const { return line < height_ ? width_ : height_; }
    [[nodiscard]] std::int32_t cell_of(std::int32_t line, std::int32_t position) const {
        return line < height_ ? line * width_ + position : position * width_ + (line - height_);
    }
    [[nodiscard]] const ColourClue& clue_of(std::int32_t line) const;

    // Assignment and propagation.
    void assign(Literal literal, Reason reason, std::int32_t solved_line = -1);
    void enqueue(std::int32_t line);
    Propagation propagate(Conflict& conflict);
    bool propagate_cell(Literal now_true, Conflict& conflict);
    bool propagate_clauses(Literal now_true, Conflict& conflict);
    bool solve_line(std::int32_t line);
    void undo_to(std::int32_t target);
    [[nodiscard]] bool out_of_time();

    // Learning.
    void reason_literals(std::int32_t variable, std::vector<Literal>& out);
    void conflict_literals(const Conflict& conflict, std::vector<Literal>& out);
    // The true literals "cell has not colour" of `line`'s cells, assigned before trail position
    // `before`, that its clue needs to take `target` away (or, for -1, to have no arrangement).
    void explain_line(std::int32_t line, std::int32_t before, std::int32_t target, std::vector<Literal>& out);
    void gather_candidates(std::int32_t line, std::int32_t before, std::int32_t target);
    struct Candidate;
    void drop_cells(std::int32_t line, std::vector<Candidate>& kept);
    void needed_colours(std::int32_t line, const Candidate& each, std::vector<Literal>& out);
    // Where the explanation of `target` taken away by `line` is remembered; for -1, that of the
    // line's conflict. One found before serves again while its literals hold, before `before`.
    [[nodiscard]] std::size_t memory_slot(std::int32_t line, std::int32_t target) const;
    bool recall(std::size_t slot, std::int32_t before, std::vector<Literal>& out) const;
    [[nodiscard]] bool clue_does_without(std::int32_t line);
    std::int32_t analyze(const std::vector<Literal>& conflict);
    void minimize_learnt();
    void learn();
    std::int32_t add_clause(std::span<const Literal> literals, bool learnt, std::int32_t glue);
    [[nodiscard]] std::span<const Literal> literals_of(std::int32_t clause) const {
        const Clause& each = clauses_[static_cast<std::size_t>(clause)];
        return {arena_.data() + each.start + 1, each.size};
    }
    void compact_arena();
    void bump_cell(std::int32_t cell);
    void bump_clause(Clause& clause);
    void reduce_learnt();
    [[nodiscard]] bool locked(std::int32_t clause) const;

    // Decisions.
    void heap_insert(std::int32_t cell);
    void heap_up(std::size_t position);
    void heap_down(std::size_t position);
    std::int32_t pick_branch_cell();
    [[nodiscard]] std::int32_t pick_colour(std::int32_t cell) const;
    void keep_best_phase();

    // The search's steps.
    void start();
    std::optional<Outcome> resolve(const Conflict& conflict);
    void restart_and_reduce();
    void record_known();
    bool exclude();

    const ColourPuzzle& puzzle_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t line_count_;
    std::int32_t stride_;  // colours and the background: the variables of a cell
    Colours all_;
    std::optional<Deadline> deadline_;
    const StopRequest* stop_;
    ColourGrid known_;

    std::vector<Colours> domain_;  // each cell's colours not yet false
    std::vector<std::int8_t> value_;
    std::vector<std::int32_t> levels_;
    std::vector<Reason> reasons_;
    std::vector<std::int32_t> trail_position_;
    std::vector<std::uint64_t> assignment_;  // a number for each variable's present assignment
    std::uint64_t assignments_ = 0;
    std::vector<Literal> trail_;
    std::vector<std::int32_t> level_start_;
    std::size_t head_ = 0;  // trail entries whose cell rules and clauses were run

    LineQueue queue_;
    ColourLineSolver line_solver_;
    std::vector<Colours> line_cells_;
    std::vector<Colours> narrowed_;

    std::vector<Clause> clauses_;
    std::vector<Literal> arena_;
    std::vector<std::int32_t> free_clauses_;
    std::vector<std::vector<Watcher>> watchers_;
    double clause_increment_ = 1;
    std::int64_t learnt_count_ = 0;
    std::int64_t next_reduce_ = 0;

    std::vector<double> activity_;
    double activity_increment_ = 1;
    std::vector<std::int32_t> heap_;
    std::vector<std::int32_t> heap_position_;
    std::vector<std::int32_t> phase_;       // each cell's last colour, -1 for none
    std::vector<std::int32_t> best_phase_;  // each cell's colour in the longest trail reached
    std::size_t best_trail_ = 0;

    // Explanations of the colours lines took, made when first asked and kept while they hold.
    std::vector<std::vector<Literal>> explanations_;
    std::vector<std::uint64_t> explained_;
    // A cell of a line being explained: its latest removal's trail position, its position along
    // the line, and the colours taken from it.
    struct Candidate {
        std::int32_t latest = 0;
        std::int32_t position = 0;
        Colours taken = 0;
    };
    std::vector<Candidate> candidates_;
    std::vector<std::vector<Literal>> remembered_;

    // Conflict analysis.
    std::vector<std::uint8_t> seen_;
    std::vector<Literal> learnt_;
    std::vector<Literal> marked_;
    std::vector<Literal> scratch_;
    std::vector<Literal> conflict_;
    std::vector<std::int32_t> level_seen_;

    std::int64_t restart_index_ = 0;
    std::int64_t conflicts_until_restart_ = 0;
    bool started_ = false;
    bool excluded_any_ = false;
    bool exhausted_ = false;
    bool stopped_ = false;
    bool over_budget_ = false;
    std::int64_t conflict_budget_ = -1;
    std::int64_t calls_ = 0;
    std::int64_t conflicts_ = 0;
    std::int64_t decisions_ = 0;
    std::int64_t line_solves_ = 0;
};

}  // namespace nonogram::complete
