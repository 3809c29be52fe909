// Patch creation against `cmp -l` (and plain `cmp` for identical files) on
// the same pair of files, and patch application against `xxd -r` writing
// the same bytes in place.

#include "bench_util.h"
#include "fakes/scripted_patch_host.h"
#include "fakes/xorshift.h"
#include "patch/patch_applier.h"
#include "patch/patch_format.h"
#include "patch/patch_maker.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kx;

namespace {

constexpr std::uint64_t kSize = std::uint64_t(256) << 20;

std::vector<std::uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A copy of `bytes` with about one byte in `every` changed, at pseudo-random places.
std::vector<std::uint8_t> changed(const std::vector<std::uint8_t>& bytes, std::uint64_t every, std::uint32_t seed)
{
    std::vector<std::uint8_t> out = bytes;
    kx::test::Xorshift next(0x2545F4914F6CDD1Dull ^ seed);
    for (std::uint64_t at = 0;;) {
        const std::uint64_t x = next();
        at += 1 + x % (2 * every - 1);
        if (at >= out.size())
            break;
        out[at] = std::uint8_t(out[at] + 1 + (x >> 32) % 255);
    }
    return out;
}

void makeFigure(const std::string& name, const std::string& before, const std::string& after, const std::string& peer,
                const std::string& goal)
{
    const std::string patch = bench::scratchDir() + "/made.pat";
    bench::warm(before);
    bench::warm(after);
    const bench::Ratio r = bench::interleaved(
        5,
        [&] {
            return bench::timeOnce([&] {
                test::ScriptedPatchHost host;
                MakeRequest req;
                req.beforePath = before;
                req.after.path = after;
                req.patchPath = patch;
                if (makePatch(host, req) != PatchOutcome::Completed)
                    std::fprintf(stderr, "%s: patch not made\n", name.c_str());
            });
        },
        [&] { return bench::timeCommand(peer); });
    bench::figure(name, r, goal);
}

} // namespace

int main()
{
    const std::string dir = bench::scratchDir();
    const std::string before = bench::makeRandomFile("before.bin", kSize);
    const std::vector<std::uint8_t> original = readAll(before);
    const std::string onePct = dir + "/after-1pct.bin";
    const std::string tiny = dir + "/after-0.01pct.bin";
    const std::string same = dir + "/same.bin";
    writeAll(onePct, changed(original, 100, 7));
    writeAll(tiny, changed(original, 10000, 8));
    writeAll(same, original);
    const std::string out = bench::shellQuoted(dir + "/cmp.txt");

    makeFigure("make-256MiB-1pct-vs-cmp-l", before, onePct,
               "cmp -l " + bench::shellQuoted(before) + " " + bench::shellQuoted(onePct) + " >" + out + " || true",
               "<=0.4");
    makeFigure("make-256MiB-0.01pct-vs-cmp-l", before, tiny,
               "cmp -l " + bench::shellQuoted(before) + " " + bench::shellQuoted(tiny) + " >" + out + " || true",
               "<=1.0");
    makeFigure("make-256MiB-identical-vs-cmp", before, same,
               "cmp " + bench::shellQuoted(before) + " " + bench::shellQuoted(same), "<=1.0");

    // A million entries over the file, as a patch and as xxd lines, once in
    // address order and once shuffled. Each round our patch turns the
    // target's bytes and xxd turns them back, so every run compares and
    // writes.
    const std::string target = dir + "/target/before.bin";
    const std::string backupDir = dir + "/peer-backup";
    bench::runShell("mkdir -p " + bench::shellQuoted(dir + "/target") + " && cp " + bench::shellQuoted(before) + " " +
                    bench::shellQuoted(target));
    struct Entry {
        std::uint32_t at;
        std::uint8_t before, after;
    };
    std::vector<Entry> entries;
    const std::uint64_t step = kSize / 1'000'000;
    for (std::uint64_t i = 0; i < 1'000'000; ++i) {
        const std::uint32_t at = std::uint32_t(i * step + (i * 2654435761u) % step);
        entries.push_back({at, original[at], std::uint8_t(original[at] ^ 0x5A)});
    }
    // With `backup`, ours keeps the default backup (TARGET-FOLDER/backup) as
    // the program does unless told otherwise, and the peer copies the
    // target there with `cp` before `xxd -r`.
    auto applyFigure = [&](const std::string& name, const char* goal, bool backup) {
        std::string patch = "FILENAME before.bin\r\n", xxd;
        patch.reserve(18'000'000);
        xxd.reserve(14'000'000);
        for (const Entry& e : entries) {
            char line[kMaxPatchLineLength];
            patch.append(line, formatPatchLine(line, e.at, e.before, e.after));
            char text[32];
            xxd.append(text, std::size_t(
                                 std::snprintf(text, sizeof text, "%08x: %02x\n", unsigned(e.at), unsigned(e.before))));
        }
        const std::string patchPath = dir + "/apply.pat", xxdPath = dir + "/xxd.txt";
        std::ofstream(patchPath, std::ios::binary) << patch;
        std::ofstream(xxdPath, std::ios::binary) << xxd;
        bench::warm(target);
        // The backup is synced to the disk: more rounds for a steady median.
        const bench::Ratio r = bench::interleaved(
            backup ? 9 : 5,
            [&] {
                // The rounds alternate which side goes first, so ours may
                // follow ours: the target is first turned back, untimed.
                if (!bench::runShell("xxd -r " + bench::shellQuoted(xxdPath) + " " + bench::shellQuoted(target)))
                    std::fprintf(stderr, "%s: target not restored\n", name.c_str());
                return bench::timeOnce([&] {
                    test::ScriptedPatchHost host;
                    ApplyRequest req;
                    req.patchPath = patchPath;
                    req.targetFolder = dir + "/target";
                    req.mode = ApplyMode::Execute;
                    req.backup = backup;
                    if (backup)
                        req.backupFolder = dir + "/target/backup";
                    if (applyPatch(host, req) != PatchOutcome::Completed)
                        std::fprintf(stderr, "%s: patch not applied\n", name.c_str());
                });
            },
            [&] {
                const std::string copy = "mkdir -p " + bench::shellQuoted(backupDir) + " && cp " +
                                         bench::shellQuoted(target) + " " + bench::shellQuoted(backupDir) + " && ";
                return bench::timeCommand((backup ? copy : "") + "xxd -r " + bench::shellQuoted(xxdPath) + " " +
                                          bench::shellQuoted(target));
            });
        bench::figure(name, r, goal);
    };
    applyFigure("apply-1M-vs-xxd-r", "<=0.5", false);
    applyFigure("apply-1M-backup-vs-xxd-r-and-cp", "<=0.6", true);
    kx::test::Xorshift shuffle(0x853C49E6748FEA9Bull);
    for (std::size_t i = entries.size() - 1; i > 0; --i) {
        std::swap(entries[i], entries[std::size_t(shuffle() % (i + 1))]);
    }
    applyFigure("apply-1M-shuffled-vs-xxd-r", "<=0.5", false);
    return 0;
}
