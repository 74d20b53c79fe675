// The SAT encoding of a puzzle's lines and the CaDiCaL calls that find solutions one by one.
#include "complete/sat_search.h"

#include <cadical.hpp>

#include <vector>

namespace nonogram::complete {
namespace {

// Literals that stand for a constant inside a clause being built; never given to the solver.
constexpr int literal_true = 1 << 30;
constexpr int literal_false = -literal_true;

class DeadlineTerminator final : public CaDiCaL::Terminator {
public:
    DeadlineTerminator(std::optional<Deadline> deadline, const StopRequest* stop)
        : deadline_(deadline), stop_(stop != nullptr && *stop ? stop : nullptr) {}
    bool terminate() override {
        return (deadline_ && std::chrono::steady_clock::now() >= *deadline_) || (stop_ != nullptr && (*stop_)());
    }

private:
    std::optional<Deadline> deadline_;
    const StopRequest* stop_;
};

}  // namespace

struct SatSearch::Impl {
    Impl(const Puzzle& puzzle, const Grid& known_cells, std::optional<Deadline> deadline, const StopRequest* stop)
        : width(puzzle.width()), height(puzzle.height()), known(known_cells), terminator(deadline, stop) {
        // The library prints nothing of its own, even for a clause already falsified.
        solver.set("quiet", 1);
        solver.connect_terminator(&terminator);
        next_variable = width * height + 1;
        std::vector<int> cells;
        for (std::int32_t r = 0; r < height; ++r) {
            cells.clear();
            for (std::int32_t c = 0; c < width; ++c) cells.push_back(variable(r, c));
            encode_line(puzzle.rows()[static_cast<std::size_t>(r)], cells);
        }
        for (std::int32_t c = 0; c < width; ++c) {
            cells.clear();
            for (std::int32_t r = 0; r < height; ++r) cells.push_back(variable(r, c));
            encode_line(puzzle.columns()[static_cast<std::size_t>(c)], cells);
        }
        for (std::int32_t r = 0; r < height; ++r) {
            for (std::int32_t c = 0; c < width; ++c) {
                const Cell cell = known.at(r, c);
                if (cell != Cell::Unknown) add({cell == Cell::Filled ? variable(r, c) : -variable(r, c)});
            }
        }
    }

    ~Impl() { solver.disconnect_terminator(); }

    [[nodiscard]] int variable(std::int32_t row, std::int32_t column) const { return row * width + column + 1; }

    // Adds a clause, leaving out false literals and dropping it whole for a true one.
    void add(std::initializer_list<int> literals) {
        for (int literal : literals) {
            if (literal == literal_true) return;
        }
        for (int literal : literals) {
            if (literal != literal_false) solver.add(literal);
        }
        solver.add(0);
    }

