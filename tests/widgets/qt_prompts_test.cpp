/*
 * Opens the message box, file dialog and folder dialog behind QtPrompts as real Qt widgets, and
 * checks what they show and what they answer. A prompt blocks until its dialog closes, so each
 * test hands a callback to whenModal before it makes the call. The callback works on the open
 * dialog, copies what is to be checked into captured locals and ends the dialog, which lets the
 * prompt return. Expectations after the call use those locals and the returned answer, so a new
 * test must keep this order and must close its dialog.
 */
#include "platform/qt/qt_prompts.h"
#include "widgets/event_wait.h"

#include "fakes/temp_dir.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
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
        // The style asks for the second button as default. With Yes and No that is No, and
        // comparing the two button pointers shows it.
        defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        // Everything is read before this click, because the click ends the modal loop. Yes is not
        // the default here, so the answer must come from the button pressed.
        box->button(QMessageBox::Yes)->click();
    });
    Answer a = prompts.messageBox("/d/f.bin\r\nこのファイルは存在しません。", MbIconWarning | MbYesNo | MbDefButton2,
                                  Owner::MainWindow);
    EXPECT_EQ(a, Answer::Yes);
    // The CR LF of the message arrives in the box as a single LF.
    EXPECT_EQ(text, QString::fromUtf8("/d/f.bin\nこのファイルは存在しません。"));
    EXPECT_EQ(title, QStringLiteral("Kestrix"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(defaultIsNo);
}

TEST(QtPrompts, MessageBoxShowsOutsideTextAsPlainText)
{
    // A name from a patch file that looks like markup stays its own text.
    const std::string name = "<font size=7 color=red>patched OK<font size=1>";
    QtPrompts prompts;
    // Starts at a value other than the expected one, so a callback that never ran cannot pass the
    // test.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        // The format of the box alone does not prove how the text is drawn. The label inside that
        // carries the text must be plain as well, or shown stays empty and the last check fails.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("patched OK")) && label->textFormat() == Qt::PlainText)
                shown = label->text();
        box->button(QMessageBox::Ok)->click();
    });
    prompts.messageBox(name + "\r\nファイルオープンに失敗しました。", MbIconError | MbOk, Owner::MainWindow);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown.toStdString(), name + "\nファイルオープンに失敗しました。");
}

TEST(QtPrompts, EscapeAnswersCancelOrTheLastButton)
{
    // A style and the answer Escape gives for it. With a Cancel button it is Cancel; Yes/No has
    // none, so the last button, No, answers; a lone Ok answers Ok.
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
            // Sent to the dialog itself, so the result does not depend on which widget has the
            // focus.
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
    // Records each path it is asked about and refuses just one, so the test can see both the calls
    // and their order.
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
        // accept is protected in QFileDialog, so it is called by name through the meta-object. The
        // direct connection runs it before the next line, which can then check that the refusal
        // left the dialog open.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        EXPECT_TRUE(dialog->isVisible());
        dialog->selectFile(QStringLiteral("/tmp/fine.bin"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    auto chosen = prompts.askFile(r);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "/tmp/fine.bin");
    EXPECT_EQ(asked, std::vector<std::string>({"/tmp/refused.bin", "/tmp/fine.bin"}));
    // Must stop the test on a wrong size, since the next line takes element 0.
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
    // This and the accept mode below start at values that differ from the expected ones, so they
    // pass only if read from the dialog.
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
    // The request's own filter comes first and the further ones follow, each written as its text
    // with the pattern in brackets.
    EXPECT_EQ(filters, QStringList({QStringLiteral("テキスト (*.txt)"), QStringLiteral("すべて (*)")}));
    EXPECT_EQ(title, QStringLiteral("選ぶ"));
    EXPECT_EQ(accept, QStringLiteral("開く(&O)"));
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(acceptMode, QFileDialog::AcceptSave);
}

// The names the dialog's list shows for its folder now.
QStringList listedNames(QFileDialog* dialog, const QString& folder)
{
    auto* files = dialog->findChild<QFileSystemModel*>();
    // The proxy, when the dialog has one, holds the filtered rows; without it the file system
    // model is itself what is shown.
    QAbstractItemModel* shown = files;
    if (dialog->proxyModel())
        shown = dialog->proxyModel();
    // An index belongs to the model that made it, so the folder is looked up in the source model
    // and then mapped before the proxy's rows are counted.
    QModelIndex parent = files->index(folder);
    if (dialog->proxyModel())
        parent = dialog->proxyModel()->mapFromSource(parent);
    QStringList names;
    for (int row = 0; row < shown->rowCount(parent); ++row)
        names << shown->index(row, 0, parent).data().toString();
    // Sorted so that comparisons do not depend on the order the dialog lists in.
    names.sort();
    return names;
}

TEST(QtPrompts, AMimeFilterShowsOnlyFilesOfThatTypeByContentWhileItsFilterIsChosen)
{
    test::TempDir dir;
    dir.write("fix.pat", "*== TARGET_FILE ================\r\nFILENAME a.bin\r\n00000000: 41 42\r\n");
    // Has the same extension as fix.pat but other content, so the name pattern alone would let it
    // through.
    dir.write("gimp.pat", std::string(20, '\0') + "GPAT" + std::string(8, '\0'));
    dir.write("note.txt", "text");
    dir.write("sub/inner.bin", "x");
    QtPrompts prompts;
    FileDialogRequest r;
    r.initialDir = dir.path();
    r.filterText = "Pattern Data File (*.pat)";
    r.filterPattern = "*.pat";
    r.filterMimeType = "application/x-kestrix-patch";
    r.moreFilters = {{"すべてのﾌｧｲﾙ (*.*)", "*"}};
    const QString folder = QString::fromStdString(dir.path());
    // Folders stay listed under the type filter, so the user can still walk into them. Both lists
    // are in the sorted order listedNames returns.
    const QStringList ours{QStringLiteral("fix.pat"), QStringLiteral("sub")};
    const QStringList every{QStringLiteral("fix.pat"), QStringLiteral("gimp.pat"), QStringLiteral("note.txt"),
                            QStringLiteral("sub")};
    QStringList first, all;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // The folder is read in the background: wait, with a limit, for its list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listedNames(dialog, folder).contains(QStringLiteral("sub")); }, 5000));
        first = listedNames(dialog, folder);
        // Chosen in the filter box as a user does.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QTest::keyClick(types, Qt::Key_Down);
        // Waits just for the count of four; the names themselves are compared after the dialog has
        // closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listedNames(dialog, folder).size() == every.size(); }, 5000));
        all = listedNames(dialog, folder);
        QTest::keyClick(types, Qt::Key_Up);
        // Going back to the first filter must hide the two other files again, not only on the
        // first reading of the folder.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listedNames(dialog, folder) == ours; }, 5000))
            << listedNames(dialog, folder).join(QLatin1Char(' ')).toStdString();
        dialog->reject();
    });
    EXPECT_FALSE(prompts.askFile(r));
    EXPECT_EQ(first, ours);
    EXPECT_EQ(all, every);
}

