#include "platform/qt/qt_prompts.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

using test::whenModal;

TEST(QtPrompts, MessageBoxShowsTheTextWithLineBreaksAndAnswersTheButton)
{
    QtPrompts prompts;
    QString text, title;
    bool defaultIsNo = false;
    QMessageBox::Icon icon{};
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    Answer a = prompts.messageBox("/d/f.bin\r\nこのファイルは存在しません。", MbIconWarning | MbYesNo | MbDefButton2,
                                  Owner::MainWindow);
    EXPECT_EQ(a, Answer::Yes);
    EXPECT_EQ(text, QString::fromUtf8("/d/f.bin\nこのファイルは存在しません。"));
    EXPECT_EQ(title, QStringLiteral("Kestrix"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(defaultIsNo);
}

TEST(QtPrompts, EscapeAnswersCancelOrTheLastButton)
{
    struct Case {
        unsigned style;
        Answer want;
    } cases[] = {
        {MbYesNoCancel, Answer::Cancel},
        {MbOkCancel, Answer::Cancel},
        {MbYesNo, Answer::No},
        {MbOk, Answer::Ok},
    };
    for (const auto& c : cases) {
        QtPrompts prompts;
        whenModal([](QWidget* w) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
        });
        EXPECT_EQ(prompts.messageBox("q", c.style, Owner::MainWindow), c.want) << c.style;
    }
}

TEST(QtPrompts, SaveDialogStaysOpenWhileTheCheckRefuses)
{
    QtPrompts prompts;
    FileDialogRequest r;
    r.forSave = true;
    r.initialDir = "/tmp";
    r.filterText = "すべてのﾌｧｲﾙ (*.*)";
    std::vector<std::string> asked;
    r.acceptChosen = [&](const std::string& p) {
        asked.push_back(p);
        return p != "/tmp/refused.bin";
    };
    QStringList filters;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->selectFile(QStringLiteral("/tmp/refused.bin"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        EXPECT_TRUE(dialog->isVisible());
        dialog->selectFile(QStringLiteral("/tmp/fine.bin"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    auto chosen = prompts.askFile(r);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "/tmp/fine.bin");
    EXPECT_EQ(asked, std::vector<std::string>({"/tmp/refused.bin", "/tmp/fine.bin"}));
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].startsWith(QString::fromUtf8("すべてのﾌｧｲﾙ (*.*)")));
}

TEST(QtPrompts, FileDialogCarriesTheRequestsFiltersTitleAndButton)
{
    QtPrompts prompts;
    FileDialogRequest r;
    r.forSave = true;
    r.mustExist = true; // a save dialog that chooses an existing file
    r.initialDir = "/tmp";
    r.filterText = "テキスト";
    r.filterPattern = "*.txt";
    r.moreFilters = {{"すべて", "*"}};
    r.title = "選ぶ";
    r.acceptLabel = "開く(&O)";
    QStringList filters;
    QString title, accept;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        title = dialog->windowTitle();
        accept = dialog->labelText(QFileDialog::Accept);
        mode = dialog->fileMode();
        acceptMode = dialog->acceptMode();
        dialog->reject();
    });
    EXPECT_FALSE(prompts.askFile(r));
    EXPECT_EQ(filters, QStringList({QStringLiteral("テキスト (*.txt)"), QStringLiteral("すべて (*)")}));
    EXPECT_EQ(title, QStringLiteral("選ぶ"));
    EXPECT_EQ(accept, QStringLiteral("開く(&O)"));
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(acceptMode, QFileDialog::AcceptSave);
}

TEST(QtPrompts, FolderBrowserOffersFoldersOnlyAndCancelGivesNothing)
{
    QtPrompts prompts;
    bool foldersOnly = false;
    QString title;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        foldersOnly = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
        title = dialog->windowTitle();
        dialog->reject();
    });
    EXPECT_FALSE(prompts.askFolder("フォルダ", Owner::MainWindow));
    EXPECT_TRUE(foldersOnly);
    EXPECT_EQ(title, QStringLiteral("フォルダ"));
}

} // namespace
} // namespace kx