    void encode_line(const Clue& clue, const std::vector<int>& cells) {
        const auto n = static_cast<std::int64_t>(cells.size());
        const auto k = static_cast<std::int64_t>(clue.size());
        // A line whose cells are all known was checked against its clue by line solving.
        bool all_known = true;
        for (int cell : cells) {
            const auto index = static_cast<std::size_t>(cell - 1);
            if (known.cells()[index] == Cell::Unknown) all_known = false;
        }
        if (all_known) return;
        if (k == 0) {
            for (int cell : cells) add({-cell});
            return;
        }
        const auto count = static_cast<std::size_t>(k);
        std::vector<std::int64_t> leftmost(count);
        std::vector<std::int64_t> rightmost(count);
        leftmost[0] = 0;
        for (std::size_t j = 1; j < count; ++j) leftmost[j] = leftmost[j - 1] + clue[j - 1] + 1;
        rightmost[count - 1] = n - clue[count - 1];
        for (std::size_t j = count - 1; j-- > 0;) rightmost[j] = rightmost[j + 1] - clue[j] - 1;
        for (std::size_t j = 0; j < count; ++j) {
            if (leftmost[j] > rightmost[j]) {
                solver.add(0);  // the clue does not fit: no solution
                return;
            }
        }
        // Each line adds k * slack <= (n + 1)^2 / 8 variables: below 2^18 for n <= max_side, so
        // the whole grid stays far below literal_true.
        std::vector<int> first(count);
        for (std::size_t j = 0; j < count; ++j) {
            first[j] = next_variable;
            next_variable += static_cast<int>(rightmost[j] - leftmost[j]);
        }
        // u(j, p): block j starts at or before p; a constant outside the window.
        const auto u = [&](std::size_t j, std::int64_t p) {
            if (p < leftmost[j]) return literal_false;
            if (p >= rightmost[j]) return literal_true;
            return first[j] + static_cast<int>(p - leftmost[j]);
        };
        const auto x = [&](std::int64_t p) { return cells[static_cast<std::size_t>(p)]; };
        for (std::size_t j = 0; j < count; ++j) {
            for (std::int64_t p = leftmost[j]; p + 1 < rightmost[j]; ++p) add({-u(j, p), u(j, p + 1)});
        }
        for (std::size_t j = 0; j + 1 < count; ++j) {
            for (std::int64_t p = leftmost[j + 1]; p < rightmost[j + 1]; ++p) {
                add({-u(j + 1, p), u(j, p - clue[j] - 1)});
            }
        }
        for (std::int64_t p = 0; p < n; ++p) {
            // Empty: no block covers p.
            for (std::size_t j = 0; j < count; ++j) {
                if (p >= leftmost[j] && p < rightmost[j] + clue[j]) add({x(p), -u(j, p), u(j, p - clue[j])});
            }
            // Filled: p lies in no gap, neither before block 0, between two blocks, nor after the last.
            add({-x(p), u(0, p)});
            for (std::size_t j = 0; j + 1 < count; ++j) add({-x(p), -u(j, p - clue[j]), u(j + 1, p)});
            add({-x(p), -u(count - 1, p - clue[count - 1])});
        }
    }

    void record_fixed() {
        for (std::int32_t r = 0; r < height; ++r) {
            for (std::int32_t c = 0; c < width; ++c) {
                if (known.at(r, c) != Cell::Unknown) continue;
                const int fixed = solver.fixed(variable(r, c));
                if (fixed != 0) known.set(r, c, fixed > 0 ? Cell::Filled : Cell::Empty);
            }
        }
    }

    std::int32_t width;
    std::int32_t height;
    Grid known;
    bool excluded_any = false;
    int next_variable = 1;
    DeadlineTerminator terminator;
    CaDiCaL::Solver solver;
};

SatSearch::SatSearch(const Puzzle& puzzle, const Grid& known, std::optional<Deadline> deadline,
                     const StopRequest* stop)
    : impl_(std::make_unique<Impl>(puzzle, known, deadline, stop)) {}

SatSearch::~SatSearch() = default;

SatSearch::Outcome SatSearch::next(Grid& solution) {
    Impl& impl = *impl_;
    if (impl.terminator.terminate()) return Outcome::TimedOut;
    ++calls_;
    const int status = impl.solver.solve();
    // Until a solution has been excluded, what the solver fixed holds in every solution.
    if (!impl.excluded_any && status != 20) impl.record_fixed();
    if (status == 20) return Outcome::NoSolution;
    if (status != 10) return Outcome::TimedOut;

    solution = Grid(impl.width, impl.height);
    for (std::int32_t r = 0; r < impl.height; ++r) {
        for (std::int32_t c = 0; c < impl.width; ++c) {
            solution.set(r, c, impl.solver.val(impl.variable(r, c)) > 0 ? Cell::Filled : Cell::Empty);
        }
    }
    // The next solution must differ in some cell the reasoning left open.
    for (std::int32_t r = 0; r < impl.height; ++r) {
        for (std::int32_t c = 0; c < impl.width; ++c) {
            if (impl.known.at(r, c) != Cell::Unknown) continue;
            const int variable = impl.variable(r, c);
            impl.solver.add(solution.at(r, c) == Cell::Filled ? -variable : variable);
        }
    }
    impl.solver.add(0);
    impl.excluded_any = true;
    return Outcome::Solution;
}

Grid SatSearch::known() const { return impl_->known; }

}  // namespace nonogram::complete
