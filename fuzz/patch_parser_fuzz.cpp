// Feeds arbitrary text to the patch reader, whole and split into blocks at
// places taken from the input, and checks that both readings agree and that
// the tables hold together. Every target name the path check accepts must,
// joined to a folder and normalised by the standard library, name something
// strictly inside that folder.

#include "fuzz_check.h"
#include "patch/patch_parser.h"
#include "patch/target_name.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using kx::fuzz::check;

kx::PatchError parse(const std::uint8_t* data, std::size_t size, std::size_t step, kx::PatchSet& out)
{
    kx::PatchParser p;
    p.begin();
    kx::PatchError fed = kx::PatchError::None;
    if (step == 0) {
        fed = p.feed(data, size);
    } else {
        for (std::size_t i = 0; i < size; i += step)
            fed = p.feed(data + i, std::min(step, size - i));
    }
    kx::PatchError e = p.end();
    // An error met while feeding is the one the end reports.
    check(fed == kx::PatchError::None || e == fed);
    out = std::move(p.result());
    return e;
}

// Whether the path, joined to a folder and lexically normalised, stays
// strictly below it (the folder itself does not count).
bool staysInside(const std::string& path)
{
    const std::filesystem::path folder = "/kx-target/folder";
    const std::string joined = (folder / path).lexically_normal().string();
    const std::string prefix = folder.string() + "/";
    return joined.size() > prefix.size() && joined.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t step = size > 0 ? 1 + data[0] % 31 : 1;
    kx::PatchSet whole, split;
    const kx::PatchError a = parse(data, size, 0, whole);
    const kx::PatchError b = parse(data, size, step, split);
    check(a == b);
    if (a != kx::PatchError::None)
        return 0;
    check(!whole.targets.empty() && !whole.entries.empty());
    check(whole.entries.size() == split.entries.size() && whole.targets.size() == split.targets.size());
    std::uint64_t next = 0;
    for (std::size_t t = 0; t < whole.targets.size(); ++t) {
        const kx::PatchTarget& target = whole.targets[t];
        check(target.first == next);
        check(!target.name.empty() && target.name.size() <= kx::kMaxPatchNameLength && target.name[0] != ' ');
        check(target.name == split.targets[t].name && target.count == split.targets[t].count);
        next += target.count;
        // Any accepted name, joined to the folder and normalised, stays strictly inside it.
        const std::string path = kx::targetNameAsPath(target.name);
        if (kx::beneathSubPath(path))
            check(staysInside(path));
    }
    check(next == whole.entries.size());
    for (std::size_t i = 0; i < whole.entries.size(); ++i)
        check(whole.entries[i].address == split.entries[i].address &&
              whole.entries[i].before == split.entries[i].before && whole.entries[i].after == split.entries[i].after);
    return 0;
}
