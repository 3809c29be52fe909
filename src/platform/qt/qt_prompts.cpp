/*
 * Shows the program's questions as Qt dialogs and turns the results into plain answers, paths or
 * nothing. Each request finds its parent through widgetFor, sets up a dialog on the stack and runs
 * it modally, so the call returns only once the user has finished. While askFile runs,
 * activeDialog_ points at its dialog, so that a message box raised from the acceptance check can
 * sit on top of it. Both file dialogs are Qt's own, which lets sizeFileDialog reach their inner
 * views.
 */
#include "platform/qt/qt_prompts.h"

#include "platform/qt/mime_filter_proxy.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace kx {
namespace {

// A save dialog that asks before it accepts, so that a refusal keeps it open.
class CheckedFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // Asked on each attempt to accept; when empty, every choice passes.
    std::function<bool(const std::string&)> check;

    void accept() override
    {
        if (check) {
            const QStringList chosen = selectedFiles();
            // Returning without the base call leaves the dialog running with the user's entry
            // still in place.
            if (!chosen.isEmpty() && !check(chosen.first().toStdString()))
                return;
        }
        QFileDialog::accept();
    }
};

// Large enough that the name, size, type and date columns all show, within
// the screen; once a folder is read, the size, type and date columns take
// the width of what they show and the name the rest. The user can still
// drag them.
void sizeFileDialog(QFileDialog& dialog)
{
    QSize size(900, 560);
    // At most nine tenths of the free screen: 800 x 600 gives 720 x 540, while 1280 x 800 leaves
    // the full 900 x 560.
    if (QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    // These children belong to Qt's own dialog and are found by name and type; without them only
    // the size is set.
    if (!view || !model)
        return;
    // The widths depend on the rows, so they are worked out after each folder loads; this also
    // undoes widths dragged in the folder before.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
        int others = 0;
        for (int column = 1; column < view->header()->count(); ++column) {
            view->resizeColumnToContents(column);
            others += view->header()->sectionSize(column);
        }
        // The name column gets the space left over, but never less than its contents ask for, even
        // if the view must then scroll.
        const int name =
            std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0), view->viewport()->width() - others);
        view->header()->resizeSection(0, name);
    });
}

} // namespace

QWidget* QtPrompts::widgetFor(Owner owner) const
{
    // With no file dialog running, SaveDialog goes to ownerWidget_ like the other owners; without
    // that function the dialog has no parent.
    if (owner == Owner::SaveDialog && activeDialog_)
        return activeDialog_;
    return ownerWidget_ ? ownerWidget_(owner) : nullptr;
}

Answer QtPrompts::messageBox(const std::string& text, unsigned style, Owner owner)
{
    QString body = QString::fromStdString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(widgetFor(owner));
    box.setWindowTitle(QStringLiteral("Kestrix"));
    // Paths, names and patch texts come from outside: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(body);
    // The icon values are compared whole within the mask, not bit by bit: a warning, 0x30,
    // contains the bits of both error and question.
    switch (style & kIconMask) {
    case MbIconError: box.setIcon(QMessageBox::Critical); break;
    case MbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case MbIconWarning: box.setIcon(QMessageBox::Warning); break;
    case MbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        Answer answer;
    };
    // The order matters: the default button is picked by position, and the last entry is the
    // fallback for Escape.
    std::vector<Choice> choices;
    switch (style & kButtonMask) {
    case MbOkCancel: choices = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}}; break;
    case MbYesNoCancel:
        choices = {
            {QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case MbYesNo: choices = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}; break;
    default: choices = {{QMessageBox::Ok, Answer::Ok}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const auto& c : choices)
        all |= c.button;
    box.setStandardButtons(all);
    std::size_t def = (style & kDefaultMask) == MbDefButton2 ? 1 : (style & kDefaultMask) == MbDefButton3 ? 2 : 0;
    // A default beyond the buttons falls back to the first: MbYesNo with MbDefButton3 gives 2 for
    // two buttons, so Yes becomes the default.
    if (def >= choices.size())
        def = 0;
    box.setDefaultButton(choices[def].button);
    // Escape answers Cancel where there is one, otherwise the last button,
    // as a message box does.
    QMessageBox::StandardButton escape = choices.back().button;
    for (const auto& c : choices)
        if (c.answer == Answer::Cancel)
            escape = c.button;
    box.setEscapeButton(escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& c : choices)
        if (clicked == box.button(c.button))
            return c.answer;
    // Reached when no listed button was clicked. A lone OK still counts as Ok; otherwise the
    // answer is Cancel, even for a Yes/No box, so callers should not take Yes and No as the only
    // results.
    return choices.size() == 1 ? Answer::Ok : Answer::Cancel;
}

