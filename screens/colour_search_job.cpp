// The colour search behind a colour keypad screen's Finish.
#include "screens/colour_search_job.h"

#include <exception>

#include "complete/colour_solver.h"
#include "screens/colour_clues.h"

namespace nonogram::screens {
namespace {

using Verdict = SearchReply::Verdict;

// A refusal counts as a completed reply: the question was answered, with the reason in `refusal`.
// In this file only a solve that timed out leaves `completed` false.
SearchReply refused(std::string why) {
    SearchReply reply;
    reply.verdict = Verdict::Refused;
    reply.completed = true;
    reply.refusal = std::move(why);
    return reply;
}

}  // namespace

SearchReply run_colour_search(const SearchRequest& request, const complete::StopRequest& stop) {
    try {
        // Taken before the clue texts are read, so the time spent checking and reading them comes
        // out of the request's limit too.
        const auto started = std::chrono::steady_clock::now();
        // Checked before the palette is sized below: a negative count cast to `std::size_t` would
        // ask for an enormous vector.
        if (request.colours < 2 || request.colours > most_screen_colours) {
            return refused("a colour grid has 2 to " + std::to_string(most_screen_colours) + " colours");
        }
        if (request.width < 1 || request.width > complete::max_side || request.height < 1 ||
            request.height > complete::max_side) {
            return refused("the grid's sides run from 1 to " + std::to_string(complete::max_side));
        }
        // Widened before the multiplication, so the product is worked out in 64 bits.
        const std::int64_t cells = std::int64_t{request.width} * request.height;
        // Empty known cells mean that nothing is given, so only a non-empty text has to match the
        // grid and its colours.
        if (!request.known_cells.empty() && !is_colour_codes(request.known_cells, cells, request.colours)) {
            return refused("the known cells do not fit the grid");
        }
        // Only the colour count matters to the solve: the palette stays on the screen.
        ColourClues clues;
        clues.palette.assign(static_cast<std::size_t>(request.colours), Rgba8{0, 0, 0, 255});
        clues.clues = KeptClues{request.column_clues, request.row_clues};
        if (clues.clues.columns.size() != static_cast<std::size_t>(request.width) ||
            clues.clues.rows.size() != static_cast<std::size_t>(request.height)) {
            return refused("a search takes one clue per row and one per column");
        }
        // Yields either the puzzle or a text saying why the clues do not read; that text becomes
        // the refusal.
        auto made = colour_puzzle_of_texts(clues);
        if (auto* why = std::get_if<std::string>(&made)) return refused(std::move(*why));
        const complete::ColourPuzzle& puzzle = std::get<complete::ColourPuzzle>(made);

        complete::ColourSearchOptions options;
        options.solution_limit = request.solution_limit;
        // One fixed moment rather than a duration: a second solve below gets only the time the
        // first one left.
        options.deadline = started + request.time_limit;
        options.stop = stop;
        if (!request.known_cells.empty()) {
            options.given = colour_grid_of_codes(request.known_cells, request.width, request.height, request.colours);
        }
        complete::ColourSearchResult result = complete::solve_colour(puzzle, options);
        // Testing `options.given` keeps a puzzle solved without known cells from being solved
        // twice. After the second run, None speaks of the clues alone. A timeout does not lead
        // here.
        if (result.verdict == complete::SearchResult::Verdict::None && options.given) {
            // Known cells that no solution has are not the clues' fault: solved again without them.
            options.given.reset();
            result = complete::solve_colour(puzzle, options);
        }

        SearchReply reply;
        reply.completed = true;
        reply.known_cells = colour_cell_codes(result.known);
        // The reply carries one code per cell even when the solver's grid has another size: the
        // request's own known cells stand in, or, without them, open cells, 20 of them for a 5 by
        // 4 grid.
        if (static_cast<std::int64_t>(reply.known_cells.size()) != cells) {
            reply.known_cells = request.known_cells.empty()
                                    ? std::string(static_cast<std::size_t>(cells), open_colour_code)
                                    : request.known_cells;
        }
        for (const complete::ColourGrid& solution : result.solutions) {
            reply.solutions.push_back(colour_cell_codes(solution));
        }
        using SearchVerdict = complete::SearchResult::Verdict;
        switch (result.verdict) {
            case SearchVerdict::Unique: reply.verdict = Verdict::Unique; break;
            case SearchVerdict::Multiple: reply.verdict = Verdict::Multiple; break;
            case SearchVerdict::Found: reply.verdict = Verdict::Found; break;
            case SearchVerdict::None: reply.verdict = Verdict::None; break;
            // The cells settled before the time ran out are already in the reply, so a stopped
            // search still hands back its progress.
            case SearchVerdict::TimedOut:
                reply.verdict = Verdict::Stopped;
                reply.completed = false;
                break;
        }
        return reply;
    } catch (const std::exception& error) {
        // An exception from reading the clues or from solving ends here as a refusal carrying its
        // message, so the caller handles one kind of outcome.
        return refused(std::string("the search failed: ") + error.what());
    }
}

}  // namespace nonogram::screens
