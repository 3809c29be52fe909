// Copy as C array from the Edit menu of the editor as shipped, through the
// real clipboard, against `xxd -i` of the same 100 MiB: the clock runs from
// the menu's last key until another process sees the text offered there
// (the owner offers it only once the whole text is made). The editor runs
// under the X server and window manager that bench/run starts
// (KX_BENCH_DISPLAY), from the installed layout (KX_BENCH_KESTRIX). Its CPU
// time, read from /proc, is compared with xxd's too: the text is written on
// several threads.

#include "bench_util.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kx;

namespace {

using bench::runShell;
using bench::shellQuoted;

// User and system time of a running process, in seconds.
double processCpu(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    // Fields after the name: state is the 3rd; utime and stime the 14th and 15th.
    std::size_t at = close + 2;
    for (int field = 3; field < 14 && at != std::string::npos; ++field)
        at = stat.find(' ', at) + 1;
    unsigned long long user = 0, system = 0;
    std::sscanf(stat.c_str() + at, "%llu %llu", &user, &system);
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

// Whether the clipboard's owner offers plain text as a toolkit does (the
// stand-in owner below offers only UTF8_STRING).
bool textOffered() { return runShell("xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx 'text/plain'"); }

} // namespace

int main()
{
    const std::optional<bench::Installed> installed = bench::installed("export-carray-100MiB-window-vs-xxd-i");
    if (!installed)
        return 0;
    ::setenv("DISPLAY", installed->display.c_str(), 1);
    const std::string config = bench::scratchDir() + "/window-config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string file = bench::makeRandomFile("window-export.bin", std::uint64_t(100) << 20, 9);
    bench::warm(file);

    const pid_t editor = bench::startQuietly({installed->kestrix, file});
    const std::string find = "xdotool search --sync --onlyvisible --name " + shellQuoted("^Kestrix - " + file + "$");
    if (editor < 0 || !runShell("timeout 30 " + find + " >/dev/null") ||
        !runShell(find + " | head -n1 | xargs -I{} xdotool windowactivate --sync {}") ||
        !runShell("xdotool key --delay 50 ctrl+a")) {
        std::fprintf(stderr, "export-carray-100MiB-window-vs-xxd-i: the editor did not start\n");
        if (editor > 0)
            ::kill(editor, SIGKILL);
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the selection painted

    bool lost = false;
    const bench::Ratios r = bench::interleavedCosts(
        5,
        [&] {
            // Another owner first, so that the editor's offer is new.
            if (!runShell("printf x | xclip -selection clipboard -i") || textOffered())
                lost = true;
            const double cpu0 = processCpu(editor);
            bench::Cost c;
            c.wall = bench::timeOnce([&] {
                if (!runShell("xdotool key alt+e e c"))
                    lost = true;
                // Looked for every 5 ms: a poll without a pause would take
                // the processor and the X server from the copy being timed.
                for (int i = 0; i < 12000 && !textOffered(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
            c.cpu = processCpu(editor) - cpu0;
            return c;
        },
        [&] { return bench::costCommand("xxd -i " + shellQuoted(file) + " >/dev/null"); });
    // The text offered is the array.
    if (lost || !runShell("xclip -o -selection clipboard | head -c 12 | grep -q '^/\\* \\['"))
        std::fprintf(stderr, "export-carray-100MiB-window-vs-xxd-i: the text did not reach the clipboard\n");
    bench::figure("export-carray-100MiB-window-vs-xxd-i", r.wall, "<=0.08");
    bench::figure("export-carray-100MiB-window-cpu-vs-xxd-i", r.cpu, "<=0.08");
    ::kill(editor, SIGKILL);
    ::waitpid(editor, nullptr, 0);
    return 0;
}
