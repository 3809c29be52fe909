#pragma once
// Reads a patch, compares every entry with its target, and then reports
// (verify) or rewrites the targets (execute), after backing them up if
// asked. Everything it has to say it shows itself through the host.

#include "patch/patch_host.h"

#include <optional>
#include <string>
#include <string_view>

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

PatchOutcome applyPatch(PatchHost& host, const ApplyRequest& request);

// A folder field as the engine joins names to it: ending in one "/" (a
// final "\" is taken as the separator); an empty folder gives "/".
std::string patchFolderForm(std::string folder);

} // namespace kx
