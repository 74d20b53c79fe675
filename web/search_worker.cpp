// The search of the page's Web Worker (site/search_worker.js), which loads the page's module and
// calls these functions alone: a search request in as text and its reply out as text, and a small
// search to warm the module up.
#include <emscripten/emscripten.h>

#include <chrono>
#include <string>
#include <variant>

#include "screens/search_job.h"

namespace {

std::string reply_text;  // the reply the last call hands back

}  // namespace

extern "C" {

/// Runs the search `request` writes (`search_request_text`) within its time limit and hands back
/// its reply as `search_reply_text` writes it; a text that is no request is refused, with why.
EMSCRIPTEN_KEEPALIVE const char* nonogram_search(const char* request) {
    using nonogram::screens::SearchReply;
    using nonogram::screens::SearchRequest;
    std::variant<SearchRequest, std::string> read = nonogram::screens::search_request_from_text(request);
    SearchReply reply;
    if (const SearchRequest* found = std::get_if<SearchRequest>(&read)) {
        reply = nonogram::screens::run_search(*found);
    } else {
        reply.verdict = SearchReply::Verdict::Refused;
        reply.refusal = "the search request could not be read: " + std::get<std::string>(read);
    }
    reply_text = nonogram::screens::search_reply_text(reply);
    return reply_text.c_str();
}

/// A small search for the worker to run once the module has loaded, before the page's first: the
/// browser compiles the module's functions as they are first called, which made a fresh worker's
/// first search of a 15 x 15 grid take about twice as long as the next ones. Eight rows and
/// columns of one block: many pictures, so it goes through the request's text, the line logic,
/// the search, the second picture and the reply's text.
EMSCRIPTEN_KEEPALIVE void nonogram_search_warm_up() {
    nonogram::screens::SearchRequest request;
    request.width = 8;
    request.height = 8;
    request.row_clues.assign(8, "1");
    request.column_clues.assign(8, "1");
    request.time_limit = std::chrono::milliseconds(1000);
    request.solution_limit = 2;
    (void)nonogram_search(nonogram::screens::search_request_text(request).c_str());
}

}  // extern "C"
