#include "editor/qt/view_font_dialog.h"

#include "editor/editor.h"
#include "editor/qt/kx_edit.h"
#include "view/qt/qt_view_font.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>

#include <functional>

namespace kx {
namespace {

// Fontconfig marks no Japanese font as monospaced, so the dialog's own
// filter would drop them all; measured pitch decides instead. Rows are
// hidden rather than removed so that the dialog's indexes stay right.
void hideProportionalFamilies(QListView* list)
{
    auto* model = qobject_cast<QStringListModel*>(list->model());
    if (!model)
        return;
    const QStringList families = model->stringList();
    for (int row = 0; row < families.size(); ++row)
        list->setRowHidden(row, !isFixedPitchFamily(families.at(row)));
}

} // namespace

void prepareFontDialog(QFontDialog& dialog, const std::function<void(const QFont&)>& apply)
{
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // The family list is the first list view of the dialog.
    if (auto* families = dialog.findChild<QListView*>()) {
        hideProportionalFamilies(families);
        if (auto* model = families->model())
            QObject::connect(model, &QAbstractItemModel::modelReset, &dialog,
                             [families] { hideProportionalFamilies(families); });
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* applyButton = buttons->addButton(QString::fromUtf8("適用(&A)"), QDialogButtonBox::ApplyRole);
        QObject::connect(applyButton, &QPushButton::clicked, &dialog,
                         [&dialog, apply] { apply(dialog.currentFont()); });
    }
}

bool chooseViewFont(Editor& ed, KXEdit& view)
{
    const ViewFont kept = ed.viewFont;
    bool previewed = false;
    QFontDialog dialog(makeViewQFont(ed.viewFont), view.window());
    prepareFontDialog(dialog, [&](const QFont& font) {
        view.applyFont(viewFontFromQFont(font, ed.viewFont));
        previewed = true;
    });
    if (dialog.exec() == QDialog::Accepted) {
        ed.viewFont = viewFontFromQFont(dialog.selectedFont(), ed.viewFont);
        view.applyFont(ed.viewFont);
        return true;
    }
    if (previewed) {
        ed.viewFont = kept;
        view.applyFont(ed.viewFont);
    }
    return false;
}

} // namespace kx
