// Feeds arbitrary text to the patch reader, whole and split into blocks at
// places taken from the input, and checks that both readings agree and that
// the tables hold together. Target names go through the path checks too.

#include "patch/patch_parser.h"
#include "patch/target_name.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

kx::PatchError parse(const std::uint8_t* data, std::size_t size, std::size_t step, kx::PatchSet& out)
{
    kx::PatchParser p;
    p.begin();
    if (step == 0) {
        p.feed(data, size);
    } else {
        for (std::size_t i = 0; i < size; i += step)
            p.feed(data + i, std::min(step, size - i));
    }
    kx::PatchError e = p.end();
    out = std::move(p.result());
    return e;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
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
        if (const std::optional<std::string> beneath = kx::beneathSubPath(kx::targetNameAsPath(target.name))) {
            // A path below the folder is relative and no component of it climbs or stays.
            const std::string& path = *beneath;
            check(path[0] != '/');
            std::size_t start = 0;
            for (;;) {
                const std::size_t slash = path.find('/', start);
                const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                check(!part.empty() && part != "." && part != "..");
                if (slash == std::string::npos)
                    break;
                start = slash + 1;
            }
        }
    }
    check(next == whole.entries.size());
    for (std::size_t i = 0; i < whole.entries.size(); ++i)
        check(whole.entries[i].address == split.entries[i].address && whole.entries[i].before == split.entries[i].before &&
              whole.entries[i].after == split.entries[i].after);
    return 0;
}
