// From starting the editor on a 1 GiB file to its first painted frame of
// rows, against `cat` of the same file, twice:
// - as shipped: the installed `kestrix` (KX_BENCH_KESTRIX) under the X
//   server that bench/run starts (KX_BENCH_DISPLAY), with its translator,
//   a settings file, menus and toolbar; it reports its first paint through
//   the descriptor named by KESTRIX_FIRST_PAINT_FD;
// - window only: this program started again with --child, which builds the
//   window as the editor does on the offscreen platform, without translator
//   or settings, and reports the same way.
// The clock stops at the report, not when the process has been torn down.
// Both sides' CPU times are compared too: the read runs on several threads.

#include "bench_util.h"
#include "shell/qt/first_paint_report.h"
#include "shell/qt/main_window.h"

#include <QApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kx;

namespace {

int child(int argc, char** argv, const char* file, int report)
{
    QApplication app(argc, argv);
    MainWindow window;
    window.loadFromCommandLine(file);
    new FirstPaintReport(window, report);
    window.show();
    app.exec();
    return 1; // the window closed before it painted the rows
}

// Starts `argv` (with `env` added) and waits for its report of the first
// paint; ends it then.
double startAndPaint(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    int report[2];
    if (::pipe(report) != 0)
        return 0;
    // The child keeps only the end it writes to.
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(report[1]);
    std::vector<std::string> args = argv;
    for (std::string& a : args)
        if (a == "@FD")
            a = fd;
    std::vector<std::string> childEnv = {"KESTRIX_FIRST_PAINT_FD=" + fd};
    childEnv.insert(childEnv.end(), env.begin(), env.end());
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = bench::startQuietly(args, childEnv);
    ::close(report[1]);
    char told = 0;
    const bool painted = pid > 0 && ::read(report[0], &told, 1) == 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ::close(report[0]);
    if (pid > 0)
        ::kill(pid, SIGKILL);
    int status = 0;
    if (!painted || ::waitpid(pid, &status, 0) != pid)
        std::fprintf(stderr, "the editor did not paint\n");
    return seconds;
}

bench::Cost costOfStart(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    double wall = 0;
    bench::Cost c = bench::costOnce([&] { wall = startAndPaint(argv, env); });
    c.wall = wall;
    return c;
}

// A settings file as a user's looks after some use.
const char kUsedSettings[] =
    "[Software\\Tarnwick\\Kestrix]\n"
    "\"WindowPosLeft\"=dword:00000064\n\"WindowPosTop\"=dword:00000050\n"
    "\"WindowPosRight\"=dword:000003e8\n\"WindowPosBottom\"=dword:00000320\n"
    "\"FontName\"=\"IPAGothic\"\n\"SearchHistory_0\"=\"abc\"\n\"SearchHistory_1\"=\"4D 5A\"\n"
    "\"FileHistory_0\"=\"/tmp/a.bin\"\n\"FileHistory_1\"=\"/tmp/b.bin\"\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, argv[2], std::atoi(argv[3]));
    // The editor keeps its settings in the scratch folder.
    const std::string config = bench::scratchDir() + "/config";
    bench::writeSettings(config, kUsedSettings);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string runtime = bench::scratchDir() + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string file = bench::makeRandomFile("first-paint.bin", std::uint64_t(1) << 30, 3);
    bench::warm(file);
    const auto cat = [&] { return bench::costCommand("cat " + bench::shellQuoted(file) + " >/dev/null"); };

    if (const std::optional<bench::Installed> installed = bench::installed("open-1GiB-first-paint-vs-cat")) {
        const std::string& shipped = installed->kestrix;
        const std::vector<std::string> env = {"DISPLAY=" + installed->display, "QT_QPA_PLATFORM=xcb"};
        const bench::Ratios r = bench::interleavedCosts(
            9,
            [&] {
                return costOfStart({shipped, file}, env);
            },
            cat);
        bench::figure("open-1GiB-first-paint-vs-cat", r.wall, "<=1.5");
        bench::figure("open-1GiB-first-paint-cpu-vs-cat", r.cpu, "<=3.0");

        // A settings file of 40,000 names (1 MiB) against an empty one: the
        // start with it may cost no more than a little.
        auto settingsIn = [](const std::string& name, std::size_t names) {
            const std::string home = bench::scratchDir() + "/" + name;
            std::string text = "[Software\\Tarnwick\\Kestrix]\n";
            for (std::size_t i = 0; i < names; ++i)
                text += "\"Foreign" + std::to_string(100000 + i) + "\"=\"abcdefghijk\"\n";
            bench::writeSettings(home, text);
            return "XDG_CONFIG_HOME=" + home;
        };
        std::vector<std::string> big = env, empty = env;
        big.push_back(settingsIn("settings-big", 40000));
        empty.push_back(settingsIn("settings-empty", 0));
        const std::string small = bench::makeRandomFile("first-paint-small.bin", 64 << 10, 4);
        const bench::Ratio s = bench::interleaved(
            9,
            [&] {
                return startAndPaint({shipped, small}, big);
            },
            [&] {
                return startAndPaint({shipped, small}, empty);
            });
        bench::figure("start-40000-settings-vs-empty", s, "<=1.2");
    }
    const bench::Ratios r = bench::interleavedCosts(
        9,
        [&] {
            return costOfStart({"/proc/self/exe", "--child", file, "@FD"}, {"QT_QPA_PLATFORM=offscreen"});
        },
        cat);
    bench::figure("open-1GiB-first-paint-window-only-vs-cat", r.wall, "<=2.5");
    return 0;
}
