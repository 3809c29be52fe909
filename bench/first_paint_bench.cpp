// From starting the editor on a 1 GiB file to its first painted frame of
// rows (offscreen platform), against `cat` of the same file. Each run of
// ours is a new process: this program started again with --child, which
// builds the window as the editor does, loads the file, shows the window and
// reports through a pipe as soon as the view has painted; the clock stops
// there, not when the process has been torn down.

#include "bench_util.h"
#include "editor/editor.h"
#include "editor/qt/kx_edit.h"
#include "shell/qt/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kx;

namespace {

// Reports and ends the process once a paint of the view with the
// document's rows is done.
class FirstPaint : public QObject {
public:
    FirstPaint(const Editor& ed, int report) : ed_(ed), report_(report) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ed_.doc.length > 0) {
            const int report = report_;
            QTimer::singleShot(0, [report] { // runs after the paint itself
                const bool told = ::write(report, "p", 1) == 1;
                std::_Exit(told ? 0 : 1);
            });
        }
        return false;
    }

private:
    const Editor& ed_;
    int report_;
};

int child(int argc, char** argv, const char* file, int report)
{
    QApplication app(argc, argv);
    MainWindow window;
    window.loadFromCommandLine(file);
    FirstPaint watcher(window.editor(), report);
    window.view()->installEventFilter(&watcher);
    window.show();
    app.exec();
    return 1; // the window closed before it painted the rows
}

double startAndPaint(const char* self, const std::string& file)
{
    int report[2];
    if (::pipe(report) != 0)
        return 0;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        // Qt's notes about the offscreen platform are not the figure's.
        if (FILE* null = std::freopen("/dev/null", "w", stderr); !null)
            std::_Exit(126);
        const std::string fd = std::to_string(report[1]);
        ::execl(self, self, "--child", file.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(report[1]);
    char told = 0;
    const bool painted = pid > 0 && ::read(report[0], &told, 1) == 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ::close(report[0]);
    int status = 0;
    if (!painted || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "the editor did not paint\n");
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, argv[2], std::atoi(argv[3]));
    // The editor keeps its settings in the scratch folder and draws offscreen.
    setenv("XDG_CONFIG_HOME", bench::scratchDir().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string runtime = bench::scratchDir() + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string file = bench::makeRandomFile("first-paint.bin", std::uint64_t(1) << 30, 3);
    bench::warm(file);
    const bench::Ratio r = bench::interleaved(
        9, [&] { return startAndPaint("/proc/self/exe", file); },
        [&] { return bench::timeCommand("cat '" + file + "' >/dev/null"); });
    bench::figure("open-1GiB-first-paint-vs-cat", r, "<=2.5");

    // A settings file of 40,000 names (1 MiB) against an empty one: the
    // start with it may cost no more than a little.
    auto settingsIn = [](const std::string& name, std::size_t names) {
        const std::string home = bench::scratchDir() + "/" + name;
        ::mkdir(home.c_str(), 0700);
        ::mkdir((home + "/Tarnwick").c_str(), 0700);
        std::string text = "[Software\\Tarnwick\\Kestrix]\n";
        for (std::size_t i = 0; i < names; ++i)
            text += "\"Foreign" + std::to_string(100000 + i) + "\"=\"abcdefghijk\"\n";
        if (FILE* f = std::fopen((home + "/Tarnwick/Kestrix.conf").c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return home;
    };
    const std::string big = settingsIn("settings-big", 40000);
    const std::string empty = settingsIn("settings-empty", 0);
    const std::string small = bench::makeRandomFile("first-paint-small.bin", 64 << 10, 4);
    const bench::Ratio s = bench::interleaved(
        9,
        [&] {
            setenv("XDG_CONFIG_HOME", big.c_str(), 1);
            return startAndPaint("/proc/self/exe", small);
        },
        [&] {
            setenv("XDG_CONFIG_HOME", empty.c_str(), 1);
            return startAndPaint("/proc/self/exe", small);
        });
    bench::figure("start-40000-settings-vs-empty", s, "<=1.2");
    return 0;
}
