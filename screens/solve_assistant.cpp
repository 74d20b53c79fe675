// Finish, Hint and Why on a keypad screen.
#include "screens/solve_assistant.h"

#include <utility>

#include "complete/solver.h"
#include "engine/grid.h"
#include "screens/explanations.h"
#include "screens/layout_names.h"
#include "screens/line_logic.h"
#include "screens/messages.h"
#include "screens/search_runner.h"

namespace nonogram::screens {
namespace {

using complete::Cell;
using complete::CellRef;
using complete::Deduction;
using complete::Grid;
using complete::LineRef;
using Verdict = SearchReply::Verdict;

// 1 for each cell Unknown in `before` and decided in `after`.
std::vector<std::uint8_t> newly_decided(const Grid& before, const Grid& after) {
    // One flag per cell of `after`, in the same row-by-row order, to pick out the cells a deferral
    // has to explain.
    std::vector<std::uint8_t> cells(after.cells().size(), 0);
    // Grids of different size cannot be compared cell by cell, so every cell then counts as open,
    // and `before` is never indexed past its end.
    const bool same_sides = before.cells().size() == after.cells().size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool was_open = !same_sides || before.cells()[i] == Cell::Unknown;
        // With `before` Unknown, Filled, Unknown and `after` Filled, Filled, Unknown the flags are
        // 1, 0, 0: a cell known earlier is not reported again.
        cells[i] = was_open && after.cells()[i] != Cell::Unknown ? 1 : 0;
    }
    return cells;
}

}  // namespace

// The sides come from the clue counts: one text per column gives the width, one per row the
// height.
std::variant<complete::Puzzle, LineLoadError> puzzle_of_kept_clues(const KeptClues& clues) {
    return puzzle_of_clue_texts(clues.rows, clues.columns, static_cast<std::int32_t>(clues.columns.size()),
                                static_cast<std::int32_t>(clues.rows.size()));
}

SolveAssistant::SolveAssistant(const KeypadSize& size, ScreenServices services, SolverScreenCore& core)
    : size_(size), services_(services), core_(core) {}

SolveAssistant::~SolveAssistant() {
    // The runner belongs to the services and outlives this object, so a search still under way has
    // to be discarded here.
    if (search_) services_.search.discard();
}

void SolveAssistant::restore(const KeptClues& clues) {
    Ui& ui = services_.ui;
    // The buttons are set before any of the early returns below, so a screen with nothing to
    // restore also starts with Finish shown and Cancel hidden.
    ui.set_visible(cancel_button_name, false);
    ui.set_visible(finish_button_name, true);
    const std::string& shown = core_.Resultat_a_afficher_sans_retour_ligne;
    const ResultStanding standing = SavedResult(services_.settings, size_).standing_for(clues);
    // Without a fitting digit for each cell ('5' is an undetermined one), or with a result that
    // was only painted, no story starts: Why then has nothing to explain and a hint begins from an
    // all-Unknown grid.
    if (standing == ResultStanding::Painted || !is_cell_digits(shown, size_.cells(), "015")) return;
    auto made = puzzle_of_kept_clues(clues);
    if (!std::holds_alternative<complete::Puzzle>(made)) return;
    // This resets `sure_`, `reasons_` and `painted_sure_`, so it has to come before either branch
    // fills them.
    start_story(clues, std::get<complete::Puzzle>(made));
    if (standing == ResultStanding::OnePicture) {
        restore_one_picture(shown);
        return;
    }
    // Reached only for a sure result. One picture of several returns above with `sure_` still all
    // Unknown and `painted_sure_` false, which makes the next hint repaint the grid.
    sure_ = grid_of_digits(shown, size_.width(), size_.height());
    painted_sure_ = true;
    // What an earlier visit settled is explained by all the reasoning hints use, from nothing.
    const Grid nothing(size_.width(), size_.height());
    reasons_.defer(*story_puzzle_, nothing, TraceDepth::Probing, newly_decided(nothing, sure_), CellOrigin::Searched);
}

void SolveAssistant::restore_one_picture(std::string_view shown) {
    // What the search knew for sure beside the pictures is not kept: hints start from nothing.
    reasons_.set_all(CellOrigin::OnePicture);
    // A '5' in the saved text stands for a cell on which the pictures differ. For "0151" index 2
    // becomes Differs and the other three stay OnePicture.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != '5') continue;
        reasons_.set(static_cast<std::int32_t>(i), CellOrigin::Differs);
        differences_.push_back(static_cast<std::int32_t>(i));
    }
    // Called for its last step: it outlines the cells in `differences_`, which therefore have to
    // be collected first.
    clear_marks();
    say(multiple_message);
}

