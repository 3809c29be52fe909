#pragma once
// What the windows over the main window share: a caption with only a close
// button, deletion when closed, their modality and title; the hand-laid ones
// also a fixed size and a 9-point font. The plain-widget ones close on Escape
// and give the owner back its activation, which the desktop may not do for
// a window that is not a dialog.

#include <QSize>
#include <QString>
#include <QWidget>

namespace kx {

// Their texts are written here in UTF-8.
inline QString qtext(const char* utf8) { return QString::fromUtf8(utf8); }

inline constexpr Qt::WindowFlags kOwnedWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

void setUpOwnedWindow(QWidget* window, const char* title, Qt::WindowModality modality);
// A window laid out at fixed places: its size and the font they were chosen for.
void setFixedFace(QWidget* window, QSize size);

class OwnedWindow : public QWidget {
    Q_OBJECT
public:
    enum class Escape { Plain, WithAnyModifiers };

protected:
    OwnedWindow(QWidget* owner, const char* title, Escape escape);
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Escape escape_;
};

} // namespace kx
