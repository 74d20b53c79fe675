// The app's PictureReader: pictures read on a worker thread of their own with the native decoder
// and Tesseract, what they come to handed back to the UI thread through its event queue.
#pragma once

#include <QImage>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "screens/picture_reader.h"

namespace nonogram::reading {
class TesseractRecognizer;
}

namespace nonogram::app {

/// The name a read of the clipboard's picture starts with (`SizeChoiceBridge::paste_puzzle`);
/// every other name is a file's URL ("file:///...") or path.
inline constexpr std::string_view clipboard_picture_name = "clipboard";

/// One worker thread, started with the reader and joined when it goes, reads one picture at a
/// time: the file (or the clipboard's picture, taken on the UI thread when the read starts), the
/// reading job a few crops at a time with the native decoder and the Tesseract recognizer (the
/// engine started at the first read that needs it, and kept). Its progress and its result come
/// back as values in queued calls on the reader's thread (the UI thread, where the screens poll),
/// so the screens' state is never touched by the worker. A read discarded or replaced stops at
/// its next handful of crops, and what it tells is dropped.
class QtPictureReader final : public QObject, public screens::PictureReader {
    Q_OBJECT
public:
    /// Lives on the thread that makes it, which must run an event loop (the UI thread).
    /// `tessdata_folder`: Tesseract's model folder; empty: Tesseract's own.
    explicit QtPictureReader(std::string tessdata_folder = {}, QObject* parent = nullptr);
    /// Stops the running read and waits for the worker (a read stops within a handful of crops,
    /// or once the picture is decoded and its grid found).
    ~QtPictureReader() override;
    QtPictureReader(const QtPictureReader&) = delete;
    QtPictureReader& operator=(const QtPictureReader&) = delete;

    void start(std::string_view picture) override;
    [[nodiscard]] std::optional<screens::PictureReadEvent> poll() override;
    void discard() override;

    /// True from `start` until its result has been handed back or the read discarded.
    [[nodiscard]] bool running() const { return running_; }

private:
    // What a read reads: a file's path, or a picture held.
    using Source = std::variant<std::string, QImage>;
    struct Read {
        Source source;
        std::uint64_t ticket = 0;
    };

    void work();
    [[nodiscard]] screens::PictureReadResult read(const Source& source, std::uint64_t ticket);
    // On the worker: false when the read of `ticket` is no longer wanted.
    [[nodiscard]] bool wanted(std::uint64_t ticket) const { return ticket == wanted_.load(); }
    // From the worker to the UI thread.
    void tell(std::uint64_t ticket, screens::PictureReadEvent event);
    // On the UI thread.
    void hand_back(std::uint64_t ticket, screens::PictureReadEvent event);

    std::string tessdata_folder_;

    // Shared with the worker, under `mutex_`.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Read> pending_;
    bool quitting_ = false;
    // The read wanted now; the worker gives up any other between two handfuls.
    std::atomic<std::uint64_t> wanted_{0};

    // The worker's own.
    std::unique_ptr<reading::TesseractRecognizer> recognizer_;

    // The UI thread's own.
    std::uint64_t ticket_ = 0;  // of the read started last
    bool running_ = false;
    std::optional<screens::PictureReadProgress> progress_;
    std::optional<screens::PictureReadResult> result_;

    std::thread worker_;
};

}  // namespace nonogram::app
