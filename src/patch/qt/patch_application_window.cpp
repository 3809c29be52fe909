/*
 * Builds the patch application window and turns its fields into one request for the engine.
 * Opening fills the fields from run memory, settings and status flags; closing stores the names
 * and the mode again. User changes arrive as signals: check boxes write their flag at once, and
 * edits recompute whether the two run buttons are live. Browsing and dropping go through the
 * linked setters, which pass a folder on from patch to target to backup. A run collects the
 * request, puts the form in its busy state, calls the engine and restores the form.
 */
#include "patch/qt/patch_application_window.h"

#include "patch/patch_applier.h"
#include "patch/patch_settings.h"
#include "patch/patch_window_rules.h"
#include "platform/mime_types.h"
#include "platform/prompts.h"
#include "platform/qt/qt_dropped_files.h"
#include "platform/qt/qt_path_text.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace kx {
namespace {

// "/p/a.pat" gives "/p"; the rule itself works on std::string, so the text is converted both ways.
QString folderText(const QString& path) { return pathText(linkedFolderOf(textPath(path))); }

QString backupText(const QString& folder) { return pathText(linkedBackupFolder(textPath(folder))); }

} // namespace

std::string DirectInputBox::patchText() const
{
    QString text = toPlainText();
    // The box gives its line ends as a single LF, even where a paste brought CR LF, so they are
    // put back here.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

bool DirectInputBox::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void DirectInputBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // The limit applies to this paste alone; text already in the box is not counted.
    const std::string pasted = normalizeDirectInputPaste(source->text().toStdString());
    insertPlainText(QString::fromStdString(pasted));
}

