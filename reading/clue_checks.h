// The checks that catch misreadings before the user does, and the repair they allow: every line's
// numbers fit its length, a 0 stands alone, a number is read surely, and the rows' clues add up
// to the same total as the columns'. Plain data in, plain data out: no recognizer here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reading/clue_reading.h"

namespace nonogram::reading {

/// The ways of reading each number of one line (left to right, top to bottom), each list the
/// likeliest first and never empty.
using LineCandidates = std::vector<std::vector<NumberCandidate>>;

/// One line's clue as read, and why it is doubtful (empty when it is not).
struct LineRead {
    std::vector<std::int32_t> blocks;
    std::string doubt;

    friend bool operator==(const LineRead&, const LineRead&) = default;
};

struct CluesRead {
    std::vector<LineRead> rows;
    std::vector<LineRead> columns;
};

/// True when a number's likeliest reading has a support below 0.6, or the next comes within
/// half of it.
[[nodiscard]] bool doubtful(const std::vector<NumberCandidate>& candidates);

/// The lines worth reading again: those with a doubtful number, or whose likeliest numbers do not
/// fit the line or put a 0 beside another number; and when the rows' total and the columns'
/// differ, every line with a number read more than one way (every line, when none is).
struct SuspectLines {
    std::vector<std::int32_t> rows;
    std::vector<std::int32_t> columns;
};
[[nodiscard]] SuspectLines suspect_lines(const std::vector<LineCandidates>& rows,
                                         const std::vector<LineCandidates>& columns, std::int32_t width,
                                         std::int32_t height);

/// The clues of a `width` x `height` grid from the ways of reading its numbers: the likeliest
/// reading of each; when that leaves a line that does not fit or totals that differ, the least
/// unlikely change of one or two numbers to other readings that mends every check, if one such
/// change stands out; otherwise the lines at fault are marked doubtful, and when the totals
/// still differ, every line (the checks cannot tell which is wrong).
[[nodiscard]] CluesRead resolved_clues(const std::vector<LineCandidates>& rows,
                                       const std::vector<LineCandidates>& columns, std::int32_t width,
                                       std::int32_t height);

/// The puzzle's own check of a reading, and the changes it may try.
struct PuzzleCheck {
    std::vector<LinkedChange> linked;
    /// The work the puzzle's solves may do in all (units of solvability.h).
    std::int64_t budget = 20'000;
};

/// resolved_clues, then the puzzle itself as the last check: when a line still does not fit,
/// the totals differ or the clues admit no solution, the least unlikely set of up to three
/// changes (other readings of numbers, and the linked changes) that leaves every line fitting,
/// the totals equal and a solution, when the budget finds one. The lines such a change mends
/// are doubted only when another set, nearly as likely, mends them otherwise; when none is
/// found, the clues are resolved_clues'.
[[nodiscard]] CluesRead checked_clues(const std::vector<LineCandidates>& rows,
                                      const std::vector<LineCandidates>& columns, std::int32_t width,
                                      std::int32_t height, const PuzzleCheck& check);

}  // namespace nonogram::reading
