#pragma once
// The go-to dialog: a start (an offset, a memory address while the
// addresses are shown, or +N / -N from the caret) with its own history,
// and optionally a length or an end to select a range. A text that names no
// place beeps and stays, selected, for mending; nothing moves.

#include "core/goto_text.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kx {

class MainWindow;
class SearchBox;

class GotoDialog : public QDialog {
    Q_OBJECT
public:
    explicit GotoDialog(MainWindow& owner);

    GotoInput input() const;
    SearchBox* startBox() const { return start_; }
    QLineEdit* secondField() const { return second_; }
    QRadioButton* endChoice() const { return asEnd_; }
    QPushButton* goButton() const { return go_; }

    // Moves, or beeps and keeps the offending text selected.
    void go();

private:
    MainWindow& owner_;
    SearchBox* start_ = nullptr;
    QLineEdit* second_ = nullptr;
    QRadioButton* asLength_ = nullptr;
    QRadioButton* asEnd_ = nullptr;
    QPushButton* go_ = nullptr;
};

// Opens the dialog over the main window (command Ctrl+G); it blocks the
// main window until it closes.
GotoDialog* showGotoDialog(MainWindow& owner);

} // namespace kx
