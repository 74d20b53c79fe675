// app_go_loop: the real app on one solver screen, pressing Go again and again on new clues, for
// the tests that kill it at random moments and that watch its memory over many presses.
//
// It writes one line per event to stdout, flushed at once, so that whatever a killer reads was
// complete when it was written:
//   ready                      the screen is shown
//   go <key> <result>          Go is about to be pressed; <result> is what the solve will save
//                              (left out with --unchecked, which skips that second solve)
//   done <key> <shown>         Go returned; <shown> is the printed grid without line feeds
//   warning <text>             Go left a warning other than the impossible puzzle's
//   rss <presses> <kB>         resident memory after that many presses (--rss-every)
//   end                        every press asked for was made
// and on stderr, in one line, what the settings store did to its file, if anything.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

#include "app/app_session.h"
#include "engine/assets.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "screens/layout_names.h"
#include "support/pictures.h"

namespace {

using nonogram::app::AppSession;

void say(const std::string& line) {
    std::fputs((line + '\n').c_str(), stdout);
    std::fflush(stdout);
}

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return -1;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The clues of a random picture of n x n cells, about half of them filled; never all empty,
// which the screen would answer with "Only 0" and no save.
nonogram::testing::PictureClues random_clues(int n, std::mt19937& random) {
    std::bernoulli_distribution filled(0.5);
    std::vector<std::string> cells(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '0'));
    bool any = false;
    for (std::string& row : cells) {
        for (char& cell : row) {
            cell = filled(random) ? '1' : '0';
            any = any || cell == '1';
        }
    }
    if (!any) cells[0][0] = '1';
    return nonogram::testing::clues_of_picture(cells);
}

class GoLoop {
public:
    GoLoop(AppSession& session, const nonogram::SizeVariant& variant, const std::string& assets_dir, unsigned seed,
           long presses, long rss_every, bool checked)
        : session_(session),
          variant_(variant),
          assets_(assets_dir),
          reference_(variant, assets_, nonogram::LoadMode::LineByLine),
          random_(seed),
          presses_(presses),
          rss_every_(rss_every),
          checked_(checked) {}

    // One press per turn of the event loop, so that frames, rendering and deferred deletes run
    // between presses as they do between a user's taps.
    void next() {
        if (presses_ > 0 && done_ >= presses_) {
            say("end");
            QCoreApplication::exit(0);
            return;
        }
        if (!press()) {
            QCoreApplication::exit(3);
            return;
        }
        ++done_;
        if (rss_every_ > 0 && done_ % rss_every_ == 0) {
            say("rss " + std::to_string(done_) + " " + std::to_string(resident_kib()));
        }
        QTimer::singleShot(0, [this] { next(); });
    }

private:
    bool press() {
        const int n = variant_.size;
        const nonogram::testing::PictureClues clues = random_clues(n, random_);
        std::string expected;
        if (checked_) {
            const nonogram::SolveOutcome outcome = reference_.solve(clues.rows, clues.columns);
            if (const auto* error = std::get_if<nonogram::LineLoadError>(&outcome)) {
                say("error " + error->message());
                return false;
            }
            expected = " " + std::get<nonogram::SolvedGrid>(outcome).result_string;
        }
        nonogram::app::QuickUi& ui = session_.ui();
        for (int k = 1; k <= n; ++k) {
            ui.set_text(nonogram::screens::row_label_name(k), clues.rows[static_cast<std::size_t>(k - 1)]);
            ui.set_text(nonogram::screens::column_label_name(k), clues.columns[static_cast<std::size_t>(k - 1)]);
        }
        ui.set_text("Texte_avertissement", "");
        const std::string key = variant_.saved_result_key();
        say("go " + key + expected);

        QQuickItem* go = ui.item("Calculer");
        if (go == nullptr) {
            say("error no Go button");
            return false;
        }
        const QPointF centre = go->mapToScene(QPointF(go->width() / 2, go->height() / 2));
        QTest::mouseClick(session_.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());

        std::string shown = ui.text("Resultats").value_or("");
        std::erase(shown, '\n');
        say("done " + key + " " + shown);
        const std::string warning = ui.text("Texte_avertissement").value_or("");
        if (!warning.empty() && warning != "No result / impossible combination") say("warning " + warning);
        return true;
    }

    AppSession& session_;
    const nonogram::SizeVariant& variant_;
    nonogram::FilesystemAssets assets_;
    nonogram::AppSolver reference_;
    std::mt19937 random_;
    long presses_;
    long rss_every_;
    bool checked_;
    long done_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Presses Go on one solver screen with random clues."));
    parser.addHelpOption();
    const QCommandLineOption settings_option(QStringLiteral("settings"), QStringLiteral("INI file."),
                                             QStringLiteral("file"));
    const QCommandLineOption assets_option(QStringLiteral("assets"), QStringLiteral("Combination files."),
                                           QStringLiteral("dir"), QStringLiteral(NONOGRAM_ASSETS_DIR));
    const QCommandLineOption size_option(QStringLiteral("size"), QStringLiteral("Grid size: 8, 10, 12 or 15."),
                                         QStringLiteral("n"), QStringLiteral("15"));
    const QCommandLineOption seed_option(QStringLiteral("seed"), QStringLiteral("Seed of the clues."),
                                         QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption presses_option(QStringLiteral("presses"),
                                            QStringLiteral("Presses to make; 0: until killed."),
                                            QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption rss_option(QStringLiteral("rss-every"),
                                        QStringLiteral("Report resident memory every <count> presses."),
                                        QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption unchecked_option(
        QStringLiteral("unchecked"),
        QStringLiteral("Do not solve each puzzle beside the app to say what it will save."));
    parser.addOptions(
        {settings_option, assets_option, size_option, seed_option, presses_option, rss_option, unchecked_option});
    parser.process(application);

    const std::optional<nonogram::SizeVariant> variant =
        nonogram::keypad_variant_for_size(parser.value(size_option).toInt());
    if (!variant || !parser.isSet(settings_option)) {
        std::fprintf(stderr, "app_go_loop: --settings <file> and --size 8, 10, 12 or 15 are needed\n");
        return 2;
    }
    nonogram::app::AppOptions options;
    options.start_screen =
        QString::fromUtf8(variant->screen_name.data(), static_cast<qsizetype>(variant->screen_name.size()));
    options.settings_path = parser.value(settings_option);
    options.assets_dir = parser.value(assets_option);
    AppSession session(options);
    if (const QString& notice = session.settings().notice(); !notice.isEmpty()) {
        std::fprintf(stderr, "app_go_loop: %s\n", qPrintable(notice));
    }
    if (!session.start() || !QTest::qWaitForWindowExposed(session.window())) {
        for (const QString& error : session.errors()) std::fprintf(stderr, "app_go_loop: %s\n", qPrintable(error));
        return 1;
    }
    say("ready");
    GoLoop loop(session, *variant, options.assets_dir.toStdString(), parser.value(seed_option).toUInt(),
                parser.value(presses_option).toLong(), parser.value(rss_option).toLong(),
                !parser.isSet(unchecked_option));
    QTimer::singleShot(0, [&loop] { loop.next(); });
    return QGuiApplication::exec();
}
