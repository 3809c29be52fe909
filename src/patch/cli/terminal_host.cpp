#include "terminal_host.h"

#include "patch/control_text.h"
#include "platform/files.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kx::cli {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The first stop signal, until the run has ended (0: none).
volatile std::sig_atomic_t stopSignal = 0;

// The first signal stops the run at its next block or entry; a second one,
// while that stop is still under way, ends the program at once.
extern "C" void onStopSignal(int signal)
{
    if (stopSignal != 0) {
        static const char kNow[] = "\nkestrix-patch: 2度目の中断の指示を受けたため、ただちに終了します。\n";
        (void)!::write(STDERR_FILENO, kNow, sizeof kNow - 1);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    stopSignal = signal;
}

// The number in a progress title "...(NN%終了)", or -1.
int titlePercent(std::string_view title)
{
    const std::size_t open = title.rfind('(');
    if (open == std::string_view::npos || title.find("%終了)", open) == std::string_view::npos)
        return -1;
    return std::atoi(std::string(title.substr(open + 1)).c_str());
}

} // namespace

TerminalHost::TerminalHost(bool answerYes, bool showPreview)
    : answerYes_(answerYes), showPreview_(showPreview), progressTty_(::isatty(STDERR_FILENO) == 1)
{
    // No SA_RESTART: a blocking read (a pipe, the terminal) returns at once.
    // A signal ignored from the start (nohup) stays ignored.
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    for (int signal : kStopSignals) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signal, &sa, nullptr);
    }
}

TerminalHost::~TerminalHost()
{
    clearProgress();
    for (int signal : kStopSignals) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == onStopSignal)
            std::signal(signal, SIG_DFL);
    }
}

int TerminalHost::stopSignalSeen() const { return stopSignal; }

void TerminalHost::clearProgress()
{
    if (progressShown_) {
        std::fputs("\r\033[K", stderr);
        progressShown_ = false;
    }
}

void TerminalHost::setTitle(std::string_view title)
{
    if (!progressTty_)
        return;
    const int percent = titlePercent(title);
    if (percent < 0) {
        clearProgress();
        return;
    }
    constexpr int width = 30;
    std::string bar(std::size_t(percent * width / 100), '#');
    bar.resize(width, '.');
    const std::string phase(title.substr(0, title.rfind('(')));
    std::fprintf(stderr, "\r\033[K%s [%s] %3d%%", phase.c_str(), bar.c_str(), percent);
    std::fflush(stderr);
    progressShown_ = true;
}

void TerminalHost::printPreview(std::string_view text)
{
    if (!showPreview_)
        return;
    const std::string out = terminalText(text);
    std::fwrite(out.data(), 1, out.size(), stdout);
}

bool TerminalHost::pumpOneMessage()
{
    if (stopSignal != 0)
        busy = false; // as the cancel button does
    return false;
}

Answer TerminalHost::messageBox(const std::string& text, unsigned style)
{
    clearProgress();
    std::fflush(stdout);
    // Names in messages come from outside: a terminal must not act on them.
    std::string shown = terminalText(text);
    while (!shown.empty() && shown.back() == '\n')
        shown.pop_back();
    std::fprintf(stderr, "%s\n", shown.c_str());
    const unsigned buttons = style & kButtonMask;
    if (buttons == MbOk)
        return Answer::Ok;
    const bool okCancel = buttons == MbOkCancel;
    const Answer yes = okCancel ? Answer::Ok : Answer::Yes;
    const Answer no = okCancel ? Answer::Cancel : Answer::No;
    if (answerYes_)
        return yes;
    if (stopSignal != 0)
        return no; // a stop came before the question: nothing more is to be done
    // Questions go to the terminal itself: standard input may carry the patch.
    const files::UniqueFd tty(::open("/dev/tty", O_RDWR | O_CLOEXEC));
    if (!tty)
        return no;
    const bool defaultYes = (style & kDefaultMask) != MbDefButton2;
    const std::string prompt = defaultYes ? "[Y/n] " : "[y/N] ";
    (void)files::writeFully(tty.get(), reinterpret_cast<const std::uint8_t*>(prompt.data()), prompt.size());
    // Only a line ended by Enter is an answer. Ctrl+C (the read is
    // interrupted) or a closed terminal (end of input) is Cancel/No.
    std::string line;
    bool answered = false;
    char c;
    while (::read(tty.get(), &c, 1) == 1) {
        if (c == '\n') {
            answered = true;
            break;
        }
        line.push_back(c);
    }
    if (!answered) {
        (void)files::writeFully(tty.get(), reinterpret_cast<const std::uint8_t*>("\n"),
                                1); // the prompt line stays open otherwise
        // Ctrl+C at the question is its answer, not a stop still to come.
        if (stopSignal == SIGINT)
            stopSignal = 0;
        return no;
    }
    if (line.empty())
        return defaultYes ? yes : no;
    return (line[0] == 'y' || line[0] == 'Y') ? yes : no;
}

} // namespace kx::cli
