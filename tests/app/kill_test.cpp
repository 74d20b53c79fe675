// The settings file through kills at random moments of Go and its save: the real app (app_go_loop)
// presses Go on new clues until SIGKILL, hundreds of times over the same files. After every kill
// the file must parse and hold, for every size, the last result the app finished saving or the
// one it was saving; never a mix, never nothing.
//
// NONOGRAM_KILLS sets the number of kills (default 200, spread over four files at once).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ini_settings.h"
#include "support/temp_folder.h"

extern char** environ;

namespace nonogram::app::testing {
namespace {

using Clock = std::chrono::steady_clock;
using nonogram::testing::read_text;

constexpr std::array<int, 4> sizes{8, 10, 12, 15};

std::string key_of(int n) { return "Saugarde_X" + std::to_string(n); }

int kill_count() {
    const char* text = std::getenv("NONOGRAM_KILLS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 200;
}

// One run of app_go_loop with its stdout on a pipe.
class Child {
public:
    explicit Child(const std::vector<std::string>& arguments) {
        int pipe_ends[2];
        if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_ends[1]);
        out_ = pipe_ends[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        kill_and_reap();
        if (out_ >= 0) ::close(out_);
    }

    [[nodiscard]] bool running() const { return pid_ > 0; }

    // Reads whole lines until `until` returns true for one, the pipe closes or the deadline
    // passes; true when `until` was met. One read can bring several lines: those after the one
    // that met `until` stay pending and are the first ones the next call looks at, even when
    // the pipe has closed by then.
    template <typename Until>
    bool read_lines(Clock::time_point deadline, Until until) {
        while (true) {
            if (take_pending_lines(until)) return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0) return false;
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // SIGKILL, then every line written before it. A line cut by the kill is not one.
    void kill_and_reap() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        read_lines(Clock::now() + std::chrono::seconds(5), [](const std::string&) { return false; });
    }

    // Waits for the child to end by itself; its exit code, or -1 (killed at the deadline).
    int wait_exit(Clock::time_point deadline) {
        read_lines(deadline, [](const std::string&) { return false; });
        if (Clock::now() >= deadline) return -1;  // the destructor kills it
        int status = 0;
        ::waitpid(pid_, &status, 0);  // its output closed: it is ending
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }

private:
    template <typename Until>
    bool take_pending_lines(Until until) {
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            lines_.push_back(pending_.substr(0, end));
            pending_.erase(0, end + 1);
            if (until(lines_.back())) return true;
        }
        return false;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
};

// The file as QSettings writes it, and nothing else: "[General]" and key=value lines whose
// saved results are N x N codes and whose kept clues are clue texts. Empty when it is anything else.
std::optional<std::map<std::string, std::string>> strict_parse(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    bool section = false;
    while (std::getline(lines, line)) {
        if (line == "[General]" && !section) {
            section = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!section || equals == std::string::npos) return std::nullopt;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        bool known = false;
        for (int n : sizes) {
            if (key == key_of(n)) {
                known = value.size() == static_cast<std::size_t>(n) * static_cast<std::size_t>(n) &&
                        value.find_first_not_of("015") == std::string::npos;
            }
            // The clues kept beside each result: texts of digits and '.' joined by '/' and '|',
            // and the clues the saved result holds sure cells for, in the same form.
            if (key == "Indices_X" + std::to_string(n) || key == "Result_clues_X" + std::to_string(n)) {
                known = !value.empty() && value.find_first_not_of("0123456789./|") == std::string::npos;
            }
        }
        if (!known || values.count(key) != 0) return std::nullopt;
        values[key] = value;
    }
    if (text.empty() || text.back() != '\n') return std::nullopt;
    return values;
}

struct Tally {
    int kills = 0;
    int kills_before_ready = 0;
    int kills_between_go_and_done = 0;  // the press was cut somewhere in its solve, save or paint
    int saved_but_unconfirmed = 0;      // of those: the file already held the new result
    int presses_completed = 0;
    int leftover_locks = 0;
    int empty_locks = 0;               // a kill between QLockFile creating its file and filling it
    int presses_after_empty_lock = 0;  // runs that found one and finished a press, as they must
    int leftover_temporaries = 0;
    std::vector<std::string> failures;
};

// One settings file worked by successive runs, each killed at a random moment.
class Worker {
public:
    Worker(int index, std::string settings_path, int runs)
        : index_(index),
          path_(std::move(settings_path)),
          runs_(runs),
          random_(static_cast<unsigned>(7919 * index + 1)) {}

    // The state every run starts from: a result for every size.
    void seed_file() {
        IniSettings store(QString::fromStdString(path_));
        for (int n : sizes) {
            const std::string result(static_cast<std::size_t>(n * n), '5');
            store.set_text(key_of(n), result);
            known_[key_of(n)] = result;
        }
    }

    void run_all(Tally& tally) {
        for (int run = 0; run < runs_ && tally.failures.size() < 5; ++run) run_once(run, tally);
    }

    // A last run that must press twice and end by itself: nothing the kills left holds it up.
    void finish(Tally& tally) {
        Child child(arguments(sizes[0], 999, 2));
        const int code = child.wait_exit(Clock::now() + std::chrono::seconds(30));
        if (code != 0) fail(tally, "the run after the kills ended with " + std::to_string(code) + " instead of 0");
    }

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::vector<std::string> arguments(int n, int run, int presses) const {
        return {std::string(NONOGRAM_BIN_DIR) + "/app_go_loop",
                "--settings",
                path_,
                "--size",
                std::to_string(n),
                "--seed",
                std::to_string(index_ * 100000 + run),
                "--presses",
                std::to_string(presses)};
    }

    void fail(Tally& tally, const std::string& what) { tally.failures.push_back(path_ + ": " + what); }

    void run_once(int run, Tally& tally) {
        const int n = sizes[static_cast<std::size_t>(run + index_) % sizes.size()];
        const std::string key = key_of(n);
        std::uniform_int_distribution<int> delay_ms(0, 150);
        const bool during_start = std::uniform_int_distribution<int>(0, 7)(random_) == 0;

        Child child(arguments(n, run, 0));
        if (!child.running()) return fail(tally, "app_go_loop did not start");
        if (during_start) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random_)));
        } else {
            if (!child.read_lines(Clock::now() + std::chrono::seconds(20),
                                  [](const std::string& l) { return l == "ready"; })) {
                return fail(tally, "no 'ready' within 20 s");
            }
            // QLockFile would wait 30 s before it takes an empty lock for abandoned.
            if (after_empty_lock_ && !child.read_lines(Clock::now() + std::chrono::seconds(10),
                                                       [](const std::string& l) { return l.rfind("done ", 0) == 0; })) {
                return fail(tally,
                            "run " + std::to_string(run) + " found an empty lock and finished no press within 10 s");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random_)));
        }
        child.kill_and_reap();
        ++tally.kills;

        // What the run said: the last result it finished saving, and the one it was on.
        std::optional<std::string> in_flight;
        bool ready = false;
        int presses = 0;
        for (const std::string& line : child.lines()) {
            std::istringstream words(line);
            std::string word, line_key, value;
            words >> word >> line_key >> value;
            if (word == "ready") ready = true;
            if (word == "go" && line_key == key) in_flight = value;
            if (word == "done") ++presses;
            if (word == "done" && line_key == key) {
                if (!in_flight || value != *in_flight)
                    fail(tally, "run " + std::to_string(run) + " showed a result other than the solve's");
                known_[key] = value;
                in_flight.reset();
                ++tally.presses_completed;
            }
            if (word == "warning" || word == "error") fail(tally, "run " + std::to_string(run) + ": " + line);
        }
        if (!ready) ++tally.kills_before_ready;
        if (after_empty_lock_ && presses > 0) ++tally.presses_after_empty_lock;
        if (in_flight) ++tally.kills_between_go_and_done;

        const std::optional<std::map<std::string, std::string>> file = strict_parse(read_text(path_));
        if (!file)
            return fail(tally, "after kill " + std::to_string(run) + " the file does not parse:\n" + read_text(path_));
        for (int size : sizes) {
            const std::string other = key_of(size);
            const auto found = file->find(other);
            if (found == file->end())
                return fail(tally, "after kill " + std::to_string(run) + " " + other + " is gone");
            if (found->second == known_[other]) continue;
            if (other == key && in_flight && found->second == *in_flight) {
                ++tally.saved_but_unconfirmed;
                known_[other] = found->second;
                continue;
            }
            return fail(tally, "after kill " + std::to_string(run) + " " + other +
                                   " holds neither the last saved result " +
                                   "nor the one being saved: " + found->second);
        }

        const QFileInfo info(QString::fromStdString(path_));
        const QFileInfo lock(info.filePath() + QStringLiteral(".lock"));
        after_empty_lock_ = lock.exists() && lock.size() == 0;
        if (lock.exists()) ++tally.leftover_locks;
        if (after_empty_lock_) ++tally.empty_locks;
        const QStringList corrupt = info.dir().entryList({info.fileName() + QStringLiteral(".corrupt-*")});
        if (!corrupt.isEmpty())
            return fail(tally, "the store took the file for damaged: " + corrupt.front().toStdString());
    }

    int index_;
    std::string path_;
    int runs_;
    std::mt19937 random_;
    std::map<std::string, std::string> known_;
    bool after_empty_lock_ = false;
};