// Changes clues, puzzle, sure cells and reasons together, so that `sure_` never belongs to other
// clues than `story_clues_`. Callers that know cells already fill `sure_` afterwards.
void SolveAssistant::start_story(const KeptClues& clues, const complete::Puzzle& puzzle) {
    story_clues_ = clues;
    story_puzzle_ = puzzle;
    sure_ = Grid(size_.width(), size_.height());
    painted_sure_ = false;
    reasons_ = CellReasons(size_.width(), size_.height());
}

void SolveAssistant::before_go() {
    if (search_) drop_search();
    forget_differences();
    // `drop_search` empties the explanation too, but only when a search was running; this covers
    // the other case.
    say("");
}

bool SolveAssistant::after_go(const KeptClues& clues, std::string_view result, bool impossible) {
    auto made = puzzle_of_kept_clues(clues);
    if (!std::holds_alternative<complete::Puzzle>(made)) {
        // Clues that make no puzzle leave no story. `save_result` then stores the cells as only
        // painted, and `base_for` starts afresh next time because there are no story clues to
        // compare with.
        story_clues_.reset();
        return save_result(result, ResultStanding::Painted);
    }
    start_story(clues, std::get<complete::Puzzle>(made));
    if (impossible) {
        // The white grid of contradicting clues holds nothing sure.
        reasons_.set_all(CellOrigin::Contradicted);
        return save_result(result, ResultStanding::Painted);
    }
    // `start_story` left every cell Unknown; Go's digits replace that. In the impossible case
    // above, `sure_` stays Unknown and `painted_sure_` false.
    sure_ = grid_of_digits(result, size_.width(), size_.height());
    painted_sure_ = true;
    const Grid nothing(size_.width(), size_.height());
    reasons_.defer(*story_puzzle_, nothing, TraceDepth::Lines, newly_decided(nothing, sure_), CellOrigin::Searched);
    return save_result(result, ResultStanding::Sure);
}

bool SolveAssistant::save_result(std::string_view cells, ResultStanding standing) {
    SavedResult saved(services_.settings, size_);
    // Without a story there are no clues to tie the cells to, so the standing passed in is
    // overridden and empty clues are saved.
    if (!story_clues_) return saved.save(cells, ResultStanding::Painted, KeptClues{});
    return saved.save(cells, standing, *story_clues_);
}

Grid SolveAssistant::base_for(const CheckedClues& clues) {
    // Starting a story also sets `painted_sure_` to false, which is why `hint` looks at that flag
    // only after calling this.
    if (!story_clues_ || *story_clues_ != clues.texts) start_story(clues.texts, clues.puzzle);
    return sure_;
}

void SolveAssistant::finish(const CheckedClues& clues) {
    if (search_) drop_search();
    forget_differences();
    // A copy, not a reference: it is kept in the search and later tells which cells the search
    // itself added.
    const Grid before = base_for(clues);
    SearchRequest request;
    request.width = size_.width();
    request.height = size_.height();
    request.row_clues = clues.texts.rows;
    request.column_clues = clues.texts.columns;
    // A grid with no cell decided sends no known cells. On 5 x 5, 25 unknown leaves the field
    // unset, while 24 unknown sends all 25 digits.
    if (before.unknown_count() < static_cast<std::int64_t>(before.cells().size())) {
        request.known_cells = cell_digits(before);
    }
    request.time_limit = finish_time_limit;
    // Two pictures are enough to tell a single solution from several and to show where they
    // differ.
    request.solution_limit = 2;
    // Has to be set before the poll at the end of this method, because `apply` takes the search
    // out of `search_` when a reply is already there.
    search_ = Search{clues.texts, clues.puzzle, before, false};
    services_.ui.set_visible(finish_button_name, false);
    services_.ui.set_visible(cancel_button_name, true);
    say(searching_message);
    services_.search.start(request);
    poll_search();
}

void SolveAssistant::cancel() {
    // A second press does nothing. The search stays in `search_` until its reply comes, and the
    // flag then selects the cancelled message instead of the timed-out one.
    if (!search_ || search_->cancelled) return;
    search_->cancelled = true;
    services_.search.cancel();
    say(stopping_message);
}

void SolveAssistant::frame_step() {
    if (search_) poll_search();
}

void SolveAssistant::clues_changed(const KeptClues& clues) {
    if (search_ && search_->clues != clues) drop_search();
    // Runs after a drop as well as when nothing was searching. If a search of these same clues
    // goes on, its message and marks are left alone.
    if (!search_) {
        forget_differences();
        say("");
    }
}

