// Makes a patch from a before file and after bytes taken from the input,
// with the creation engine as the program runs it, and reads it back with
// the patch reader: one target named after the before file, and exactly one
// entry for every byte that differs or lies beyond the before file, in
// address order, with both bytes. No difference reads back as no entry.

#include "fuzz_check.h"
#include "patch/patch_host.h"
#include "patch/patch_maker.h"
#include "patch/patch_parser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kx::fuzz::check;

// Answers every question with OK or Yes and shows nothing.
class QuietHost : public kx::PatchHost {
public:
    void setTitle(std::string_view) override {}
    void replacePreview(std::string_view) override {}
    void appendPreview(std::string_view) override {}
    void enterBusyForm() override {}
    void leaveBusyForm() override {}
    bool pumpOneMessage() override { return false; }
    void repostQuit() override {}
    kx::Answer messageBox(const std::string&, unsigned style) override
    {
        return (style & 0xF) == kx::MbOk || (style & 0xF) == kx::MbOkCancel ? kx::Answer::Ok : kx::Answer::Yes;
    }
};

const std::string& scratchFolder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/kx-round-trip-XXXXXX";
        check(::mkdtemp(name) != nullptr);
        return std::string(name);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first two bytes say where the before bytes end; the after bytes
    // are the rest, never shorter than the before bytes.
    if (size < 2)
        return 0;
    const std::size_t rest = size - 2;
    const std::size_t beforeSize = (std::size_t(data[0]) << 8 | data[1]) % (rest / 2 + 1);
    const std::uint8_t* before = data + 2;
    const std::uint8_t* after = before + beforeSize;
    const std::size_t afterSize = rest - beforeSize;
    if (afterSize < beforeSize)
        return 0;

    const std::string beforePath = scratchFolder() + "/before.bin";
    const std::string patchPath = scratchFolder() + "/fix.pat";
    {
        std::ofstream out(beforePath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(before), std::streamsize(beforeSize));
        check(bool(out));
    }
    std::remove(patchPath.c_str());

    kx::MakeRequest request;
    request.beforePath = beforePath;
    request.after.fromDocument = true;
    request.after.bytes = after;
    request.after.length = std::uint32_t(afterSize);
    request.patchPath = patchPath;
    QuietHost host;
    check(kx::makePatch(host, request) == kx::PatchOutcome::Completed);

    std::ifstream in(patchPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kx::PatchParser parser;
    parser.begin();
    const kx::PatchError fed = parser.feed(text);
    const kx::PatchError ended = parser.end();
    check(fed == kx::PatchError::None || fed == ended);

    std::vector<kx::PatchEntry> expected;
    for (std::size_t i = 0; i < afterSize; ++i) {
        const std::uint8_t was = i < beforeSize ? before[i] : 0;
        if (i >= beforeSize || was != after[i])
            expected.push_back({std::uint32_t(i), was, after[i]});
    }
    if (expected.empty()) {
        check(ended == kx::PatchError::NoEntry);
        return 0;
    }
    check(ended == kx::PatchError::None);
    const kx::PatchSet& set = parser.result();
    check(set.targets.size() == 1 && set.targets[0].name == "before.bin");
    check(set.targets[0].first == 0 && set.targets[0].count == expected.size());
    check(set.entries.size() == expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        check(set.entries[i].address == expected[i].address && set.entries[i].before == expected[i].before &&
              set.entries[i].after == expected[i].after);
    return 0;
}
