// Patch creation against `cmp -l` (and plain `cmp` for identical files) on
// the same pair of files, and patch application against `xxd -r` writing
// the same bytes in place.

#include "bench_util.h"
#include "fakes/scripted_patch_host.h"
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
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A copy of `bytes` with about one byte in `every` changed, at pseudo-random places.
std::vector<std::uint8_t> changed(const std::vector<std::uint8_t>& bytes, std::uint64_t every, std::uint32_t seed)
{
    std::vector<std::uint8_t> out = bytes;
    std::uint64_t x = 0x2545F4914F6CDD1Dull ^ seed;
    for (std::uint64_t at = 0;;) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        at += 1 + x % (2 * every - 1);
        if (at >= out.size())
            break;
        out[at] = std::uint8_t(out[at] + 1 + (x >> 32) % 255);
    }
    return out;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

void makeFigure(const std::string& name, const std::string& before, const std::string& after, const std::string& peer,
                const std::string& goal)
{
    const std::string patch = bench::scratchDir() + "/made.pat";
    bench::warm(before);
    bench::warm(after);
    const double theirs = bench::bestOfCommand(3, peer);
    const double ours = bench::bestOf(3, [&] {
        test::ScriptedPatchHost host;
        MakeRequest r;
        r.beforePath = before;
        r.after.path = after;
        r.patchPath = patch;
        if (makePatch(host, r) != PatchOutcome::Completed)
            std::fprintf(stderr, "%s: patch not made\n", name.c_str());
    });
    bench::figure(name, ours / theirs, goal);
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
    const std::string out = quoted(dir + "/cmp.txt");

    makeFigure("make-256MiB-1pct-vs-cmp-l", before, onePct,
               "cmp -l " + quoted(before) + " " + quoted(onePct) + " >" + out + " || true", "<=0.5");
    makeFigure("make-256MiB-0.01pct-vs-cmp-l", before, tiny,
               "cmp -l " + quoted(before) + " " + quoted(tiny) + " >" + out + " || true", "<=1.0");
    makeFigure("make-256MiB-identical-vs-cmp", before, same, "cmp " + quoted(before) + " " + quoted(same), "<=1.0");

    // A million entries over the file, as a patch and as xxd lines. Two
    // patches turn the target back and forth, so every run compares and writes.
    const std::string target = dir + "/target/before.bin";
    std::system(("mkdir -p " + quoted(dir + "/target") + " && cp " + quoted(before) + " " + quoted(target)).c_str());
    std::string forward = "FILENAME before.bin\r\n", backward = forward, xxd;
    forward.reserve(18'000'000);
    backward.reserve(18'000'000);
    xxd.reserve(14'000'000);
    const std::uint64_t step = kSize / 1'000'000;
    for (std::uint64_t i = 0; i < 1'000'000; ++i) {
        const std::uint32_t at = std::uint32_t(i * step + (i * 2654435761u) % step);
        const std::uint8_t b = original[at], a = std::uint8_t(b ^ 0x5A);
        char line[kMaxPatchLineLength];
        forward.append(line, FormatPatchLine(line, at, b, a));
        backward.append(line, FormatPatchLine(line, at, a, b));
        char text[32];
        xxd.append(text, std::size_t(std::snprintf(text, sizeof text, "%08x: %02x\n", unsigned(at), unsigned(b))));
    }
    const std::string forwardPath = dir + "/forward.pat", backwardPath = dir + "/backward.pat", xxdPath = dir + "/xxd.txt";
    std::ofstream(forwardPath, std::ios::binary) << forward;
    std::ofstream(backwardPath, std::ios::binary) << backward;
    std::ofstream(xxdPath, std::ios::binary) << xxd;
    bench::warm(target);

    const double theirs = bench::bestOfCommand(3, "xxd -r " + quoted(xxdPath) + " " + quoted(target));
    bool there = false;
    const double ours = bench::bestOf(4, [&] {
        test::ScriptedPatchHost host;
        ApplyRequest r;
        r.patchPath = there ? backwardPath : forwardPath;
        r.targetFolder = dir + "/target";
        r.mode = ApplyMode::Execute;
        r.backup = false;
        if (applyPatch(host, r) != PatchOutcome::Completed)
            std::fprintf(stderr, "apply-1M: patch not applied\n");
        there = !there;
    });
    bench::figure("apply-1M-vs-xxd-r", ours / theirs, "<=0.5");
    return 0;
}
