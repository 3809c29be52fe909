/*
 * Gathers the find and replace settings from its controls into a ReplaceRequest, hands that to the
 * search and replace functions, and feeds their ReplaceResult back into the controls. The three
 * run methods share this path: documentBusy() first, then the operation, then after(), which
 * updates histories, scope and buttons. The window is modeless and deleted on closing, so the
 * histories live in the editor, while direction and scope start afresh each time.
 */
#include "shell/qt/replace_window.h"

#include "core/replace_all.h"
#include "editor/editor.h"
#include "shell/qt/checksum_window.h"
#include "shell/qt/main_window.h"
#include "shell/qt/owned_window.h"
#include "shell/qt/search_box.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>

namespace kx {
namespace {

// Guarded because closing deletes the window: it then reads as null and showReplaceWindow makes
// another.
QPointer<ReplaceWindow> openWindow;

// A long replace-all's progress, with its cancel button live: the dialog
// blocks the other windows while the document is read.
class ProgressDialog : public ReplaceProgress {
public:
    explicit ProgressDialog(QWidget* owner)
        : dialog_(qtext("すべて置換しています..."), qtext("キャンセル"), 0, kSteps, owner)
    {
        dialog_.setWindowTitle(QStringLiteral("Kestrix"));
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setMinimumDuration(0);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    // Called during the replacing with the work done so far; a false answer asks for it to stop.
    bool proceed(std::int64_t done, std::int64_t total) override
    {
        // Scales to 0..1000: 3,000,000 of 12,000,000 bytes gives 250. The product is taken in 64
        // bits, since a large byte count times 1000 would overflow an int, and a total of zero
        // skips the division.
        if (total > 0)
            dialog_.setValue(int(std::min<std::int64_t>(kSteps, done * kSteps / total)));
        // The work runs in the event loop's own thread, so without this call the dialog would
        // neither repaint nor notice a click on cancel.
        QApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog dialog_;
};

QRadioButton* radio(QWidget* parent, const char* text, const char* name, QRect place)
{
    auto* r = new QRadioButton(qtext(text), parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(place);
    return r;
}

QPushButton* pushButton(QWidget* parent, const char* text, const char* name, int y)
{
    auto* b = new QPushButton(qtext(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(384, y, 106, 26);
    // In a QDialog a push button is auto-default unless told otherwise, and would take Enter over
    // from the find button when it has the focus.
    b->setAutoDefault(false);
    return b;
}

SearchBox* textBox(QWidget* parent, const char* name, QLabel* label, int y)
{
    auto* box = new SearchBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(124, y, 250, 26);
    label->setBuddy(box);
    return box;
}

} // namespace

ReplaceWindow::ReplaceWindow(MainWindow& owner) : QDialog(&owner, kOwnedWindowFlags), owner_(owner)
{
    setObjectName(QStringLiteral("replaceWindow"));
    setUpOwnedWindow(this, "置換", Qt::NonModal);
    setFixedFace(this, QSize(500, 224));

    auto* findLabel = new QLabel(qtext("検索する文字列(&N):"), this);
    findLabel->setGeometry(10, 12, 112, 22);
    find_ = textBox(this, "findText", findLabel, 10);
    auto* withLabel = new QLabel(qtext("置換後の文字列(&P):"), this);
    withLabel->setGeometry(10, 44, 112, 22);
    with_ = textBox(this, "replaceText", withLabel, 42);

    auto* methods = new QGroupBox(qtext("検索方法"), this);
    methods->setGeometry(10, 74, 214, 90);
    method_ = new QButtonGroup(this);
    method_->addButton(radio(methods, "文字列検索(&S)", "methodString", QRect(10, 18, 200, 20)), SearchString);
    method_->addButton(radio(methods, "文字列検索(英字大小区別)(&A)", "methodExactCase", QRect(10, 42, 200, 20)),
                       SearchStringExactCase);
    method_->addButton(radio(methods, "データ検索(&D)", "methodData", QRect(10, 66, 200, 20)), SearchHexData);
    const std::int32_t m = owner_.editor().searchMethod;
    // The button ids are the search method values themselves, which request() reads back with
    // checkedId(). A stored value outside the three has no button, so string search is picked
    // instead of dereferencing null.
    method_->button(m >= SearchString && m <= SearchHexData ? m : SearchString)->setChecked(true);

    auto* direction = new QGroupBox(qtext("方向"), this);
    direction->setGeometry(232, 74, 142, 46);
    up_ = radio(direction, "上へ(&U)", "up", QRect(6, 18, 66, 20));
    down_ = radio(direction, "下へ(&O)", "down", QRect(72, 18, 68, 20));
    down_->setChecked(true);
    fromTop_ = new QCheckBox(qtext("先頭から(&T)"), this);
    fromTop_->setObjectName(QStringLiteral("fromTop"));
    fromTop_->setGeometry(240, 128, 132, 22);

    auto* scope = new QGroupBox(qtext("範囲"), this);
    scope->setGeometry(10, 172, 364, 46);
    whole_ = radio(scope, "ファイル全体(&E)", "scopeWhole", QRect(10, 18, 124, 20));
    selection_ = radio(scope, "選択範囲(&I)", "scopeSelection", QRect(136, 18, 104, 20));
    scopeLabel_ = new QLabel(scope);
    scopeLabel_->setObjectName(QStringLiteral("scopeRange"));
    scopeLabel_->setGeometry(242, 18, 118, 20);
    whole_->setChecked(true);
    // Fires on both switching to the selection and away from it: the first takes the range as it
    // is at that moment, the second only blanks the label. Later changes of the selection in the
    // main window leave the taken range alone until reopen().
    connect(selection_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            takeSelectionScope();
        showScope();
    });

    findNext_ = pushButton(this, "次を検索(&F)", "findNext", 10);
    findNext_->setDefault(true);
    replace_ = pushButton(this, "置換(&R)", "replace", 42);
    replaceAll_ = pushButton(this, "すべて置換(&L)", "replaceAll", 74);
    close_ = pushButton(this, "閉じる", "close", 106);
    connect(findNext_, &QPushButton::clicked, this, &ReplaceWindow::runFindNext);
    connect(replace_, &QPushButton::clicked, this, &ReplaceWindow::runReplace);
    connect(replaceAll_, &QPushButton::clicked, this, &ReplaceWindow::runReplaceAll);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    // Enter in either text finds, as in the search box.
    connect(find_, &SearchBox::enterPressed, this, &ReplaceWindow::runFindNext);
    connect(with_, &SearchBox::enterPressed, this, &ReplaceWindow::runFindNext);

    find_->setHistory(owner_.editor().replaceFindHistory.entries());
    with_->setHistory(owner_.editor().replaceWithHistory.entries());
    showScope();
    followEditMode();

    // Over the main window's lower right, leaving its top rows in sight.
    const QRect frame = owner.frameGeometry();
    // Keeps 24 pixels free at the right and 60 below: over an 800 x 600 frame the offset is 276,
    // 316. With a frame too small for that, the offset stops at 0 instead of going negative.
    move(frame.x() + std::max(0, frame.width() - width() - 24),
         frame.y() + std::max(0, frame.height() - height() - 60));
}

// Serves a new window and one already open alike, so a selection made in the meantime becomes the
// scope before the window comes to the front.
void ReplaceWindow::reopen()
{
    if (selection_->isChecked())
        takeSelectionScope();
    showScope();
    followEditMode();
    show();
    raise();
    activateWindow();
    find_->setFocus(Qt::ShortcutFocusReason);
    find_->lineEdit()->selectAll();
}

ReplaceRequest ReplaceWindow::request() const
{
    ReplaceRequest rq;
    rq.findText = find_->searchText();
    rq.replaceText = with_->searchText();
    rq.method = std::int32_t(method_->checkedId());
    rq.up = up_->isChecked();
    rq.fromTop = fromTop_->isChecked();
    rq.inSelection = selection_->isChecked();
    rq.scopeStart = scopeStart_;
    rq.scopeEnd = scopeEnd_;
    return rq;
}

// Also beeps when it answers true, so it belongs at the start of an operation and not in code that
// merely asks for the state.
bool ReplaceWindow::documentBusy()
{
    if (!checksumRunning())
        return false;
    owner_.editor().prompts.beep();
    return true;
}

void ReplaceWindow::runFindNext()
{
    if (!documentBusy())
        after(findForReplace(owner_.editor(), request()));
}

void ReplaceWindow::runReplace()
{
    if (documentBusy())
        return;
    const ReplaceResult r = replaceSelected(owner_.editor(), request());
    // The count is reported only when something was replaced; a call that replaced nothing leaves
    // the status text as it was.
    if (r.count > 0)
        owner_.setStatusHelpText(replacedCountText(r.count));
    after(r);
}

void ReplaceWindow::runReplaceAll()
{
    if (documentBusy())
        return;
    Editor& ed = owner_.editor();
    ReplaceResult r;
    // The progress dialog lives only in this block, so it is gone before the status text and
    // after() run. Shorter documents are done without one and cannot be cancelled.
    if (ed.doc.length > kReplaceProgressThreshold) {
        ProgressDialog progress(this);
        r = replaceAll(ed, request(), &progress);
    } else {
        r = replaceAll(ed, request(), nullptr);
    }
    // Unlike the single replace, a finished run reports its count even when that is zero.
    if (r.outcome == ReplaceOutcome::Done)
        owner_.setStatusHelpText(replacedCountText(r.count));
    after(r);
}

// Common end of the three operations. Texts that were refused as bad stay out of the histories;
// the others are remembered even when nothing was found, and both lists are reloaded to show them.
void ReplaceWindow::after(const ReplaceResult& r)
{
    Editor& ed = owner_.editor();
    if (r.outcome != ReplaceOutcome::BadText) {
        ed.replaceFindHistory.remember(find_->searchText());
        ed.replaceWithHistory.remember(with_->searchText());
        find_->setHistory(ed.replaceFindHistory.entries());
        with_->setHistory(ed.replaceWithHistory.entries());
    }
    if (r.outcome == ReplaceOutcome::Done) {
        if (selection_->isChecked())
            scopeEnd_ = r.scopeEnd;
        // The first hit came from the top; the next ones follow it.
        fromTop_->setChecked(false);
    }
    showScope();
    followEditMode();
}

// Copies the range, with the end one past the last byte, so that it stays fixed while a find moves
// the editor's own selection.
void ReplaceWindow::takeSelectionScope()
{
    const ViewState& v = owner_.editor().view;
    scopeStart_ = v.selectionStart;
    scopeEnd_ = v.selectionEnd;
}

void ReplaceWindow::showScope()
{
    if (!selection_->isChecked()) {
        scopeLabel_->clear();
        return;
    }
    // An empty range must be caught here, because the line below subtracts one from the end.
    if (scopeEnd_ <= scopeStart_) {
        scopeLabel_->setText(qtext("(選択なし)"));
        return;
    }
    // Shows the last byte included: a start of 0x10 and an end of 0x20 give 00000010-0000001F.
    scopeLabel_->setText(QString::asprintf("%08X-%08X", unsigned(scopeStart_), unsigned(scopeEnd_ - 1)));
}

// Finding stays possible in a document that may not be edited; only the two replacing buttons go
// grey.
void ReplaceWindow::followEditMode()
{
    const bool editable = !owner_.editor().doc.editProhibited;
    replace_->setEnabled(editable);
    replaceAll_->setEnabled(editable);
}

void ReplaceWindow::changeEvent(QEvent* event)
{
    // The state is read again on activation because this modeless window gets no other word of a
    // change made in the main window.
    QDialog::changeEvent(event);
    // Edit-prohibited mode may have changed in the main window meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        followEditMode();
}

// The owner counts only when a window is made; one already open keeps the owner it was given.
ReplaceWindow* showReplaceWindow(MainWindow& owner)
{
    if (!openWindow)
        openWindow = new ReplaceWindow(owner);
    openWindow->reopen();
    return openWindow;
}

} // namespace kx
