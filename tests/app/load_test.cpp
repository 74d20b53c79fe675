// The real app through a thousand Go presses on the 15 x 15 screen, each on new clues: its
// resident memory after the first hundred presses stays flat. NONOGRAM_LOAD_PRESSES changes
// the count (a multiple of 100).
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app_harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define NONOGRAM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NONOGRAM_ASAN 1
#endif
#endif

namespace nonogram::app::testing {
namespace {

int press_count() {
    const char* text = std::getenv("NONOGRAM_LOAD_PRESSES");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count >= 200 ? count / 100 * 100 : 1000;
}

TEST(Load, ResidentMemoryStaysFlatOverAThousandGoPresses) {
    const int presses = press_count();
    SettingsFile settings;
    QProcess app;
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.start(QStringLiteral(NONOGRAM_BIN_DIR "/app_go_loop"),
              {QStringLiteral("--settings"), settings.path(), QStringLiteral("--size"), QStringLiteral("15"),
               QStringLiteral("--presses"), QString::number(presses), QStringLiteral("--rss-every"),
               QStringLiteral("100"), QStringLiteral("--unchecked")});
    ASSERT_TRUE(app.waitForFinished(300000)) << "still pressing after 5 minutes";
    ASSERT_EQ(app.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    std::vector<long> resident_kib;  // after 100, 200, ... presses
    bool ended = false;
    for (const QByteArray& line : app.readAllStandardOutput().split('\n')) {
        if (line.startsWith("rss ")) resident_kib.push_back(line.split(' ').value(2).toLong());
        if (line.startsWith("warning ")) ADD_FAILURE() << line.toStdString();
        ended = ended || line == "end";
    }
    ASSERT_TRUE(ended);
    ASSERT_EQ(resident_kib.size(), static_cast<std::size_t>(presses / 100));

    const long after_first_hundred = resident_kib.front();
    const long peak = *std::max_element(resident_kib.begin(), resident_kib.end());
    std::printf("resident memory over %d Go presses on 15 x 15: %ld kB after 100, peak %ld kB, %ld kB at the end\n",
                presses, after_first_hundred, peak, resident_kib.back());
#ifndef NONOGRAM_ASAN
    // Measured at under 1 MiB of drift. The bound catches what a press leaks from about 10 kB up
    // (a line store of combination texts is tens of kB, a screen's QML items far more), not a
    // lost string of a few hundred bytes. ASan holds freed memory in quarantine, so under it
    // only the figures are printed.
    EXPECT_LT(peak - after_first_hundred, 8 * 1024) << "resident memory grew after the first hundred presses";
#endif
}

}  // namespace
}  // namespace nonogram::app::testing