void SolveAssistant::end_search() {
    // Does not tell the runner anything: `drop_search` discards first, while `apply` calls this
    // once the reply is in hand.
    search_.reset();
    services_.ui.set_visible(cancel_button_name, false);
    services_.ui.set_visible(finish_button_name, true);
}

void SolveAssistant::drop_search() {
    services_.search.discard();
    end_search();
    say("");
}

void SolveAssistant::poll_search() {
    std::optional<SearchReply> reply = services_.search.poll();
    if (!reply) return;
    apply(*reply);
}

void SolveAssistant::apply(const SearchReply& reply) {
    // Moved out first, because `end_search` resets `search_` and the handlers below still need its
    // clues, starting cells and cancelled flag.
    const Search search = std::move(*search_);
    end_search();
    const bool digits_fit = is_cell_digits(reply.known_cells, size_.cells(), "015");
    switch (reply.verdict) {
        case Verdict::Unique:
        case Verdict::Found:
        case Verdict::Multiple:
            // The count is tested before `solutions[0]` and `solutions[1]` are read. Known cells
            // may hold '5', but a picture must be complete, so only '0' and '1' pass.
            if (!digits_fit || reply.solutions.size() < (reply.verdict == Verdict::Multiple ? 2U : 1U) ||
                !is_cell_digits(reply.solutions[0], size_.cells(), "01") ||
                (reply.verdict == Verdict::Multiple && !is_cell_digits(reply.solutions[1], size_.cells(), "01"))) {
                say(damaged_reply_message);
                return;
            }
            apply_solution(search, reply);
            return;
        case Verdict::Stopped:
            if (!digits_fit) {
                say(damaged_reply_message);
                return;
            }
            apply_stopped(search, reply);
            return;
        case Verdict::None:
            apply_none(reply);
            return;
        case Verdict::Refused:
            say(reply.refusal);
            return;
    }
}

void SolveAssistant::defer_new_cells(const Search& search, const Grid& shown, CellOrigin fallback) {
    // Only cells the search added are deferred; those already in `search.before` are flagged 0.
    // `fallback` is the origin for cells the reasoning does not reach.
    reasons_.defer(search.puzzle, search.before, TraceDepth::Counting, newly_decided(search.before, shown), fallback);
}

void SolveAssistant::apply_solution(const Search& search, const SearchReply& reply) {
    const Grid picture = grid_of_digits(reply.solutions[0], size_.width(), size_.height());
    if (reply.verdict != Verdict::Multiple) {
        // With no second picture reported, the whole picture counts as sure, so later hints and
        // searches start from a full grid.
        sure_ = picture;
        defer_new_cells(search, picture, CellOrigin::Searched);
        show_grid(picture, ResultStanding::Sure);
        say(reply.verdict == Verdict::Unique ? unique_message : found_message);
        return;
    }
    // One picture shown, the cells another has the other way marked; what holds for sure is
    // only what the search found in every picture.
    sure_ = grid_of_digits(reply.known_cells, size_.width(), size_.height());
    defer_new_cells(search, picture, CellOrigin::OnePicture);
    const std::string& other = reply.solutions[1];
    // For "0110" and "0101" the differing indices are 2 and 3. They must be collected before
    // `show_grid`, which saves them as '5': "0155".
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (other[i] == reply.solutions[0][i]) continue;
        reasons_.set(static_cast<std::int32_t>(i), CellOrigin::Differs);
        differences_.push_back(static_cast<std::int32_t>(i));
    }
    show_grid(picture, ResultStanding::OnePicture);
    clear_marks();
    say(multiple_message);
}

void SolveAssistant::apply_stopped(const Search& search, const SearchReply& reply) {
    Grid known = grid_of_digits(reply.known_cells, size_.width(), size_.height());
    // Whatever the runner knew, the cells known before stay known.
    for (std::size_t i = 0; i < known.cells().size(); ++i) {
        // If the reply has '5' where the search started from a filled cell, that cell stays
        // filled. The merge comes before `sure_` is set, so progress is never lost by stopping.
        if (known.cells()[i] == Cell::Unknown) known.cells()[i] = search.before.cells()[i];
    }
    sure_ = known;
    defer_new_cells(search, known, CellOrigin::Searched);
    show_grid(known, ResultStanding::Sure);
    say(search.cancelled ? cancelled_message : timed_out_message);
}

