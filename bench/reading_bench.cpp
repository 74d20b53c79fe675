// The picture reading measured on generated pictures (tests/support/test_pictures.h) with the
// native decoder and recognizer: per kind, the share of puzzles read exactly (every clue right),
// of wrong lines marked uncertain (the checks caught them), of right lines marked uncertain
// anyway, the recognizer's calls and batches a puzzle; then the time to read a 15 x 15 and a
// 30 x 30 screenshot, one reading at a time.
//
//   build/bin/reading_bench                       # 200 pictures of each kind, seed 7, all cores
//   build/bin/reading_bench --count 50 --seed 3 --kind photo --jobs 4
//   build/bin/reading_bench --list                # also one line per picture read wrong
//
// The pictures come from their own seed (not the ones the reading was tuned on: tests use small
// seeds, tuning used 1 to 3).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "reading/native/native_decoder.h"
#include "reading/native/tesseract_recognizer.h"
#include "reading/reading.h"
#include "support/test_pictures.h"

namespace {

using namespace nonogram;
using Clock = std::chrono::steady_clock;

struct Settings {
    int count = 200;
    std::uint32_t seed = 7;
    std::optional<testing::PictureKind> kind;
    unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
    bool list = false;
    std::optional<std::string> tessdata;  // the recognizer's model folder; Tesseract's own when none
};

// What the reading of one picture gave.
struct Result {
    bool read = false;   // a puzzle of the right size came out
    bool exact = false;  // every clue right
    int lines = 0;
    int wrong = 0;
    int wrong_caught = 0;
    int right_flagged = 0;
    int calls = 0;
    int batches = 0;
    double ms = 0;
    std::string note;
};

struct Tally {
    int pictures = 0;
    int read = 0;
    int exact = 0;
    int lines = 0;
    int wrong = 0;
    int wrong_caught = 0;
    int right_flagged = 0;
    long calls = 0;
    long batches = 0;
    double ms = 0;
    double slowest_ms = 0;
    int exact_or_caught = 0;  // exact, or every wrong line marked uncertain

