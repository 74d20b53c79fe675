// Conflict learning over the colour line solver: propagation, explanations, analysis, decisions,
// restarts and solutions, on one variable per cell and colour.
#include "complete/colour_search.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

namespace nonogram::complete {
namespace {

// As the black-and-white search's (builtin_search.cpp), where they are explained.
constexpr double activity_decay = 0.95;
constexpr double clause_decay = 0.999;
constexpr double rescale_above = 1e100;
constexpr std::int64_t restart_unit = 64;
constexpr std::int64_t first_reduce = 2000;
constexpr std::int64_t reduce_step = 500;
constexpr std::int64_t most_learnt = 50000;
constexpr std::size_t kept_size = 2;
constexpr std::int32_t kept_glue = 2;
constexpr std::size_t explain_chunk = 4;

std::int64_t luby(std::int64_t x) {
    std::int64_t size = 1;
    std::int64_t power = 0;
    while (size < x + 1) {
        ++power;
        size = 2 * size + 1;
    }
    while (size - 1 != x) {
        size = (size - 1) / 2;
        --power;
        x %= size;
    }
    return std::int64_t{1} << power;
}

}  // namespace

ColourSearch::ColourSearch(const ColourPuzzle& puzzle, const ColourGrid& known, std::optional<Deadline> deadline,
                           const StopRequest* stop)
    : puzzle_(puzzle),
      width_(puzzle.width()),
      height_(puzzle.height()),
      line_count_(width_ + height_),
      stride_(puzzle.colour_count() + 1),
      all_(puzzle.all_colours()),
      deadline_(deadline),
      stop_(stop != nullptr && *stop ? stop : nullptr),
      known_(known) {
    const auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    const std::size_t variables = cells * static_cast<std::size_t>(stride_);
    if (known_.width() != width_ || known_.height() != height_) known_ = ColourGrid(width_, height_, all_);
    domain_.assign(cells, all_);
    value_.assign(variables, 0);
    levels_.assign(variables, 0);
    reasons_.assign(variables, Reason{});
    trail_position_.assign(variables, 0);
    assignment_.assign(variables, 0);
    explained_.assign(variables, 0);
    explanations_.resize(variables);
    remembered_.resize(2 * variables + static_cast<std::size_t>(line_count_));
    seen_.assign(variables, 0);
    watchers_.resize(2 * variables);
    trail_.reserve(variables);
    queue_ = LineQueue(static_cast<std::size_t>(line_count_));
    activity_.assign(cells, 0);
    heap_position_.assign(cells, -1);
    phase_.assign(cells, -1);
    best_phase_.assign(cells, -1);
    level_seen_.assign(variables + 1, -1);
    conflicts_until_restart_ = restart_unit;
    next_reduce_ = first_reduce;
}

int ColourSearch::truth(Literal literal) const {
    const std::int8_t value = value_[static_cast<std::size_t>(variable_of(literal))];
    if (value == 0) return 0;
    return (value > 0) == positive(literal) ? 1 : -1;
}

const ColourClue& ColourSearch::clue_of(std::int32_t line) const {
    return line < height_ ? puzzle_.rows()[static_cast<std::size_t>(line)]
                          : puzzle_.columns()[static_cast<std::size_t>(line - height_)];
}

bool ColourSearch::out_of_time() {
    if ((deadline_ && std::chrono::steady_clock::now() >= *deadline_) || (stop_ != nullptr && (*stop_)()))
        stopped_ = true;
    return stopped_;
}

// ---- Assignment and propagation

void ColourSearch::assign(Literal literal, Reason reason, std::int32_t solved_line) {
    const std::int32_t var = variable_of(literal);
    const auto at = static_cast<std::size_t>(var);
    value_[at] = positive(literal) ? 1 : -1;
    levels_[at] = level();
    reasons_[at] = reason;
    trail_position_[at] = static_cast<std::int32_t>(trail_.size());
    assignment_[at] = ++assignments_;
    trail_.push_back(literal);
    if (positive(literal)) return;
    // A colour taken away narrows the cell: its lines look again, but the one that took it.
    const std::int32_t cell = cell_of_variable(var);
    domain_[static_cast<std::size_t>(cell)] &= ~colour_bit(colour_of_variable(var));
    const std::int32_t row = cell / width_;
    const std::int32_t column = height_ + cell % width_;
    if (row != solved_line) enqueue(row);
    if (column != solved_line) enqueue(column);
}

void ColourSearch::enqueue(std::int32_t line) { queue_.push(line); }

// A true "cell has c" takes every other colour away; a colour taken away leaves the cell without
// colour (a conflict) or with one, which it then has.
bool ColourSearch::propagate_cell(Literal now_true, Conflict& conflict) {
    const std::int32_t var = variable_of(now_true);
    const std::int32_t cell = cell_of_variable(var);
    if (positive(now_true)) {
        for (std::int32_t colour = 0; colour < stride_; ++colour) {
            const std::int32_t other = variable(cell, colour);
            if (other == var) continue;
            const int t = truth(has(other));
            if (t == 1) {
                conflict = Conflict{Conflict::Kind::TwoColours, var, other};
                return false;
            }
            if (t == 0) assign(has_not(other), Reason{Reason::Kind::OtherTrue, var, 0});
        }
        return true;
    }
    const Colours left = domain_[static_cast<std::size_t>(cell)];
    if (left == 0) {
        conflict = Conflict{Conflict::Kind::NoColour, cell, 0};
        return false;
    }
    if (decided(left)) {
        const std::int32_t only = variable(cell, colour_of(left));
        if (truth(has(only)) == 0) assign(has(only), Reason{Reason::Kind::OneLeft, cell, 0});
    }
    return true;
}

bool ColourSearch::propagate_clauses(Literal now_true, Conflict& conflict) {
    std::vector<Watcher>& watchers = watchers_[static_cast<std::size_t>(now_true)];
    const Literal now_false = now_true ^ 1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < watchers.size(); ++i) {
        const Watcher watcher = watchers[i];
        if (truth(watcher.blocker) == 1) {
            watchers[kept++] = watcher;
            continue;
        }
        Literal* const literals = arena_.data() + watcher.start + 1;
        const auto size = static_cast<std::size_t>(arena_[watcher.start]);
        if (literals[0] == now_false) std::swap(literals[0], literals[1]);
        const Literal first = literals[0];
        if (first != watcher.blocker && truth(first) == 1) {
            watchers[kept++] = Watcher{watcher.clause, first, watcher.start};
            continue;
        }
        bool moved = false;
        for (std::size_t k = 2; k < size; ++k) {
            if (truth(literals[k]) == -1) continue;
            literals[1] = literals[k];
            literals[k] = now_false;
            watchers_[static_cast<std::size_t>(literals[1] ^ 1)].push_back(
                Watcher{watcher.clause, first, watcher.start});
            moved = true;
            break;
        }
        if (moved) continue;
        watchers[kept++] = watcher;
        if (truth(first) == -1) {
            for (std::size_t rest = i + 1; rest < watchers.size(); ++rest) watchers[kept++] = watchers[rest];
            watchers.resize(kept);
            conflict = Conflict{Conflict::Kind::Clause, watcher.clause, 0};
            return false;
        }
        assign(first, Reason{Reason::Kind::Clause, watcher.clause, 0});
    }
    watchers.resize(kept);
    return true;
}

