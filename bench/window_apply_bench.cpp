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
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kx;

namespace {

using bench::runShell;
using bench::shellQuoted;

// A fresh target folder holding the original target and the patch, on disk
// before the clock starts.
std::string freshFolder(const std::string& target, const std::string& patch)
{
    const std::string dir = bench::scratchDir() + "/apply-target";
    if (!runShell("rm -rf " + shellQuoted(dir) + " && mkdir " + shellQuoted(dir) + " && cp " + shellQuoted(target) +
                  " " + shellQuoted(patch) + " " + shellQuoted(dir) + " && sync"))
        std::fprintf(stderr, "apply-256MiB-window-vs-cli: no target folder\n");
    return dir;
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Seconds from Alt+E in the window started on the patch until its message.
double inWindow(const std::string& kestrix, const std::string& target, const std::string& patch)
{
    const std::string dir = freshFolder(target, patch);
    const std::string inFolder = dir + "/" + nameOf(patch);
    const pid_t pid = bench::startQuietly({kestrix, inFolder});
    double seconds = 0;
    const std::string find = "xdotool search --sync --onlyvisible --name '^パッチファイル実行$'";
    if (pid > 0 && runShell("timeout 30 " + find + " >/dev/null") &&
        runShell(find + " | head -n1 | xargs -I{} xdotool windowactivate --sync {}")) {
        seconds = bench::timeOnce([&] {
            runShell("xdotool key alt+e");
            // Looked for every 10 ms: a poll without a pause would take the
            // processor and the X server from the window being timed.
            for (int i = 0; i < 6000 && !runShell("xdotool search --onlyvisible --name '^Kestrix$' >/dev/null 2>&1");
                 ++i)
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

double onCommandLine(const std::string& tool, const std::string& target, const std::string& patch)
{
    const std::string dir = freshFolder(target, patch);
    return bench::timeCommand(tool + " apply " + shellQuoted(dir + "/" + nameOf(patch)) + " " + shellQuoted(dir) +
                              " --yes >/dev/null 2>&1 || true");
}

} // namespace

int main()
{
    const std::optional<bench::Installed> installed = bench::installed("apply-256MiB-window-vs-cli", true);
    if (!installed)
        return 0;
    const std::string& kestrix = installed->kestrix;
    const std::string& tool = installed->patch;
    ::setenv("DISPLAY", installed->display.c_str(), 1);
    // Direct execution of patch files (the window alone), backups and kept
    // times on: the defaults with the one switch.
    const std::string config = bench::scratchDir() + "/apply-config";
    bench::writeSettings(config, "[Software\\Tarnwick\\Kestrix]\n\"InitialStatus\"=dword:0001ea00\n");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    const std::string dir = bench::scratchDir();
    const std::string target = bench::makeRandomFile("t.bin", std::uint64_t(256) << 20, 11);
    // About one byte in 256 changed: a million entries.
    const std::string after = dir + "/t.new";
    const std::string patch = dir + "/x.pat", empty = dir + "/empty.pat";
    if (!runShell("cp " + shellQuoted(target) + " " + shellQuoted(after)) ||
        !runShell(
            "xxd -p -c 256 " + shellQuoted(target) +
            " | awk '{ printf \"%08x: %s\\n\", (NR-1)*256+128, (substr($0,257,2)==\"00\") ? \"01\" : \"00\" }' | xxd -r - " +
            shellQuoted(after)) ||
        !runShell(tool + " make " + shellQuoted(target) + " " + shellQuoted(after) + " " + shellQuoted(patch) +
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
