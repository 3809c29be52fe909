/*
 * Translates what the editor and its document announce into enabled, checked and status updates on
 * the shell sink. attach() comes first, since the update methods read the selection, journal and
 * flags through the editor pointer it sets. An announcement either passes its value straight on or
 * makes the update methods work out a command's state afresh, and a command with a toolbar button
 * has both set to the same value.
 */
#include "shell/command_state.h"

#include "core/search_method.h"
#include "editor/editor.h"
#include "shell/command_ids.h"
#include "shell/shell_sink.h"

namespace kx {

void CommandState::attach(Editor& ed)
{
    // Each side now holds the other's address, so both objects must stay in place for as long as
    // announcements can arrive.
    ed_ = &ed;
    ed.listener = this;
}

void CommandState::updateCutCommand()
{
    bool on = !ed_->doc.editProhibited && ed_->view.hasSelection();
    shell_.setCommandEnabled(cmd::Cut, on);
    shell_.setToolbarButtonEnabled(button::Cut, on);
}

void CommandState::updateDeleteCommand()
{
    // Without a selection, delete needs a byte at the caret: with length 16, caret 15 enables it
    // and caret 16 does not. In an empty document both are 0, so it is off. A selection enables it
    // wherever the caret stands.
    bool off = ed_->doc.editProhibited || (!ed_->view.hasSelection() && ed_->view.caretOffset() == ed_->doc.length);
    shell_.setCommandEnabled(cmd::Delete, !off);
}

void CommandState::updateCopyCommands()
{
    bool on = ed_->view.hasSelection();
    shell_.setCommandEnabled(cmd::Copy, on);
    shell_.setCopyAsTextEnabled(on);
    shell_.setToolbarButtonEnabled(button::Copy, on);
}

void CommandState::enableSearchCommands(bool on)
{
    // These three menu items start out grayed in the menu table, so they stay unavailable until
    // this is called with true. Searching from the top has no toolbar button.
    shell_.setCommandEnabled(cmd::FindNext, on);
    shell_.setCommandEnabled(cmd::FindPrevious, on);
    shell_.setCommandEnabled(cmd::FindFromTop, on);
    shell_.setToolbarButtonEnabled(button::FindNext, on);
    shell_.setToolbarButtonEnabled(button::FindPrevious, on);
}

void CommandState::updateUndoRedoCommands()
{
    bool undoOn = !ed_->doc.editProhibited && ed_->journal.undo.count > 0;
    bool redoOn = !ed_->doc.editProhibited && ed_->journal.redo.count > 0;
    shell_.setCommandEnabled(cmd::Undo, undoOn);
    shell_.setToolbarButtonEnabled(button::Undo, undoOn);
    shell_.setCommandEnabled(cmd::Redo, redoOn);
    shell_.setToolbarButtonEnabled(button::Redo, redoOn);
}

void CommandState::undoStateChanged() { updateUndoRedoCommands(); }

void CommandState::lengthChanged() { shell_.updateStatusSize(); }

void CommandState::caretMoved() { shell_.updateStatusPosition(); }

void CommandState::selectionChanged()
{
    updateCopyCommands();
    updateCutCommand();
    updateDeleteCommand();
}

void CommandState::inputModeChanged() { shell_.updateStatusMode(); }

void CommandState::windowFitChanged() { shell_.setCommandChecked(cmd::WindowFit, ed_->flags.has(status::WindowFit)); }

void CommandState::titleChanged(const std::string& title) { shell_.setTitle(title); }

void CommandState::recentFileAdded(const std::string& path) { shell_.addRecentFile(path); }

void CommandState::reloadAvailable(bool available) { shell_.setCommandEnabled(cmd::Reload, available); }

void CommandState::pasteAvailable(bool available)
{
    shell_.setCommandEnabled(cmd::Paste, available);
    shell_.setToolbarButtonEnabled(button::Paste, available);
}

void CommandState::editProhibitedChanged(bool prohibited)
{
    // The mark uses the argument, but the two updates read doc.editProhibited, so the flag must be
    // stored before this is announced. Copy does not depend on it and is left alone.
    shell_.setCommandChecked(cmd::EditProhibit, prohibited);
    updateCutCommand();
    updateDeleteCommand();
}

void CommandState::searchMethodChanged(std::int32_t method)
{
    // Adding the method to the first id gives its command, so method 2 marks 40029. A value
    // outside the range leaves all four unmarked.
    for (int m = SearchString; m <= SearchJump; ++m)
        shell_.setCommandChecked(cmd::SearchMethodString + m, m == method);
    shell_.redrawSearchEdit();
}

void CommandState::searchBoxLookChanged() { shell_.redrawSearchEdit(); }

// Sends the id of the menu's own patch command instead of opening the window from here.
void CommandState::patchFileToApply() { shell_.postCommand(cmd::PatchApply); }

} // namespace kx