bool ColourSearch::solve_line(std::int32_t line) {
    const auto length = static_cast<std::size_t>(line_length(line));
    line_cells_.resize(length);
    for (std::size_t p = 0; p < length; ++p) {
        line_cells_[p] = domain_[static_cast<std::size_t>(cell_of(line, static_cast<std::int32_t>(p)))];
    }
    narrowed_ = line_cells_;
    if (!line_solver_.solve(clue_of(line), narrowed_)) return false;
    const Reason reason{Reason::Kind::Line, line, static_cast<std::int32_t>(trail_.size())};
    for (std::size_t p = 0; p < length; ++p) {
        for (Colours gone = line_cells_[p] & ~narrowed_[p]; gone != 0; gone &= gone - 1) {
            const std::int32_t cell = cell_of(line, static_cast<std::int32_t>(p));
            assign(has_not(variable(cell, colour_of(gone & (~gone + 1)))), reason, line);
        }
    }
    return true;
}

ColourSearch::Propagation ColourSearch::propagate(Conflict& conflict) {
    for (;;) {
        while (head_ < trail_.size()) {
            const Literal now_true = trail_[head_++];
            if (!propagate_cell(now_true, conflict) || !propagate_clauses(now_true, conflict)) {
                queue_.clear();
                return Propagation::Conflict;
            }
        }
        if (queue_.empty()) return Propagation::Fixpoint;
        const std::int32_t line = queue_.pop();
        if ((++line_solves_ & 15) == 0 && out_of_time()) {
            queue_.clear();
            return Propagation::Stopped;
        }
        if (!solve_line(line)) {
            conflict = Conflict{Conflict::Kind::Line, line, 0};
            queue_.clear();
            return Propagation::Conflict;
        }
    }
}

