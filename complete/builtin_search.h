// The search of our own for what reasoning leaves open: conflict learning over the line solver.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "complete/line_cache.h"
#include "complete/line_queue.h"
#include "complete/line_solver.h"
#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::complete {

/// Finds solutions one after another, each new one different from those before, with nothing
/// but the line solver: the same answers as the SAT search, where no SAT solver is at hand.
///
/// It is a conflict-learning search whose constraints are whole lines instead of clauses.
/// Propagation solves every line with a newly fixed cell, as the reasoning does, and also runs
/// the clauses learnt so far. Each cell a line fixes is explained by the cells of that line
/// known before it was solved; when a line has no arrangement left, its known cells are the
/// conflict. From that the search learns, as a SAT solver does, a clause that cuts the cause
/// of the conflict out of the rest of the search (the first unique implication point), jumps
/// back to where that clause first applies, and goes on from there. Decisions take the cell
/// most involved in recent conflicts (VSIDS) with its value in the longest trail reached so
/// far (or else the value it had last; at first the value most of its lines' arrangements give
/// it), and the search restarts now and then (Luby's sequence), keeping what it learnt. On a
/// large grid, after its first 5000 conflicts, each decision looks ahead instead: of the eight
/// most active cells it takes the one whose two values, each propagated, fix the most cells in
/// all. At the start and after restarts, within a small share of its work, it probes every
/// open cell both ways with the clauses learnt so far. The learnt clauses are thinned out from
/// time to time, so memory stays within a bound.
///
/// Explanations are what make the learning work: each is shrunk to the known cells the clue
/// needs (see explain_line), which cuts the conflicts of the hard public puzzles by 5 to 20
/// times over explaining by every known cell of the line.
///
/// Not thread-safe; one search per thread. It holds no global state.
class BuiltinSearch {
public:
    /// Starts from the cells of `known`, which must be consistent with line solving (the
    /// reasoning's fixpoint, say). Lines with `enforced[line] == 0` (rows 0..H-1, then
    /// columns) are left out: any arrangement of their cells is allowed; an empty `enforced`
    /// enforces every line. The search stops when `deadline` passes or `stop` (may be null or
    /// empty; must outlive the search) says so, asked between line solves.
    BuiltinSearch(const Puzzle& puzzle, const Grid& known, std::vector<std::uint8_t> enforced,
                  std::optional<Deadline> deadline, const StopRequest* stop);

    enum class Outcome { Solution, NoSolution, TimedOut };

    /// Looks for a solution unlike every one returned before; on Solution, `solution` holds it.
    /// After TimedOut the search is over: every later call is TimedOut too.
    Outcome next(Grid& solution);

    /// Ends the search (as TimedOut, `over_budget` then true) once it has met this many
    /// conflicts in all its calls; no bound by default. A larger budget given after that lets
    /// the next call go on from where the search stopped, as one call with that budget would.
    void set_conflict_budget(std::int64_t conflicts);

    /// Before the first call: every open cell first tried Empty, no probing and no looking
    /// ahead, as the search started before it counted arrangements, probed and looked ahead, so
    /// that several searches at once (the race) take different ways through.
    void start_plain();
    [[nodiscard]] bool over_budget() const { return over_budget_; }

    /// `known` with, in addition, the cells the search has found to hold in every solution not
    /// yet returned (those it fixed before any decision).
    [[nodiscard]] const Grid& known() const { return known_; }

    [[nodiscard]] std::int64_t calls() const { return calls_; }
    [[nodiscard]] std::int64_t conflicts() const { return conflicts_; }
    [[nodiscard]] std::int64_t decisions() const { return decisions_; }
    /// Lines solved, or checked for a fit while explaining.
    [[nodiscard]] std::int64_t line_solves() const { return line_solves_; }
    /// Learnt clauses kept at present.
    [[nodiscard]] std::int64_t learnt_clauses() const { return learnt_count_; }
    /// Lines that fixed a cell or had no arrangement so far (1 each): no other line took part
    /// in what the search found.
    [[nodiscard]] const std::vector<std::uint8_t>& used_lines() const { return used_; }

private:
    // A literal says that a cell holds a value: 2 * cell + 1 for Filled, 2 * cell for Empty.
    using Literal = std::int32_t;

    struct Reason {
        enum class Kind : std::uint8_t { None, Line, Clause };
        Kind kind = Kind::None;
        std::int32_t index = 0;  // the line, or the clause
        std::int32_t before = 0;  // Line: the trail's length when that line was solved
    };

    // A clause's literals lie in `arena_`: its size at `start`, then the literals.
    struct Clause {
        std::uint32_t start = 0;
        std::uint32_t size = 0;  // 0: the slot is free
        double activity = 0;
        std::int32_t glue = 0;  // distinct decision levels among its literals when learnt
        bool learnt = false;
    };

