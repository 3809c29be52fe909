#pragma once
// Makes a patch from the difference of a before file and after content (a
// second file, or the bytes of the open document), or only previews it.
// Everything it has to say it shows itself through the host.

#include "patch/patch_host.h"

#include <cstdint>
#include <string>

namespace kx {

enum class MakeMode { Create, Preview };

struct AfterContent {
    bool fromDocument = false;
    std::string path;                    // the after file, when not the document
    const std::uint8_t* bytes = nullptr; // the document's bytes, read in place
    std::uint32_t length = 0;
};

struct MakeRequest {
    MakeMode mode = MakeMode::Create;
    std::string beforePath;
    AfterContent after;
    std::string patchPath; // looked at in create mode only
};

// `entriesWritten`, when given, learns how many entries the patch file (or
// the preview) holds when the run ends, a stopped one included.
PatchOutcome makePatch(PatchHost& host, const MakeRequest& request, std::uint32_t* entriesWritten = nullptr);

} // namespace kx
