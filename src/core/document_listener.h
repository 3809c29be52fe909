#pragma once
// What the document, its journal and its caret announce when they change.
// The layers above listen (the shell turns these into menu items, toolbar
// buttons and status parts); nothing below knows a window or a command.

namespace kx {

class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // Either journal stack gained or lost records, or editing was allowed or forbidden.
    virtual void undoStateChanged() {}
    virtual void lengthChanged() {}
    // The caret or the selection moved (before the view repaints).
    virtual void caretMoved() {}
    // The view shows a new selection (after it has repainted).
    virtual void selectionChanged() {}
    // Insert, overwrite or edit-prohibited changed, or the caret was remade for it.
    virtual void inputModeChanged() {}
    virtual void windowFitChanged() {}

    // A listener that hears nothing, for contexts nobody watches.
    static DocumentListener& silent()
    {
        static DocumentListener none;
        return none;
    }
};

} // namespace kx
