// The app's SearchRunner: searches on a worker thread of their own, their replies handed back to
// the UI thread through its event queue.
#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "screens/search_runner.h"

namespace nonogram::app {

/// One worker thread, started with the runner and joined when it goes, runs one search at a
/// time: `run_search` on a copy of the request, asked to stop by an atomic flag. The reply comes
/// back as a value in a queued call on the runner's thread (the UI thread, where the screens
/// poll), so the screens' state is never touched by the worker. A search discarded or replaced
/// is asked to stop, and its reply is dropped when it arrives.
class QtSearchRunner final : public QObject, public screens::SearchRunner {
    Q_OBJECT
public:
    /// Lives on the thread that makes it, which must run an event loop (the UI thread).
    explicit QtSearchRunner(QObject* parent = nullptr);
    /// Stops the running search and waits for the worker (a search stops within about 30 ms
    /// of being asked).
    ~QtSearchRunner() override;
    QtSearchRunner(const QtSearchRunner&) = delete;
    QtSearchRunner& operator=(const QtSearchRunner&) = delete;

    void start(const screens::SearchRequest& request) override;
    [[nodiscard]] std::optional<screens::SearchReply> poll() override;
    void cancel() override;
    void discard() override;

    /// True from `start` until its reply has been handed back or the search discarded.
    [[nodiscard]] bool running() const { return running_; }

private:
    void work();
    // On the UI thread: the reply of search number `ticket`.
    void hand_back(std::uint64_t ticket, screens::SearchReply reply);

    // Shared with the worker, under `mutex_`.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<screens::SearchRequest> pending_;
    std::uint64_t pending_ticket_ = 0;
    bool pending_cancelled_ = false;
    bool quitting_ = false;
    // Asked by the running search between its steps.
    std::atomic<bool> stop_{false};

    // The UI thread's own.
    std::uint64_t ticket_ = 0;  // of the search started last
    bool running_ = false;
    std::optional<screens::SearchReply> reply_;

    std::thread worker_;
};

}  // namespace nonogram::app
