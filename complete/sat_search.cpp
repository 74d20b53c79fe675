// The SAT encoding of a puzzle's lines and the CaDiCaL calls that find solutions one by one,
// run on a thread of their own that the caller watches.
#include "complete/sat_search.h"

#include <cadical.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace nonogram::complete {
namespace {

// Literals that stand for a constant inside a clause being built; never given to the solver.
constexpr int literal_true = 1 << 30;
constexpr int literal_false = -literal_true;

// The encoding looks at the stop flag and the clock once per this many clauses: often enough to
// stop within a millisecond, seldom enough to cost nothing.
constexpr std::int64_t clauses_per_check = 1024;

// How often the caller looks at the clock and its stop request while the solver's thread works.
constexpr auto watch_interval = std::chrono::milliseconds(1);

// How long the caller waits, once it has asked the solver's thread to stop, before it leaves the
// work to finish on its own. CaDiCaL looks at its terminator between steps, and on millions of
// clauses some of its steps take seconds.
constexpr auto stop_grace = std::chrono::milliseconds(30);

}  // namespace

// What the caller and the solver's thread share. The caller posts one task at a time and
// waits; the solver's thread writes the results before it clears `busy`, and the caller reads
// them only once `busy` is clear, both under the mutex.
struct SatSearch::Channel {
    enum class Task { None, Solve, Quit };

    std::mutex mutex;
    std::condition_variable wake;      // for the solver's thread: a task is posted
    std::condition_variable finished;  // for the caller: the task is done
    Task task = Task::None;
    bool busy = false;
    // Set by the caller to stop the running task; read by the solver's thread as it goes.
    std::atomic<bool> raised{false};

    // Results.
    std::int64_t clauses = 0;
    bool encoding_cut = false;  // the encoding stopped before its end
    int status = 0;             // the last solve: 10 a solution, 20 none left, 0 stopped
    Grid solution;
    Grid known;
};

namespace {

// Stops the solver when the deadline passes or when the caller raises the flag. It runs on the
// solver's thread, so it never calls the caller's stop request itself.
class RaisedTerminator final : public CaDiCaL::Terminator {
public:
    RaisedTerminator(std::optional<Deadline> deadline, const std::atomic<bool>& raised)
        : deadline_(deadline), raised_(raised) {}
    bool terminate() override {
        return raised_.load(std::memory_order_relaxed) || (deadline_ && std::chrono::steady_clock::now() >= *deadline_);
    }

private:
    std::optional<Deadline> deadline_;
    const std::atomic<bool>& raised_;
};

// One line's cells as solver variables, and its clue.
struct EncodedLine {
    const Clue& clue;
    const std::vector<int>& cells;
};

}  // namespace