    struct Watcher {
        std::int32_t clause = 0;
        Literal blocker = 0;      // some other literal of the clause: when true, nothing to do
        std::uint32_t start = 0;  // the clause's start in `arena_`, so as not to look the clause up
    };

    // What propagation found.
    enum class Propagation { Fixpoint, Conflict, Stopped };

    struct Conflict {
        Reason::Kind kind = Reason::Kind::Line;
        std::int32_t index = 0;
    };

    // Cells and lines.
    [[nodiscard]] std::int32_t line_length(std::int32_t line) const { return line < height_ ? width_ : height_; }
    [[nodiscard]] std::int32_t cell_of(std::int32_t line, std::int32_t position) const {
        return line < height_ ? line * width_ + position : position * width_ + (line - height_);
    }
    [[nodiscard]] const Clue& clue_of(std::int32_t line) const;
    [[nodiscard]] static Literal literal(std::int32_t cell, Cell value) {
        return 2 * cell + (value == Cell::Filled ? 1 : 0);
    }
    [[nodiscard]] static std::int32_t cell_of(Literal literal) { return literal >> 1; }
    [[nodiscard]] static Cell value_of(Literal literal) { return (literal & 1) != 0 ? Cell::Filled : Cell::Empty; }
    // 1 true, -1 false, 0 the cell is Unknown.
    [[nodiscard]] int truth(Literal literal) const;
    [[nodiscard]] std::int32_t level() const { return static_cast<std::int32_t>(level_start_.size()); }

    // The lines' word sets.
    void init_line_sets();
    [[nodiscard]] std::size_t words_of(std::int32_t line) const { return line < height_ ? row_words_ : column_words_; }
    [[nodiscard]] std::size_t set_offset(std::int32_t line) const;
    void set_in_lines(std::int32_t cell, Cell value, Cell was);

    // Assignment and propagation.
    void assign(std::int32_t cell, Cell value, Reason reason, std::int32_t solved_line);
    void enqueue(std::int32_t line);
    Propagation propagate(Conflict& conflict);
    bool propagate_clauses(Literal now_true, Conflict& conflict);
    bool solve_line(std::int32_t line);
    void undo_to(std::int32_t target);
    [[nodiscard]] bool out_of_time();

    // Learning.
    void reason_cells(const Reason& reason, std::int32_t cell, std::vector<std::int32_t>& out);
    void conflict_cells(const Conflict& conflict, std::vector<std::int32_t>& out);
    // The cells of `line` known before trail position `before` that its clue needs to force
    // `cell` (or, for cell -1, to have no arrangement): as few as leaving them out one by one
    // finds, the latest first.
    void explain_line(std::int32_t line, std::int32_t before, std::int32_t cell, std::vector<std::int32_t>& out);
    void known_before(std::int32_t line, std::int32_t before, std::int32_t cell);
    void shrink_explanation(std::int32_t line, std::vector<std::int32_t>& out);
    // The level of the conflict's latest cell; keeps the conflict's cells for `analyze`.
    [[nodiscard]] std::size_t memory_slot(std::int32_t line, std::int32_t cell) const;
    bool recall(std::size_t slot, std::int32_t before, std::vector<std::int32_t>& out) const;
    std::int32_t conflict_level(const Conflict& conflict);
    std::int32_t analyze(const Conflict& conflict);
    void minimize_learnt();
    void learn();
    std::int32_t add_clause(std::span<const Literal> literals, bool learnt, std::int32_t glue);
    [[nodiscard]] std::span<Literal> literals_of(std::int32_t clause) {
        const Clause& each = clauses_[static_cast<std::size_t>(clause)];
        return {arena_.data() + each.start + 1, each.size};
    }
    [[nodiscard]] std::span<const Literal> literals_of(std::int32_t clause) const {
        const Clause& each = clauses_[static_cast<std::size_t>(clause)];
        return {arena_.data() + each.start + 1, each.size};
    }
    // Moves the clauses in use to the front of `arena_`, and their watchers with them.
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
    std::int32_t look_ahead(std::optional<Outcome>& ended);
    void keep_best_phase();
    void count_phases();

    // Probing at the root.
    enum class Probe { Holds, Refuted, Ended };
    Probe probe_value(std::int32_t cell, Cell value, std::optional<Outcome>& ended);
    std::optional<Outcome> probe_root();
    std::optional<Outcome> fix_agreed(std::size_t implied_from);
    [[nodiscard]] bool probe_within_share() const;
    [[nodiscard]] bool probe_part_within(std::int64_t part_solves) const;
    // The mark of a cell fixed in the present round of probing, with its value.
    [[nodiscard]] std::int64_t probe_mark(std::size_t cell) const {
        return 2 * probe_round_ + (values_[cell] == Cell::Filled ? 1 : 0);
    }

