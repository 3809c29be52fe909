/*
 * Builds the form that turns a before file and either an after file or the open document into a
 * patch file or a preview. Typed, dropped and browsed paths land in the text fields, whose change
 * signals lead to applyEnabling and so to the two run buttons. run() gathers the form into a
 * MakeRequest and passes it to makePatch inside the base's runEngine, while the busy-form and
 * preview overrides give the base's host its way back into the form. Between windows the paths
 * live in the run memory, read by the constructor and written by the destructor.
 */
#include "patch/qt/patch_creation_window.h"

#include "core/document.h"
#include "patch/patch_maker.h"
#include "patch/patch_window_rules.h"
#include "platform/prompts.h"
#include "platform/qt/qt_dropped_files.h"
#include "platform/qt/qt_path_text.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kx {
namespace {

const char* const kAllFiles = "すべてのﾌｧｲﾙ (*.*)";

} // namespace

PatchCreationWindow::PatchCreationWindow(QWidget* owner, const PatchWindowContext& context, const Document* document,
                                         Prompts* prompts)
    : PatchWindow(owner, context, prompts, QStringLiteral("パッチファイル作成"), status::PatMakeShowSettings),
      document_(document)
{
    setObjectName(QStringLiteral("KXPatMakeWindow"));
    const CreationMemory& memory = patchRunMemory().creation;
    const bool fromDocument = openingAfterFromDocument(memory, document_ ? document_->length : 0);

    addHeading(QStringLiteral("  比較するファイルを指定してください        "), 14, 2, 340, 22, Qt::AlignLeft);
    QLabel* beforeLabel = addLabel(QStringLiteral(" ・書き換え前のファイル(パッチ前)(&O)"), 14, 27, 280, 22);
    before_ = addField(14, 49, 340, 20);
    beforeBrowse_ = addButton(QStringLiteral("参照..."), 294, 27, 60, 22);
    QLabel* afterLabel = addLabel(QStringLiteral(" ・書き換え後のファイル(パッチ後)(&N)"), 16, 79, 276, 22);
    after_ = addField(16, 122, 336, 20);
    afterBrowse_ = addButton(QStringLiteral("参照..."), 292, 79, 60, 22);
    fromDocument_ = addCheckBox(QStringLiteral("現在の編集内容を新しいファイルとみなす"), 20, 102, 332, 20);
    addFrame(QString(), 14, 71, 340, 73);
    addHeading(QStringLiteral("        2つのファイルの差分からパッチファイルを作成します  "), 14, 148, 340, 22,
               Qt::AlignRight);
    QLabel* patchLabel = addLabel(QStringLiteral(" ・作成するパッチファイル(&P)"), 14, 173, 280, 22);
    patch_ = addField(14, 195, 340, 20);
    patchBrowse_ = addButton(QStringLiteral("参照..."), 294, 173, 60, 22);
    settingsFrame_ = addFrame(QStringLiteral(" ファイル(フォルダ)名の連動変更 "), 14, 226, 340, 38);
    link_ = addCheckBox(QStringLiteral("「書き換え前のファイル」→「パッチファイル」"), 24, 240, 324, 20);
    addHeading(QStringLiteral("        プレビュー  "), 362, 2, 170, 22, Qt::AlignRight);
    preview_ = new QPlainTextEdit(this);
    preview_->setFont(fieldFont_);
    // The size at 546 by 300, with the settings area shown. placeBottomRow later resizes the pane
    // to width - 376 by height - 63, so a height of 300 gives 237 and one of 251 gives 188.
    preview_->setGeometry(362, 27, 170, 237);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_->setTabChangesFocus(true);
    // Has to precede afterSourceChanged below, which ends in applyEnabling and uses the run
    // buttons made here.
    addBottomRow(QStringLiteral("作成(&M)"), QStringLiteral("プレビュー(&R)"), preview_);

    // The & letters in the label texts work through the buddy: Alt+O moves the focus to before_.
    beforeLabel->setBuddy(before_);
    afterLabel->setBuddy(after_);
    patchLabel->setBuddy(patch_);
    // Lets eventFilter see file drops before the fields' own text handling.
    for (QLineEdit* field : {before_, after_, patch_})
        field->installEventFilter(this);

    // Filled before the signals are connected, so restoring the form triggers no slot;
    // afterSourceChanged is called once by hand instead.
    before_->setText(pathText(memory.before));
    after_->setText(pathText(memory.after));
    patch_->setText(pathText(memory.patch));
    fromDocument_->setChecked(fromDocument);
    fromDocument_->setEnabled(!documentEmpty());
    link_->setChecked(context_.flags->has(status::PatMakeLinkNames));
    afterSourceChanged();
    settingsAreaShown(settingsShown());

    // textChanged also fires for setText, so browsed and dropped paths update the run buttons just
    // as typing does.
    connect(before_, &QLineEdit::textChanged, this, &PatchCreationWindow::applyEnabling);
    connect(after_, &QLineEdit::textChanged, this, &PatchCreationWindow::applyEnabling);
    connect(patch_, &QLineEdit::textChanged, this, &PatchCreationWindow::applyEnabling);
    connect(fromDocument_, &QCheckBox::toggled, this, &PatchCreationWindow::afterSourceChanged);
    connect(link_, &QCheckBox::toggled, this, [this](bool on) { context_.flags->set(status::PatMakeLinkNames, on); });
    connect(beforeBrowse_, &QPushButton::clicked, this, [this] { browse(before_); });
    connect(afterBrowse_, &QPushButton::clicked, this, [this] { browse(after_); });
    connect(patchBrowse_, &QPushButton::clicked, this, [this] { browse(patch_); });
    connect(runButton_, &QPushButton::clicked, this, [this] { run(true); });
    connect(secondButton_, &QPushButton::clicked, this, [this] { run(false); });

    beforeBrowse_->setFocus();
}

