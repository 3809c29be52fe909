/*
 * Builds a form for a start position and an optional range and hands the raw texts to goToRange().
 * The button and Enter both lead to go(), which gathers the fields through input(); success closes
 * the dialog, failure keeps it open. showGotoDialog() reuses the dialog while one exists and
 * brings it forward.
 */
#include "shell/qt/goto_dialog.h"

#include "editor/editor.h"
#include "editor/goto_command.h"
#include "shell/qt/main_window.h"
#include "shell/qt/owned_window.h"
#include "shell/qt/search_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace kx {
namespace {

QPointer<GotoDialog> openDialog;

} // namespace

GotoDialog::GotoDialog(MainWindow& owner) : QDialog(&owner, kOwnedWindowFlags), owner_(owner)
{
    setObjectName(QStringLiteral("gotoDialog"));
    setUpOwnedWindow(this, "移動", Qt::WindowModal);
    setFixedFace(this, QSize(420, 140));

    const Editor& ed = owner_.editor();
    // The start is labelled an address when there is a shown section map and a position otherwise;
    // this is settled once, when the dialog is built.
    const bool addresses = shownSectionMap(ed) != nullptr;
    auto* startLabel = new QLabel(qtext(addresses ? "アドレス(&A):" : "位置(&A):"), this);
    startLabel->setGeometry(10, 12, 80, 22);
    start_ = new SearchBox(this);
    start_->setObjectName(QStringLiteral("gotoStart"));
    start_->setGeometry(92, 10, 190, 26);
    start_->setHistory(ed.gotoHistory.entries());
    startLabel->setBuddy(start_);

    auto* secondLabel = new QLabel(qtext("範囲(&R):"), this);
    secondLabel->setGeometry(10, 46, 80, 22);
    second_ = new QLineEdit(this);
    second_->setObjectName(QStringLiteral("gotoSecond"));
    second_->setGeometry(92, 44, 110, 24);
    second_->setMaxLength(64);
    secondLabel->setBuddy(second_);
    asLength_ = new QRadioButton(qtext("長さ(&L)"), this);
    asLength_->setObjectName(QStringLiteral("asLength"));
    asLength_->setGeometry(210, 46, 104, 20);
    asLength_->setChecked(true);
    asEnd_ = new QRadioButton(qtext("終了位置(&E)"), this);
    asEnd_->setObjectName(QStringLiteral("asEnd"));
    asEnd_->setGeometry(210, 68, 104, 20);

    auto* hint = new QLabel(qtext("16進数 (0x1F, 1Fh も可)、#31 は10進数、+N / -N はカーソルから\n"
                                  "範囲は長さか最後のバイトの位置、空なら移動だけ"),
                            this);
    hint->setObjectName(QStringLiteral("gotoHint"));
    hint->setGeometry(10, 96, 400, 36);

    go_ = new QPushButton(qtext("移動(&G)"), this);
    go_->setObjectName(QStringLiteral("go"));
    go_->setGeometry(316, 10, 94, 26);
    // Enter in the range field presses this default button; the start box reports Enter through
    // its own signal.
    go_->setDefault(true);
    auto* cancel = new QPushButton(qtext("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(316, 42, 94, 26);
    connect(go_, &QPushButton::clicked, this, &GotoDialog::go);
    connect(start_, &SearchBox::enterPressed, this, &GotoDialog::go);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const QRect frame = owner.frameGeometry();
    // Centred across the owner: a frame 1000 wide at x 100 puts a dialog 420 wide at 390. The
    // max() keeps it at the frame's left edge when the owner is narrower.
    move(frame.x() + std::max(0, (frame.width() - width()) / 2), frame.y() + 80);
}

GotoInput GotoDialog::input() const
{
    GotoInput in;
    in.start = start_->searchText();
    in.second = second_->text().toStdString();
    // The two radio buttons share a parent and so exclude each other: reading one is enough.
    in.secondIsEnd = asEnd_->isChecked();
    return in;
}

void GotoDialog::go()
{
    Editor& ed = owner_.editor();
    const GotoResult r = goToRange(ed, input());
    if (!r.ok()) {
        // Focus goes to the field that was refused, with its text selected, so that typing
        // replaces it.
        if (r.inSecond) {
            second_->setFocus(Qt::OtherFocusReason);
            second_->selectAll();
        } else {
            start_->setFocus(Qt::OtherFocusReason);
            start_->lineEdit()->selectAll();
        }
        return;
    }
    // Comes after the error return, so refused input is not added to the history.
    ed.gotoHistory.remember(start_->searchText());
    accept();
}

GotoDialog* showGotoDialog(MainWindow& owner)
{
    // Null before the first use and again once Qt has deleted the dialog.
    if (!openDialog)
        openDialog = new GotoDialog(owner);
    openDialog->show();
    openDialog->raise();
    openDialog->activateWindow();
    openDialog->startBox()->setFocus(Qt::ShortcutFocusReason);
    return openDialog;
}

} // namespace kx