    void add(const Result& r) {
        ++pictures;
        read += r.read ? 1 : 0;
        exact += r.exact ? 1 : 0;
        lines += r.lines;
        wrong += r.wrong;
        wrong_caught += r.wrong_caught;
        right_flagged += r.right_flagged;
        calls += r.calls;
        batches += r.batches;
        ms += r.ms;
        slowest_ms = std::max(slowest_ms, r.ms);
        exact_or_caught += r.read && r.wrong == r.wrong_caught ? 1 : 0;
    }
};

std::unique_ptr<reading::TesseractRecognizer> open_recognizer(const Settings& settings) {
    auto opened = reading::TesseractRecognizer::open(settings.tessdata);
    if (auto* made = std::get_if<std::unique_ptr<reading::TesseractRecognizer>>(&opened)) return std::move(*made);
    std::fprintf(stderr, "reading_bench: %s\n", std::get<std::string>(opened).c_str());
    std::exit(2);
}

Result read_one(const testing::TestPicture& picture, reading::Recognizer& recognizer) {
    reading::NativeDecoder decoder;
    const Clock::time_point start = Clock::now();
    const reading::ReadingOutcome outcome = reading::read_puzzle(picture.bytes, decoder, recognizer);
    Result result;
    result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (const auto* error = std::get_if<reading::ReadingError>(&outcome)) {
        result.note = error->message;
        result.lines = picture.width + picture.height;
        result.wrong = result.lines;
        return result;
    }
    const auto& read = std::get<reading::PuzzleReading>(outcome);
    result.calls = read.recognizer_calls;
    result.batches = read.recognizer_batches;
    if (read.puzzle.width != picture.width || read.puzzle.height != picture.height) {
        result.note = "read as " + std::to_string(read.puzzle.width) + " x " + std::to_string(read.puzzle.height);
        result.lines = picture.width + picture.height;
        result.wrong = result.lines;
        return result;
    }
    result.read = true;
    std::string shown;  // the first wrong lines, as truth and reading
    const auto text_of = [](const std::vector<std::int32_t>& blocks) {
        std::string text;
        for (const std::int32_t block : blocks) text += (text.empty() ? "" : " ") + std::to_string(block);
        return "[" + text + "]";
    };
    const auto compare = [&](const std::vector<PuzzleClue>& clues, const std::vector<std::vector<std::int32_t>>& truth,
                             const std::vector<reading::LineReading>& lines, char axis) {
        for (std::size_t i = 0; i < clues.size(); ++i) {
            ++result.lines;
            const bool right = clues[i].blocks == truth[i];
            if (!right && result.wrong < 3) {
                shown += std::string(" ") + axis + std::to_string(i + 1) + " " + text_of(truth[i]) + " as " +
                         text_of(clues[i].blocks) + (lines[i].uncertain ? "?" : "");
            }
            result.wrong += right ? 0 : 1;
            result.wrong_caught += !right && lines[i].uncertain ? 1 : 0;
            result.right_flagged += right && lines[i].uncertain ? 1 : 0;
        }
    };
    compare(read.puzzle.rows, picture.rows, read.rows, 'r');
    compare(read.puzzle.columns, picture.columns, read.columns, 'c');
    result.exact = result.wrong == 0;
    if (!result.exact) {
        result.note =
            std::to_string(result.wrong) + " wrong lines, " + std::to_string(result.wrong_caught) + " caught;" + shown;
    }
    return result;
}

double share(long part, long whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// Every picture of one kind, read on `jobs` threads, each with a recognizer of its own.
Tally measure(testing::PictureKind kind, const Settings& settings) {
    const std::vector<testing::PictureSpec> specs = testing::varied_specs(kind, settings.count, settings.seed);
    std::vector<Result> results(specs.size());
    std::vector<std::string> names(specs.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < settings.jobs; ++j) {
        workers.emplace_back([&] {
            const std::unique_ptr<reading::TesseractRecognizer> recognizer = open_recognizer(settings);
            for (std::size_t i = next++; i < specs.size(); i = next++) {
                const testing::TestPicture picture = testing::make_test_picture(specs[i]);
                names[i] = picture.name;
                results[i] = read_one(picture, *recognizer);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    Tally tally;
    for (std::size_t i = 0; i < results.size(); ++i) {
        tally.add(results[i]);
        if (settings.list && !results[i].exact) std::printf("  %s: %s\n", names[i].c_str(), results[i].note.c_str());
    }
    return tally;
}

// The median time of reading `repeats` screenshots of one size, one at a time.
double median_ms(std::int32_t side, int repeats, reading::Recognizer& recognizer) {
    std::vector<double> times;
    for (int k = 0; k < repeats; ++k) {
        testing::PictureSpec spec;
        spec.width = side;
        spec.height = side;
        spec.seed = 500U + static_cast<std::uint32_t>(k);
        times.push_back(read_one(testing::make_test_picture(spec), recognizer).ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

Settings parse(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "reading_bench: %s needs a value\n", argument.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (argument == "--count") {
            settings.count = std::max(1, std::atoi(value().c_str()));
        } else if (argument == "--seed") {
            settings.seed = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        } else if (argument == "--jobs") {
            settings.jobs = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
        } else if (argument == "--kind") {
            settings.kind = testing::kind_from_name(value());
            if (!settings.kind) {
                std::fprintf(stderr, "reading_bench: --kind takes screenshot, printed or photo\n");
                std::exit(2);
            }
        } else if (argument == "--tessdata") {
            settings.tessdata = value();
        } else if (argument == "--list") {
            settings.list = true;
        } else {
            std::fprintf(stderr, "reading_bench: unknown option %s\n", argument.c_str());
            std::exit(2);
        }
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = parse(argc, argv);
    std::printf("%-10s %8s %7s %8s %19s %13s %12s %7s %8s %6s %8s\n", "kind", "pictures", "exact", "grid ok",
                "wrong lines caught", "exact|caught", "right doubted", "calls", "batches", "ms", "slowest");
    for (const testing::PictureKind kind :
         {testing::PictureKind::Screenshot, testing::PictureKind::PrintedPage, testing::PictureKind::Photo}) {
        if (settings.kind && *settings.kind != kind) continue;
        const Tally t = measure(kind, settings);
        const std::string caught = std::to_string(t.wrong_caught) + "/" + std::to_string(t.wrong);
        std::printf("%-10s %8d %6.1f%% %7.1f%% %11s %6.1f%% %12.1f%% %12.1f%% %7.1f %8.2f %6.0f %8.0f\n",
                    testing::kind_name(kind).c_str(), t.pictures, share(t.exact, t.pictures), share(t.read, t.pictures),
                    caught.c_str(), share(t.wrong_caught, t.wrong), share(t.exact_or_caught, t.pictures),
                    share(t.right_flagged, t.lines - t.wrong), static_cast<double>(t.calls) / t.pictures,
                    static_cast<double>(t.batches) / t.pictures, t.ms / t.pictures, t.slowest_ms);
    }
    const std::unique_ptr<reading::TesseractRecognizer> recognizer = open_recognizer(settings);
    std::printf("screenshot read, median of 9, one at a time: 15 x 15 %.0f ms, 30 x 30 %.0f ms\n",
                median_ms(15, 9, *recognizer), median_ms(30, 9, *recognizer));
    return 0;
}
