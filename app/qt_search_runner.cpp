// Searches on a worker thread.
#include "app/qt_search_runner.h"

#include <QMetaObject>

#include <utility>

namespace nonogram::app {

QtSearchRunner::QtSearchRunner(QObject* parent) : QObject(parent), worker_([this] { work(); }) {}

QtSearchRunner::~QtSearchRunner() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
        pending_.reset();
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
    // A reply queued for this object and not yet delivered is dropped with it by Qt.
}

void QtSearchRunner::start(const screens::SearchRequest& request) {
    reply_.reset();
    running_ = true;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = request;
        pending_ticket_ = ++ticket_;
        pending_cancelled_ = false;
        stop_ = true;  // the search before, if one still runs
    }
    wake_.notify_one();
}

std::optional<screens::SearchReply> QtSearchRunner::poll() {
    std::optional<screens::SearchReply> reply = std::move(reply_);
    reply_.reset();
    return reply;
}

void QtSearchRunner::cancel() {
    if (!running_) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    // A search the worker has not taken up yet stops as soon as it starts.
    if (pending_) {
        pending_cancelled_ = true;
    } else {
        stop_ = true;
    }
}

void QtSearchRunner::discard() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.reset();
        ++ticket_;  // whatever comes back now is of no search of ours
        stop_ = true;
    }
    running_ = false;
    reply_.reset();
}

void QtSearchRunner::work() {
    for (;;) {
        screens::SearchRequest request;
        std::uint64_t ticket = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || pending_.has_value(); });
            if (quitting_) return;
            request = std::move(*pending_);
            pending_.reset();
            ticket = pending_ticket_;
            stop_ = pending_cancelled_;
            pending_cancelled_ = false;
        }
        screens::SearchReply reply = screens::run_search(request, [this] { return stop_.load(); });
        // Queued: it runs on this object's thread, and not at all once the object is gone.
        QMetaObject::invokeMethod(
            this, [this, ticket, reply = std::move(reply)]() mutable { hand_back(ticket, std::move(reply)); },
            Qt::QueuedConnection);
    }
}

void QtSearchRunner::hand_back(std::uint64_t ticket, screens::SearchReply reply) {
    if (ticket != ticket_) return;  // discarded, or another search started since
    running_ = false;
    reply_ = std::move(reply);
}

}  // namespace nonogram::app