PatchApplicationWindow::PatchApplicationWindow(QWidget* owner, const PatchWindowContext& context,
                                               const std::string& handedOverPath, Prompts* prompts)
    : PatchWindow(owner, context, prompts, QStringLiteral("パッチファイル実行"), status::PatExeShowSettings)
{
    setObjectName(QStringLiteral("KXPatExeWindow"));
    ApplicationMemory& memory = patchRunMemory().application;
    // A handed-over patch file must be what runs, so a remembered direct mode is dropped before
    // the check box is set from it below.
    if (!handedOverPath.empty())
        memory.directInput = false;
    const StatusFlags& flags = *context_.flags;

    addHeading(QStringLiteral("  実行するパッチファイルを指定してください        "), 14, 2, 340, 22, Qt::AlignLeft);
    QLabel* patchLabel = addLabel(QStringLiteral(" ・パッチファイル(&P)"), 14, 27, 280, 22);
    patch_ = addField(14, 49, 340, 20);
    patchBrowse_ = addButton(QStringLiteral("参照..."), 294, 27, 60, 22);
    QLabel* targetLabel = addLabel(QStringLiteral(" ・書き換えるファイルが存在するフォルダ(&T)"), 14, 77, 280, 22);
    target_ = addField(14, 99, 340, 20);
    targetBrowse_ = addButton(QStringLiteral("参照..."), 294, 77, 60, 22);
    options_ = addFrame(QStringLiteral(" オプション "), 14, 126, 340, settingsShown() ? 138 : 89);
    keepTime_ = addCheckBox(QStringLiteral("書き換えるファイルのタイムスタンプを維持する"), 24, 140, 324, 20);
    backupCheck_ = addCheckBox(QStringLiteral("別フォルダに書き換えるファイルのバックアップを取る"), 24, 160, 324, 20);
    backup_ = addField(24, 180, 260, 20);
    backupBrowse_ = addButton(QStringLiteral("参照..."), 284, 180, 60, 20);
    // The rule line is given the height of its title, so the title shows whole.
    rule_ = addFrame(QStringLiteral(" ファイル(フォルダ)名の連動変更 "), 16, 204, 336, 14, true);
    linkTarget_ = addCheckBox(QStringLiteral("「パッチファイル」→「書き換えるファイルフォルダ」"), 24, 218, 324, 20);
    linkBackup_ =
        addCheckBox(QStringLiteral("「書き換えるファイルフォルダ」→「バックアップフォルダ」"), 24, 238, 324, 20);
    direct_ = addCheckBox(QStringLiteral("        パッチ直接入力  "), 362, 4, 170, 20);
    direct_->setFont(headingFont_);
    direct_->setLayoutDirection(Qt::RightToLeft);
    // Created before the bottom row, which takes it as an argument.
    box_ = new DirectInputBox(this);
    box_->setFont(fieldFont_);
    box_->setGeometry(362, 27, 170, 188);
    box_->setLineWrapMode(QPlainTextEdit::NoWrap);
    box_->setTabChangesFocus(true);
    addBottomRow(QStringLiteral("実行(&E)"), QStringLiteral("確認(&O)"), box_);

    patchLabel->setBuddy(patch_);
    targetLabel->setBuddy(target_);
    // The whole window takes dropped files; where they land picks the field.
    setAcceptDrops(true);
    // These widgets would otherwise take drops as text themselves, and the window would not see
    // them. The box's viewport is listed as well because a scroll area receives its drops there.
    for (QWidget* w : {static_cast<QWidget*>(patch_), static_cast<QWidget*>(target_), static_cast<QWidget*>(backup_),
                       static_cast<QWidget*>(box_), box_->viewport()})
        w->setAcceptDrops(false);

    // The fields and check boxes get their opening values before any signal is connected, so
    // loading them writes no flag and starts no link.
    patch_->setText(pathText(memory.patch));
    target_->setText(pathText(memory.target));
    if (context_.settings)
        backup_->setText(pathText(readPatchBackupDir(*context_.settings)));
    keepTime_->setChecked(flags.has(status::PatExeKeepTimeStamp));
    backupCheck_->setChecked(flags.has(status::PatExeBackup));
    linkTarget_->setChecked(flags.has(status::PatExeLinkTargetFolder));
    linkBackup_->setChecked(flags.has(status::PatExeLinkBackupFolder));
    direct_->setChecked(memory.directInput);
    // With no signals connected yet, the states that follow from the check boxes have to be
    // applied by hand once.
    settingsAreaShown(settingsShown());
    directModeChanged();
    backupOptionChanged();

    // Typing only updates the buttons. The links act on a browsed, dropped or handed-over path, so
    // a hand-edited patch name leaves the target folder alone.
    connect(patch_, &QLineEdit::textChanged, this, &PatchApplicationWindow::applyEnabling);
    connect(target_, &QLineEdit::textChanged, this, &PatchApplicationWindow::applyEnabling);
    connect(backup_, &QLineEdit::textChanged, this, &PatchApplicationWindow::applyEnabling);
    connect(box_, &QPlainTextEdit::textChanged, this, &PatchApplicationWindow::applyEnabling);
    connect(keepTime_, &QCheckBox::toggled, this,
            [this](bool on) { context_.flags->set(status::PatExeKeepTimeStamp, on); });
    // The flag is what run() reads, the check box what the enabling reads; both are up to date
    // before the buttons are judged.
    connect(backupCheck_, &QCheckBox::toggled, this, [this](bool on) {
        context_.flags->set(status::PatExeBackup, on);
        backupOptionChanged();
    });
    connect(linkTarget_, &QCheckBox::toggled, this,
            [this](bool on) { context_.flags->set(status::PatExeLinkTargetFolder, on); });
    connect(linkBackup_, &QCheckBox::toggled, this,
            [this](bool on) { context_.flags->set(status::PatExeLinkBackupFolder, on); });
    connect(direct_, &QCheckBox::toggled, this, &PatchApplicationWindow::directModeChanged);
    connect(patchBrowse_, &QPushButton::clicked, this, &PatchApplicationWindow::browsePatch);
    connect(targetBrowse_, &QPushButton::clicked, this, [this] { browseFolder(target_); });
    connect(backupBrowse_, &QPushButton::clicked, this, [this] { browseFolder(backup_); });
    connect(runButton_, &QPushButton::clicked, this, [this] { run(true); });
    connect(secondButton_, &QPushButton::clicked, this, [this] { run(false); });

    patchBrowse_->setFocus();
    // Comes after the remembered values, so it replaces the patch name and, with the link on, the
    // target folder. The signals are connected by now, so the buttons follow.
    if (!handedOverPath.empty()) {
        patch_->setText(pathText(handedOverPath));
        if (flags.has(status::PatExeLinkTargetFolder))
            setTargetLinked(folderText(patch_->text()));
    }
}