void ColourSearch::undo_to(std::int32_t target) {
    if (level() <= target) return;
    const auto mark = static_cast<std::size_t>(level_start_[static_cast<std::size_t>(target)]);
    while (trail_.size() > mark) {
        const Literal literal = trail_.back();
        trail_.pop_back();
        const std::int32_t var = variable_of(literal);
        const std::int32_t cell = cell_of_variable(var);
        value_[static_cast<std::size_t>(var)] = 0;
        if (positive(literal)) {
            phase_[static_cast<std::size_t>(cell)] = colour_of_variable(var);
        } else {
            domain_[static_cast<std::size_t>(cell)] |= colour_bit(colour_of_variable(var));
        }
        if (heap_position_[static_cast<std::size_t>(cell)] < 0) heap_insert(cell);
    }
    level_start_.resize(static_cast<std::size_t>(target));
    head_ = std::min(head_, trail_.size());
}

// ---- Learning

// The true literals that made `variable` take its value.
void ColourSearch::reason_literals(std::int32_t variable_index, std::vector<Literal>& out) {
    const auto at = static_cast<std::size_t>(variable_index);
    const Reason& reason = reasons_[at];
    const std::int32_t cell = cell_of_variable(variable_index);
    switch (reason.kind) {
        case Reason::Kind::None: return;
        case Reason::Kind::OtherTrue: out.push_back(has(reason.index)); return;
        case Reason::Kind::OneLeft:
            for (std::int32_t colour = 0; colour < stride_; ++colour) {
                const std::int32_t other = variable(cell, colour);
                if (other != variable_index) out.push_back(has_not(other));
            }
            return;
        case Reason::Kind::Clause:
            for (const Literal each : literals_of(reason.index)) {
                if (variable_of(each) != variable_index) out.push_back(each ^ 1);
            }
            return;
        case Reason::Kind::Line: break;
    }
    if (explained_[at] != assignment_[at]) {
        explanations_[at].clear();
        explain_line(reason.index, reason.before, variable_index, explanations_[at]);
        explained_[at] = assignment_[at];
    }
    out.insert(out.end(), explanations_[at].begin(), explanations_[at].end());
}

void ColourSearch::conflict_literals(const Conflict& conflict, std::vector<Literal>& out) {
    switch (conflict.kind) {
        case Conflict::Kind::Clause:
            for (const Literal each : literals_of(conflict.index)) out.push_back(each ^ 1);
            return;
        case Conflict::Kind::NoColour:
            for (std::int32_t colour = 0; colour < stride_; ++colour)
                out.push_back(has_not(variable(conflict.index, colour)));
            return;
        case Conflict::Kind::TwoColours:
            out.push_back(has(conflict.index));
            out.push_back(has(conflict.other));
            return;
        case Conflict::Kind::Line: break;
    }
    explain_line(conflict.index, static_cast<std::int32_t>(trail_.size()), -1, out);
}

// True when the line's clue has no arrangement in `line_cells_` (with `narrowed_` unused).
bool ColourSearch::clue_does_without(std::int32_t line) {
    ++line_solves_;
    return !line_solver_.fits(clue_of(line), line_cells_);
}