// The fields can still be read here, because Qt deletes child widgets in the QWidget destructor,
// which runs after this body. The form is remembered whether or not a patch was made.
PatchCreationWindow::~PatchCreationWindow()
{
    CreationMemory& memory = patchRunMemory().creation;
    memory.before = textPath(before_->text());
    memory.after = textPath(after_->text());
    memory.patch = textPath(patch_->text());
    memory.afterFromDocument = fromDocument_->isChecked();
}

bool PatchCreationWindow::documentEmpty() const { return !document_ || document_->length <= 0; }

// Derives both run buttons from the form's present contents. While the form is busy they stay off;
// leaveBusyForm leads back here once the flag is down.
void PatchCreationWindow::applyEnabling()
{
    const CreationButtons b = creationButtons(textPath(before_->text()), fromDocument_->isChecked(),
                                              textPath(after_->text()), textPath(patch_->text()));
    if (busyForm_)
        return;
    runButton_->setEnabled(b.make);
    secondButton_->setEnabled(b.preview);
}

// The after path counts only when the document is not the source, so the field and its browse
// button follow the check box. The choice is also an input of creationButtons, hence the call to
// applyEnabling.
void PatchCreationWindow::afterSourceChanged()
{
    const bool fromDocument = fromDocument_->isChecked();
    setFieldLook(after_, fromDocument);
    afterBrowse_->setEnabled(!fromDocument && !busyForm_);
    applyEnabling();
}

void PatchCreationWindow::settingsAreaShown(bool shown)
{
    settingsFrame_->setVisible(shown);
    link_->setVisible(shown);
}

// Serves browsed and dropped paths. With linking on, the name derived from the new path replaces
// whatever patch_ held; typing into before_ does not pass through here and leaves patch_ alone.
void PatchCreationWindow::setBefore(const QString& path)
{
    before_->setText(path);
    if (context_.flags->has(status::PatMakeLinkNames))
        patch_->setText(pathText(linkedPatchName(textPath(path))));
}