// The child widgets are deleted only after this body, by the base class, so their text can still
// be read here.
PatchApplicationWindow::~PatchApplicationWindow()
{
    if (context_.settings)
        writePatchBackupDir(*context_.settings, textPath(backup_->text()));
    ApplicationMemory& memory = patchRunMemory().application;
    memory.patch = textPath(patch_->text());
    memory.target = textPath(target_->text());
    memory.directInput = direct_->isChecked();
}

// Leaves the buttons alone while the form is busy; leaveBusyForm gets here again through
// directModeChanged and backupOptionChanged.
void PatchApplicationWindow::applyEnabling()
{
    if (busyForm_)
        return;
    // The box's text needs no CR LF here, since only whether it is empty matters.
    const bool on =
        applicationButtonsEnabled(direct_->isChecked(), textPath(patch_->text()), box_->toPlainText().toStdString(),
                                  textPath(target_->text()), backupCheck_->isChecked(), textPath(backup_->text()));
    runButton_->setEnabled(on);
    secondButton_->setEnabled(on);
}

// Exactly one of the box and the patch field is in use; setFieldLook gets true for the other one.
void PatchApplicationWindow::directModeChanged()
{
    const bool direct = direct_->isChecked();
    setFieldLook(box_, !direct);
    setFieldLook(patch_, direct);
    patchBrowse_->setEnabled(!direct && !busyForm_);
    applyEnabling();
}

void PatchApplicationWindow::backupOptionChanged()
{
    const bool on = backupCheck_->isChecked();
    setFieldLook(backup_, !on);
    // Needs both the option and an idle form, so switching the option during a run cannot bring
    // the button back.
    backupBrowse_->setEnabled(on && !busyForm_);
    applyEnabling();
}

void PatchApplicationWindow::settingsAreaShown(bool shown)
{
    for (QWidget* w : {rule_, static_cast<QWidget*>(linkTarget_), static_cast<QWidget*>(linkBackup_)})
        w->setVisible(shown);
    // The frame starts at y 126. Height 138 reaches 264, past the last link check box, which ends
    // at 258; height 89 ends at 215, just below the backup field, which ends at 200.
    options_->resize(options_->width(), shown ? 138 : 89);
}

// Last step of the chain: with both links on, the patch "/p/a.pat" sets the target to "/p" and the
// backup to "/p/backup". With the backup link off, the backup folder keeps its text.
void PatchApplicationWindow::setTargetLinked(const QString& folder)
{
    target_->setText(folder);
    if (context_.flags->has(status::PatExeLinkBackupFolder))
        backup_->setText(backupText(folder));
}

void PatchApplicationWindow::setPatchLinked(const QString& path)
{
    patch_->setText(path);
    if (context_.flags->has(status::PatExeLinkTargetFolder))
        setTargetLinked(folderText(path));
}

void PatchApplicationWindow::browsePatch()
{
    FileDialogRequest request;
    request.forSave = true;
    request.mustExist = true;
    request.title = "パッチファイル";
    request.filterText = "Pattern Data File (*.pat)";
    request.filterPattern = "*.pat";
    request.filterMimeType = kPatchMimeType;
    request.moreFilters = {{"すべてのﾌｧｲﾙ (*.*)", "*"}};
    request.acceptLabel = "指定";
    request.owner = Owner::PatchWindow;
    if (context_.initialPatDir)
        request.initialDir = *context_.initialPatDir;
    const std::optional<std::string> chosen = prompts_->askFile(request);
    // Cancelling leaves the fields and the remembered folder as they were.
    if (!chosen)
        return;
    // Written through the pointer, so the owner of the folder sees the change and the next dialog
    // starts where this file was chosen.
    if (context_.initialPatDir)
        *context_.initialPatDir = linkedFolderOf(*chosen);
    setPatchLinked(pathText(*chosen));
}

