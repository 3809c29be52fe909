#pragma once
// Reads a patch, compares every entry with its target, and then reports
// (verify) or rewrites the targets (execute), after backing them up if
// asked. Everything it has to say it shows itself through the host.

#include "patch/patch_host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class ApplyMode { Verify, Execute };

struct ApplyRequest {
    std::string patchPath; // the patch-file field's text, also named in messages for direct input
    std::string targetFolder;
    std::string backupFolder;
    std::optional<std::string_view> directInput; // the direct-input text instead of the file
    int directInputFd = -1; // direct input read from this descriptor to its end instead (standard input)
    ApplyMode mode = ApplyMode::Verify;
    bool backup = true; // PatExeBackup
    // The user named the backup folder: links on its own path are followed.
    // Otherwise a backup folder inside the target folder (the default one)
    // is resolved beneath it without following links, as targets are.
    bool backupFolderNamed = false;
    bool keepTimeStamp = true; // PatExeKeepTimeStamp
};

// How far the write step got with one target, for a caller that reports a
// stop. Entries are written front to back by address.
struct TargetWritten {
    std::string path;              // as the messages name it
    std::uint32_t written = 0;     // entries written
    std::uint32_t count = 0;       // entries of the target in all
    std::uint32_t lastAddress = 0; // of the last entry written
};
struct ApplyReport {
    std::vector<TargetWritten> targets; // each target the write step reached, in patch order
};

// Runs the whole operation; `report`, when given, learns what was written.
PatchOutcome applyPatch(PatchHost& host, const ApplyRequest& request, ApplyReport* report = nullptr);

// What a stopped run says of the targets: untouched, or which of them hold
// which entries ("\r\n" breaks lines).
std::string stoppedTargetsText(const ApplyReport& report);

// A folder field as the engine joins names to it: ending in one "/" (a
// final "\" is taken as the separator); an empty folder gives "/".
std::string patchFolderForm(std::string folder);

} // namespace kx
