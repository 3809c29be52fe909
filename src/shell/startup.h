#pragma once
// The editor's command line: the first argument is the file's path whole
// (the shell has done the quoting); later arguments are ignored.
// "--help" and "--version" in first place ask for the usage or the version.

#include <optional>
#include <string>

namespace kx {

struct CommandLine {
    enum class Action { Edit, Help, Version };
    Action action = Action::Edit;
    std::optional<std::string> path; // nothing: an untitled document
};

CommandLine parseCommandLine(int argc, const char* const* argv);

extern const char kUsageText[];
// Said on standard error, before the program ends with status 1, when no
// display can be opened.
extern const char kNoDisplayText[];

} // namespace kx