std::size_t ColourSearch::memory_slot(std::int32_t line, std::int32_t target) const {
    if (target < 0) return remembered_.size() - static_cast<std::size_t>(line_count_) + static_cast<std::size_t>(line);
    return 2 * static_cast<std::size_t>(target) + (line < height_ ? 0 : 1);
}

bool ColourSearch::recall(std::size_t slot, std::int32_t before, std::vector<Literal>& out) const {
    const std::vector<Literal>& remembered = remembered_[slot];
    if (remembered.empty()) return false;
    for (const Literal each : remembered) {
        const auto at = static_cast<std::size_t>(variable_of(each));
        if (truth(each) != 1 || trail_position_[at] >= before) return false;
    }
    out.insert(out.end(), remembered.begin(), remembered.end());
    return true;
}

// The cells of the line with colours taken before `before`, each with those colours, the
// latest first; the line as they leave it in `line_cells_`, the target's cell with the target's
// colour alone (what else it lost does not matter).
void ColourSearch::gather_candidates(std::int32_t line, std::int32_t before, std::int32_t target) {
    const auto length = static_cast<std::size_t>(line_length(line));
    line_cells_.assign(length, all_);
    candidates_.clear();
    const std::int32_t target_cell = target >= 0 ? cell_of_variable(target) : -1;
    for (std::size_t p = 0; p < length; ++p) {
        const std::int32_t cell = cell_of(line, static_cast<std::int32_t>(p));
        if (cell == target_cell) {
            line_cells_[p] = colour_bit(colour_of_variable(target));
            continue;
        }
        Colours taken = 0;
        std::int32_t latest = -1;
        for (std::int32_t colour = 0; colour < stride_; ++colour) {
            const auto at = static_cast<std::size_t>(variable(cell, colour));
            if (value_[at] >= 0 || trail_position_[at] >= before) continue;
            taken |= colour_bit(colour);
            latest = std::max(latest, trail_position_[at]);
        }
        if (taken == 0) continue;
        line_cells_[p] &= ~taken;
        candidates_.push_back(Candidate{latest, static_cast<std::int32_t>(p), taken});
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& a, const Candidate& b) { return a.latest > b.latest; });
}

// Cells a few at a time first, then one by one: a cell whose colours the clue does without is
// left out whole, the others go to `kept`. Past the deadline every cell left is kept: a longer
// explanation, still a true one.
void ColourSearch::drop_cells(std::int32_t line, std::vector<Candidate>& kept) {
    const auto give_back = [&](const Candidate& each) {
        line_cells_[static_cast<std::size_t>(each.position)] |= each.taken;
    };
    const auto take_again = [&](const Candidate& each) {
        line_cells_[static_cast<std::size_t>(each.position)] &= ~each.taken;
    };
    for (std::size_t i = 0; i < candidates_.size();) {
        const std::size_t end = std::min(candidates_.size(), i + explain_chunk);
        if (stopped_ || ((line_solves_ & 15) == 0 && out_of_time())) {
            kept.insert(kept.end(), candidates_.begin() + static_cast<std::ptrdiff_t>(i), candidates_.end());
            return;
        }
        if (end - i > 1) {
            for (std::size_t j = i; j < end; ++j) give_back(candidates_[j]);
            if (clue_does_without(line)) {
                i = end;
                continue;
            }
            for (std::size_t j = i; j < end; ++j) take_again(candidates_[j]);
        }
        for (; i < end; ++i) {
            give_back(candidates_[i]);
            if (!clue_does_without(line)) {
                take_again(candidates_[i]);
                kept.push_back(candidates_[i]);
            }
        }
    }
}

// Of a cell kept, each colour on its own: the literals of those the clue needs, into `out`.
void ColourSearch::needed_colours(std::int32_t line, const Candidate& each, std::vector<Literal>& out) {
    Colours needed = each.taken;
    Colours& cell_colours = line_cells_[static_cast<std::size_t>(each.position)];
    if (std::popcount(each.taken) > 1 && !stopped_) {
        for (Colours left = each.taken; left != 0; left &= left - 1) {
            const Colours one = left & (~left + 1);
            cell_colours |= one;
            if (clue_does_without(line)) {
                needed &= ~one;
            } else {
                cell_colours &= ~one;
            }
        }
    }
    const std::int32_t cell = cell_of(line, each.position);
    for (Colours left = needed; left != 0; left &= left - 1)
        out.push_back(has_not(variable(cell, colour_of(left & (~left + 1)))));
}

