// Pictures read on a worker thread.
#include "app/qt_picture_reader.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QUrl>

#include <new>
#include <utility>

#include "reading/native/native_decoder.h"
#include "reading/native/tesseract_recognizer.h"
#include "reading/reading_job.h"
#include "screens/picture_job.h"

namespace nonogram::app {
namespace {

// Crops read between two looks at whether the read is still wanted and two progress reports:
// about 20 ms of Tesseract's.
constexpr std::size_t handful = 8;

constexpr const char* no_clipboard_picture = "The clipboard holds no picture.";
constexpr const char* no_memory = "There is not enough memory to read this picture.";

// The reading's grey of a picture held (a pasted one), laid over white where it is transparent.
reading::GreyImage grey_of(const QImage& picture) {
    const QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
    reading::GreyImage grey(colours.width(), colours.height());
    for (int y = 0; y < colours.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            const auto over_white = [alpha](int channel) {
                return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
            };
            grey.set(x, y,
                     reading::grey_level(over_white(qRed(pixel)), over_white(qGreen(pixel)), over_white(qBlue(pixel))));
        }
    }
    return grey;
}

// The path of a file the screens name by its URL (a file dialog's choice) or by its path.
std::string path_of(std::string_view picture) {
    const QString name = QString::fromUtf8(picture.data(), static_cast<qsizetype>(picture.size()));
    const QUrl url(name);
    const QString path = url.isLocalFile() ? url.toLocalFile() : name;
    return QFile::encodeName(path).toStdString();
}

}  // namespace

QtPictureReader::QtPictureReader(std::string tessdata_folder, QObject* parent)
    : QObject(parent), tessdata_folder_(std::move(tessdata_folder)), worker_([this] { work(); }) {}

QtPictureReader::~QtPictureReader() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
        pending_.reset();
        wanted_ = 0;
    }
    wake_.notify_one();
    worker_.join();
    // What the worker queued for this object and Qt has not delivered goes with it.
}

void QtPictureReader::start(std::string_view picture) {
    discard();
    running_ = true;
    Source source;
    if (picture == clipboard_picture_name) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QImage image = clipboard != nullptr ? clipboard->image() : QImage();
        if (image.isNull()) {
            running_ = false;
            result_ = screens::failed_read(no_clipboard_picture);
            return;
        }
        source = image;
    } else {
        source = path_of(picture);
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = Read{std::move(source), ticket_};
        wanted_ = ticket_;
    }
    wake_.notify_one();
}

std::optional<screens::PictureReadEvent> QtPictureReader::poll() {
    if (result_) {
        screens::PictureReadResult result = std::move(*result_);
        result_.reset();
        progress_.reset();
        return result;
    }
    if (!progress_) return std::nullopt;
    const screens::PictureReadProgress progress = *progress_;
    progress_.reset();
    return progress;
}

void QtPictureReader::discard() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.reset();
        ++ticket_;  // whatever comes back now is of no read of ours
        wanted_ = ticket_;
    }
    running_ = false;
    progress_.reset();
    result_.reset();
}

void QtPictureReader::work() {
    for (;;) {
        Read next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || pending_.has_value(); });
            if (quitting_) return;
            next = std::move(*pending_);
            pending_.reset();
        }
        screens::PictureReadResult result;
        try {
            result = read(next.source, next.ticket);
        } catch (const std::bad_alloc&) {
            result = screens::failed_read(no_memory);
        }
        if (wanted(next.ticket)) tell(next.ticket, std::move(result));
    }
}

screens::PictureReadResult QtPictureReader::read(const Source& source, std::uint64_t ticket) {
    using Stage = screens::PictureReadProgress::Stage;
    tell(ticket, screens::PictureReadProgress{Stage::Opening, 0, 0});
    reading::NativeDecoder native;
    screens::KeepingDecoder decoder(native);
    std::optional<screens::PictureJob> job;
    if (const auto* path = std::get_if<std::string>(&source)) {
        std::variant<std::vector<std::uint8_t>, std::string> bytes = screens::read_picture_file(*path);
        if (auto* unreadable = std::get_if<std::string>(&bytes)) return screens::failed_read(std::move(*unreadable));
        reading::ReadingJob reading_job(std::get<std::vector<std::uint8_t>>(bytes), decoder);
        job.emplace(std::move(reading_job), decoder.take_kept());
    } else {
        const QImage& image = std::get<QImage>(source);
        if (std::optional<std::string> too_large = screens::too_large_picture(image.width(), image.height())) {
            return screens::failed_read(std::move(*too_large));
        }
        const reading::DecodedPicture picture{grey_of(image), 1};
        job.emplace(reading::ReadingJob(picture), screens::strip_source(picture));
    }
    if (!job->finished() && !recognizer_) {
        tell(ticket, screens::PictureReadProgress{Stage::StartingRecognizer, 0, 0});
        auto opened = reading::TesseractRecognizer::open(
            tessdata_folder_.empty() ? std::nullopt : std::optional<std::string>(tessdata_folder_));
        if (auto* reason = std::get_if<std::string>(&opened)) {
            return screens::failed_read("The character recognizer could not start: " + *reason + ".");
        }
        recognizer_ = std::move(std::get<std::unique_ptr<reading::TesseractRecognizer>>(opened));
    }
    while (!job->finished()) {
        if (!wanted(ticket)) return {};
        const std::vector<reading::RecognitionRequest> requests = job->next_requests(handful);
        job->take_answers(recognizer_->recognize(requests));
        tell(ticket, job->progress());
    }
    return job->result();
}

void QtPictureReader::tell(std::uint64_t ticket, screens::PictureReadEvent event) {
    // Queued: it runs on this object's thread, and not at all once the object is gone.
    QMetaObject::invokeMethod(
        this, [this, ticket, event = std::move(event)]() mutable { hand_back(ticket, std::move(event)); },
        Qt::QueuedConnection);
}

void QtPictureReader::hand_back(std::uint64_t ticket, screens::PictureReadEvent event) {
    if (ticket != ticket_ || !running_) return;  // discarded, or another read started since
    if (auto* progress = std::get_if<screens::PictureReadProgress>(&event)) {
        progress_ = *progress;
        return;
    }
    running_ = false;
    result_ = std::get<screens::PictureReadResult>(std::move(event));
}

}  // namespace nonogram::app
