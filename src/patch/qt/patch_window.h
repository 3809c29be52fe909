#pragma once
// What the patch creation and application windows share: a top-level window
// of fixed client rectangles, modal over its owner, one at a time; its fonts
// and colours, the size grip, the bottom buttons, the settings area's growth,
// the busy form's cancel questions and the engines' host.

#include "core/status_flags.h"
#include "patch/qt/qt_patch_host.h"

#include <QWidget>

#include <initializer_list>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSizeGrip;
class QPlainTextEdit;

namespace kx {

class Prompts;
class SettingsStore;

// The program's state the windows read and change: the flag word and the
// folders the file dialogs start in.
struct PatchWindowContext {
    StatusFlags* flags = nullptr;
    std::string* initialDir = nullptr;    // before and after files
    std::string* initialPatDir = nullptr; // patch files
    SettingsStore* settings = nullptr;    // null: the backup folder is neither read nor stored
};

// A frame line with its title at the right, teal on silver: the group boxes
// and the titled rule line. It takes no input.
class TitledFrame : public QWidget {
public:
    // rule: only the top edge, a titled line across the window.
    TitledFrame(const QString& title, QWidget* parent, bool rule = false);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
    bool rule_;
};

class PatchWindow : public QWidget {
    Q_OBJECT
public:
    ~PatchWindow() override;

    // The one patch window that is open, if any.
    static PatchWindow* current();

    QtPatchHost& host() { return *host_; }
    bool running() const { return running_; }
    QPushButton* settingsButton() const { return settingsButton_; }
    QPushButton* closeButton() const { return closeButton_; }

    // Client size at the smallest and when opened.
    static constexpr int kClientWidth = 546;
    static constexpr int kClientHeight = 251;
    static constexpr int kSettingsGrowth = 49;

protected:
    // showSettings: the settings area's bit in the flag word.
    PatchWindow(QWidget* owner, const PatchWindowContext& context, Prompts* prompts, const QString& title,
                std::uint32_t showSettingsBit);

    // Children at their client rectangles, in tab order as they are made.
    QLabel* addHeading(const QString& text, int x, int y, int w, int h, Qt::Alignment align);
    QLabel* addLabel(const QString& text, int x, int y, int w, int h);
    QLineEdit* addField(int x, int y, int w, int h);
    QPushButton* addButton(const QString& text, int x, int y, int w, int h);
    QCheckBox* addCheckBox(const QString& text, int x, int y, int w, int h);
    TitledFrame* addFrame(const QString& title, int x, int y, int w, int h, bool rule = false);
    // The bottom row and the size grip, made last; the pane follows the size.
    void addBottomRow(const QString& runText, const QString& secondText, QPlainTextEdit* pane);

    void setFieldLook(QWidget* field, bool optionDisables);
    // Runs an engine: busy flag and form handled by the caller's engine;
    // a close asked for while it ran happens afterwards.
    template <typename Run> void runEngine(Run run)
    {
        running_ = true;
        run();
        running_ = false;
        if (closeAfterRun_)
            close();
    }
    virtual void enterBusyForm() = 0;
    virtual void leaveBusyForm() = 0;
    virtual void replacePreview(std::string_view) {}
    virtual void appendPreview(std::string_view) {}
    virtual void settingsAreaShown(bool shown) = 0;
    // The busy form's common part: the flag, the fields and the pane read-only,
    // the run buttons off and the close button's text. Leaving turns no button
    // back on; each window derives its own enabling again.
    void setFormBusy(bool busy, std::initializer_list<QLineEdit*> fields);

    bool settingsShown() const { return context_.flags->has(showSettingsBit_); }
    void updateMinimumSize();

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape does what 閉じる does (キャンセル while busy: the question first).
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

    PatchWindowContext context_;
    Prompts* prompts_;
    QFont headingFont_;
    QFont fieldFont_;
    QFont buttonFont_;
    QFont labelFont_;
    QPushButton* settingsButton_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* secondButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    bool busyForm_ = false;

private:
    void toggleSettings();
    void closeClicked();
    // The two questions while busy; true when the user stops the run.
    bool askStop(bool closing);
    void placeBottomRow();

    std::unique_ptr<Prompts> ownPrompts_;
    std::unique_ptr<QtPatchHost> host_;
    std::uint32_t showSettingsBit_;
    QPlainTextEdit* pane_ = nullptr;
    QSizeGrip* grip_ = nullptr;
    QWidget* owner_;
    QObject* handCursors_;
    bool running_ = false;
    bool closeAfterRun_ = false;
};

// The program's icon on a patch window.
void setPatchWindowIcon(QWidget* window);

} // namespace kx
