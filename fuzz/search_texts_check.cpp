// The property checks of the texts that cross to the search worker and back: a request or a
// reply of any bytes is refused in one line or reads as a value whose text reads back as that
// value, and a reply of any bytes, as the front end reads it, leaves a keypad screen working.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "fuzz/check_support.h"
#include "fuzz/go_check.h"
#include "screens/kept_clues.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/menu_screen.h"
#include "screens/messages.h"
#include "screens/saved_result.h"
#include "screens/screen_operations.h"
#include "screens/search_job.h"
#include "screens/search_runner.h"

namespace nonogram::fuzz {
namespace {

using screens::SearchReply;
using screens::SearchRequest;

// What a refusal of a text must be: one line, not empty.
bool is_one_line(std::string_view message) {
    return !message.empty() && message.find_first_of("\r\n") == std::string_view::npos;
}

std::string check_reply_reads_back(const SearchReply& reply) {
    const std::string written = screens::search_reply_text(reply);
    const std::variant<SearchReply, std::string> read = screens::search_reply_from_text(written);
    if (const auto* why = std::get_if<std::string>(&read)) {
        return "the text of a reply is refused (" + *why + "): " + quoted(written);
    }
    if (std::get<SearchReply>(read) != reply) {
        return "the text of a reply reads back as another reply: " + quoted(written);
    }
    return "";
}

std::string check_request_reads_back(const SearchRequest& request) {
    const std::string written = screens::search_request_text(request);
    const std::variant<SearchRequest, std::string> read = screens::search_request_from_text(written);
    if (const auto* why = std::get_if<std::string>(&read)) {
        return "the text of a request is refused (" + *why + "): " + quoted(written);
    }
    if (std::get<SearchRequest>(read) != request) {
        return "the text of a request reads back as another request: " + quoted(written);
    }
    return "";
}

// The worker's side: a request read from any bytes, and for a small grid the reply of its search.
std::string check_request_text(std::string_view text) {
    const std::variant<SearchRequest, std::string> read = screens::search_request_from_text(text);
    if (const auto* why = std::get_if<std::string>(&read)) {
        return is_one_line(*why) ? "" : "a request refused with " + quoted(*why);
    }
    SearchRequest request = std::get<SearchRequest>(read);
    if (std::string fault = check_request_reads_back(request); !fault.empty()) return fault;
    // Grids of up to 10 x 10 are searched, briefly: what a search answers must cross back whole.
    if (std::int64_t{request.width} * request.height > 100) return "";
    request.time_limit = std::min(request.time_limit, std::chrono::milliseconds(20));
    request.solution_limit = std::min(request.solution_limit, 3);
    return check_reply_reads_back(screens::run_search(request));
}

std::string check_reply_text(std::string_view text) {
    const std::variant<SearchReply, std::string> read = screens::search_reply_from_text(text);
    if (const auto* why = std::get_if<std::string>(&read)) {
        return is_one_line(*why) ? "" : "a reply refused with " + quoted(*why);
    }
    return check_reply_reads_back(std::get<SearchReply>(read));
}

// A search that answers with a reply given beforehand, once it is due.
class PlantedSearchRunner final : public screens::SearchRunner {
public:
    explicit PlantedSearchRunner(SearchReply reply) : reply_(std::move(reply)) {}
    void start(const SearchRequest& request) override {
        requests.push_back(request);
        running_ = true;
    }
    [[nodiscard]] std::optional<SearchReply> poll() override {
        if (!running_ || !due) return std::nullopt;
        running_ = false;
        return reply_;
    }
    void cancel() override {}
    void discard() override { running_ = false; }

    bool due = false;
    std::vector<SearchRequest> requests;

private:
    SearchReply reply_;
    bool running_ = false;
};

// The reply the front end makes of the worker's text: a text it cannot read is a damaged reply.
SearchReply reply_of_worker_text(std::string_view text) {
    std::variant<SearchReply, std::string> read = screens::search_reply_from_text(text);
    if (auto* reply = std::get_if<SearchReply>(&read)) return std::move(*reply);
    SearchReply refused;
    refused.verdict = SearchReply::Verdict::Refused;
    refused.refusal = std::string(screens::damaged_reply_message);
    return refused;
}

// The clues of a picture whose cell i is filled when bit i % 8 of `bits` is set (cell 0 when
// that fills none), so that Finish has clues to search.
screens::KeptClues clues_of_picture(const KeypadSize& size, unsigned bits) {
    std::string cells;
    for (std::int32_t i = 0; i < size.cells(); ++i) {
        cells += ((bits >> (static_cast<unsigned>(i) % 8U)) & 1U) != 0 ? '1' : '0';
    }
    if (cells.find('1') == std::string::npos) cells.front() = '1';
    const auto width = static_cast<std::size_t>(size.width());
    const auto clue_of = [](const std::string& line) {
        std::string clue;
        for (const std::int64_t run : runs_of(line)) clue += (clue.empty() ? "" : ".") + std::to_string(run);
        return clue.empty() ? std::string("0") : clue;
    };
    screens::KeptClues clues;
    for (std::size_t column = 0; column < width; ++column) {
        std::string line;
        for (std::size_t at = column; at < cells.size(); at += width) line += cells[at];
        clues.columns.push_back(clue_of(line));
    }
    for (std::size_t start = 0; start < cells.size(); start += width) {
        clues.rows.push_back(clue_of(cells.substr(start, width)));
    }
    return clues;
}

// Whether the saved result is the painted grid, but for the cells kept undetermined where the
// store says it holds one picture of several (they are painted as in that picture).
bool saved_as_painted(MemoryApp& app, const KeypadSize& size, const screens::KeptClues& clues, const std::string& saved,
                      const std::string& painted) {
    if (saved == painted) return true;
    if (saved.size() != painted.size()) return false;
    if (screens::SavedResult(app.settings, size).standing_for(clues) != screens::ResultStanding::OnePicture) {
        return false;
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] != painted[i] && (saved[i] != '5' || painted[i] == '5')) return false;
    }
    return true;
}