void QtPrompts::beep() { QApplication::beep(); }

std::optional<std::string> QtPrompts::askFile(const FileDialogRequest& request)
{
    // The parent is looked up before activeDialog_ is set, so the dialog cannot become its own
    // parent.
    CheckedFileDialog dialog(widgetFor(request.owner));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.forSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only a real save may name a file that does not exist yet; a save dialog used as a chooser is
    // held to existing files.
    dialog.setFileMode(request.forSave && !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's overwrite question is off, so an existing name is questioned only if acceptChosen does
    // it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The filter's text stays as it reads; the pattern that matches every
    // file rides behind it, hidden.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // Qt takes the patterns from the last parentheses, so one is always added, even when the text
    // already ends in its own: "Patch (*.pat)" becomes "Patch (*.pat) (*.pat)".
    const auto filter = [](const std::string& text, const std::string& pattern) {
        return QString::fromStdString(text) + QStringLiteral(" (") +
               QString::fromStdString(pattern.empty() ? "*" : pattern) + QLatin1Char(')');
    };
    QStringList filters{filter(request.filterText, request.filterPattern)};
    for (const auto& [text, pattern] : request.moreFilters)
        filters << filter(text, pattern);
    dialog.setNameFilters(filters);
    if (!request.filterMimeType.empty()) {
        auto* proxy = new MimeFilterProxy(QString::fromStdString(request.filterMimeType), &dialog);
        // With an unknown type the filter would turn away every file, so the proxy is dropped and
        // the name pattern works alone.
        if (proxy->knowsType()) {
            dialog.setProxyModel(proxy);
            // The signal carries the filter as the box shows it, its
            // patterns hidden.
            const QString first = QString::fromStdString(request.filterText);
            QObject::connect(&dialog, &QFileDialog::filterSelected, proxy,
                             [proxy, first, full = filters.first()](const QString& chosen) {
                                 // Both forms of the first filter are accepted, with and without
                                 // its pattern; any other filter turns the content check off.
                                 proxy->setOn(chosen == first || chosen == full);
                             });
        } else {
            delete proxy;
        }
    }
    if (!request.title.empty())
        dialog.setWindowTitle(QString::fromStdString(request.title));
    if (!request.acceptLabel.empty())
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.acceptLabel));
    if (!request.initialDir.empty())
        dialog.setDirectory(QString::fromStdString(request.initialDir));
    // The name comes after the folder, because a bare file name is looked up in the dialog's
    // current folder.
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromStdString(request.initialName));
    // Set only after the dialog is filled in, and called from accept() while exec() below is
    // running.
    dialog.check = request.acceptChosen;
    sizeFileDialog(dialog);
    activeDialog_ = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Cleared at once, as the pointer would dangle when the dialog goes out of scope.
    activeDialog_ = nullptr;
    if (!accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtPrompts::askFolder(const std::string& title, Owner owner)
{
    // Starts in the home folder each time. activeDialog_ is not set here, so boxes owned by
    // SaveDialog do not attach to this browser.
    QFileDialog dialog(widgetFor(owner), QString::fromStdString(title), QDir::homePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    sizeFileDialog(dialog);
    // Cancelling and accepting without a selection look the same to the caller.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

} // namespace kx
