// Checking one puzzle file: a bounded read that never waits, the parse, line logic, then the
// complete solver on what line logic left open.
#include "cli/puzzle_check.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <new>
#include <system_error>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/colour_solve.h"
#include "cli/complete_solve.h"
#include "cli/json_text.h"
#include "cli/line_passes.h"
#include "cli/puzzle_input.h"
#include "complete/colour_solver.h"
#include "complete/solver.h"
#include "engine/puzzle_file.h"

namespace nonogram::cli {
namespace {

using Clock = std::chrono::steady_clock;

// The number is a parameter because it is not always errno: a read hands back its own saved error,
// and the directory case passes EISDIR without any call having failed.
std::string system_reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// Shared by the check on the size fstat gives and by the bounded read, so both refusals read the
// same. The shift by 20 turns bytes into MiB.
std::string too_large() {
    return "larger than " + std::to_string(largest_puzzle_bytes >> 20) + " MiB: not a puzzle file";
}

// Owns one open descriptor and closes it on whichever return leaves the reading function. The
// negative result of a failed open is held too, but not closed. Copies are deleted because two
// owners would close the same number twice, and by then it could belong to another file.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return descriptor_; }

private:
    int descriptor_;
};

// The text of the regular file at `path` into `text`; nothing when it was read, else why not.
std::optional<std::string> read_puzzle_text(const std::string& path, std::string& text) {
    // Without waiting: a FIFO put in the file's place between the walk and the open is not read.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // errno is still the one open set: wrapping the descriptor makes no system call in between.
    if (file.get() < 0) return "cannot read: " + system_reason(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return "cannot read: " + system_reason(errno);
    // Opening a directory read-only succeeds, so it has to be refused here, with the system's own
    // wording for it.
    if (S_ISDIR(info.st_mode)) return "cannot read: " + system_reason(EISDIR);
    // A FIFO or device gets this far because the open did not block. It must be turned away before
    // the read, which expects a file that ends.
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    // Refuses a large file before any of it is read; one of exactly the bound goes on.
    if (info.st_size > static_cast<off_t>(largest_puzzle_bytes)) return too_large();
    // The file may have grown since fstat: the bound is kept as it is read.
    const DescriptorRead read = read_descriptor(file.get(), text);
    if (read.oversized) return too_large();
    if (read.error != 0) return "cannot read: " + system_reason(read.error);
    return std::nullopt;
}

// With a limit of two solutions, a search stopped after its first one ends as Found. That proves
// neither Unique nor Multiple, so it is reported as TimedOut.
PuzzleReport::Verdict verdict_of(complete::SearchResult::Verdict verdict) {
    using Verdict = complete::SearchResult::Verdict;
    switch (verdict) {
        case Verdict::Unique: return PuzzleReport::Verdict::Unique;
        case Verdict::Multiple: return PuzzleReport::Verdict::Multiple;
        case Verdict::None: return PuzzleReport::Verdict::None;
        // One solution without an answer on a second is no verdict: only a stop leaves it so.
        case Verdict::Found:
        case Verdict::TimedOut: break;
    }
    return PuzzleReport::Verdict::TimedOut;
}

// The complete solver's verdict and the cells it left to the search, as the report keeps them:
// the cells left to the search are known once it starts, even when it then runs out of time.
void take_search(complete::SearchResult::Verdict verdict, std::int64_t searched_cells, PuzzleReport& report) {
    report.verdict = verdict_of(verdict);
    // With 12 cells searched, the report says 12 and Search whatever the verdict, TimedOut
    // included. With 0 and a real verdict it says 0 and Counting. With 0 and TimedOut both fields
    // stay unset, since it is unknown whether a search would have been needed.
    if (searched_cells > 0) {
        report.search_cells = searched_cells;
        report.difficulty = Difficulty::Search;
    } else if (report.verdict != PuzzleReport::Verdict::TimedOut) {
        report.search_cells = 0;
        report.difficulty = Difficulty::Counting;
    }
}

// Line logic in passes, then, for what it leaves open, `search` from the cells it fixed.
template <typename Passes, typename Search>
void solve_after_lines(const Passes& lines, const Search& search, PuzzleReport& report) {
    // A timeout during the passes leaves passes, open cells and difficulty unset, which the JSON
    // line shows as null.
    if (lines.status == LinePasses::Status::TimedOut) {
        report.verdict = PuzzleReport::Verdict::TimedOut;
        return;
    }
    report.line_passes = lines.passes;
    report.difficulty = Difficulty::Line;
    // A contradiction proves that no grid fits the clues, so there is no search, and the counts of
    // open and searched cells stay unset.
    if (lines.status == LinePasses::Status::Contradiction) {
        report.verdict = PuzzleReport::Verdict::None;
        return;
    }
    report.open_after_lines = lines.grid.unknown_count();
    // Line logic fixes a cell only when the clues force it, so a grid with no unknown cell is the
    // one solution and needs no search to prove it.
    if (*report.open_after_lines == 0) {
        report.verdict = PuzzleReport::Verdict::Unique;
        report.line_solved = true;
        report.search_cells = 0;
        return;
    }
    // Line was set on the assumption that the passes would finish the puzzle. It is cleared before
    // the search so that a search that times out early does not leave it behind.
    report.difficulty.reset();
    search(lines.grid);
}

// The passes and the search share one deadline, so time spent on the passes is taken from the
// search. The stop request reaches only the search. The search starts from the cells the passes
// fixed, and its limit of two is enough to tell a unique puzzle from one with several solutions.
void solve(const complete::Puzzle& puzzle, std::optional<complete::Deadline> deadline,
           const complete::StopRequest& stop, PuzzleReport& report) {
    solve_after_lines(
        solve_in_passes(puzzle, deadline),
        [&](const complete::Grid& known) {
            complete::SearchOptions options;
            options.solution_limit = 2;
            options.deadline = deadline;
            options.stop = stop;
            options.given = known;
            const complete::SearchResult result = complete::solve_complete(puzzle, options);
            take_search(result.verdict, result.stats.searched_cells, report);
        },
        report);
}

// The same steps on the colour types. Both overloads end in take_search, so a change to the limits
// or the deadline belongs in both.
void solve(const complete::ColourPuzzle& puzzle, std::optional<complete::Deadline> deadline,
           const complete::StopRequest& stop, PuzzleReport& report) {
    solve_after_lines(
        solve_colour_in_passes(puzzle, deadline),
        [&](const complete::ColourGrid& known) {
            complete::ColourSearchOptions options;
            options.solution_limit = 2;
            options.deadline = deadline;
            options.stop = stop;
            options.given = known;
            const complete::ColourSearchResult result = complete::solve_colour(puzzle, options);
            take_search(result.verdict, result.stats.searched_cells, report);
        },
        report);
}

// The goal against the clues, then against the verdict: a goal that fits is the only solution
// of a unique puzzle, one of several of a multiple one.
void check_goal(const Puzzle& puzzle, PuzzleReport& report) {
    // Without a goal the field stays unset and the JSON line leaves it out.
    if (!puzzle.goal) return;
    // A goal that breaks the clues is Wrong whatever the verdict, so this comes first and keeps
    // the reason.
    if (std::optional<std::string> mismatch = goal_mismatch(puzzle)) {
        report.goal = PuzzleReport::Goal::Wrong;
        report.goal_error = std::move(*mismatch);
        return;
    }
    // Fits covers the remaining verdicts: after a timeout, for instance, the goal satisfies the
    // clues but nobody knows whether it is the only solution.
    report.goal = report.verdict == PuzzleReport::Verdict::Unique     ? PuzzleReport::Goal::Unique
                  : report.verdict == PuzzleReport::Verdict::Multiple ? PuzzleReport::Goal::Another
                                                                      : PuzzleReport::Goal::Fits;
}

// Turns a duration into a fixed point on the steady clock, so changes to the wall time do not move
// it. The cast needs a bounded timeout: 1e6 seconds is 1e15 nanosecond ticks, well within 64 bits,
// while a huge double would overflow.
std::optional<complete::Deadline> deadline_after(std::optional<double> timeout_seconds) {
    if (!timeout_seconds) return std::nullopt;
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*timeout_seconds));
}

