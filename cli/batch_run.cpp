// The batch's threads: the walk and the output on the calling thread, the checks on workers, and
// between them a window of numbered reports that keeps the output in the walk's order.
#include "cli/batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/json_text.h"
#include "cli/puzzle_check.h"
#include "cli/puzzle_walk.h"
#include "cli/solve_status.h"
#include "complete/processors.h"

namespace nonogram::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Files and reports between the walk and the output, per worker. A slow puzzle holds up the
// output of everything after it, and the workers stop once the window behind it is full: on
// random 25 x 25 puzzles (a few taking 50 times the median) a window of 4 per worker kept 15
// workers idle a fifth of the time, 64 no longer. A report is a few hundred bytes.
constexpr std::size_t window_per_job = 64;

struct Task {
    std::uint64_t number = 0;
    std::string path;
};

using ReportWriter = std::function<void(const PuzzleReport&)>;

// The items between the walk and the output: files waiting for a worker, and reports waiting for
// their turn, at most `window` items in all. Item n's reports (one a puzzle of its file) live in
// slot n % window.
class Pipeline {
public:
    explicit Pipeline(std::size_t window) : slots_(window) {}

    // The walk's next item, once there is room for it; meanwhile the reports whose turn has come
    // go to `write`, called without the lock.
    void add(WalkItem item, const ReportWriter& write);
    // After the walk's last item: every report left, in order.
    void finish(const ReportWriter& write);
    // A worker's next file; nothing once the walk has ended and every file is taken, or on a stop.
    std::optional<Task> take(const std::stop_token& stop);
    void done(std::uint64_t number, std::vector<PuzzleReport> reports);
    // A worker that cannot go on: the output waits for it no longer.
    void fail();

private:
    // Writes the reports whose turn has come, up to the first that is not ready; throws once a
    // worker has failed, since its report would never come.
    void write_ready(std::unique_lock<std::mutex>& lock, const ReportWriter& write);
    [[nodiscard]] std::optional<std::vector<PuzzleReport>>& slot(std::uint64_t number) {
        return slots_[number % slots_.size()];
    }

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Task> tasks_;
    std::vector<std::optional<std::vector<PuzzleReport>>> slots_;
    std::uint64_t next_ = 0;     // the number of the walk's next item
    std::uint64_t written_ = 0;  // items written
    bool walk_ended_ = false;
    bool failed_ = false;
};

void Pipeline::write_ready(std::unique_lock<std::mutex>& lock, const ReportWriter& write) {
    while (written_ < next_ && slot(written_)) {
        const std::vector<PuzzleReport> reports = std::move(*slot(written_));
        slot(written_).reset();
        ++written_;
        lock.unlock();
        for (const PuzzleReport& report : reports) write(report);
        lock.lock();
    }
    if (failed_) throw std::runtime_error("a worker stopped");
}

void Pipeline::add(WalkItem item, const ReportWriter& write) {
    std::unique_lock lock(mutex_);
    while (true) {
        write_ready(lock, write);
        if (next_ - written_ < slots_.size()) break;
        changed_.wait(lock);
    }
    const std::uint64_t number = next_++;
    if (item.error) {
        slot(number) = std::vector<PuzzleReport>{error_report(std::move(item.path), std::move(*item.error))};
        return;
    }
    if (item.repeat_of) {
        slot(number) = std::vector<PuzzleReport>{repeat_report(std::move(item.path), std::move(*item.repeat_of))};
        return;
    }
    tasks_.push_back(Task{number, std::move(item.path)});
    changed_.notify_all();
}

void Pipeline::finish(const ReportWriter& write) {
    std::unique_lock lock(mutex_);
    walk_ended_ = true;
    changed_.notify_all();
    while (true) {
        write_ready(lock, write);
        if (written_ == next_) return;
        changed_.wait(lock);
    }
}

std::optional<Task> Pipeline::take(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, stop, [this] { return !tasks_.empty() || walk_ended_; });
    if (stop.stop_requested() || tasks_.empty()) return std::nullopt;
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

void Pipeline::done(std::uint64_t number, std::vector<PuzzleReport> reports) {
    const std::lock_guard lock(mutex_);
    slot(number) = std::move(reports);
    changed_.notify_all();
}

void Pipeline::fail() {
    const std::lock_guard lock(mutex_);
    failed_ = true;
    changed_.notify_all();
}

// The checks of one worker, until the files run out or it is stopped.
void work(Pipeline& pipeline, const Options& options, const std::stop_token& stop) {
    try {
        const complete::StopRequest stopped = [&stop] { return stop.stop_requested(); };
        while (std::optional<Task> task = pipeline.take(stop)) {
            pipeline.done(task->number, check_puzzle(task->path, options.timeout_seconds, stopped, options.format));
        }
    } catch (...) {
        pipeline.fail();
    }
}

// The counts the summary gives.
struct Tally {
    std::int64_t checked = 0;
    std::int64_t unique = 0;
    std::int64_t multiple = 0;
    std::int64_t none = 0;
    std::int64_t timed_out = 0;
    std::int64_t line_solved = 0;
    std::int64_t errors = 0;
    std::int64_t repeats = 0;

    void add(const PuzzleReport& report) {
        if (report.error) {
            ++errors;
            return;
        }
        if (report.repeat_of) {
            ++repeats;
            return;
        }
        ++checked;
        if (report.line_solved) ++line_solved;
        switch (report.verdict) {
            case PuzzleReport::Verdict::Unique: ++unique; break;
            case PuzzleReport::Verdict::Multiple: ++multiple; break;
            case PuzzleReport::Verdict::None: ++none; break;
            case PuzzleReport::Verdict::TimedOut: ++timed_out; break;
        }
    }
    [[nodiscard]] std::int64_t lines() const { return checked + errors + repeats; }
};

