// Applying a patch of a million entries to a 256 MiB target from the patch
// application window of the program as shipped, against `kestrix-patch
// apply` of the same patch, both with the default backup. The window's clock
// runs from 実行 (Alt+E) until its closing message shows; the command's is
// the whole command. Each side's fixed start-up is measured in the same
// rounds with a patch that holds no entry (both refuse it at once) and is
// taken off, so the figure compares the work. Under the X server and window
// manager that bench/run starts (KX_BENCH_DISPLAY), from the installed
// layout (KX_BENCH_KESTRIX, KX_BENCH_PATCH).

#include "bench_util.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kx;

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// A fresh target folder holding the original target and the patch, on disk
// before the clock starts.
std::string freshFolder(const std::string& target, const std::string& patch)
{
    const std::string dir = bench::scratchDir() + "/apply-target";
    if (!run("rm -rf " + quoted(dir) + " && mkdir " + quoted(dir) + " && cp " + quoted(target) + " " + quoted(patch) +
             " " + quoted(dir) + " && sync"))
        std::fprintf(stderr, "apply-256MiB-window-vs-cli: no target folder\n");
    return dir;
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Seconds from Alt+E in the window started on the patch until its message.
double inWindow(const char* kestrix, const std::string& target, const std::string& patch)
{
    const std::string dir = freshFolder(target, patch);
    const std::string inFolder = dir + "/" + nameOf(patch);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (FILE* null = std::freopen("/dev/null", "w", stderr); !null)
            std::_Exit(126);
        ::execl(kestrix, kestrix, inFolder.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    double seconds = 0;
    const std::string find = "xdotool search --sync --onlyvisible --name '^パッチファイル実行$'";
    if (pid > 0 && run("timeout 30 " + find + " >/dev/null") &&
        run(find + " | head -n1 | xargs -I{} xdotool windowactivate --sync {}")) {
        seconds = bench::timeOnce([&] {
            run("xdotool key alt+e");
            // Looked for every 10 ms: a poll without a pause would take the
            // processor and the X server from the window being timed.
            for (int i = 0; i < 6000 && !run("xdotool search --onlyvisible --name '^Kestrix$' >/dev/null 2>&1"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    } else {
        std::fprintf(stderr, "apply-256MiB-window-vs-cli: the window did not show\n");
    }
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return seconds;
}

double onCommandLine(const char* tool, const std::string& target, const std::string& patch)
{
    const std::string dir = freshFolder(target, patch);
    return bench::timeCommand(std::string(tool) + " apply " + quoted(dir + "/" + nameOf(patch)) + " " + quoted(dir) +
                              " --yes >/dev/null 2>&1 || true");
}

} // namespace

int main()
{
    const char* kestrix = std::getenv("KX_BENCH_KESTRIX");
    const char* tool = std::getenv("KX_BENCH_PATCH");
    const char* display = std::getenv("KX_BENCH_DISPLAY");
    if (!kestrix || !*kestrix || !tool || !*tool || !display || !*display) {
        std::fprintf(stderr,
                     "apply-256MiB-window-vs-cli: no installed programs or X server (KX_BENCH_KESTRIX, "
                     "KX_BENCH_PATCH, KX_BENCH_DISPLAY); bench/run sets them\n");
        return 0;
    }
    ::setenv("DISPLAY", display, 1);
    // Direct execution of patch files (the window alone), backups and kept
    // times on: the defaults with the one switch.
    const std::string config = bench::scratchDir() + "/apply-config";
    ::mkdir(config.c_str(), 0700);
    ::mkdir((config + "/Tarnwick").c_str(), 0700);
    if (FILE* f = std::fopen((config + "/Tarnwick/Kestrix.conf").c_str(), "w")) {
        std::fputs("[Software\\Tarnwick\\Kestrix]\n\"InitialStatus\"=dword:0001ea00\n", f);
        std::fclose(f);
    }
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    const std::string dir = bench::scratchDir();
    const std::string target = bench::makeRandomFile("t.bin", std::uint64_t(256) << 20, 11);
    // About one byte in 256 changed: a million entries.
    const std::string after = dir + "/t.new";
    const std::string patch = dir + "/x.pat", empty = dir + "/empty.pat";
    if (!run("cp " + quoted(target) + " " + quoted(after)) ||
        !run(
            "xxd -p -c 256 " + quoted(target) +
            " | awk '{ printf \"%08x: %s\\n\", (NR-1)*256+128, (substr($0,257,2)==\"00\") ? \"01\" : \"00\" }' | xxd -r - " +
            quoted(after)) ||
        !run(std::string(tool) + " make " + quoted(target) + " " + quoted(after) + " " + quoted(patch) +
             " >/dev/null 2>&1")) {
        std::fprintf(stderr, "apply-256MiB-window-vs-cli: no patch\n");
        return 0;
    }
    if (FILE* f = std::fopen(empty.c_str(), "w")) {
        std::fputs("FILENAME t.bin\r\n", f);
        std::fclose(f);
    }
    bench::warm(target);
    const bench::Ratio r = bench::interleaved(
        5, [&] { return inWindow(kestrix, target, patch) - inWindow(kestrix, target, empty); },
        [&] { return onCommandLine(tool, target, patch) - onCommandLine(tool, target, empty); });
    bench::figure("apply-256MiB-window-vs-cli", r, "<=1.1");
    return 0;
}
