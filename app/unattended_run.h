// The option group for running the app with nobody at it, as the tests and benchmarks that run
// it as a program do: it opens its first screen (offscreen unless a platform is chosen), does
// one thing with the first shown frame and quits.
//   --screenshot FILE   writes that frame to FILE as PNG; exit status 0, or 1 when it cannot
//   --measure-start     prints "first frame after <ms> ms", counted from the start of main()
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

class QElapsedTimer;
class QQuickWindow;

namespace nonogram::app {

class UnattendedRun {
public:
    /// Whether argv holds an option of the group: asked before Qt starts, so that such a run
    /// needs no display.
    [[nodiscard]] static bool requested(int argc, char** argv);

    /// Adds the group's options to `parser`, which must outlive this object.
    explicit UnattendedRun(QCommandLineParser& parser);

    /// Once `parser` has parsed: makes the first frame `window` shows end the run as its option
    /// says. Does nothing when no option of the group was given.
    void arm(QQuickWindow& window, const QElapsedTimer& since_start) const;

private:
    QCommandLineParser& parser_;
    QCommandLineOption screenshot_;
    QCommandLineOption measure_start_;
};

}  // namespace nonogram::app