void ColourSearch::explain_line(std::int32_t line, std::int32_t before, std::int32_t target,
                                std::vector<Literal>& out) {
    const std::size_t slot = memory_slot(line, target);
    if (recall(slot, before, out)) return;
    const std::size_t out_start = out.size();
    gather_candidates(line, before, target);
    std::vector<Candidate> kept;
    drop_cells(line, kept);
    for (const Candidate& each : kept) needed_colours(line, each, out);
    remembered_[slot].assign(out.begin() + static_cast<std::ptrdiff_t>(out_start), out.end());
}

// The first unique implication point, as BuiltinSearch::analyze finds it, over the true literals
// of `conflict`. `learnt_` gets the clause, the asserted literal first; returns the level to
// jump back to.
std::int32_t ColourSearch::analyze(const std::vector<Literal>& conflict) {
    learnt_.assign(1, 0);
    scratch_.assign(conflict.begin(), conflict.end());
    std::int32_t pending = 0;
    std::size_t index = trail_.size();
    Literal point = 0;
    for (;;) {
        for (const Literal each : scratch_) {
            const auto at = static_cast<std::size_t>(variable_of(each));
            if (seen_[at] != 0 || levels_[at] == 0) continue;
            seen_[at] = 1;
            bump_cell(cell_of_variable(variable_of(each)));
            if (levels_[at] == level()) {
                ++pending;
            } else {
                learnt_.push_back(each ^ 1);
            }
        }
        do {
            --index;
        } while (seen_[static_cast<std::size_t>(variable_of(trail_[index]))] == 0);
        point = trail_[index];
        seen_[static_cast<std::size_t>(variable_of(point))] = 0;
        if (--pending == 0) break;
        const Reason& reason = reasons_[static_cast<std::size_t>(variable_of(point))];
        if (reason.kind == Reason::Kind::Clause) bump_clause(clauses_[static_cast<std::size_t>(reason.index)]);
        scratch_.clear();
        reason_literals(variable_of(point), scratch_);
    }
    learnt_[0] = point ^ 1;
    minimize_learnt();
    std::int32_t back = 0;
    for (std::size_t i = 1; i < learnt_.size(); ++i) {
        const std::int32_t at_level = levels_[static_cast<std::size_t>(variable_of(learnt_[i]))];
        if (at_level > back) {
            back = at_level;
            std::swap(learnt_[1], learnt_[i]);
        }
    }
    return back;
}

void ColourSearch::minimize_learnt() {
    marked_.assign(learnt_.begin() + 1, learnt_.end());
    std::size_t kept = 1;
    for (std::size_t i = 1; i < learnt_.size(); ++i) {
        const std::int32_t var = variable_of(learnt_[i]);
        bool implied = reasons_[static_cast<std::size_t>(var)].kind != Reason::Kind::None;
        if (implied) {
            scratch_.clear();
            reason_literals(var, scratch_);
            for (const Literal other : scratch_) {
                const auto at = static_cast<std::size_t>(variable_of(other));
                if (seen_[at] == 0 && levels_[at] != 0) {
                    implied = false;
                    break;
                }
            }
        }
        if (!implied) learnt_[kept++] = learnt_[i];
    }
    for (const Literal each : marked_) seen_[static_cast<std::size_t>(variable_of(each))] = 0;
    learnt_.resize(kept);
}

void ColourSearch::learn() {
    const Literal asserted = learnt_[0];
    if (learnt_.size() == 1) {
        assign(asserted, Reason{});
        return;
    }
    std::int32_t glue = 0;
    const auto stamp = static_cast<std::int32_t>(conflicts_ & 0x3fffffff);
    for (const Literal each : learnt_) {
        const auto at_level = static_cast<std::size_t>(levels_[static_cast<std::size_t>(variable_of(each))]);
        if (level_seen_[at_level] == stamp) continue;
        level_seen_[at_level] = stamp;
        ++glue;
    }
    const std::int32_t clause = add_clause(learnt_, true, glue);
    assign(asserted, Reason{Reason::Kind::Clause, clause, 0});
}