std::string plural(std::int64_t count, const std::string& word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string seconds_text(Clock::duration elapsed) {
    return fixed_decimals(std::chrono::duration<double>(elapsed).count(), 2) + " s";
}

// "nonogram-solve: 48 puzzles checked in 1.25 s with 8 jobs: 45 unique, 1 multiple, 1 none, 1
// timeout; 30 solved by line logic alone; 2 errors", and "; 3 repeated folders" after it when
// there were any.
std::string summary(const Tally& tally, Clock::duration elapsed, std::int32_t jobs) {
    std::string text = std::string(program_name) + ": " + plural(tally.checked, "puzzle") + " checked in " +
                       seconds_text(elapsed) + " with " + plural(jobs, "job") + ": ";
    text += std::to_string(tally.unique) + " unique, " + std::to_string(tally.multiple) + " multiple, " +
            std::to_string(tally.none) + " none, " + std::to_string(tally.timed_out) + " timeout; ";
    text += std::to_string(tally.line_solved) + " solved by line logic alone; " + plural(tally.errors, "error");
    if (tally.repeats > 0) text += "; " + plural(tally.repeats, "repeated folder");
    return text;
}

// The progress on a terminal's standard error: a bar once the files are counted, a count before.
class Progress {
public:
    Progress(std::ostream& err, Terminals terminals) : err_(err), terminals_(terminals) {}
    // A batch ended by a failure leaves no bar under the message that says so.
    ~Progress() {
        try {
            clear();
        } catch (...) {
            // A standard error that throws has nothing more to show.
        }
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    [[nodiscard]] bool shown() const { return terminals_.err; }
    void set_total(std::int64_t total) { total_.store(total); }
    // Before a line goes to a standard output that shares the terminal.
    void before_line() {
        if (terminals_.out) clear();
    }
    // After `done` lines; drawn ten times a second at most.
    void after_line(std::int64_t done);
    void clear();

private:
    std::ostream& err_;
    Terminals terminals_;
    std::atomic<std::int64_t> total_{-1};
    Clock::time_point drawn_at_{};
    std::size_t drawn_length_ = 0;
};

void Progress::after_line(std::int64_t done) {
    if (!terminals_.err) return;
    const Clock::time_point now = Clock::now();
    if (drawn_length_ != 0 && now - drawn_at_ < std::chrono::milliseconds(100)) return;
    const std::int64_t total = total_.load();
    std::string text;
    if (total <= 0) {
        text = std::to_string(done) + " checked, counting the files...";
    } else {
        constexpr std::int64_t width = 30;
        const std::int64_t filled = std::min(width, done * width / total);
        // Built by appending: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string chains.
        text = '[';
        text.append(static_cast<std::size_t>(filled), '#');
        text.append(static_cast<std::size_t>(width - filled), '.');
        text += "] ";
        text += std::to_string(done);
        text += '/';
        text += std::to_string(total);
    }
    const std::size_t length = text.size();
    if (length < drawn_length_) text += std::string(drawn_length_ - length, ' ');
    err_ << '\r' << text << std::flush;
    drawn_length_ = length;
    drawn_at_ = now;
}

void Progress::clear() {
    if (drawn_length_ == 0) return;
    err_ << '\r' << std::string(drawn_length_, ' ') << '\r' << std::flush;
    drawn_length_ = 0;
}

// Counts the lines the walk will give, for the progress bar, until it is done or stopped.
void count_files(const std::vector<std::string>& roots, Progress& progress, const std::stop_token& stop) {
    try {
        std::int64_t count = 0;
        walk_puzzles(
            roots, [&count](const WalkItem&) { ++count; }, [&stop] { return stop.stop_requested(); });
        if (!stop.stop_requested()) progress.set_total(count);
    } catch (...) {
        // Without a count the progress stays a count of the lines written.
    }
}

std::int32_t default_jobs() { return std::min(complete::usable_processors(), most_jobs); }

}  // namespace

int run_batch(const Options& options, std::ostream& out, std::ostream& err, Terminals terminals) {
    const Clock::time_point start = Clock::now();
    const std::int32_t jobs = options.jobs.value_or(default_jobs());
    Tally tally;
    Progress progress(err, terminals);
    const ReportWriter write = [&](const PuzzleReport& report) {
        progress.before_line();
        out << json_line(report) << '\n' << std::flush;
        tally.add(report);
        progress.after_line(tally.lines());
    };
    {
        Pipeline pipeline(static_cast<std::size_t>(jobs) * window_per_job);
        // Declared after the pipeline: on the way out, they are stopped and joined before it goes.
        std::vector<std::jthread> threads;
        threads.reserve(static_cast<std::size_t>(jobs) + 1);
        for (std::int32_t k = 0; k < jobs; ++k) {
            threads.emplace_back([&pipeline, &options](const std::stop_token& stop) { work(pipeline, options, stop); });
        }
        if (progress.shown()) {
            threads.emplace_back(
                [&options, &progress](const std::stop_token& stop) { count_files(options.inputs, progress, stop); });
        }
        walk_puzzles(options.inputs, [&pipeline, &write](WalkItem item) { pipeline.add(std::move(item), write); });
        pipeline.finish(write);
    }
    progress.clear();
    err << summary(tally, Clock::now() - start, jobs) << '\n';
    return tally.errors > 0 ? exit_input_error : exit_solved;
}

}  // namespace nonogram::cli
