/*
 * Runs menu commands by id through a dispatcher and checks what comes of them in three places: the
 * editor's own state, the marks and redraws noted by the fake shell, and the calls noted by a
 * recording window. Each fixture joins these to one dispatcher, and its state builds up from
 * command to command, so loops over cases make a new one per case. Prompts take their answers from
 * a list that a test fills before it runs the command.
 */
#include "shell/command_dispatch.h"

#include "core/search_method.h"
#include "editor/editor.h"
#include "fakes/test_editor.h"
#include "platform/prompts.h"
#include "shell/command_ids.h"
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx {
namespace {

using test::TestEditor;

// A main window that records what the commands asked of it.
struct RecordingFrame : CommandFrame {
    // Calls in the order they came, so that a comparison checks order and number as well as names.
    std::vector<std::string> calls;
    std::string text;
    // What deleteSettings reports back, which decides whether the dispatcher goes on to close the
    // window.
    bool settingsDeleted = false;
    // Kept apart from calls because the state passed matters here; a test that expects calls to be
    // empty does not notice these.
    std::vector<bool> onTop;
    // May be set after the dispatcher is built, since the dispatcher asks the frame when a command
    // runs.
    bool inUse = false;

    void closeWindow() override { calls.push_back("close"); }
    void showProperties() override { calls.push_back("properties"); }
    void chooseFont() override { calls.push_back("font"); }
    void makeDesktopEntry() override { calls.push_back("desktop entry"); }
    void openPatchCreationWindow() override { calls.push_back("patch creation"); }
    void openPatchApplicationWindow() override { calls.push_back("patch application"); }
    bool deleteSettings() override
    {
        calls.push_back("delete settings");
        return settingsDeleted;
    }
    void applyWidthLock() override { calls.push_back("width lock"); }
    void setAlwaysOnTop(bool on) override { onTop.push_back(on); }
    bool documentInUse() const override { return inUse; }
    void showChecksums() override { calls.push_back("checksums"); }
    // Three commands share this one call, so the id goes into the text to tell them apart.
    void inspectorSwitch(int command) override { calls.push_back("inspector " + std::to_string(command)); }
    void showReplace() override { calls.push_back("replace"); }
    void showGoTo() override { calls.push_back("go to"); }
    void focusSearchBox() override { calls.push_back("focus search box"); }
    std::string searchText() const override { return text; }
    void searchHistoryChanged() override { calls.push_back("search history"); }
    void searchMethodButtonChanged() override { calls.push_back("method button"); }
    void charCodeButtonChanged() override { calls.push_back("char code button"); }
    void recentFilesChanged() override { calls.push_back("recent files"); }
};

// The dispatcher comes last because members are built in the order they are declared, and it is
// given the editor, the recent files and the frame above it.
struct Dispatch {
    TestEditor t;
    RecentFiles recent;
    RecordingFrame frame;
    CommandDispatch dispatch{t.ed, recent, t.shell, frame};
};

TEST(CommandDispatch, WindowCommandsGoToTheFrame)
{
    const struct {
        int command;
        const char* call;
    } cases[] = {
        {cmd::Properties, "properties"},
        {cmd::Font, "font"},
        {cmd::DesktopEntry, "desktop entry"},
        {cmd::PatchCreate, "patch creation"},
        {cmd::PatchApply, "patch application"},
        {cmd::FocusSearchBox, "focus search box"},
        {cmd::Checksums, "checksums"},
        {cmd::ShowInspector, "inspector 40121"},
        {cmd::InspectorOnLeft, "inspector 40122"},
        {cmd::InspectorBigEndian, "inspector 40123"},
        {cmd::Replace, "replace"},
        {cmd::GoTo, "go to"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so that the comparison sees this command's call and no
        // earlier one.
        Dispatch d;
        d.dispatch.run(c.command);
        EXPECT_EQ(d.frame.calls, std::vector<std::string>({c.call})) << c.command;
    }
}

TEST(CommandDispatch, WhileTheDocumentIsInUseEveryCommandOnlyBeeps)
{
    // One command of each sort: two that edit the document, one that goes to the frame, one that
    // toggles a flag, and the exit. With the document in use each ends in a single beep and leaves
    // the three bytes, the flag and the window alone.
    for (int command : {cmd::Delete, cmd::Paste, cmd::Properties, cmd::WindowFit, cmd::Exit}) {
        Dispatch d;
        d.t.setBytes("abc");
        d.frame.inUse = true;
        d.dispatch.run(command);
        EXPECT_EQ(d.t.prompts.beeps, 1) << command;
        EXPECT_TRUE(d.frame.calls.empty()) << command;
        EXPECT_FALSE(d.t.ed.flags.has(status::WindowFit)) << command;
        EXPECT_EQ(d.t.bytes().size(), 3u) << command;
    }
}

TEST(CommandDispatch, IdsThatNameNoCommandDoNothing)
{
    // Besides ids far outside the range, these are ids within it that have no action: 40047, for
    // one, is a text shown in the menu.
    for (int command : {0, 40011, 40014, 40047, 40048, 40049, 12345}) {
        Dispatch d;
        d.t.setBytes("abc");
        // The whole flag word is compared, so a change to a flag the test does not name is found
        // too.
        const std::uint32_t flags = d.t.ed.flags.value;
        d.dispatch.run(command);
        EXPECT_TRUE(d.frame.calls.empty()) << command;
        EXPECT_TRUE(d.t.shell.checks.empty()) << command;
        EXPECT_EQ(d.t.ed.flags.value, flags) << command;
        EXPECT_EQ(d.t.bytes().size(), 3u) << command;
    }
}

TEST(CommandDispatch, SwitchesToggleTheirFlagAndMark)
{
    const struct {
        int command;
        std::uint32_t bit;
    } cases[] = {
        {cmd::OpenEditProhibited, status::OpenEditProhibited},
        {cmd::PatDirectExecute, status::PatDirectExecute},
        {cmd::ShowMemoryAddress, status::ShowMemoryAddress},
        {cmd::AlwaysOnTop, status::AlwaysOnTop},
        {cmd::WindowFit, status::WindowFit},
    };
    for (const auto& c : cases) {
        Dispatch d;
        d.dispatch.run(c.command);
        // The flag and the menu mark are kept in two places and must move together, both when
        // switched on and when switched off again.
        EXPECT_TRUE(d.t.ed.flags.has(c.bit)) << c.command;
        EXPECT_TRUE(d.t.shell.checks[c.command]) << c.command;
        d.dispatch.run(c.command);
        EXPECT_FALSE(d.t.ed.flags.has(c.bit)) << c.command;
        EXPECT_FALSE(d.t.shell.checks[c.command]) << c.command;
    }
}

TEST(CommandDispatch, WindowFitLocksTheWidthAfterTheFit)
{
    Dispatch d;
    d.dispatch.run(cmd::WindowFit);
    EXPECT_EQ(d.frame.calls, std::vector<std::string>({"width lock"}));
    // Switching the fit off also changes whether the width is held, so the lock is applied on both
    // runs.
    d.dispatch.run(cmd::WindowFit);
    EXPECT_EQ(d.frame.calls, std::vector<std::string>({"width lock", "width lock"}));
}

TEST(CommandDispatch, ShowingMemoryAddressesRepaintsTheViewAndTheSearchBox)
{
    Dispatch d;
    d.dispatch.run(cmd::ShowMemoryAddress);
    // The view and the search box are repainted by different routes, the surface and the shell, so
    // each is counted by itself.
    EXPECT_EQ(d.t.surface.invalidations, 1);
    EXPECT_EQ(d.t.shell.searchEditRedraws, 1);
}

TEST(CommandDispatch, AlwaysOnTopTellsTheFrameEachState)
{
    Dispatch d;
    d.dispatch.run(cmd::AlwaysOnTop);
    d.dispatch.run(cmd::AlwaysOnTop);
    // The frame gets the new state and not just a notice of change: true on the first run, false
    // on the second.
    EXPECT_EQ(d.frame.onTop, std::vector<bool>({true, false}));
}

TEST(CommandDispatch, CharCodeCommandsSetTheModeWithOneMark)
{
    // The three of the code page and UTF-8 and EUC-JP after them.
    const int commands[] = {cmd::CharCodeAscii, cmd::CharCodeShiftJis, cmd::CharCodeUnicode, cmd::CharCodeUtf8,
                            cmd::CharCodeEucJp};
    // The mode number is also the index into the list above, so the list has to keep the order of
    // the modes.
    for (int mode = 0; mode < kCharCodeModes; ++mode) {
        Dispatch d;
        d.t.ed.metrics.fontReady = true;
        d.dispatch.run(commands[mode]);
        EXPECT_EQ(d.t.ed.view.charCodeMode, mode);
        for (int m = 0; m < kCharCodeModes; ++m)
            EXPECT_EQ(d.t.shell.checks[commands[m]], m == mode) << mode << " " << m;
        EXPECT_EQ(d.frame.calls, std::vector<std::string>({"char code button"}));
        EXPECT_EQ(d.t.surface.invalidations, 1);
    }
    // The nearest numbers on either side of the valid range, which runs from 0 to kCharCodeModes -
    // 1. Both are refused without touching the mode or telling the frame.
    for (int unknown : {-1, kCharCodeModes}) {
        Dispatch d;
        d.t.ed.view.charCodeMode = CharCodeUnicode;
        d.dispatch.setCharCodeMode(unknown);
        EXPECT_EQ(d.t.ed.view.charCodeMode, CharCodeUnicode);
        EXPECT_TRUE(d.frame.calls.empty());
    }
}

TEST(CommandDispatch, SearchMethodCommandsSetTheMethodAndItsButton)
{
    for (int method = SearchString; method <= SearchJump; ++method) {
        Dispatch d;
        // The ids of the method commands run in the same order as the methods, so adding the
        // method to the first id gives its command.
        d.dispatch.run(cmd::SearchMethodString + method);
        EXPECT_EQ(d.t.ed.searchMethod, method);
        EXPECT_TRUE(d.t.shell.checks[cmd::SearchMethodString + method]);
        EXPECT_EQ(d.frame.calls, std::vector<std::string>({"method button"}));
    }
}

TEST(CommandDispatch, SearchesTakeTheBoxTextAndRenewTheHistory)
{
    Dispatch d;
    // "ab" stands at offsets 2 and 6. From the start, next finds 2 and then 6, previous goes back
    // to 2, and a search from the top finds 2 as the first match.
    d.t.setBytes("xxabxxab");
    d.frame.text = "ab";
    d.dispatch.run(cmd::FindNext);
    EXPECT_EQ(d.t.ed.view.selectionStart, 2);
    EXPECT_EQ(d.t.ed.searchHistory.entries(), std::vector<std::string>({"ab"}));
    // The frame is told after the history has taken the text, so that it can show the new list.
    EXPECT_EQ(d.frame.calls, std::vector<std::string>({"search history"}));
    d.dispatch.run(cmd::FindNext);
    EXPECT_EQ(d.t.ed.view.selectionStart, 6);
    d.dispatch.run(cmd::FindPrevious);
    EXPECT_EQ(d.t.ed.view.selectionStart, 2);
    d.dispatch.run(cmd::FindFromTop);
    EXPECT_EQ(d.t.ed.view.selectionStart, 2);
}

TEST(CommandDispatch, WithTheJumpMethodFindJumpsToTheAddress)
{
    Dispatch d;
    d.t.setBytes(std::string(32, 'a'));
    d.t.ed.searchMethod = SearchJump;
    // Read as hexadecimal: "10" is offset 16, which lies within the 32 bytes. A decimal reading
    // would stop at 10.
    d.frame.text = "10";
    d.dispatch.run(cmd::FindNext);
    EXPECT_EQ(d.t.ed.view.caretOffset(), 0x10);
}

TEST(CommandDispatch, ExitClosesOnlyWhenTheSaveQuestionAllows)
{
    // An unchanged document needs no question, so the window closes at once.
    Dispatch saved;
    saved.dispatch.run(cmd::Exit);
    EXPECT_EQ(saved.frame.calls, std::vector<std::string>({"close"}));

    Dispatch cancelled;
    // A balance other than zero marks the document as changed, which brings up the save question;
    // Cancel then keeps the window open.
    cancelled.t.ed.doc.modifiedBalance = 1;
    cancelled.t.prompts.answers.push_back(Answer::Cancel);
    cancelled.dispatch.run(cmd::Exit);
    EXPECT_TRUE(cancelled.frame.calls.empty());
}

TEST(CommandDispatch, DeletingTheSettingsClosesOnlyOnceTheyAreGone)
{
    for (bool deleted : {false, true}) {
        Dispatch d;
        d.frame.settingsDeleted = deleted;
        d.dispatch.run(cmd::DeleteSettings);
        // The deletion is asked for in both cases; the close follows only when the frame reports
        // success.
        std::vector<std::string> expected{"delete settings"};
        if (deleted)
            expected.push_back("close");
        EXPECT_EQ(d.frame.calls, expected) << deleted;
    }
}

TEST(CommandDispatch, EditProhibitToggles)
{
    Dispatch d;
    d.dispatch.run(cmd::EditProhibit);
    EXPECT_TRUE(d.t.ed.doc.editProhibited);
    EXPECT_TRUE(d.t.shell.checks[cmd::EditProhibit]);
    d.dispatch.run(cmd::EditProhibit);
    EXPECT_FALSE(d.t.ed.doc.editProhibited);
}

TEST(CommandDispatch, ARecentFileOpensAndTheFileMenuIsRebuilt)
{
    Dispatch d;
    test::TempDir dir;
    const std::string a = dir.write("a.bin", "AB");
    addRecentFile(d.recent, a);
    d.dispatch.run(cmd::RecentFile1);
    EXPECT_EQ(d.t.ed.doc.path, a);
    // The frame is told even though the file was already the first of the list.
    EXPECT_EQ(d.frame.calls, std::vector<std::string>({"recent files"}));
}

TEST(CommandDispatch, TheStartShowsTheSwitchesAsHeld)
{
    Dispatch d;
    d.t.ed.flags.set(status::ShowMemoryAddress, true);
    d.t.ed.flags.set(status::WindowFit, true);
    d.t.ed.view.charCodeMode = CharCodeUnicode;
    d.t.ed.searchMethod = SearchHexData;
    // Nothing has been toggled by a command here, so the marks can come only from the state set
    // above.
    d.dispatch.showSwitches();
    for (int command :
         {cmd::OpenEditProhibited, cmd::PatDirectExecute, cmd::ShowMemoryAddress, cmd::AlwaysOnTop, cmd::WindowFit})
        EXPECT_EQ(d.t.shell.checks.count(command), 1u) << command;
    EXPECT_TRUE(d.t.shell.checks[cmd::ShowMemoryAddress]);
    EXPECT_TRUE(d.t.shell.checks[cmd::WindowFit]);
    EXPECT_FALSE(d.t.shell.checks[cmd::AlwaysOnTop]);
    EXPECT_TRUE(d.t.shell.checks[cmd::CharCodeUnicode]);
    EXPECT_TRUE(d.t.shell.checks[cmd::SearchMethodData]);
    // The two mode buttons are brought up to date as well, the character code first.
    EXPECT_EQ(d.frame.calls, std::vector<std::string>({"char code button", "method button"}));
}

} // namespace
} // namespace kx