// One puzzle of the file, read, into `report`.
void check_one(const Puzzle& read, std::optional<double> timeout_seconds, const complete::StopRequest& stop,
               PuzzleReport& report) {
    report.width = read.width;
    report.height = read.height;
    report.colours = block_colour_count(read);
    if (is_multicolour(read)) {
        std::variant<complete::ColourPuzzle, std::string> made = colour_puzzle(read);
        // A puzzle the solver's form cannot hold ends with an error, and its goal is not checked.
        if (std::string* fault = std::get_if<std::string>(&made)) {
            report.error = std::move(*fault);
            return;
        }
        // The deadline is taken here, after the conversion, so each puzzle of a file gets the
        // whole timeout.
        solve(std::get<complete::ColourPuzzle>(made), deadline_after(timeout_seconds), stop, report);
    } else {
        std::variant<complete::Puzzle, std::string> made = complete_puzzle(read);
        if (std::string* fault = std::get_if<std::string>(&made)) {
            report.error = std::move(*fault);
            return;
        }
        solve(std::get<complete::Puzzle>(made), deadline_after(timeout_seconds), stop, report);
    }
    // Must follow the solve, because the goal's result depends on the verdict.
    check_goal(read, report);
}

// Runs `check` on `report`, a failure as its error, and times it from `start`.
template <typename Check>
void guarded(PuzzleReport& report, Clock::time_point start, const Check& check) {
    try {
        // bad_alloc derives from std::exception, so it has to be caught first to get its own
        // message.
        check();
    } catch (const std::bad_alloc&) {
        report.error = "out of memory";
    } catch (const std::exception& failure) {
        report.error = failure.what();
    }
    // Runs after a caught failure as well, so a failed check also has its time.
    report.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string_view verdict_name(PuzzleReport::Verdict verdict) {
    switch (verdict) {
        case PuzzleReport::Verdict::Unique: return "unique";
        case PuzzleReport::Verdict::Multiple: return "multiple";
        case PuzzleReport::Verdict::None: return "none";
        case PuzzleReport::Verdict::TimedOut: break;
    }
    return "timeout";
}

// The quotes are part of the result, unlike in the other name functions, because an unset
// difficulty must appear as a bare null.
std::string_view difficulty_name(const std::optional<Difficulty>& difficulty) {
    if (!difficulty) return "null";
    switch (*difficulty) {
        case Difficulty::Line: return "\"line\"";
        case Difficulty::Counting: return "\"counting\"";
        case Difficulty::Search: break;
    }
    return "\"search\"";
}

std::string_view goal_name(PuzzleReport::Goal goal) {
    switch (goal) {
        case PuzzleReport::Goal::Unique: return "unique";
        case PuzzleReport::Goal::Another: return "another";
        case PuzzleReport::Goal::Fits: return "fits";
        case PuzzleReport::Goal::Wrong: break;
    }
    return "wrong";
}

// "key":"path", and "key_hex":"..." after it when the path is not UTF-8.
std::string json_path_fields(const std::string& key, const std::string& path) {
    // The key goes in unescaped, so it must be plain text. The hex form keeps the exact bytes of a
    // path that JSON text cannot carry.
    std::string fields = '"' + key + "\":" + json_string(path);
    if (!is_utf8(path)) fields += ",\"" + key + "_hex\":\"" + hex_bytes(path) + '"';
    return fields;
}

template <typename Number>
std::string json_number(const std::optional<Number>& number) {
    // null means the value was never established, which differs from a known 0.
    return number ? std::to_string(*number) : std::string("null");
}

}  // namespace