void SolveAssistant::apply_none(const SearchReply& reply) {
    // Rows are counted by the height and columns by the width. On a grid 20 wide and 30 high, row
    // index 29 is kept and column index 29 is dropped.
    const std::int32_t lines[] = {size_.height(), size_.width()};
    std::vector<LineRef> clashing;
    for (const LineRef line : reply.clashing_lines) {
        const std::int32_t count = lines[line.axis == complete::Axis::Row ? 0 : 1];
        if (line.index >= 0 && line.index < count) clashing.push_back(line);
    }
    // The grid, the sure cells and the saved result stay as they were; only marks and the
    // explanation change.
    if (clashing.empty()) {
        say(none_unnamed_message);
        return;
    }
    for (const LineRef line : clashing) mark_line(line);
    say(std::string(none_message) + " " + clashing_lines_sentence(clashing));
}

void SolveAssistant::hint(const CheckedClues& clues) {
    if (search_) drop_search();
    forget_differences();
    // One deadline, fixed before any work, is shared by the contradiction check, the naming of
    // clashing lines and the step itself, so their times do not add up.
    const complete::Deadline deadline =
        std::chrono::steady_clock::now() + services_.search.on_thread_limit(hint_time_limit);
    // Called before `painted_sure_` is read, since clues that differ from the story's clear that
    // flag.
    const Grid base = base_for(clues);
    // One picture of several, or another clues' grid: a hint shows only what holds for sure.
    if (!painted_sure_) show_grid(sure_, ResultStanding::Sure);
    // Clues that line logic alone shows contradicting are said to be so before any step is painted.
    if (complete::solve_by_lines(clues.puzzle, deadline).status == complete::LineSolveResult::Status::Contradiction) {
        say_contradiction(clues.puzzle, deadline);
        return;
    }
    show_step(clues, complete::next_step(clues.puzzle, base, deadline));
}

void SolveAssistant::say_contradiction(const complete::Puzzle& puzzle, complete::Deadline deadline) {
    complete::SearchOptions options;
    options.deadline = deadline;
    const complete::ContradictoryLines found = complete::contradictory_lines(puzzle, options);
    // No lines may be found, for instance when the time runs out; the contradiction is then stated
    // without naming any.
    if (found.status != complete::ContradictoryLines::Status::Found || found.lines.empty()) {
        say(hint_contradiction_message);
        return;
    }
    for (const LineRef line : found.lines) mark_line(line);
    say(clashing_lines_sentence(found.lines));
}

void SolveAssistant::show_step(const CheckedClues& clues, const complete::NextStep& step) {
    using Status = complete::NextStep::Status;
    switch (step.status) {
        case Status::Found: {
            // The sure cells and the reasons are both updated before painting, so the next hint
            // starts from this step and Why can repeat its explanation.
            for (const auto& [cell, value] : step.settled) sure_.set(cell.row, cell.column, value);
            reasons_.record(step.settled, step.deduction);
            show_grid(sure_, ResultStanding::Sure);
            // The line is marked first and the settled cells second, so a settled cell lying on
            // that line ends up in the settled colour.
            mark_reading(step.deduction);
            mark_cells(step.settled);
            say(explain_deduction(step.deduction, clues.puzzle));
            return;
        }
        case Status::Contradiction:
            // Only this kind points to a line without arrangement; for other kinds the sentence
            // alone tells the contradiction.
            if (step.deduction.kind == Deduction::Kind::NoArrangement) mark_line(step.deduction.line);
            say(explain_deduction(step.deduction, clues.puzzle) + " " + std::string(hint_contradiction_message));
            return;
        case Status::Complete:
            say(hint_complete_message);
            return;
        case Status::Stuck:
            say(hint_stuck_message);
            return;
        case Status::TimedOut:
            say(hint_timed_out_message);
            return;
    }
}

void SolveAssistant::toggle_why() {
    why_mode_ = !why_mode_;
    services_.ui.set_text(why_button_name, why_mode_ ? why_on_text : why_off_text);
    // Marks of the last explanation go in both directions of the switch, while the outlines of
    // differing cells remain.
    clear_marks();
    say(why_mode_ ? why_prompt_message : "");
}

void SolveAssistant::press_cell(std::string_view name, const KeptClues& clues) {
    if (!why_mode_) return;
    const std::optional<std::int32_t> index = cell_index_of_name(name, size_.cells());
    // A name that is no cell of this grid is ignored, and the current marks and explanation stay.
    if (!index) return;
    clear_marks();
    // Tested before the comparison below, which dereferences `story_clues_`.
    if (!story_clues_) {
        say(why_nothing_message);
        return;
    }
    if (*story_clues_ != clues) {
        say(why_changed_message);
        return;
    }
    explain_cell(*index);
}

