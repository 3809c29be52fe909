#pragma once
// Loading and saving the document, the file dialogs, the save prompt and
// the file commands New, Open, Reload, Save, Save As and Exit.

#include "platform/prompts.h"

#include <string>

namespace kx {

struct Editor;

enum class SaveVerb { New, Open, Exit };

// Loads the file named by pendingPath; reports its own failures and leaves
// the previous document untouched when anything fails.
void loadDocument(Editor& ed);
// Saves to pendingPath; reports its own failures and answers whether the
// file now holds the document.
bool saveDocument(Editor& ed, bool updateTitle);
// Offers to save a modified document; false aborts the caller's operation
// (Cancel, a cancelled dialog, or a save that failed).
bool promptSaveChanges(Editor& ed, SaveVerb verb);
// Runs the open or save dialog; the chosen path lands in pendingPath.
bool askFileName(Editor& ed, bool forSave);
// Refuses (with a warning) to overwrite a read-only file.
bool refuseReadOnly(Editor& ed, const std::string& path, Owner owner);
void resetDocumentState(Editor& ed);
void adjustModified(Editor& ed, int delta);
// "Kestrix", "Kestrix - path", each with " *" while modified.
std::string windowTitle(const Editor& ed);

void newDocument(Editor& ed);
void openDocument(Editor& ed);
void reloadDocument(Editor& ed);
void saveCommand(Editor& ed);
void saveAsCommand(Editor& ed);
// Exit and closing the main window: true when the window may be destroyed.
bool exitRequested(Editor& ed);

} // namespace kx
