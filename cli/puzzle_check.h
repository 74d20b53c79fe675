// One puzzle of a batch: its file read and parsed, its solutions counted up to two, what line
// logic alone does with it, and the line of JSON that reports it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "complete/solve_types.h"
#include "engine/puzzle_formats.h"

namespace nonogram::cli {

/// How much reasoning a puzzle takes, from the least to the most: line logic alone settles it
/// (or proves it has no solution); line logic with counting (the filled cells a class of lines
/// holds in all) settles it without a search; or cells are still open for a search to decide.
enum class Difficulty { Line, Counting, Search };

/// What a check of one puzzle file found. A figure that the check did not reach (the time ran out
/// first, or the puzzle was found to have no solution before it) is nothing.
struct PuzzleReport {
    enum class Verdict { Unique, Multiple, None, TimedOut };

    std::string file;                  ///< the path as walked
    std::optional<std::string> error;  ///< why the file could not be checked; the fields below then mean nothing
    /// For a folder walked already by another way, that way's path; the fields below then mean nothing.
    std::optional<std::string> repeat_of;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Verdict verdict = Verdict::None;
    bool line_solved = false;  ///< line logic alone finds the one solution
    std::optional<Difficulty> difficulty;
    /// Passes of line logic over the rows, then the columns, ... that fixed cells (LinePasses):
    /// 2 for a puzzle that one pass of the rows and one of the columns solve.
    std::optional<std::int32_t> line_passes;
    std::optional<std::int64_t> open_after_lines;  ///< cells line logic leaves open; 0 when it solves the puzzle
    std::optional<std::int64_t> search_cells;      ///< cells line logic and counting leave to the search
    /// The file's format, when it is not .non ("xml", "g", ...).
    std::optional<PuzzleFormat> format;
    std::int32_t colours = 1;  ///< the colours blocks have: 1 for black and white
    /// What the solution the file gives (its goal) is: the only solution, one of several, one of
    /// at least one (the verdict was not reached), or no solution at all (`goal_error` says why).
    enum class Goal { Unique, Another, Fits, Wrong };
    std::optional<Goal> goal;
    std::optional<std::string> goal_error;
    /// The check's wall time: from opening the file to the verdict for its first puzzle, from the
    /// end of the one before for each further puzzle of a bundle.
    double milliseconds = 0;
};

/// The file at `path` read (a regular file of at most largest_puzzle_bytes, opened without waiting
/// so that a FIFO never blocks), parsed in `format` or the format its content tells (any size),
/// and each of its puzzles solved for up to two solutions: first by line logic in passes, then by
/// the complete solver (its colour solve for a colour puzzle) from the cells it fixed, and its
/// goal held against the clues and the verdict. One report per puzzle, named "path#N" (from 1)
/// when the file holds several, "path" else; one error report for a file that cannot be read or
/// parsed as a whole. `timeout_seconds` bounds each puzzle's solve; `stop` ends it early as a
/// passed deadline does. Never throws: a failure is the report's error.
[[nodiscard]] std::vector<PuzzleReport> check_puzzle(const std::string& path, std::optional<double> timeout_seconds,
                                                     const complete::StopRequest& stop = {},
                                                     std::optional<PuzzleFormat> format = std::nullopt);

/// An error report for `path`, as the walk gives one.
[[nodiscard]] PuzzleReport error_report(std::string path, std::string error);

/// The report of a folder at `path` that the walk took already by the path `first`.
[[nodiscard]] PuzzleReport repeat_report(std::string path, std::string first);

/// The report as one line of JSON, without its line feed; the fields in this order:
///   {"file":"a.non","width":15,"height":15,"verdict":"unique","line_solved":true,
///    "difficulty":"line","line_passes":4,"open_after_lines":0,"search_cells":0,"ms":0.412}
/// verdict is "unique", "multiple", "none" or "timeout"; difficulty "line", "counting", "search";
/// a figure not reached is null; ms has three decimals. Before "ms", where they apply: "format"
/// (a format other than .non), "colours" (two or more), "goal" ("unique", "another", "fits",
/// "wrong") and "goal_error" (why a wrong goal is). An error: {"file":"a.non","error":"..."}.
/// A repeat: {"file":"links/b","repeat_of":"a"}. A path that is not UTF-8 is given with U+FFFD
/// in "file" (or "repeat_of") and its exact bytes in hexadecimal in an added "file_hex" (or
/// "repeat_of_hex") after it.
[[nodiscard]] std::string json_line(const PuzzleReport& report);

}  // namespace nonogram::cli