std::int32_t ColourSearch::add_clause(std::span<const Literal> literals, bool learnt, std::int32_t glue) {
    std::int32_t index = 0;
    if (free_clauses_.empty()) {
        index = static_cast<std::int32_t>(clauses_.size());
        clauses_.emplace_back();
    } else {
        index = free_clauses_.back();
        free_clauses_.pop_back();
    }
    Clause& clause = clauses_[static_cast<std::size_t>(index)];
    clause.start = static_cast<std::uint32_t>(arena_.size());
    clause.size = static_cast<std::uint32_t>(literals.size());
    arena_.push_back(static_cast<Literal>(literals.size()));
    arena_.insert(arena_.end(), literals.begin(), literals.end());
    clause.activity = 0;
    clause.glue = glue;
    clause.learnt = learnt;
    if (learnt) {
        ++learnt_count_;
        bump_clause(clause);
    }
    watchers_[static_cast<std::size_t>(literals[0] ^ 1)].push_back(Watcher{index, literals[1], clause.start});
    watchers_[static_cast<std::size_t>(literals[1] ^ 1)].push_back(Watcher{index, literals[0], clause.start});
    return index;
}

void ColourSearch::bump_cell(std::int32_t cell) {
    const auto at = static_cast<std::size_t>(cell);
    activity_[at] += activity_increment_;
    if (activity_[at] > rescale_above) {
        for (double& each : activity_) each /= rescale_above;
        activity_increment_ /= rescale_above;
    }
    if (heap_position_[at] >= 0) heap_up(static_cast<std::size_t>(heap_position_[at]));
}

void ColourSearch::bump_clause(Clause& clause) {
    if (!clause.learnt) return;
    clause.activity += clause_increment_;
    if (clause.activity > rescale_above) {
        for (Clause& each : clauses_) each.activity /= rescale_above;
        clause_increment_ /= rescale_above;
    }
}

bool ColourSearch::locked(std::int32_t clause) const {
    const auto var = static_cast<std::size_t>(variable_of(literals_of(clause)[0]));
    return value_[var] != 0 && reasons_[var].kind == Reason::Kind::Clause && reasons_[var].index == clause;
}

void ColourSearch::reduce_learnt() {
    const bool over = learnt_count_ >= most_learnt;
    std::vector<std::int32_t> candidates;
    for (std::size_t i = 0; i < clauses_.size(); ++i) {
        const Clause& clause = clauses_[i];
        if (!clause.learnt) continue;
        if (!over && (clause.size <= kept_size || clause.glue <= kept_glue)) continue;
        if (locked(static_cast<std::int32_t>(i))) continue;
        candidates.push_back(static_cast<std::int32_t>(i));
    }
    std::sort(candidates.begin(), candidates.end(), [this](std::int32_t a, std::int32_t b) {
        return clauses_[static_cast<std::size_t>(a)].activity < clauses_[static_cast<std::size_t>(b)].activity;
    });
    candidates.resize(candidates.size() / 2);
    if (candidates.empty()) return;
    for (const std::int32_t index : candidates) {
        Clause& clause = clauses_[static_cast<std::size_t>(index)];
        clause.size = 0;
        clause.learnt = false;
        free_clauses_.push_back(index);
        --learnt_count_;
    }
    compact_arena();
}

void ColourSearch::compact_arena() {
    std::vector<Literal> kept;
    kept.reserve(arena_.size());
    for (Clause& clause : clauses_) {
        if (clause.size == 0) continue;
        const auto from = arena_.begin() + clause.start;
        clause.start = static_cast<std::uint32_t>(kept.size());
        kept.insert(kept.end(), from, from + clause.size + 1);
    }
    arena_ = std::move(kept);
    for (std::vector<Watcher>& watchers : watchers_) {
        std::size_t left = 0;
        for (const Watcher& watcher : watchers) {
            const Clause& clause = clauses_[static_cast<std::size_t>(watcher.clause)];
            if (clause.size == 0) continue;
            watchers[left++] = Watcher{watcher.clause, watcher.blocker, clause.start};
        }
        watchers.resize(left);
    }
}

