// The SAT encoding of a colour puzzle's lines and the CaDiCaL calls that find solutions one by one.
#include "complete/colour_sat_search.h"

#include <cadical.hpp>

#include <algorithm>
#include <vector>

namespace nonogram::complete {
namespace {

constexpr int literal_true = 1 << 30;
constexpr int literal_false = -literal_true;
constexpr std::int64_t clauses_per_check = 1024;

class DeadlineTerminator final : public CaDiCaL::Terminator {
public:
    DeadlineTerminator(std::optional<Deadline> deadline, const StopRequest* stop) : deadline_(deadline), stop_(stop) {}
    bool terminate() override {
        return (deadline_ && std::chrono::steady_clock::now() >= *deadline_) || (stop_ != nullptr && (*stop_)());
    }

private:
    std::optional<Deadline> deadline_;
    const StopRequest* stop_;
};

}  // namespace

struct ColourSatSearch::Impl {
    Impl(const ColourPuzzle& puzzle_given, const ColourGrid& known_given, std::optional<Deadline> deadline,
         const StopRequest* stop)
        : puzzle(puzzle_given),
          known(known_given),
          width(puzzle_given.width()),
          height(puzzle_given.height()),
          colours(puzzle_given.colour_count()),
          terminator(deadline, stop) {
        solver.set("quiet", 1);
        solver.connect_terminator(&terminator);
        next_variable = width * height * (colours + 1) + 1;
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { solver.disconnect_terminator(); }

    // f(p): the cell is not background; x(p, c): it has colour c.
    [[nodiscard]] int filled(std::int32_t cell) const { return cell * (colours + 1) + 1; }
    [[nodiscard]] int has(std::int32_t cell, std::int32_t colour) const { return cell * (colours + 1) + 1 + colour; }

    void add(std::initializer_list<int> literals) {
        for (int literal : literals) {
            if (literal == literal_true) return;
        }
        for (int literal : literals) {
            if (literal != literal_false) solver.add(literal);
        }
        solver.add(0);
        if (++clauses % clauses_per_check == 0 && terminator.terminate()) cut = true;
    }

    void encode() {
        cut = terminator.terminate();
        encode_cells();
        std::vector<std::int32_t> cells;
        for (std::int32_t r = 0; r < height && !cut; ++r) {
            cells.clear();
            for (std::int32_t c = 0; c < width; ++c) cells.push_back(r * width + c);
            encode_line(puzzle.rows()[static_cast<std::size_t>(r)], cells);
        }
        for (std::int32_t c = 0; c < width && !cut; ++c) {
            cells.clear();
            for (std::int32_t r = 0; r < height; ++r) cells.push_back(r * width + c);
            encode_line(puzzle.columns()[static_cast<std::size_t>(c)], cells);
        }
    }

    // f(p) is some x(p, c), at most one x(p, c), and the colours known.
    void encode_cells() {
        for (std::int32_t cell = 0; cell < width * height && !cut; ++cell) {
            const Colours allowed = known.cells()[static_cast<std::size_t>(cell)];
            solver.add(-filled(cell));
            for (std::int32_t c = 1; c <= colours; ++c) solver.add(has(cell, c));
            solver.add(0);
            ++clauses;
            for (std::int32_t c = 1; c <= colours; ++c) {
                add({-has(cell, c), filled(cell)});
                for (std::int32_t d = c + 1; d <= colours; ++d) add({-has(cell, c), -has(cell, d)});
                if ((allowed & colour_bit(c)) == 0) add({-has(cell, c)});
            }
            if ((allowed & colour_bit(0)) == 0) add({filled(cell)});
        }
    }

    [[nodiscard]] std::int64_t gap(const ColourClue& clue, std::size_t j) const {
        return j > 0 && clue[j].colour == clue[j - 1].colour ? 1 : 0;
    }

    bool place_windows(const ColourClue& clue, std::int64_t n) {
        const std::size_t count = clue.size();
        leftmost.assign(count, 0);
        rightmost.assign(count, 0);
        for (std::size_t j = 1; j < count; ++j) leftmost[j] = leftmost[j - 1] + clue[j - 1].length + gap(clue, j);
        rightmost[count - 1] = n - clue[count - 1].length;
        for (std::size_t j = count - 1; j-- > 0;) rightmost[j] = rightmost[j + 1] - clue[j].length - gap(clue, j + 1);
        first.assign(count, 0);
        for (std::size_t j = 0; j < count; ++j) {
            if (leftmost[j] > rightmost[j]) return false;
            first[j] = next_variable;
            next_variable += static_cast<int>(rightmost[j] - leftmost[j]);
        }
        return true;
    }

    [[nodiscard]] int u(std::size_t j, std::int64_t p) const {
        if (p < leftmost[j]) return literal_false;
        if (p >= rightmost[j]) return literal_true;
        return first[j] + static_cast<int>(p - leftmost[j]);
    }

    void encode_line(const ColourClue& clue, const std::vector<std::int32_t>& cells) {
        const auto n = static_cast<std::int64_t>(cells.size());
        if (clue.empty()) {
            for (const std::int32_t cell : cells) add({-filled(cell)});
            return;
        }
        if (!place_windows(clue, n)) {
            solver.add(0);  // the clue does not fit: no solution
            return;
        }
        const std::size_t count = clue.size();
        for (std::size_t j = 0; j < count; ++j) {
            for (std::int64_t p = leftmost[j]; p + 1 < rightmost[j]; ++p) add({-u(j, p), u(j, p + 1)});
        }
        for (std::size_t j = 0; j + 1 < count; ++j) {
            for (std::int64_t p = leftmost[j + 1]; p < rightmost[j + 1]; ++p) {
                add({-u(j + 1, p), u(j, p - clue[j].length - gap(clue, j + 1))});
            }
        }
        for (std::int64_t p = 0; p < n && !cut; ++p) {
            const std::int32_t cell = cells[static_cast<std::size_t>(p)];
            // A cell a block covers has the block's colour.
            for (std::size_t j = 0; j < count; ++j) {
                if (p >= leftmost[j] && p < rightmost[j] + clue[j].length) {
                    add({has(cell, clue[j].colour), -u(j, p), u(j, p - clue[j].length)});
                }
            }
            // A cell of no background lies in no gap.
            const int f = filled(cell);
            add({-f, u(0, p)});
            for (std::size_t j = 0; j + 1 < count; ++j) add({-f, -u(j, p - clue[j].length), u(j + 1, p)});
            add({-f, -u(count - 1, p - clue[count - 1].length)});
        }
    }

    Colours value_of(std::int32_t cell) {
        if (solver.val(filled(cell)) < 0) return colour_bit(0);
        for (std::int32_t c = 1; c <= colours; ++c) {
            if (solver.val(has(cell, c)) > 0) return colour_bit(c);
        }
        return colour_bit(0);
    }

    void record_fixed() {
        for (std::int32_t cell = 0; cell < width * height; ++cell) {
            Colours& allowed = known.cells()[static_cast<std::size_t>(cell)];
            if (decided(allowed)) continue;
            if (solver.fixed(filled(cell)) < 0) allowed &= colour_bit(0);
            if (solver.fixed(filled(cell)) > 0) allowed &= ~colour_bit(0);
            for (std::int32_t c = 1; c <= colours; ++c) {
                const int fixed = solver.fixed(has(cell, c));
                if (fixed > 0) allowed &= colour_bit(c);
                if (fixed < 0) allowed &= ~colour_bit(c);
            }
        }
    }

    // The solution, then the clause that the next one differs from it in a cell left open.
    ColourGrid take_solution() {
        ColourGrid solution(width, height, 0);
        for (std::int32_t cell = 0; cell < width * height; ++cell)
            solution.cells()[static_cast<std::size_t>(cell)] = value_of(cell);
        for (std::int32_t cell = 0; cell < width * height; ++cell) {
            if (decided(known.cells()[static_cast<std::size_t>(cell)])) continue;
            const Colours value = solution.cells()[static_cast<std::size_t>(cell)];
            solver.add(value == colour_bit(0) ? filled(cell) : -has(cell, colour_of(value)));
        }
        solver.add(0);
        excluded_any = true;
        return solution;
    }

    const ColourPuzzle& puzzle;
    ColourGrid known;
    std::int32_t width;
    std::int32_t height;
    std::int32_t colours;
    DeadlineTerminator terminator;
    CaDiCaL::Solver solver;
    std::int64_t clauses = 0;
    int next_variable = 1;
    bool cut = false;
    bool excluded_any = false;
    std::vector<std::int64_t> leftmost;
    std::vector<std::int64_t> rightmost;
    std::vector<int> first;
};

std::int64_t ColourSatSearch::estimated_clauses(const ColourPuzzle& puzzle) {
    const std::int64_t c = puzzle.colour_count();
    std::int64_t clauses = static_cast<std::int64_t>(puzzle.width()) * puzzle.height() * (1 + c + c * (c - 1) / 2);
    const auto add_line = [&clauses](const ColourClue& clue, std::int64_t length) {
        const std::int64_t room = length - cells_needed(clue) + 1;
        const auto blocks = static_cast<std::int64_t>(clue.size());
        clauses += length * (blocks + 2) + 2 * blocks * std::max<std::int64_t>(room, 1);
    };
    for (const ColourClue& clue : puzzle.rows()) add_line(clue, puzzle.width());
    for (const ColourClue& clue : puzzle.columns()) add_line(clue, puzzle.height());
    return clauses;
}

ColourSatSearch::ColourSatSearch(const ColourPuzzle& puzzle, const ColourGrid& known, std::optional<Deadline> deadline,
                                 const StopRequest* stop)
    : known_(known) {
    if (estimated_clauses(puzzle) > most_clauses) {
        too_large_ = true;
        return;
    }
    impl_ = std::make_unique<Impl>(puzzle, known, deadline, stop != nullptr && *stop ? stop : nullptr);
    impl_->encode();
}

ColourSatSearch::~ColourSatSearch() = default;

std::int64_t ColourSatSearch::clauses() const { return impl_ ? impl_->clauses : 0; }

ColourSatSearch::Outcome ColourSatSearch::next(ColourGrid& solution) {
    if (!impl_ || impl_->cut || impl_->terminator.terminate()) return Outcome::TimedOut;
    ++calls_;
    const int status = impl_->solver.solve();
    if (!impl_->excluded_any && status != 20) impl_->record_fixed();
    known_ = impl_->known;
    if (status == 20) return Outcome::NoSolution;
    if (status != 10) return Outcome::TimedOut;
    solution = impl_->take_solution();
    return Outcome::Solution;
}

}  // namespace nonogram::complete