TEST(QtPrompts, FolderBrowserOffersFoldersOnlyAndCancelGivesNothing)
{
    QtPrompts prompts;
    bool foldersOnly = false;
    QString title;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // Directory mode makes the dialog choose a folder, and ShowDirsOnly keeps files out of the
        // list; both are required.
        foldersOnly = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
        title = dialog->windowTitle();
        dialog->reject();
    });
    EXPECT_FALSE(prompts.askFolder("フォルダ", Owner::MainWindow));
    EXPECT_TRUE(foldersOnly);
    EXPECT_EQ(title, QStringLiteral("フォルダ"));
}

TEST(QtPrompts, TheFileDialogFollowsAJapaneseLocaleAndShowsItsColumnsWhole)
{
    // The tests start as the program does, in a locale that is not Japanese.
    EXPECT_STREQ(std::getenv("LC_ALL"), "C.UTF-8"); // the environment stays the user's
    EXPECT_EQ(QLocale::system().language(), QLocale::Japanese);

    test::TempDir dir;
    const std::string name = "a-file-whose-name-is-longer-than-a-narrow-column.txt";
    dir.write(name, std::string(3000, 'a'));
    QtPrompts prompts;
    FileDialogRequest r;
    r.initialDir = dir.file("");
    r.filterText = "すべて";
    QString date, expectedDate;
    bool nameFillsTheRest = false;
    QSize size;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        size = dialog->size();
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The tree view is the one shown in detail mode, so the mode is set before its columns are
        // measured.
        dialog->setViewMode(QFileDialog::Detail);
        QAbstractItemModel* model = view->model();
        test::waitUntil([&] { return model->rowCount(view->rootIndex()) > 0; });
        ASSERT_GT(model->rowCount(view->rootIndex()), 0);
        // Column 3 of the file system model is the date of the last change.
        date = model->index(0, 3, view->rootIndex()).data().toString();
        const QDateTime modified = QFileInfo(QString::fromStdString(dir.file(name))).lastModified();
        expectedDate = QLocale(QLocale::Japanese, QLocale::Japan).toString(modified, QLocale::ShortFormat);
        // Once the folder is read, every column is as wide as what it shows.
        test::waitUntil([&] {
            for (int c = 0; c < 4; ++c)
                if (view->header()->sectionSize(c) < static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c))
                    return false;
            return true;
        });
        // The wait above does not report its outcome here, so the widths are checked again, with
        // the column number on failure. The cast is needed because QTreeView makes
        // sizeHintForColumn protected.
        for (int c = 0; c < 4; ++c)
            EXPECT_GE(view->header()->sectionSize(c), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c)) << c;
        // The name takes at least the room the others leave.
        nameFillsTheRest = view->header()->length() >= view->viewport()->width();
        dialog->reject();
    });
    EXPECT_FALSE(prompts.askFile(r));
    EXPECT_EQ(date.toStdString(), expectedDate.toStdString());
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The dialog asks for 900 by 560 but takes at most nine tenths of the screen each way. On a
    // free area of 800 by 600 that gives 720 by 540.
    EXPECT_EQ(size, QSize(900, 560).boundedTo(screen * 9 / 10));
    EXPECT_TRUE(nameFillsTheRest);
}

} // namespace
} // namespace kx