    // The search's steps.
    std::optional<Outcome> resolve(const Conflict& conflict);
    void restart_and_reduce();
    bool between_decisions(std::optional<Outcome>& ended);

    // Solutions.
    void record_known();
    bool exclude();

    const Puzzle& puzzle_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t line_count_;
    std::vector<std::uint8_t> enforced_;
    std::vector<std::uint8_t> used_;
    std::optional<Deadline> deadline_;
    const StopRequest* stop_;
    Grid known_;
    std::vector<std::int32_t> open_cells_;  // the cells Unknown at the start

    std::vector<Cell> values_;
    std::vector<std::int8_t> literal_truth_;  // by literal: 1 true, -1 false, 0 its cell Unknown
    std::vector<std::int32_t> levels_;
    std::vector<Reason> reasons_;
    std::vector<std::int32_t> trail_;
    std::vector<std::int32_t> trail_position_;
    std::vector<std::int32_t> level_start_;  // trail length at each decision
    std::size_t clause_head_ = 0;            // trail entries whose clause watchers were visited

    LineQueue queue_;
    LineSolver line_solver_;
    LineCache line_cache_;
    // Each line's cells as the line solver's word sets (can be empty, then can be filled),
    // kept as cells are fixed and freed: rows first, then columns.
    std::vector<LineWord> line_sets_;
    std::size_t row_words_ = 0;
    std::size_t column_words_ = 0;
    std::vector<LineWord> scratch_sets_;

    std::vector<Clause> clauses_;
    std::vector<Literal> arena_;
    std::vector<std::int32_t> free_clauses_;
    std::vector<std::vector<Watcher>> watchers_;  // by literal: the clauses to visit when it turns true
    double clause_increment_ = 1;
    std::int64_t learnt_count_ = 0;
    std::int64_t next_reduce_ = 0;

    std::vector<double> activity_;
    double activity_increment_ = 1;
    std::vector<std::int32_t> heap_;           // cells by activity, the highest first
    std::vector<std::int32_t> heap_position_;  // -1 when not in the heap
    std::vector<Cell> phase_;       // each cell's last value
    std::vector<Cell> best_phase_;  // the values of the longest trail reached
    std::size_t best_trail_ = 0;

    // Explanations of the cells lines fixed, made when first asked and kept while the cell is.
    std::vector<std::vector<std::int32_t>> explanations_;
    std::vector<std::uint64_t> explained_;   // the assignment each explanation belongs to
    std::vector<std::uint64_t> assignment_;  // a number for each cell's present assignment, never reused
    std::uint64_t assignments_ = 0;
    std::vector<std::int32_t> candidates_;
    std::vector<std::uint64_t> candidate_keys_;
    // The last explanation found for each cell, line and value, and for each line's conflict,
    // as literals (see memory_slot).
    std::vector<std::vector<Literal>> remembered_;

    // Conflict analysis.
    std::vector<std::uint8_t> seen_;
    std::vector<Literal> learnt_;
    std::vector<Literal> marked_;  // the learnt literals as analysis left them, to clear their marks
    std::vector<std::int32_t> cells_;
    std::vector<std::int32_t> conflict_cells_;
    std::vector<std::int32_t> level_seen_;

    bool probing_ = false;  // a large search: it probes at the start and after each restart
    bool probe_due_ = false;
    std::int64_t probe_solves_ = 0;
    std::int64_t probe_round_ = 0;
    bool probe_paused_ = false;     // the round under way waits for a restart
    std::int64_t probe_next_ = -1;  // the next of `open_cells_` to probe in the present round; -1: none under way
    std::vector<std::int64_t> probe_mark_;
    bool looking_ahead_ = false;  // a large search: in time it decides on the best of a few cells tried both ways
    std::vector<std::int32_t> look_cells_;
    std::vector<Literal> agreed_;  // 2 * round + 1 if filled: what the round's first value fixed
    std::int64_t restart_index_ = 0;
    std::int64_t conflicts_until_restart_ = 0;
    bool excluded_any_ = false;
    bool exhausted_ = false;
    bool stopped_ = false;
    bool over_budget_ = false;
    bool resumed_ = false;  // the next call goes on with the call the budget stopped
    std::int64_t conflict_budget_ = -1;  // negative: none
    std::int64_t calls_ = 0;
    std::int64_t conflicts_ = 0;
    std::int64_t decisions_ = 0;
    std::int64_t line_solves_ = 0;
};

}  // namespace nonogram::complete