void SolveAssistant::explain_cell(std::int32_t index) {
    // Cells are numbered row by row from 0: at width 20, index 47 is row 2, column 7.
    const CellRef cell{index / size_.width(), index % size_.width()};
    const std::string subject = "The cell at " + cell_label(cell);
    // Deferred reasoning may be replayed here to find the origin, hence the time limit.
    switch (reasons_.origin(index, services_.search.on_thread_limit(why_time_limit))) {
        case CellOrigin::Reasoned: {
            // A deduction is read only for a Reasoned cell. This case returns instead of breaking,
            // having marked the cell itself after the line it lies on.
            const Deduction& deduction = *reasons_.deduction_of(index);
            mark_reading(deduction);
            mark(index, settled_mark_color);
            say(explain_deduction(deduction, *story_puzzle_));
            return;
        }
        case CellOrigin::Open:
            say("Nothing settles " + cell_phrase(cell) + " yet.");
            break;
        case CellOrigin::Searched:
            say(subject + " was found by search: no single step settles it.");
            break;
        case CellOrigin::OnePicture:
            say(subject + " is as in one of the pictures that fit.");
            break;
        case CellOrigin::Differs:
            say(subject + " differs between two pictures that fit.");
            break;
        case CellOrigin::Contradicted:
            say(why_contradicted_message);
            break;
    }
    mark(index, settled_mark_color);
}

void SolveAssistant::show_grid(const Grid& grid, ResultStanding standing) {
    Ui& ui = services_.ui;
    const std::string printed = print_grid(grid);
    const std::string result = result_string(printed);
    painted_sure_ = standing == ResultStanding::Sure;
    ui.set_text(results_label_name, printed);
    // The core keeps the full picture as painted; only the saved copy below gets the '5' digits.
    core_.Resultat_a_afficher_sans_retour_ligne = result;
    core_.paint(result);
    // The picture shown is one of several: the next visit shows where they differ as open.
    std::string saved = result;
    if (standing == ResultStanding::OnePicture) {
        // The indices come from comparing two pictures of this grid's size, so `differences_` must
        // already match `grid` when this runs.
        for (const std::int32_t index : differences_) saved[static_cast<std::size_t>(index)] = '5';
    }
    if (!save_result(saved, standing)) ui.set_text(warning_label_name, not_saved_message);
}

void SolveAssistant::say(std::string_view text) { services_.ui.set_text(explanation_name, text); }

void SolveAssistant::mark(std::int32_t index, Rgba8 color) {
    // Rejects indices outside the grid, so each entry of `marked_` can later index the per-cell
    // list in `clear_marks`.
    if (index < 0 || index >= size_.cells()) return;
    services_.ui.set_outline(cell_image_name(index), color);
    marked_.push_back(index);
}

void SolveAssistant::mark_line(LineRef line) {
    const bool row = line.axis == complete::Axis::Row;
    if (line.index < 0 || line.index >= (row ? size_.height() : size_.width())) return;
    const std::int32_t length = row ? size_.width() : size_.height();
    for (std::int32_t p = 0; p < length; ++p) {
        // At width 20, row 2 marks indices 40 to 59, and column 2 marks 2, 22, 42 and so on.
        mark(row ? index_of(CellRef{line.index, p}) : index_of(CellRef{p, line.index}), line_mark_color);
    }
}

void SolveAssistant::mark_reading(const Deduction& deduction) {
    // The line the deduction read (for a probe that failed one way, the line left without
    // arrangement), or the probed cell when both ways agreed.
    if (deduction.kind == Deduction::Kind::ProbeAgreement) {
        mark(index_of(deduction.cell), line_mark_color);
    } else {
        mark_line(deduction.line);
    }
}

void SolveAssistant::mark_cells(const std::vector<std::pair<CellRef, Cell>>& cells) {
    for (const auto& [cell, value] : cells) mark(index_of(cell), settled_mark_color);
}

void SolveAssistant::clear_marks() {
    // A cell marked twice is cleared once.
    std::vector<std::uint8_t> cleared(static_cast<std::size_t>(size_.cells()), 0);
    for (const std::int32_t index : marked_) {
        if (cleared[static_cast<std::size_t>(index)] != 0) continue;
        cleared[static_cast<std::size_t>(index)] = 1;
        services_.ui.set_outline(cell_image_name(index), no_mark_color);
    }
    // Emptied before the loop below, because `mark` adds the differing cells again and they must
    // be on the list for the next clearing.
    marked_.clear();
    // The cells another picture has the other way stay outlined as long as the picture is shown.
    for (const std::int32_t index : differences_) mark(index, differs_mark_color);
}

void SolveAssistant::forget_differences() {
    // Emptied first; otherwise `clear_marks` would outline the same cells again.
    differences_.clear();
    clear_marks();
}

}  // namespace nonogram::screens
