#pragma once
// The properties window: a small modal window over the main window showing
// the document's file, read once when it opens. It changes nothing.

#include "shell/qt/owned_window.h"

#include <cstdint>
#include <string>

namespace kx {

struct Editor;

class PropertiesWindow : public OwnedWindow {
    Q_OBJECT
public:
    // The client area is 418 x 133; the window is centred on the owner's
    // screen and blocks the owner while it is open.
    PropertiesWindow(QWidget* owner, const std::string& path, std::int32_t length);
    ~PropertiesWindow() override;
    // Escape without modifiers closes it; closing gives the owner back its
    // activation.
};

// Opens the window for the editor's document; does nothing while one is open.
// Answers the window that is open afterwards.
PropertiesWindow* showPropertiesWindow(QWidget* owner, const Editor& ed);
// The open properties window, or null.
PropertiesWindow* openPropertiesWindow();

} // namespace kx
