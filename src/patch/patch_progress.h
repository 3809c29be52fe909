#pragma once
// What both patch engines do between blocks: show a phase's percentage in
// the title, hand the host one message, and see whether to stop.

#include "patch/patch_host.h"

#include <cstdint>
#include <cstdio>

namespace kx {

// Shows the title of a phase ("...(%d%%終了)") when its whole percentage
// changes.
class Progress {
public:
    Progress(PatchHost& host, const char* format) : host_(host), format_(format) {}
    void show(std::uint64_t done, std::uint64_t total)
    {
        const int percent = total == 0 ? 0 : int(done * 100 / total);
        if (percent == last_)
            return;
        last_ = percent;
        char title[160];
        std::snprintf(title, sizeof title, format_, percent);
        host_.setTitle(title);
    }

private:
    PatchHost& host_;
    const char* format_;
    int last_ = -1;
};

// Hands over one message; false when the run must stop: a quit request
// (posted again, so that the program still quits) or a cleared busy flag.
inline bool keepGoing(PatchHost& host)
{
    if (host.pumpOneMessage()) {
        host.repostQuit();
        return false;
    }
    return host.busy;
}

} // namespace kx
