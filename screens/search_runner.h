// The platform interface for work away from the screens' thread: searches that may take seconds.
#pragma once

#include <chrono>
#include <optional>

#include "screens/search_job.h"

namespace nonogram::screens {

/// Runs one search at a time where it does not hold up the screens: a worker thread, a Web
/// Worker. A screen starts a search, polls for its reply in its frame step and applies it there,
/// so the screens stay on their one thread; every call comes from that thread. A runner hands
/// the search a copy of the request and takes back a reply value, nothing else.
class SearchRunner {
public:
    virtual ~SearchRunner() = default;
    /// Starts a search of `request` (`run_search` or its equal); one still running is discarded
    /// first, as `discard` does.
    virtual void start(const SearchRequest& request) = 0;
    /// The reply of the search started last, once, when it has ended; nothing while it runs,
    /// after `discard`, or when none was started.
    [[nodiscard]] virtual std::optional<SearchReply> poll() = 0;
    /// Asks the running search to stop soon. Its reply still comes through `poll`: Stopped, with
    /// the cells known when it stopped (the request's known cells at least), unless it ended first.
    virtual void cancel() = 0;
    /// Stops the running search, if any, and drops its reply: `poll` gives nothing until the
    /// next `start`.
    virtual void discard() = 0;
    /// The bound for a step the screens take on their own thread (a hint, an explanation) that
    /// asks for `asked`: the same on a device, where it keeps the screen from freezing. A runner
    /// for tests lifts it, so that a loaded machine does not turn a step found into a time-out.
    [[nodiscard]] virtual std::chrono::milliseconds on_thread_limit(std::chrono::milliseconds asked) const {
        return asked;
    }
};

/// Runs each search at once, inside `start`, on the calling thread, within the request's time
/// limit: for tests, and for a front end that has no other thread yet.
class ImmediateSearchRunner final : public SearchRunner {
public:
    void start(const SearchRequest& request) override { reply_ = run_search(request); }
    [[nodiscard]] std::optional<SearchReply> poll() override {
        std::optional<SearchReply> reply = std::move(reply_);
        reply_.reset();
        return reply;
    }
    void cancel() override {}
    void discard() override { reply_.reset(); }

private:
    std::optional<SearchReply> reply_;
};

}  // namespace nonogram::screens