// After the reply: the screen is the same, Finish is back, the labels are the clues and every
// cell shows a colour of the screens; a saved result is the painted grid.
std::string check_after_reply(MemoryApp& app, const KeypadSize& size, const screens::KeptClues& clues,
                              const KeypadView& after) {
    if (app.host.current_name() != size.screen_name() || app.keypad() == nullptr) return "the reply left the screen";
    const screens::MemoryUiObject* finish = app.ui.find(screens::finish_button_name);
    const screens::MemoryUiObject* cancel = app.ui.find(screens::cancel_button_name);
    if (finish == nullptr || cancel == nullptr || !finish->visible || cancel->visible) {
        return "Finish is not back in Cancel's place";
    }
    if (after.columns != clues.columns || after.rows != clues.rows) return "the reply changed the clue labels";
    if (after.cells.find_first_not_of("015-") != std::string::npos) return "a cell of another colour: " + after.cells;
    if (after.saved && !saved_as_painted(app, size, clues, cells_of_result(*after.saved), after.cells)) {
        return "the saved result " + quoted(*after.saved) + " is not the painted grid " + after.cells;
    }
    return "";
}

// A keypad screen of the grid of bytes 0 to 2 whose Finish is answered by the rest of the input;
// then Go, Hint and Why there work as on any grid.
std::string check_reply_applied(std::string_view input, const AssetReader& assets) {
    if (input.size() < 4) return "";
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
    const KeypadSize size = *KeypadSize::of(2 + byte(1) % 29, 2 + byte(2) % 29);
    const screens::KeptClues clues = clues_of_picture(size, byte(3));
    PlantedSearchRunner runner(reply_of_worker_text(input.substr(4)));
    MemoryApp app(assets, runner);
    app.system.platform_id = (byte(0) & 8U) != 0 ? screens::PlatformId::Android : screens::PlatformId::Other;
    app.settings.set_int(screens::tutorial_finished_key, 1);
    app.settings.set_text(size.kept_clues_key(), screens::encode_kept_clues(clues));
    screens::ScreenOperations operations(app.host);
    if (operations.start(size.screen_name()) != screens::OperationOutcome::Ran) return "the screen did not open";
    const auto keypad = [&operations](std::string_view name, const screens::OperationArgument& argument = {}) {
        return screens::run_operation(operations, screens::LayoutKind::Keypad, name, argument)
            .value_or(screens::OperationOutcome::WrongScreen);
    };

    if (keypad("finish") != screens::OperationOutcome::Ran || runner.requests.size() != 1) {
        return "Finish started no search";
    }
    if (std::string fault = check_request_reads_back(runner.requests.front()); !fault.empty()) return fault;
    if ((byte(0) & 4U) != 0 && keypad("cancel_search") != screens::OperationOutcome::Ran) return "Cancel did not run";
    runner.due = true;
    if (operations.frame() != screens::OperationOutcome::Ran) return "the frame that applies the reply did not run";
    const KeypadView after = read_view(size, app.ui, app.settings);
    if (std::string fault = check_after_reply(app, size, clues, after); !fault.empty()) return fault;

    const std::int32_t focus = app.keypad()->focus_actuel();
    if (keypad("Lancer_le_calcul") != screens::OperationOutcome::Ran) return "Go did not run after the reply";
    const LoadMode mode = screens::load_mode_for(app.system.platform_id);
    if (std::string fault = check_go(size, assets, mode, focus, after, read_view(size, app.ui, app.settings));
        !fault.empty()) {
        return "Go after the reply: " + fault;
    }
    // Hint and Why read what the reply left: each must run to its end.
    const std::string cell_name = screens::cell_image_name(byte(3) % size.cells());
    if (keypad("hint") != screens::OperationOutcome::Ran || keypad("toggle_why") != screens::OperationOutcome::Ran ||
        keypad("press_cell", std::string_view(cell_name)) != screens::OperationOutcome::Ran) {
        return "Hint or Why failed after the reply";
    }
    return "";
}

}  // namespace

std::string check_search_texts(std::string_view input, const AssetReader& assets) {
    if (input.empty()) return "";
    switch (static_cast<unsigned char>(input[0]) % 4U) {
        case 0: return check_request_text(input.substr(1));
        case 1: return check_reply_text(input.substr(1));
        default: return check_reply_applied(input, assets);
    }
}

}  // namespace nonogram::fuzz
