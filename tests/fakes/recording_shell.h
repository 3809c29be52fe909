/*
 * Calls from the logic are kept in three ways: as full histories in call order (titles, recent
 * files, posted commands), as the latest state per id (the maps and the copy-as-text flag), and as
 * plain counters for updates that carry no data. Tests read the fields directly or through the two
 * small queries.
 */
#pragma once
// A main window that remembers what the logic told it.

#include "shell/shell_sink.h"

#include <map>
#include <string>
#include <vector>

namespace kx::test {

class RecordingShell : public ShellSink {
public:
    std::vector<std::string> titles;
    // The maps hold only ids that were set at least once, so a test can tell "never set" from "set
    // to false" by looking for the key.
    std::map<int, bool> commands;
    std::map<int, bool> buttons;
    std::map<int, bool> checks;
    bool copyAsText = false;
    int statusPositionUpdates = 0;
    int statusSizeUpdates = 0;
    int statusModeUpdates = 0;
    std::vector<std::string> recentFiles;
    int searchEditRedraws = 0;
    std::vector<int> postedCommands;

    std::string title() const { return titles.empty() ? std::string() : titles.back(); }
    bool enabled(int command) const
    {
        // Uses find because operator[] would insert the id and is not available in a const method;
        // an id never set reads as disabled.
        auto it = commands.find(command);
        return it != commands.end() && it->second;
    }

    void setTitle(const std::string& t) override { titles.push_back(t); }
    void setCommandEnabled(int c, bool on) override { commands[c] = on; }
    void setCopyAsTextEnabled(bool on) override { copyAsText = on; }
    void setToolbarButtonEnabled(int b, bool on) override { buttons[b] = on; }
    void setCommandChecked(int c, bool on) override { checks[c] = on; }
    void updateStatusPosition() override { ++statusPositionUpdates; }
    void updateStatusSize() override { ++statusSizeUpdates; }
    void updateStatusMode() override { ++statusModeUpdates; }
    void addRecentFile(const std::string& p) override { recentFiles.push_back(p); }
    void redrawSearchEdit() override { ++searchEditRedraws; }
    void postCommand(int c) override { postedCommands.push_back(c); }
};

} // namespace kx::test
