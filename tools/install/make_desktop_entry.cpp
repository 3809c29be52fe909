// Writes the installed desktop entry: the same text the Settings menu's
// command writes for the user, with the program found on the PATH.

#include "shell/desktop_entry.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_desktop_entry OUTPUT-FILE\n");
        return 2;
    }
    const std::string text = kx::desktopEntryText("kestrix");
    FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
