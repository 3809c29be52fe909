/*
 * Drives a real MainWindow against files on disk in two situations: a save that fails while the
 * user is being asked about unsaved changes, and a command-line path that runs through a symbolic
 * link. Both tests write their files into a temporary directory, load one, and type a hex digit
 * through the view to modify it. The script of answers has to exist before the command runs,
 * because the command does not return until its modal boxes are closed. Afterwards the editor's
 * state, the window title and the bytes on disk are compared.
 */
#include "shell/qt/main_window.h"

#include "editor/document_io.h"
#include "editor/qt/kx_edit.h"
#include "fakes/temp_dir.h"
#include "shell/command_ids.h"
#include "widgets/event_wait.h"
#include "widgets/modal_script.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace kx {
namespace {

using test::settle;

using test::ModalScript;

// Types one character into the view, as the keyboard does.
void typeIntoView(MainWindow& w, const QString& text)
{
    // The key code is 0, so the character reaches the view only through the event's text.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w.view(), &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w.view(), &release);
}

std::string realPathOf(const std::string& p)
{
    // With a null buffer realpath allocates the result, which must be freed here. A path that
    // cannot be resolved gives an empty string.
    char* r = ::realpath(p.c_str(), nullptr);
    std::string out = r ? r : "";
    std::free(r);
    return out;
}

QString firstOf(const std::vector<QString>& names) { return names.empty() ? QString() : names.front(); }

TEST(MainWindowFiles, ASaveThatFailsInTheSaveQuestionStopsExitNewAndOpen)
{
    // The verb is the part of the save question that tells which action asked it.
    struct Case {
        const char* what;
        const char* verb;
        std::function<void(MainWindow&)> act;
    };
    const Case cases[] = {
        {"exit", "終了する", [](MainWindow& w) { EXPECT_FALSE(w.close()); }},
        {"new", "新規作成する", [](MainWindow& w) { newDocument(w.editor()); }},
        {"open", "別のファイルを開く", [](MainWindow& w) { openDocument(w.editor()); }},
        {"recent file", "別のファイルを開く", [](MainWindow& w) { w.runCommand(kFirstRecentCommand); }},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string file = dir.write("a.bin", "abcd");
        MainWindow w;
        w.show();
        settle();
        w.loadFromCommandLine(file);
        w.view()->setFocus();
        // The digit replaces the high half of the first byte: 'a' is 0x61 and becomes 0x41, and
        // the length stays 4.
        typeIntoView(w, "4");
        ASSERT_TRUE(w.editor().doc.isModified()) << c.what;

        QString question, failure;
        // The answers are used in this order: yes to saving, a target in a folder that does not
        // exist so that the write must fail, then OK on the failure box.
        ModalScript script({ModalScript::press(QMessageBox::Yes, &question),
                            ModalScript::choose(QString::fromStdString(dir.file("no/such/folder/a.bin"))),
                            ModalScript::press(QMessageBox::Ok, &failure)});
        c.act(w);
        EXPECT_TRUE(script.finished()) << c.what;
        EXPECT_TRUE(script.unexpected().empty()) << c.what << " showed " << firstOf(script.unexpected()).toStdString();
        EXPECT_TRUE(question.contains(QString::fromUtf8(c.verb))) << c.what;
        EXPECT_EQ(failure, QString::fromUtf8("ファイルセーブに失敗しました。")) << c.what;
        // The edit is still there, still marked, and still unsaved.
        EXPECT_TRUE(w.isVisible()) << c.what;
        // The path is still the loaded file, not the one chosen for the failed save.
        EXPECT_EQ(w.editor().doc.path, file) << c.what;
        EXPECT_TRUE(w.editor().doc.isModified()) << c.what;
        ASSERT_EQ(w.editor().doc.length, 4) << c.what;
        EXPECT_EQ(w.editor().doc.bytes()[0], 0x41) << c.what;
        EXPECT_EQ(w.windowTitle().toStdString(), "Kestrix - " + file + " *") << c.what;
        EXPECT_EQ(test::readFile(file), "abcd") << c.what;
    }
}

TEST(MainWindowFiles, ACommandLinePathThroughALinkAndDotDotNamesTheFileTheSystemOpens)
{
    test::TempDir dir;
    // The directory is resolved first, so that a link within its own path cannot make the expected
    // title differ.
    const std::string d = realPathOf(dir.path());
    dir.write("real/sub/.keep", "");
    dir.write("real/f.bin", "meant");
    dir.write("f.bin", "lexical");
    // The system follows link to real/sub before it applies "..", which gives real/f.bin. Dropping
    // "link/.." as mere text would give the other f.bin, and the two contents tell them apart.
    ASSERT_EQ(::symlink((d + "/real/sub").c_str(), (d + "/link").c_str()), 0);
    const std::string opened = d + "/real/f.bin";

    MainWindow w;
    w.show();
    settle();
    w.loadFromCommandLine(d + "/link/../f.bin");
    EXPECT_EQ(w.windowTitle().toStdString(), "Kestrix - " + opened);
    ASSERT_FALSE(w.recentFiles().recentFiles.empty());
    EXPECT_EQ(w.recentFiles().recentFiles[0], opened);
    ASSERT_EQ(w.editor().doc.length, 5);
    EXPECT_EQ(w.editor().doc.bytes()[0], 'm');

    w.view()->setFocus();
    typeIntoView(w, "4");
    QString question;
    ModalScript script({ModalScript::press(QMessageBox::Ok, &question)});
    w.runCommand(cmd::Save);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(question.toStdString(), opened + " に上書き保存しますか？");
    // The digit 4 turns 'm', 0x6D, into 'M', 0x4D.
    EXPECT_EQ(test::readFile(opened), "Meant");
    EXPECT_EQ(test::readFile(d + "/f.bin"), "lexical");
}

} // namespace
} // namespace kx
