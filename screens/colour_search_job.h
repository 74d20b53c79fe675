// The whole solve of a colour grid's clues, as a search request asks it (request.colours > 0).
#pragma once

#include "complete/solve_types.h"
#include "screens/search_job.h"

namespace nonogram::screens {

/// Runs a colour search: the clue texts read in the colour notation (a text that does not read,
/// or known cells that are no codes of the grid, refuse the request), then the complete colour
/// solve from the known cells within the time limit. Solutions and known cells come back as colour
/// cell codes. A puzzle without solution names no lines. Never throws.
[[nodiscard]] SearchReply run_colour_search(const SearchRequest& request, const complete::StopRequest& stop = {});

}  // namespace nonogram::screens