// The killer reads until "ready" and then kills: a line that came in the same read as "ready"
// must still count, or a press that saved would look like a result nobody made.
TEST(KillHarness, LinesReadWithTheAwaitedOneCountAfterTheKill) {
    Child child({"/bin/sh", "-c", "printf 'ready\\ngo Saugarde_X8 0101\\n'; exec sleep 30"});
    ASSERT_TRUE(child.running());
    ASSERT_TRUE(child.read_lines(Clock::now() + std::chrono::seconds(20),
                                 [](const std::string& line) { return line == "ready"; }));
    child.kill_and_reap();
    EXPECT_EQ(child.lines(), (std::vector<std::string>{"ready", "go Saugarde_X8 0101"}));
}

TEST(Kills, EverySavedResultIsTheLastFinishedOrTheOneBeingWritten) {
    constexpr int workers = 4;
    const int kills = kill_count();
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    std::vector<Worker> work;
    for (int w = 0; w < workers; ++w) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        const int runs = kills / workers + (w < kills % workers ? 1 : 0);
        work.emplace_back(w, folders.back()->filePath(QStringLiteral("settings.ini")).toStdString(), runs);
        work.back().seed_file();
    }

    const Clock::time_point start = Clock::now();
    std::vector<Tally> tallies(workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back(
            [&work, &tallies, w] { work[static_cast<std::size_t>(w)].run_all(tallies[static_cast<std::size_t>(w)]); });
    }
    for (std::thread& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    Tally total;
    for (int w = 0; w < workers; ++w) {
        Tally& tally = tallies[static_cast<std::size_t>(w)];
        work[static_cast<std::size_t>(w)].finish(tally);
        const QFileInfo info(QString::fromStdString(work[static_cast<std::size_t>(w)].path()));
        // QSaveFile's "<file>.XXXXXX" of a write cut before its rename.
        tally.leftover_temporaries =
            static_cast<int>(info.dir().entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files).size());
        QSettings check(info.filePath(), QSettings::IniFormat);
        (void)check.allKeys();
        EXPECT_EQ(check.status(), QSettings::NoError) << info.filePath().toStdString();

        total.kills += tally.kills;
        total.kills_before_ready += tally.kills_before_ready;
        total.kills_between_go_and_done += tally.kills_between_go_and_done;
        total.saved_but_unconfirmed += tally.saved_but_unconfirmed;
        total.presses_completed += tally.presses_completed;
        total.leftover_locks += tally.leftover_locks;
        total.empty_locks += tally.empty_locks;
        total.presses_after_empty_lock += tally.presses_after_empty_lock;
        total.leftover_temporaries += tally.leftover_temporaries;
        for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
    }
    EXPECT_EQ(total.kills, kills);
    std::printf(
        "%d kills in %.1f s: %d during start, %d inside a press (%d after its save had landed), "
        "%d presses finished; left behind: %d lock files (%d empty, after which %d runs still finished a "
        "press), %d unfinished temporary files\n",
        total.kills, seconds, total.kills_before_ready, total.kills_between_go_and_done, total.saved_but_unconfirmed,
        total.presses_completed, total.leftover_locks, total.empty_locks, total.presses_after_empty_lock,
        total.leftover_temporaries);
}

}  // namespace
}  // namespace nonogram::app::testing
