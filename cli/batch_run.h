// nonogram-solve --batch: many puzzle files checked at once, one line of JSON each, in order.
#pragma once

#include <iosfwd>

#include "cli/options.h"

namespace nonogram::cli {

/// Whether the standard output and standard error are terminals: a batch draws its progress on a
/// terminal's standard error, and clears it before each line when standard output is one too.
struct Terminals {
    bool out = false;
    bool err = false;
    /// Standard output shows colours: it is a terminal, and NO_COLOR is not set. A colour
    /// puzzle's grid is then drawn in its shades.
    bool shades = false;
};

/// Checks every puzzle file of `options.inputs` (files, and folders walked for *.non files: see
/// walk_puzzles) with `options.jobs` workers (by default one per processor), each within
/// `options.timeout_seconds` if given, and writes one line of JSON per file, walk error or
/// repeated folder to `out` in the walk's order (json_line), each line flushed on its own: a
/// DescriptorOutput writes it with one write(2). At most 64 files or reports per worker are held
/// between the walk and the output, whatever the number of files. Then one summary line on
/// `err`, after the progress when `terminals.err`. Returns exit_solved when every file was read
/// and checked, whatever its verdict (repeated folders included), and exit_input_error when any
/// error line was written. A failed write to `out` throws, once the workers have stopped.
[[nodiscard]] int run_batch(const Options& options, std::ostream& out, std::ostream& err, Terminals terminals);

}  // namespace nonogram::cli
