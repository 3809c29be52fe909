#pragma once
// The font dialog of the view: Qt's own (non-native) dialog offering only
// fixed-pitch families, with an Apply button that previews the font on the
// view. Cancel after a preview puts the view's font back.

#include <QFont>

#include <functional>

class QFontDialog;

namespace kx {

class KXEdit;
struct Editor;

// Shows the dialog over the view's window; on OK the chosen font becomes
// the view font and is applied. Answers whether it was chosen.
bool chooseViewFont(Editor& ed, KXEdit& view);

// Hides the families that do not measure as fixed pitch and adds the Apply
// button, whose presses call `apply` with the dialog's current font.
void prepareFontDialog(QFontDialog& dialog, const std::function<void(const QFont&)>& apply);

} // namespace kx