// The solver and its encoding. It lives on the solver's thread, which creates it, runs every
// task on it and frees it; the caller sees only the channel.
struct SatSearch::Impl {
    Impl(Puzzle puzzle_given, Grid known_cells, std::vector<std::uint8_t> enforced_given,
         std::optional<Deadline> deadline, Channel& channel_given)
        : puzzle(std::move(puzzle_given)),
          enforced(std::move(enforced_given)),
          width(puzzle.width()),
          height(puzzle.height()),
          known(std::move(known_cells)),
          channel(channel_given),
          terminator(deadline, channel_given.raised) {
        // The library prints nothing of its own, even for a clause already falsified.
        solver.set("quiet", 1);
        solver.connect_terminator(&terminator);
        next_variable = width * height + 1;
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { solver.disconnect_terminator(); }

    [[nodiscard]] int variable(std::int32_t row, std::int32_t column) const { return row * width + column + 1; }

    void encode() {
        cut = terminator.terminate();
        encode_lines();
        encode_known_cells();
        channel.clauses = clauses;
        channel.encoding_cut = cut;
        channel.known = known;
    }

    void solve_next() {
        const int status = solver.solve();
        channel.status = status;
        // Until a solution has been excluded, what the solver fixed holds in every solution.
        if (!excluded_any && status != 20) record_fixed();
        channel.known = known;
        if (status == 10) take_solution();
    }

    // Adds a clause, leaving out false literals and dropping it whole for a true one. Every
    // `clauses_per_check` clauses it asks whether to give up the encoding.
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

    void encode_lines() {
        std::vector<int> cells;
        for (std::int32_t r = 0; r < height && !cut; ++r) {
            if (!enforced_line(r)) continue;
            cells.clear();
            for (std::int32_t c = 0; c < width; ++c) cells.push_back(variable(r, c));
            encode_line(EncodedLine{puzzle.rows()[static_cast<std::size_t>(r)], cells});
        }
        for (std::int32_t c = 0; c < width && !cut; ++c) {
            if (!enforced_line(height + c)) continue;
            cells.clear();
            for (std::int32_t r = 0; r < height; ++r) cells.push_back(variable(r, c));
            encode_line(EncodedLine{puzzle.columns()[static_cast<std::size_t>(c)], cells});
        }
    }

    void encode_known_cells() {
        for (std::int32_t r = 0; r < height && !cut; ++r) {
            for (std::int32_t c = 0; c < width; ++c) {
                const Cell cell = known.at(r, c);
                if (cell != Cell::Unknown) add({cell == Cell::Filled ? variable(r, c) : -variable(r, c)});
            }
        }
    }

    [[nodiscard]] bool enforced_line(std::int32_t line) const {
        return enforced.empty() || enforced[static_cast<std::size_t>(line)] != 0;
    }

    // A line whose cells are all known was checked against its clue by line solving.
    [[nodiscard]] bool all_known(const std::vector<int>& cells) const {
        for (int cell : cells) {
            if (known.cells()[static_cast<std::size_t>(cell - 1)] == Cell::Unknown) return false;
        }
        return true;
    }

    void encode_line(const EncodedLine& line) {
        if (all_known(line.cells)) return;
        if (line.clue.empty()) {
            for (int cell : line.cells) add({-cell});
            return;
        }
        if (!place_windows(line)) {
            solver.add(0);  // the clue does not fit: no solution
            return;
        }
        encode_order(line);
        for (std::int64_t p = 0; p < static_cast<std::int64_t>(line.cells.size()) && !cut; ++p) {
            encode_cell(line, p);
        }
    }

    // Each block's leftmost and rightmost start, and its first order variable; false when the
    // clue does not fit. Each line adds k * slack <= (n + 1)^2 / 8 variables: below 2^18 for
    // n <= max_side, so the whole grid stays far below literal_true.
    bool place_windows(const EncodedLine& line) {
        const Clue& clue = line.clue;
        const std::size_t count = clue.size();
        const auto n = static_cast<std::int64_t>(line.cells.size());
        leftmost.assign(count, 0);
        rightmost.assign(count, 0);
        for (std::size_t j = 1; j < count; ++j) leftmost[j] = leftmost[j - 1] + clue[j - 1] + 1;
        rightmost[count - 1] = n - clue[count - 1];
        for (std::size_t j = count - 1; j-- > 0;) rightmost[j] = rightmost[j + 1] - clue[j] - 1;
        first.assign(count, 0);
        for (std::size_t j = 0; j < count; ++j) {
            if (leftmost[j] > rightmost[j]) return false;
            first[j] = next_variable;
            next_variable += static_cast<int>(rightmost[j] - leftmost[j]);
        }
        return true;
    }

    // u(j, p): block j starts at or before p; a constant outside the window.
    [[nodiscard]] int u(std::size_t j, std::int64_t p) const {
        if (p < leftmost[j]) return literal_false;
        if (p >= rightmost[j]) return literal_true;
        return first[j] + static_cast<int>(p - leftmost[j]);
    }

    // Each start is monotone in p, and each block starts after the one before with a gap.
    void encode_order(const EncodedLine& line) {
        const Clue& clue = line.clue;
        const std::size_t count = clue.size();
        for (std::size_t j = 0; j < count; ++j) {
            for (std::int64_t p = leftmost[j]; p + 1 < rightmost[j]; ++p) add({-u(j, p), u(j, p + 1)});
        }
        for (std::size_t j = 0; j + 1 < count; ++j) {
            for (std::int64_t p = leftmost[j + 1]; p < rightmost[j + 1]; ++p) {
                add({-u(j + 1, p), u(j, p - clue[j] - 1)});
            }
        }
    }

    void encode_cell(const EncodedLine& line, std::int64_t p) {
        const Clue& clue = line.clue;
        const std::size_t count = clue.size();
        const int x = line.cells[static_cast<std::size_t>(p)];
        // Empty: no block covers p.
        for (std::size_t j = 0; j < count; ++j) {
            if (p >= leftmost[j] && p < rightmost[j] + clue[j]) add({x, -u(j, p), u(j, p - clue[j])});
        }
        // Filled: p lies in no gap, neither before block 0, between two blocks, nor after the last.
        add({-x, u(0, p)});
        for (std::size_t j = 0; j + 1 < count; ++j) add({-x, -u(j, p - clue[j]), u(j + 1, p)});
        add({-x, -u(count - 1, p - clue[count - 1])});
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

    // Hands the solution over and excludes it: the next must differ in some cell the reasoning
    // left open.
    void take_solution() {
        Grid& solution = channel.solution;
        solution = Grid(width, height);
        for (std::int32_t r = 0; r < height; ++r) {
            for (std::int32_t c = 0; c < width; ++c) {
                solution.set(r, c, solver.val(variable(r, c)) > 0 ? Cell::Filled : Cell::Empty);
            }
        }
        for (std::int32_t r = 0; r < height; ++r) {
            for (std::int32_t c = 0; c < width; ++c) {
                if (known.at(r, c) != Cell::Unknown) continue;
                const int cell = variable(r, c);
                solver.add(solution.at(r, c) == Cell::Filled ? -cell : cell);
            }
        }
        solver.add(0);
        excluded_any = true;
    }

    const Puzzle puzzle;
    const std::vector<std::uint8_t> enforced;  // empty: every line
    const std::int32_t width;
    const std::int32_t height;
    Grid known;
    Channel& channel;
    bool excluded_any = false;
    bool cut = false;  // the encoding was stopped
    std::int64_t clauses = 0;
    int next_variable = 1;
    // The line being encoded: each block's window of starts and its first order variable.
    std::vector<std::int64_t> leftmost;
    std::vector<std::int64_t> rightmost;
    std::vector<int> first;
    RaisedTerminator terminator;
    CaDiCaL::Solver solver;
};

namespace {

// The solver's thread: builds the encoding, then runs each posted task until told to quit,
// and frees the solver itself, so that no caller waits for millions of clauses to be freed.
void serve(const std::shared_ptr<SatSearch::Channel>& channel, std::unique_ptr<SatSearch::Impl> impl) {
    using Task = SatSearch::Channel::Task;
    impl->encode();
    std::unique_lock lock(channel->mutex);
    channel->busy = false;
    channel->finished.notify_one();
    for (;;) {
        channel->wake.wait(lock, [&channel] { return channel->task != Task::None; });
        const Task task = std::exchange(channel->task, Task::None);
        if (task == Task::Quit) break;
        lock.unlock();
        impl->solve_next();
        lock.lock();
        channel->busy = false;
        channel->finished.notify_one();
    }
    lock.unlock();
    impl.reset();
}

}  // namespace

std::int64_t SatSearch::estimated_clauses(const Puzzle& puzzle, const Grid& known) {
    std::int64_t clauses = 0;
    const auto open_line = [&known](std::int32_t line, std::int32_t length, bool row) {
        for (std::int32_t p = 0; p < length; ++p) {
            if ((row ? known.at(line, p) : known.at(p, line)) == Cell::Unknown) return true;
        }
        return false;
    };
    const auto add_line = [&clauses](const Clue& clue, std::int64_t length) {
        std::int64_t room = length + 1;
        for (const std::int32_t block : clue) room -= block + 1;
        const auto blocks = static_cast<std::int64_t>(clue.size());
        clauses += length + 4 * blocks * std::max<std::int64_t>(room + 1, 1);
    };
    const bool sides = known.width() == puzzle.width() && known.height() == puzzle.height();
    for (std::int32_t r = 0; r < puzzle.height(); ++r) {
        if (!sides || open_line(r, puzzle.width(), true)) add_line(puzzle.rows()[static_cast<std::size_t>(r)], puzzle.width());
    }
    for (std::int32_t c = 0; c < puzzle.width(); ++c) {
        if (!sides || open_line(c, puzzle.height(), false)) {
            add_line(puzzle.columns()[static_cast<std::size_t>(c)], puzzle.height());
        }
    }
    return clauses;
}

SatSearch::SatSearch(const Puzzle& puzzle, const Grid& known, const std::vector<std::uint8_t>& enforced,
                     std::optional<Deadline> deadline, const StopRequest* stop)
    : channel_(std::make_shared<Channel>()),
      known_(known),
      deadline_(deadline),
      stop_(stop != nullptr && *stop ? stop : nullptr) {
    if (out_of_time()) {
        abandoned_ = true;
        return;
    }
    auto impl = std::make_unique<Impl>(puzzle, known, enforced, deadline, *channel_);
    channel_->busy = true;
    try {
        // The solver holds copies of the clues and the known cells: its thread may outlive the caller's.
        std::thread(serve, channel_, std::move(impl)).detach();
        worker_ = true;
    } catch (const std::exception&) {
        // No thread to spare (`impl` is still here when the thread could not be made): the
        // solver runs on this thread, stopped by the deadline alone.
        if (!impl) impl = std::make_unique<Impl>(puzzle, known, enforced, deadline, *channel_);
        inline_ = std::move(impl);
        inline_->encode();
        channel_->busy = false;
    }
    if (!wait_watched()) {
        abandoned_ = true;
        return;
    }
    clauses_ = channel_->clauses;
    abandoned_ = channel_->encoding_cut;
}

SatSearch::~SatSearch() {
    if (!worker_) return;
    const std::lock_guard lock(channel_->mutex);
    channel_->task = Channel::Task::Quit;
    channel_->wake.notify_one();
}

bool SatSearch::out_of_time() const {
    return (deadline_ && std::chrono::steady_clock::now() >= *deadline_) || (stop_ != nullptr && (*stop_)());
}

bool SatSearch::wait_watched() {
    std::optional<std::chrono::steady_clock::time_point> asked;
    std::unique_lock lock(channel_->mutex);
    const auto done = [this] { return !channel_->busy; };
    while (!channel_->finished.wait_for(lock, watch_interval, done)) {
        if (asked) {
            if (std::chrono::steady_clock::now() - *asked >= stop_grace) return false;
            continue;
        }
        lock.unlock();
        const bool stop = out_of_time();  // the caller's request, asked outside the lock
        lock.lock();
        if (stop) {
            channel_->raised.store(true, std::memory_order_relaxed);
            asked = std::chrono::steady_clock::now();
        }
    }
    return true;
}

SatSearch::Outcome SatSearch::next(Grid& solution) {
    if (abandoned_ || out_of_time()) return Outcome::TimedOut;
    ++calls_;
    if (inline_) {
        inline_->solve_next();
    } else {
        {
            const std::lock_guard lock(channel_->mutex);
            channel_->task = Channel::Task::Solve;
            channel_->busy = true;
            channel_->wake.notify_one();
        }
        if (!wait_watched()) {
            abandoned_ = true;
            return Outcome::TimedOut;
        }
    }
    known_ = channel_->known;
    if (channel_->status == 20) return Outcome::NoSolution;
    if (channel_->status != 10) return Outcome::TimedOut;
    solution = channel_->solution;
    return Outcome::Solution;
}

}  // namespace nonogram::complete
