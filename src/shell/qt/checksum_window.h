#pragma once
// The checksum window: CRC-32 and the hashes of the selection, or of the
// whole document when nothing is selected, each with a copy button. They are
// computed on threads of their own while the window shows the progress and
// can stop them; the window is modal over the main window until it closes,
// so the document cannot change under the run.

#include "core/checksums.h"

#include "shell/qt/owned_window.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kx {

struct Editor;

class ChecksumWindow : public OwnedWindow {
    Q_OBJECT
public:
    ChecksumWindow(QWidget* owner, Editor& ed);
    ~ChecksumWindow() override;

    // While a run is going the main window's commands are refused.
    bool running() const { return job_ && !shown_; }
    QLineEdit* digestField(DigestKind kind) const;
    QPushButton* copyButton(DigestKind kind) const;
    QPushButton* stopButton() const { return stop_; }
    QLabel* stateLabel() const { return state_; }

protected:
    // Closing mid-run (Escape with any modifiers, the close box) stops the run.
    void closeEvent(QCloseEvent* event) override;

private:
    void poll();
    void showResults();

    Editor& ed_;
    std::unique_ptr<DigestJob> job_;
    bool shown_ = false;
    std::vector<QLineEdit*> fields_;
    std::vector<QPushButton*> copies_;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* state_ = nullptr;
    QTimer* timer_ = nullptr;
};

// Opens the window for the editor's selection or document; does nothing
// while one is open. Answers the window that is open afterwards.
ChecksumWindow* showChecksumWindow(QWidget* owner, Editor& ed);
// The open checksum window, or null.
ChecksumWindow* openChecksumWindow();
// A checksum run still reads the document's bytes: nothing may change them.
bool checksumRunning();

} // namespace kx