// Reads and parses the file under a provisional report, which is returned alone if that fails.
// Otherwise it is dropped for one report per puzzle, in file order, each checked under its own
// guard so that one failure does not stop the rest.
std::vector<PuzzleReport> check_puzzle(const std::string& path, std::optional<double> timeout_seconds,
                                       const complete::StopRequest& stop, std::optional<PuzzleFormat> format) {
    Clock::time_point start = Clock::now();
    std::vector<PuzzleReport> reports(1);
    reports.front().file = path;
    std::optional<ReadPuzzles> read;
    guarded(reports.front(), start, [&] {
        std::string text;
        if (std::optional<std::string> fault = read_puzzle_text(path, text)) {
            reports.front().error = std::move(*fault);
            return;
        }
        std::variant<ReadPuzzles, ParseError> parsed =
            read_puzzles(text, SizeRule::AnySize, format, format_of_name(path));
        if (const ParseError* fault = std::get_if<ParseError>(&parsed)) {
            reports.front().error = fault->message();
            return;
        }
        // The last step of the guarded read, so an empty value afterwards covers returned faults
        // and caught exceptions alike.
        read = std::move(std::get<ReadPuzzles>(parsed));
    });
    if (!read) return reports;
    reports.clear();
    for (std::size_t i = 0; i < read->puzzles.size(); ++i) {
        // The reference holds only until the next emplace_back may move the vector's storage, so
        // it must not outlive this round.
        PuzzleReport& report = reports.emplace_back();
        // A file p with two puzzles gives p#1 and p#2; a single puzzle keeps the bare path.
        report.file = read->puzzles.size() > 1 ? path + "#" + std::to_string(i + 1) : path;
        if (read->format != PuzzleFormat::Non) report.format = read->format;
        guarded(report, start, [&] {
            if (const ParseError* fault = std::get_if<ParseError>(&read->puzzles[i].outcome)) {
                report.error = fault->message();
                return;
            }
            check_one(std::get<Puzzle>(read->puzzles[i].outcome), timeout_seconds, stop, report);
        });
        // Restarts the clock for the next puzzle. The first one's time therefore includes reading
        // and parsing the file.
        start = Clock::now();
    }
    return reports;
}