// ---- Decisions

void ColourSearch::heap_insert(std::int32_t cell) {
    heap_position_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(heap_.size());
    heap_.push_back(cell);
    heap_up(heap_.size() - 1);
}

void ColourSearch::heap_up(std::size_t position) {
    const std::int32_t cell = heap_[position];
    const double activity = activity_[static_cast<std::size_t>(cell)];
    while (position > 0) {
        const std::size_t parent = (position - 1) / 2;
        if (activity_[static_cast<std::size_t>(heap_[parent])] >= activity) break;
        heap_[position] = heap_[parent];
        heap_position_[static_cast<std::size_t>(heap_[position])] = static_cast<std::int32_t>(position);
        position = parent;
    }
    heap_[position] = cell;
    heap_position_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(position);
}

void ColourSearch::heap_down(std::size_t position) {
    const std::int32_t cell = heap_[position];
    const double activity = activity_[static_cast<std::size_t>(cell)];
    for (;;) {
        std::size_t child = 2 * position + 1;
        if (child >= heap_.size()) break;
        if (child + 1 < heap_.size() &&
            activity_[static_cast<std::size_t>(heap_[child + 1])] > activity_[static_cast<std::size_t>(heap_[child])]) {
            ++child;
        }
        if (activity_[static_cast<std::size_t>(heap_[child])] <= activity) break;
        heap_[position] = heap_[child];
        heap_position_[static_cast<std::size_t>(heap_[position])] = static_cast<std::int32_t>(position);
        position = child;
    }
    heap_[position] = cell;
    heap_position_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(position);
}

std::int32_t ColourSearch::pick_branch_cell() {
    while (!heap_.empty()) {
        const std::int32_t top = heap_.front();
        heap_position_[static_cast<std::size_t>(top)] = -1;
        const std::int32_t last = heap_.back();
        heap_.pop_back();
        if (!heap_.empty()) {
            heap_[0] = last;
            heap_position_[static_cast<std::size_t>(last)] = 0;
            heap_down(0);
        }
        if (!decided(domain_[static_cast<std::size_t>(top)])) return top;
    }
    return -1;
}

std::int32_t ColourSearch::pick_colour(std::int32_t cell) const {
    const Colours options = domain_[static_cast<std::size_t>(cell)];
    for (const std::int32_t wanted :
         {best_phase_[static_cast<std::size_t>(cell)], phase_[static_cast<std::size_t>(cell)]}) {
        if (wanted >= 0 && (options & colour_bit(wanted)) != 0) return wanted;
    }
    if ((options & colour_bit(0)) != 0) return 0;
    return colour_of(options & (~options + 1));
}

// The longest trail reached is the nearest the search has come to a solution: its colours steer
// the decisions after it, across restarts, until a longer one is reached.
void ColourSearch::keep_best_phase() {
    if (trail_.size() <= best_trail_) return;
    best_trail_ = trail_.size();
    for (const Literal literal : trail_) {
        if (positive(literal)) {
            const std::int32_t var = variable_of(literal);
            best_phase_[static_cast<std::size_t>(cell_of_variable(var))] = colour_of_variable(var);
        }
    }
}

// ---- The search's steps

void ColourSearch::record_known() {
    if (excluded_any_) return;
    for (std::size_t cell = 0; cell < domain_.size(); ++cell) {
        Colours kept = all_;
        for (std::int32_t colour = 0; colour < stride_; ++colour) {
            const auto at = static_cast<std::size_t>(variable(static_cast<std::int32_t>(cell), colour));
            if (value_[at] != 0 && levels_[at] == 0) {
                kept = value_[at] > 0 ? kept & colour_bit(colour) : kept & ~colour_bit(colour);
            }
        }
        known_.cells()[cell] &= kept;
    }
}

