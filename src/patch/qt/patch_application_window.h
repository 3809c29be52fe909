#pragma once
// The patch application window: the patch file or the patch typed in
// directly, the folder of the files to rewrite, the backup folder and the
// options; 確認 verifies and 実行 applies with the application engine.

#include "patch/qt/patch_window.h"

#include <QPlainTextEdit>

class QCheckBox;
class QLineEdit;

namespace kx {

// The direct-input box: a paste gets CR LF line ends and is cut to the
// paste limit.
class DirectInputBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // The text as the engine reads it: lines ending in CR LF.
    std::string patchText() const;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

class PatchApplicationWindow : public PatchWindow {
    Q_OBJECT
public:
    // handedOverPath: a patch file to open with (the editor's or the
    // command line's); prompts: null shows real dialogs owned by the window.
    PatchApplicationWindow(QWidget* owner, const PatchWindowContext& context, const std::string& handedOverPath,
                           Prompts* prompts = nullptr);
    ~PatchApplicationWindow() override;

    QLineEdit* patchField() const { return patch_; }
    QLineEdit* targetField() const { return target_; }
    QLineEdit* backupField() const { return backup_; }
    QPushButton* patchBrowse() const { return patchBrowse_; }
    QPushButton* targetBrowse() const { return targetBrowse_; }
    QPushButton* backupBrowse() const { return backupBrowse_; }
    QCheckBox* keepTimeCheck() const { return keepTime_; }
    QCheckBox* backupCheck() const { return backupCheck_; }
    QCheckBox* linkBackupCheck() const { return linkBackup_; }
    QCheckBox* directCheck() const { return direct_; }
    DirectInputBox* directBox() const { return box_; }
    QPushButton* executeButton() const { return runButton_; }
    QPushButton* verifyButton() const { return secondButton_; }
    QWidget* optionsFrame() const { return options_; }

    // A file dropped at a client point, as a drop of the desktop does it.
    void dropPath(const QString& path, QPoint at);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void enterBusyForm() override;
    void leaveBusyForm() override;
    void settingsAreaShown(bool shown) override;

private:
    void applyEnabling();
    void directModeChanged();
    void backupOptionChanged();
    void setPatchLinked(const QString& path);
    void setTargetLinked(const QString& folder);
    void browsePatch();
    void browseFolder(QLineEdit* field);
    void run(bool execute);

    QLineEdit* patch_;
    QLineEdit* target_;
    QLineEdit* backup_;
    QPushButton* patchBrowse_;
    QPushButton* targetBrowse_;
    QPushButton* backupBrowse_;
    QWidget* options_;
    QCheckBox* keepTime_;
    QCheckBox* backupCheck_;
    QWidget* rule_;
    QCheckBox* linkTarget_;
    QCheckBox* linkBackup_;
    QCheckBox* direct_;
    DirectInputBox* box_;
};

} // namespace kx
