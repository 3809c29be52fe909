/*
 * Turns a command id into calls on the editor, the frame and the shell sink. run() first refuses
 * everything while the document is in use, then hands the id to an editor function, to the frame
 * or to one of the helpers for searches, character codes and on/off switches. The helpers that
 * change a setting write the editor's state first and refresh marks, buttons and view afterwards,
 * so that what is shown follows what is stored. showSwitches() sets the same marks without a
 * command, from the state the editor already holds.
 */
#include "shell/command_dispatch.h"

#include "core/search_method.h"
#include "editor/clipboard_ops.h"
#include "editor/document_io.h"
#include "editor/edit_ops.h"
#include "editor/edit_state.h"
#include "editor/editor.h"
#include "editor/search_commands.h"
#include "platform/prompts.h"
#include "shell/command_ids.h"
#include "shell/recent_files.h"
#include "shell/shell_sink.h"
#include "view/view_font_metrics.h"
#include "view/view_surface.h"

namespace kx {

void CommandDispatch::run(int command)
{
    Editor& ed = ed_;
    // Tested once ahead of the switch, so a new case is covered without a test of its own; even
    // exit is refused here.
    if (frame_.documentInUse()) {
        ed.prompts.beep();
        return;
    }
    switch (command) {
    case cmd::New: newDocument(ed); break;
    case cmd::SaveAs: saveAsCommand(ed); break;
    case cmd::Exit:
        // Any question to the user has to be settled in exitRequested(), because closeWindow()
        // asks nothing.
        if (exitRequested(ed))
            frame_.closeWindow();
        break;
    case cmd::Open: openDocument(ed); break;
    case cmd::Save: saveCommand(ed); break;
    case cmd::Undo: undo(ed); break;
    case cmd::Redo: redo(ed); break;
    case cmd::Cut: cutSelection(ed); break;
    case cmd::Copy: copySelection(ed, CopyForm::Binary); break;
    case cmd::Paste: pasteClipboard(ed); break;
    case cmd::FindNext:
    case cmd::FindPrevious:
    case cmd::FindFromTop: search(command); break;
    case cmd::Delete: deleteAtCaret(ed, false); break;
    // Two id ranges lead to one run of modes: 40017 to 40019 give 0 to 2, 40090 and 40091 give 3
    // and 4.
    case cmd::CharCodeAscii:
    case cmd::CharCodeShiftJis:
    case cmd::CharCodeUnicode:
    case cmd::CharCodeUtf8:
    case cmd::CharCodeEucJp: setCharCodeMode(cmd::charCodeModeOfCommand(command)); break;
    case cmd::EditProhibit: setEditProhibited(ed, !ed.doc.editProhibited); break;
    case cmd::CopyString: copySelection(ed, CopyForm::String); break;
    case cmd::CopyHexSequence: copySelection(ed, CopyForm::HexSequence); break;
    case cmd::CopyDumpList: copySelection(ed, CopyForm::DumpList); break;
    case cmd::CopySourceArray: copySelection(ed, CopyForm::SourceArray); break;
    case cmd::SelectAll: selectAll(ed); break;
    case cmd::Properties: frame_.showProperties(); break;
    case cmd::SearchMethodString:
    case cmd::SearchMethodExactCase:
    case cmd::SearchMethodData:
    case cmd::SearchMethodJump:
        // The four ids are consecutive and in the order of the methods, so the difference is the
        // method: 40029 - 40027 = 2. CommandState::searchMethodChanged() relies on the same order.
        setSearchMethod(ed, command - cmd::SearchMethodString);
        frame_.searchMethodButtonChanged();
        break;
    case cmd::Font: frame_.chooseFont(); break;
    case cmd::WindowFit:
        // Flipped first, because applyWidthLock() follows the switch. The menu mark is not set
        // here but in CommandState::windowFitChanged(), which reads the same flag.
        ed.flags.set(status::WindowFit, !ed.flags.has(status::WindowFit));
        fitWindowWidth(ed);
        frame_.applyWidthLock();
        break;
    case cmd::OpenEditProhibited: toggleFlag(status::OpenEditProhibited, command); break;
    case cmd::PatDirectExecute: toggleFlag(status::PatDirectExecute, command); break;
    case cmd::DesktopEntry: frame_.makeDesktopEntry(); break;
    case cmd::Reload: reloadDocument(ed); break;
    case cmd::PatchCreate: frame_.openPatchCreationWindow(); break;
    case cmd::PatchApply: frame_.openPatchApplicationWindow(); break;
    case cmd::DeleteSettings:
        // At once: no save question, and nothing is written at exit.
        if (frame_.deleteSettings())
            frame_.closeWindow();
        break;
    case cmd::ShowMemoryAddress:
        toggleFlag(status::ShowMemoryAddress, command);
        // The caret's address changes its form; the search box its colour.
        if (ed.surface)
            ed.surface->invalidate();
        shell_.redrawSearchEdit();
        break;
    case cmd::AlwaysOnTop:
        toggleFlag(status::AlwaysOnTop, command);
        // Read after the toggle, so the frame receives the new state.
        frame_.setAlwaysOnTop(ed.flags.has(status::AlwaysOnTop));
        break;
    case cmd::RecentFile1:
    case cmd::RecentFile2:
    case cmd::RecentFile3:
    case cmd::RecentFile4:
        openRecentFile(ed, recent_, command - kFirstRecentCommand);
        frame_.recentFilesChanged();
        break;
    case cmd::FocusSearchBox: frame_.focusSearchBox(); break;
    case cmd::Checksums: frame_.showChecksums(); break;
    case cmd::ShowInspector:
    case cmd::InspectorOnLeft:
    case cmd::InspectorBigEndian: frame_.inspectorSwitch(command); break;
    case cmd::Replace: frame_.showReplace(); break;
    case cmd::GoTo: frame_.showGoTo(); break;
    default: break; // 40011, 40014, 40047-40049 and anything else: nothing
    }
}

void CommandDispatch::search(int command)
{
    const std::string text = frame_.searchText();
    // In jump mode the three find commands do the same: the text is taken as an address and the
    // direction plays no part.
    if (ed_.searchMethod == SearchJump)
        jumpToAddress(ed_, text);
    else if (command == cmd::FindNext)
        searchNext(ed_, text);
    else if (command == cmd::FindPrevious)
        searchPrevious(ed_, text);
    else
        searchFromTop(ed_, text);
    // Told after every search, whichever branch ran and whatever it found.
    frame_.searchHistoryChanged();
}

void CommandDispatch::setCharCodeMode(std::int32_t mode)
{
    if (!isCharCodeMode(mode))
        return;
    ed_.view.charCodeMode = mode;
    // Every mode's mark is written, not just the new one, so the previous mark is cleared in the
    // same pass.
    for (int m = 0; m < kCharCodeModes; ++m)
        shell_.setCommandChecked(cmd::charCodeCommand(m), m == mode);
    frame_.charCodeButtonChanged();
    // The mode is stored and marked even when there is no font or surface yet; only the repaint is
    // left out then.
    if (ed_.metrics.fontReady && ed_.surface)
        ed_.surface->invalidate();
}

void CommandDispatch::showSwitches()
{
    // Passing the stored mode back through the setter changes nothing in the editor but renews the
    // marks and the button.
    setCharCodeMode(ed_.view.charCodeMode);
    setSearchMethod(ed_, ed_.searchMethod);
    frame_.searchMethodButtonChanged();
    static constexpr struct {
        std::uint32_t bit;
        int command;
    } kSwitches[] = {{status::OpenEditProhibited, cmd::OpenEditProhibited},
                     {status::PatDirectExecute, cmd::PatDirectExecute},
                     {status::ShowMemoryAddress, cmd::ShowMemoryAddress},
                     {status::AlwaysOnTop, cmd::AlwaysOnTop},
                     {status::WindowFit, cmd::WindowFit}};
    // Edit prohibition is not among these switches: its mark comes from
    // CommandState::editProhibitedChanged().
    for (const auto& s : kSwitches)
        shell_.setCommandChecked(s.command, ed_.flags.has(s.bit));
}

void CommandDispatch::toggleFlag(std::uint32_t bit, int command)
{
    ed_.flags.set(bit, !ed_.flags.has(bit));
    // The flag is read back rather than computed again, so the mark cannot differ from what was
    // stored.
    shell_.setCommandChecked(command, ed_.flags.has(bit));
}

} // namespace kx