// Every later solution differs in some decision from the one just found (every other assignment
// followed from the decisions and what every solution not yet excluded satisfies): the clause of
// the decisions' opposites; false when there was none, so that no other solution is left.
bool ColourSearch::exclude() {
    std::vector<Literal> literals;
    for (const std::int32_t start : level_start_) literals.push_back(trail_[static_cast<std::size_t>(start)] ^ 1);
    undo_to(0);
    excluded_any_ = true;
    if (literals.empty()) return false;
    if (literals.size() == 1) {
        assign(literals[0], Reason{});
        return true;
    }
    add_clause(literals, false, 0);
    return true;
}

std::optional<ColourSearch::Outcome> ColourSearch::resolve(const Conflict& conflict) {
    ++conflicts_;
    keep_best_phase();
    conflict_.clear();
    conflict_literals(conflict, conflict_);
    if (conflict.kind == Conflict::Kind::Clause) bump_clause(clauses_[static_cast<std::size_t>(conflict.index)]);
    // The conflict lies at the level of its latest literal: normally the last one.
    std::int32_t at = 0;
    for (const Literal each : conflict_) at = std::max(at, levels_[static_cast<std::size_t>(variable_of(each))]);
    if (at == 0) {
        exhausted_ = true;
        record_known();
        return Outcome::NoSolution;
    }
    undo_to(at);
    undo_to(analyze(conflict_));
    learn();
    activity_increment_ /= activity_decay;
    clause_increment_ /= clause_decay;
    --conflicts_until_restart_;
    if (!stopped_ && conflict_budget_ >= 0 && conflicts_ >= conflict_budget_) {
        over_budget_ = true;
        stopped_ = true;
    }
    if (stopped_) {
        record_known();
        return Outcome::TimedOut;
    }
    return std::nullopt;
}

void ColourSearch::restart_and_reduce() {
    if (conflicts_until_restart_ <= 0) {
        conflicts_until_restart_ = restart_unit * luby(++restart_index_);
        undo_to(0);
    }
    if (learnt_count_ >= next_reduce_) {
        reduce_learnt();
        next_reduce_ = std::min(learnt_count_ + first_reduce + reduce_step * restart_index_, most_learnt);
    }
}

void ColourSearch::set_conflict_budget(std::int64_t conflicts) {
    conflict_budget_ = conflicts;
    if (over_budget_ && (conflicts < 0 || conflicts_ < conflicts)) {
        over_budget_ = false;
        stopped_ = false;
    }
}

// The known colours as units before any decision, and every line to look at.
void ColourSearch::start() {
    started_ = true;
    for (std::size_t cell = 0; cell < domain_.size(); ++cell) {
        const Colours allowed = known_.cells()[cell] & all_;
        for (std::int32_t colour = 0; colour < stride_; ++colour) {
            if ((allowed & colour_bit(colour)) == 0)
                assign(has_not(variable(static_cast<std::int32_t>(cell), colour)), Reason{});
        }
        if (!decided(domain_[cell])) heap_insert(static_cast<std::int32_t>(cell));
    }
    for (std::int32_t line = 0; line < line_count_; ++line) enqueue(line);
}

ColourSearch::Outcome ColourSearch::next(ColourGrid& solution) {
    if (exhausted_) return Outcome::NoSolution;
    if (stopped_ || out_of_time()) return Outcome::TimedOut;
    ++calls_;
    if (!started_) start();
    Conflict conflict;
    for (;;) {
        const Propagation state = propagate(conflict);
        if (state == Propagation::Stopped) {
            record_known();
            return Outcome::TimedOut;
        }
        if (state == Propagation::Conflict) {
            if (const std::optional<Outcome> ended = resolve(conflict)) return *ended;
            continue;
        }
        if (level() == 0) record_known();
        restart_and_reduce();
        const std::int32_t cell = pick_branch_cell();
        if (cell < 0) break;
        ++decisions_;
        level_start_.push_back(static_cast<std::int32_t>(trail_.size()));
        assign(has(variable(cell, pick_colour(cell))), Reason{});
    }
    // Every cell has one colour and every line was solved after its last narrowing: a solution.
    solution = ColourGrid(width_, height_, 0);
    solution.cells() = domain_;
    record_known();
    if (!exclude()) exhausted_ = true;
    return Outcome::Solution;
}

}  // namespace nonogram::complete
