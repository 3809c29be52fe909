#pragma once
// The replace window: modeless, owned by the main window and kept above it.
// The find and replace texts are editable lists with histories of their
// own; the method, the direction, 先頭から and the scope are chosen here;
// 次を検索, 置換 and すべて置換 run the editor's replace commands, and the
// count goes to the status bar's first part.

#include "editor/replace_commands.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kx {

class MainWindow;
class SearchBox;

class ReplaceWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceWindow(MainWindow& owner);

    // Shown again by Ctrl+H: the find field takes the focus, and a selection
    // scope takes the selection there is now.
    void reopen();

    // What the fields ask for, the scope as it was taken.
    ReplaceRequest request() const;

    SearchBox* findBox() const { return find_; }
    SearchBox* withBox() const { return with_; }
    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // A checksum run still reads the document: a beep, and nothing runs.
    bool documentBusy();
    void runFindNext();
    void runReplace();
    void runReplaceAll();
    // Remembers the texts, takes a scope's new end, clears 先頭から after a
    // hit, and follows edit-prohibited mode.
    void after(const ReplaceResult& r);
    void takeSelectionScope();
    void showScope();
    void followEditMode();

    MainWindow& owner_;
    SearchBox* find_ = nullptr;
    SearchBox* with_ = nullptr;
    QButtonGroup* method_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QCheckBox* fromTop_ = nullptr;
    QRadioButton* whole_ = nullptr;
    QRadioButton* selection_ = nullptr;
    QLabel* scopeLabel_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* replace_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
    QPushButton* close_ = nullptr;
    std::int32_t scopeStart_ = 0;
    std::int32_t scopeEnd_ = 0;
};

// Opens the window, or brings the open one back (command Ctrl+H).
ReplaceWindow* showReplaceWindow(MainWindow& owner);

} // namespace kx