void PatchApplicationWindow::browseFolder(QLineEdit* field)
{
    // Any field other than the target is treated as the backup field. Only the target passes its
    // folder on, because nothing is linked to the backup.
    const bool target = field == target_;
    const std::optional<std::string> chosen = prompts_->askFolder(
        target ? "書き換えるファイルが存在するフォルダ" : "バックアップを取るフォルダ", Owner::PatchWindow);
    if (!chosen)
        return;
    if (target)
        setTargetLinked(pathText(*chosen));
    else
        backup_->setText(pathText(*chosen));
}

void PatchApplicationWindow::dropPath(const QString& path, QPoint at)
{
    switch (applicationDropArea(at.x(), at.y())) {
    // A file dropped on a folder field gives the folder it lies in, not its own name.
    case DropArea::Target: setTargetLinked(folderText(path)); break;
    case DropArea::Backup: backup_->setText(folderText(path)); break;
    case DropArea::Patch:
        // Direct input is switched off first, through the check box, so that directModeChanged
        // makes the patch field the source in use before it is filled.
        direct_->setChecked(false);
        setPatchLinked(path);
        break;
    }
}

void PatchApplicationWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only if it carries a file and no run is going on; refusing it here also
    // keeps the drop from arriving.
    if (!busyForm_ && !firstDroppedFileText(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PatchApplicationWindow::dragMoveEvent(QDragMoveEvent* event)
{
    // Asked again on each move, so the answer follows the busy state during the drag.
    if (!busyForm_ && !firstDroppedFileText(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PatchApplicationWindow::dropEvent(QDropEvent* event)
{
    const QString path = firstDroppedFileText(event->mimeData());
    // The same test once more at the drop itself, so that no field changes under a running engine.
    if (busyForm_ || path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The position is relative to this window, in the same coordinates as the layout numbers in
    // the constructor, which applicationDropArea depends on. Moving a field there means changing
    // the areas too.
    dropPath(path, event->position().toPoint());
}

void PatchApplicationWindow::enterBusyForm()
{
    setFormBusy(true, {patch_, target_, backup_});
    for (QWidget* w :
         std::initializer_list<QWidget*>{keepTime_, backupCheck_, direct_, patchBrowse_, targetBrowse_, backupBrowse_})
        w->setEnabled(false);
}

void PatchApplicationWindow::leaveBusyForm()
{
    setFormBusy(false, {patch_, target_, backup_});
    // The patch and backup browse buttons are left out because each depends on a check box; the
    // two calls below set them, and the run buttons with them.
    for (QWidget* w : std::initializer_list<QWidget*>{keepTime_, backupCheck_, direct_, targetBrowse_})
        w->setEnabled(true);
    directModeChanged();
    backupOptionChanged();
}

void PatchApplicationWindow::run(bool execute)
{
    // The engine handles messages between blocks, so another click can arrive during a run; it
    // must not start a second one.
    if (running())
        return;
    ApplyRequest request;
    request.patchPath = textPath(patch_->text());
    request.targetFolder = textPath(target_->text());
    request.backupFolder = textPath(backup_->text());
    request.mode = execute ? ApplyMode::Execute : ApplyMode::Verify;
    // The backup folder is passed even with the option off; this flag tells the engine whether a
    // backup is wanted.
    request.backup = context_.flags->has(status::PatExeBackup);
    request.keepTimeStamp = context_.flags->has(status::PatExeKeepTimeStamp);
    // Declared outside the branch so that it lives until run() returns, should directInput refer
    // to it.
    std::string text;
    if (direct_->isChecked()) {
        text = box_->patchText();
        // Set only in direct mode; otherwise it keeps its default and patchPath names the source.
        request.directInput = text;
    }
    // The request is complete before the form changes, so the engine works on the values as they
    // were at the click.
    enterBusyForm();
    runEngine([&] { applyPatch(host(), request); });
    leaveBusyForm();
}

} // namespace kx