// The verdict and counts keep their defaults, which do not show: the JSON line of an error ends
// after the message.
PuzzleReport error_report(std::string path, std::string error) {
    PuzzleReport report;
    report.file = std::move(path);
    report.error = std::move(error);
    return report;
}

// Names the earlier path in place of a result; the JSON line gives just the two paths.
PuzzleReport repeat_report(std::string path, std::string first) {
    PuzzleReport report;
    report.file = std::move(path);
    report.repeat_of = std::move(first);
    return report;
}

std::string json_line(const PuzzleReport& report) {
    std::string line = "{" + json_path_fields("file", report.file);
    // An error comes before a repeat, and both return early, because the fields below would show
    // defaults or half-finished results as if they were findings.
    if (report.error) return line + ",\"error\":" + json_string(*report.error) + '}';
    if (report.repeat_of) return line + ',' + json_path_fields("repeat_of", *report.repeat_of) + '}';
    line += ",\"width\":" + std::to_string(report.width);
    line += ",\"height\":" + std::to_string(report.height);
    line += ",\"verdict\":\"";
    line += verdict_name(report.verdict);
    line += "\",\"line_solved\":";
    line += report.line_solved ? "true" : "false";
    line += ",\"difficulty\":";
    line += difficulty_name(report.difficulty);
    line += ",\"line_passes\":" + json_number(report.line_passes);
    line += ",\"open_after_lines\":" + json_number(report.open_after_lines);
    line += ",\"search_cells\":" + json_number(report.search_cells);
    // Set only for formats other than Non, so a .non puzzle has no such key.
    if (report.format) {
        line += ",\"format\":\"";
        line += format_name(*report.format);
        line += '"';
    }
    // Left out for a single block colour, so a reader of the line takes a missing key as one
    // colour or none.
    if (report.colours > 1) line += ",\"colours\":" + std::to_string(report.colours);
    if (report.goal) {
        line += ",\"goal\":\"";
        line += goal_name(*report.goal);
        line += '"';
        if (report.goal_error) line += ",\"goal_error\":" + json_string(*report.goal_error);
    }
    line += ",\"ms\":" + fixed_decimals(report.milliseconds, 3) + '}';
    return line;
}

}  // namespace nonogram::cli
