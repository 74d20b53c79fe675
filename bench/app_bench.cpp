// Timing of the app: a Go press on the 15x15 and the 30x30 screens until every cell is painted on
// screen, a keypad screen's load and a zoom step until shown, the 15x15 solve reading the
// combination files from the assets folder or from Qt resources, and the app's start to its
// first shown frame.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QResource>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/app_session.h"
#include "app/ini_settings.h"
#include "engine/solver.h"
#include "app/app_puzzles.h"
#include "support/pictures.h"

namespace {

using nonogram::app::AppOptions;
using nonogram::app::AppSession;
// A boat over waves (two-digit clues and lines of one to three blocks, solved completely), and a
// 30 x 30 heart with a hole over stripes (solved by line logic, 100 cells left undetermined): the
// app tests' puzzles.
using nonogram::app::testing::boat_15;
using nonogram::app::testing::heart_30;

// A face of many one-cell blocks: long combination files, and line logic settles little of it.
const std::vector<std::string> face_15{
    "000001111100000", "000110000011000", "001000000000100", "010000000000010", "010011000110010",
    "100011000110001", "100000000000001", "100000010000001", "100000000000001", "101000000000101",
    "010100000001010", "010011111110010", "001000000000100", "000110000011000", "000001111100000",
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void click(AppSession& session, const char* name) {
    QQuickItem* item = session.ui().item(name);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(session.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Counts the frames a window shows, and waits for the next one.
class FrameCounter {
public:
    explicit FrameCounter(QQuickWindow& window) {
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames_; });
    }
    [[nodiscard]] int frames() const { return frames_; }
    // True once a frame after the `seen`th has been shown; false after two seconds.
    bool wait_past(int seen) const {
        QElapsedTimer guard;
        guard.start();
        while (frames_ == seen && guard.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return frames_ > seen;
    }
    // Waits until no frame has come for 50 ms (two seconds at most): what came before is drawn.
    // Waiting for one more frame instead would wait the whole two seconds where nothing is left
    // to draw.
    void settle() const {
        QElapsedTimer guard;
        guard.start();
        QElapsedTimer quiet;
        quiet.start();
        int seen = frames_;
        while (quiet.elapsed() < 50 && guard.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (frames_ != seen) {
                seen = frames_;
                quiet.restart();
            }
        }
    }

private:
    int frames_ = 0;
};

// Once the window has shown what came before, runs `act` and waits for the next frame: the
// milliseconds from the start of `act` to that frame, or a negative value when none came.
template <typename Act>
double ms_to_next_frame(const FrameCounter& frames, Act act) {
    frames.settle();
    const int seen = frames.frames();
    QElapsedTimer clock;
    clock.start();
    act();
    if (!frames.wait_past(seen)) return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Types the clues of a picture through the keypad bridge, columns first, each line moved on from.
void type_picture(AppSession& session, const std::vector<std::string>& picture) {
    const nonogram::testing::PictureClues clues = nonogram::testing::clues_of_picture(picture);
    for (const std::vector<std::string>* lines : {&clues.columns, &clues.rows}) {
        for (const std::string& clue : *lines) {
            if (clue != "0") {
                for (char c : clue) session.keypad_bridge().Clic_clavier(c == '.' ? 10 : c - '0');
            }
            session.keypad_bridge().Clic_clavier(12);
        }
    }
}

// The app on one screen, with a settings file of its own; null when it does not start.
std::unique_ptr<AppSession> start_on(const QString& screen, const QTemporaryDir& folder) {
    AppOptions options;
    options.start_screen = screen;
    options.settings_path = folder.filePath(QStringLiteral("settings.ini"));
    options.assets_dir = QStringLiteral(NONOGRAM_ASSETS_DIR);
    auto session = std::make_unique<AppSession>(options);
    if (!session->start() || !QTest::qWaitForWindowExposed(session->window())) return nullptr;
    return session;
}

// From the press of Go to the first frame that shows the painted cells on the 30x30 screen, whose
// grid is solved by line logic rather than from combination files: 900 cells painted each time.
void BM_GoPressToPaintedFrame30(benchmark::State& state) {
    QTemporaryDir folder;
    const std::unique_ptr<AppSession> session = start_on(QStringLiteral("Niveau_X30"), folder);
    if (!session) {
        state.SkipWithError("the app did not start");
        return;
    }
    type_picture(*session, heart_30);
    const FrameCounter frames(*session->window());
    std::vector<double> to_frame_ms;
    for (auto _ : state) {
        for (int i = 0; i < 900; ++i) session->ui().set_color("Image1 (" + std::to_string(i) + ")", {195, 200, 207, 255});
        const double ms = ms_to_next_frame(frames, [&] { click(*session, "Calculer"); });
        if (ms < 0) {
            state.SkipWithError("no frame after Go");
            return;
        }
        to_frame_ms.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_to_frame_ms"] = median(to_frame_ms);
    const QString painted = session->ui().item("Image1 (4)")->property("color").toString();
    if (painted != QStringLiteral("#000000")) state.SkipWithError("the cells were not painted");
}
BENCHMARK(BM_GoPressToPaintedFrame30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// A keypad screen loaded anew (its erase question's yes reloads it) until its first frame: the
// old layout retired, the new one built for the grid (argument: its side) and shown.
void BM_KeypadScreenLoadToFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const QString screen = side == 15 ? QStringLiteral("SampleScene") : QStringLiteral("Niveau_X%1").arg(side);
    QTemporaryDir folder;
    const std::unique_ptr<AppSession> session = start_on(screen, folder);
    if (!session) {
        state.SkipWithError("the app did not start");
        return;
    }
    const FrameCounter frames(*session->window());
    std::vector<double> to_frame_ms;
    for (auto _ : state) {
        const double ms = ms_to_next_frame(frames, [&] { session->keypad_bridge().Effacer_sauvergarde(); });
        if (ms < 0 || session->ui().item("Image1 (" + std::to_string(side * side - 1) + ")") == nullptr) {
            state.SkipWithError("the screen was not shown again");
            return;
        }
        to_frame_ms.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_to_frame_ms"] = median(to_frame_ms);
}
BENCHMARK(BM_KeypadScreenLoadToFrame)->Arg(8)->Arg(15)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One press of a zoom button on the 30x30 screen on a 360 x 640 window until the frame that shows
// it: every cell, label and focus image laid out again. In and out by turns.
void BM_ZoomStepToFrame30(benchmark::State& state) {
    QTemporaryDir folder;
    const std::unique_ptr<AppSession> session = start_on(QStringLiteral("Niveau_X30"), folder);
    if (!session) {
        state.SkipWithError("the app did not start");
        return;
    }
    session->window()->resize(360, 640);
    type_picture(*session, heart_30);
    const FrameCounter frames(*session->window());
    std::vector<double> to_frame_ms;
    bool in = true;
    for (auto _ : state) {
        const double ms = ms_to_next_frame(frames, [&] { click(*session, in ? "Zoom in" : "Zoom out"); });
        in = !in;
        if (ms < 0) {
            state.SkipWithError("no frame after the zoom");
            return;
        }
        to_frame_ms.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_to_frame_ms"] = median(to_frame_ms);
}
BENCHMARK(BM_ZoomStepToFrame30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// From the press of Go to the first frame that shows the painted cells, on the 15x15 screen with
// every clue typed. Between two presses the cells go back to grey, so each press repaints all 225.
void BM_GoPressToPaintedFrame15(benchmark::State& state) {
    QTemporaryDir folder;
    const std::unique_ptr<AppSession> session = start_on(QStringLiteral("SampleScene"), folder);
    if (!session) {
        state.SkipWithError("the app did not start");
        return;
    }
    type_picture(*session, boat_15);
    const FrameCounter frames(*session->window());
    std::vector<double> to_frame_ms;
    std::vector<double> operation_ms;
    for (auto _ : state) {
        for (int i = 0; i < 225; ++i) session->ui().set_color("Image1 (" + std::to_string(i) + ")", {195, 200, 207, 255});
        const double ms = ms_to_next_frame(frames, [&] {
            QElapsedTimer operation;
            operation.start();
            click(*session, "Calculer");  // returns once the solve, the saving and the painting are done
            operation_ms.push_back(static_cast<double>(operation.nsecsElapsed()) / 1e6);
        });
        if (ms < 0) {
            state.SkipWithError("no frame after Go");
            return;
        }
        to_frame_ms.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_to_frame_ms"] = median(to_frame_ms);
    state.counters["median_operation_ms"] = median(operation_ms);
    const QString painted = session->ui().item("Image1 (7)")->property("color").toString();
    if (painted != QStringLiteral("#000000")) state.SkipWithError("the cells were not painted");
}
BENCHMARK(BM_GoPressToPaintedFrame15)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// One saved result written through to the disk, as Go does it, into a file that holds about
// state.range(0) bytes before: a fresh file, and one close to the largest the store reads, made
// of the shortest keys there are (the most QSettings has to parse and write back).
void BM_SaveResultWriteThrough(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    QByteArray bytes = "[General]\nDemo=1\n[Padding]\n";
    for (int i = 0; bytes.size() < state.range(0); ++i) bytes += "k" + QByteArray::number(i) + "=1\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("the settings file could not be made");
        return;
    }
    file.close();
    nonogram::app::IniSettings settings(path);
    const std::string result(225, '1');
    for (auto _ : state) {
        if (!settings.set_text("Saugarde_X15", result)) {
            state.SkipWithError("the settings file could not be written");
            return;
        }
    }
}
BENCHMARK(BM_SaveResultWriteThrough)
    ->Arg(0)
    ->Arg(nonogram::app::IniSettings::largest_file_bytes - 4096)
    ->Unit(benchmark::kMillisecond);

// The assets as Qt resources: the binary resource file the build makes from the assets folder.
class ResourceAssets final : public nonogram::AssetReader {
public:
    [[nodiscard]] std::string folder() const override { return ":/assets"; }
    [[nodiscard]] nonogram::AssetText read_whole(const std::string& path, std::size_t max_bytes) const override {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) return nonogram::AssetFault{nonogram::AssetFaultKind::Missing, {}};
        if (static_cast<std::uint64_t>(file.size()) > max_bytes) {
            return nonogram::AssetFault{nonogram::AssetFaultKind::TooLarge, {}, static_cast<std::uint64_t>(file.size())};
        }
        const QByteArray bytes = file.readAll();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    [[nodiscard]] std::optional<nonogram::AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override {
        nonogram::AssetText text = read_whole(path, max_bytes);
        if (auto* fault = std::get_if<nonogram::AssetFault>(&text)) return std::move(*fault);
        nonogram::for_each_text_line(std::get<std::string>(text), on_line);
        return std::nullopt;
    }
};

// A whole 15x15 solve, its 30 file reads included: from the folder (argument 0) or from Qt
// resources (argument 1); the second argument picks the boat (0) or the face (1).
void BM_Solve15(benchmark::State& state) {
    static const bool registered = QResource::registerResource(QStringLiteral(NONOGRAM_ASSETS_RCC));
    const nonogram::FilesystemAssets folder_assets(NONOGRAM_ASSETS_DIR);
    const ResourceAssets resource_assets;
    if (state.range(0) == 1 && !registered) {
        state.SkipWithError("no resource file of the assets");
        return;
    }
    const nonogram::AssetReader& assets =
        state.range(0) == 0 ? static_cast<const nonogram::AssetReader&>(folder_assets) : resource_assets;
    const std::vector<std::string>& picture = state.range(1) == 0 ? boat_15 : face_15;
    const auto [rows, columns] = nonogram::testing::clues_of_picture(picture);
    for (auto _ : state) {
        nonogram::AppSolver solver(nonogram::Resolution_x15, assets, nonogram::LoadMode::LineByLine);
        nonogram::SolveOutcome outcome = solver.solve(rows, columns);
        if (!std::holds_alternative<nonogram::SolvedGrid>(outcome)) {
            state.SkipWithError(std::get<nonogram::LineLoadError>(outcome).message().c_str());
            return;
        }
        benchmark::DoNotOptimize(outcome);
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "folder" : "Qt resources") + ", " +
                   (state.range(1) == 0 ? "boat" : "face"));
}
BENCHMARK(BM_Solve15)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// From starting the nonogram-app process to its first shown frame (offscreen), as the app itself
// measures it from main(); the manual time is the whole run as seen from outside, exit included.
void BM_StartToFirstFrame(benchmark::State& state) {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("settings.ini"));
    QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("Demo"), 1);
    double in_app_ms = 0;
    for (auto _ : state) {
        QProcess app;
        QElapsedTimer clock;
        clock.start();
        app.start(QStringLiteral(NONOGRAM_BIN_DIR "/nonogram-app"),
                  {QStringLiteral("--settings"), settings, QStringLiteral("--measure-start")});
        if (!app.waitForFinished(10000) || app.exitCode() != 0) {
            state.SkipWithError("nonogram-app --measure-start failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        const QString out = QString::fromUtf8(app.readAllStandardOutput());
        in_app_ms += out.section(QLatin1Char(' '), 3, 3).toDouble();
    }
    state.counters["main_to_first_frame_ms"] = in_app_ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