void PatchCreationWindow::browse(QLineEdit* field)
{
    FileDialogRequest request;
    request.forSave = true;
    request.acceptLabel = "指定";
    request.owner = Owner::PatchWindow;
    // Before and after files share one start folder, patch files have another. Either pointer may
    // be null, and then no folder is passed on or remembered.
    std::string* startIn = context_.initialDir;
    if (field == patch_) {
        request.title = "作成するパッチファイル";
        request.filterText = "Pattern Data File (*.pat)";
        request.filterPattern = "*.pat";
        request.moreFilters = {{kAllFiles, "*"}};
        startIn = context_.initialPatDir;
    } else {
        request.title = field == before_ ? "書き換え前のファイル(パッチ前)" : "書き換え後のファイル(パッチ後)";
        request.filterText = kAllFiles;
        request.mustExist = true;
    }
    if (startIn)
        request.initialDir = *startIn;
    const std::optional<std::string> chosen = prompts_->askFile(request);
    if (!chosen)
        return;
    // Written through to the context, so the next dialog of the same kind starts from this choice.
    // A cancelled dialog has returned already and changes nothing.
    if (startIn)
        *startIn = linkedFolderOf(*chosen);
    if (field == before_)
        setBefore(pathText(*chosen));
    else
        field->setText(pathText(*chosen));
}

// Takes file drags over the path fields. Returning true keeps the event from the QLineEdit;
// returning false lets the field deal with it, as with dragged plain text.
bool PatchCreationWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return PatchWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (firstDroppedFileText(drag->mimeData()).isEmpty())
            return false; // plain text drags as the field takes them
        if (busyForm_)
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = firstDroppedFileText(drop->mimeData());
        if (path.isEmpty())
            return false;
        // A read-only QLineEdit still accepts setText, so a drop during a run has to be refused
        // here.
        if (busyForm_) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (field == before_)
            setBefore(path);
        else
            field->setText(path);
        return true;
    }
    default: return false;
    }
}

void PatchCreationWindow::enterBusyForm()
{
    setFormBusy(true, {before_, after_, patch_});
    for (QWidget* w : std::initializer_list<QWidget*>{beforeBrowse_, afterBrowse_, patchBrowse_, fromDocument_})
        w->setEnabled(false);
}

// setFormBusy(false) has to come first: afterSourceChanged and applyEnabling test busyForm_, and
// with it still set afterBrowse_ and the run buttons would stay off. afterBrowse_ is not enabled
// directly because it also depends on the check box.
void PatchCreationWindow::leaveBusyForm()
{
    setFormBusy(false, {before_, after_, patch_});
    fromDocument_->setEnabled(!documentEmpty());
    beforeBrowse_->setEnabled(true);
    patchBrowse_->setEnabled(true);
    afterSourceChanged();
}

void PatchCreationWindow::replacePreview(std::string_view text) { preview_->setPlainText(shownText(text)); }

void PatchCreationWindow::appendPreview(std::string_view text)
{
    // textCursor() returns a copy, so the pane's own cursor is not sent to the end. insertText
    // continues the last line, where appendPlainText would begin a new paragraph.
    QTextCursor end = preview_->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(shownText(text));
}

void PatchCreationWindow::run(bool create)
{
    // The engine is still on the stack, and a second run must not start inside it.
    if (running())
        return;
    MakeRequest request;
    request.mode = create ? MakeMode::Create : MakeMode::Preview;
    request.beforePath = textPath(before_->text());
    request.patchPath = textPath(patch_->text());
    // A checked box with an empty document falls back to the after path.
    request.after.fromDocument = fromDocument_->isChecked() && !documentEmpty();
    if (request.after.fromDocument) {
        request.after.bytes = document_->bytes();
        request.after.length = std::uint32_t(document_->length);
    } else {
        request.after.path = textPath(after_->text());
    }
    runEngine([&] { makePatch(host(), request); });
    // Also reached when runEngine has just closed the window: WA_DeleteOnClose deletes through
    // deleteLater, so the widgets still exist.
    applyEnabling();
}

} // namespace kx
