/*
 * Declares the creation form on top of PatchWindow, which supplies the run buttons, the close
 * button, the busy flag and the engine host. The protected overrides are the base's way into this
 * form; the private methods serve the form's own signals and drops. The widgets are Qt children of
 * the window, so the pointers here own nothing and hold as long as the window does.
 */
#pragma once
// The patch creation window: the before file, the after file or the open
// document, the patch file; 作成 and プレビュー run the creation engine.

#include "patch/qt/patch_window.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace kx {

struct Document;

class PatchCreationWindow : public PatchWindow {
    Q_OBJECT
public:
    // prompts: null shows real dialogs owned by the window.
    PatchCreationWindow(QWidget* owner, const PatchWindowContext& context, const Document* document,
                        Prompts* prompts = nullptr);
    ~PatchCreationWindow() override;

    // Setting text through these bare widgets skips the patch name linking that setBefore does.
    QLineEdit* beforeField() const { return before_; }
    QLineEdit* afterField() const { return after_; }
    QLineEdit* patchField() const { return patch_; }
    QPushButton* beforeBrowse() const { return beforeBrowse_; }
    QPushButton* afterBrowse() const { return afterBrowse_; }
    QPushButton* patchBrowse() const { return patchBrowse_; }
    QCheckBox* documentCheck() const { return fromDocument_; }
    QCheckBox* linkCheck() const { return link_; }
    QPlainTextEdit* previewPane() const { return preview_; }
    // The base's two run buttons under the names they have in this window.
    QPushButton* makeButton() const { return runButton_; }
    QPushButton* previewButton() const { return secondButton_; }
    QWidget* settingsFrame() const { return settingsFrame_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterBusyForm() override;
    void leaveBusyForm() override;
    void replacePreview(std::string_view text) override;
    void appendPreview(std::string_view text) override;
    void settingsAreaShown(bool shown) override;

private:
    void applyEnabling();
    void afterSourceChanged();
    void browse(QLineEdit* field);
    void setBefore(const QString& path);
    void run(bool create);
    bool documentEmpty() const;

    // Not owned and may be null. Its length and bytes are read again when a run starts, so it has
    // to outlive the window.
    const Document* document_;
    QLineEdit* before_;
    QLineEdit* after_;
    QLineEdit* patch_;
    QPushButton* beforeBrowse_;
    QPushButton* afterBrowse_;
    QPushButton* patchBrowse_;
    QCheckBox* fromDocument_;
    QWidget* settingsFrame_;
    QCheckBox* link_;
    QPlainTextEdit* preview_;
};

} // namespace kx
