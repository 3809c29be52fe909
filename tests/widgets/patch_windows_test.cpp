/*
 * Drives the window that makes patches and the one that applies them through their real widgets,
 * then checks geometry, enabled states, prompts and files on disk. The fixture gives a window
 * pointers to its own flags, folders and settings, and a prompts object that records questions and
 * plays scripted answers. A run works inside the button's click and hands over events as it goes,
 * so a zero timer queued before the click can look at the busy form and act on it. Closing a
 * window stores its fields in a run memory shared by the whole program, which the fixture resets
 * around a test.
 */
#include "patch/qt/patch_application_window.h"
#include "patch/qt/patch_creation_window.h"

#include "fakes/memory_settings.h"
#include "fakes/recording_prompts.h"
#include "fakes/temp_dir.h"
#include "fakes/test_editor.h"
#include "patch/patch_settings.h"
#include "patch/patch_window_rules.h"
#include "platform/files.h"
#include "platform/mime_types.h"
#include "platform/qt/hand_cursors.h"
#include "platform/qt/qt_path_text.h"
#include "shell/qt/patch_window_openers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSizeGrip>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace kx {
namespace {

using test::RecordingPrompts;
using test::TempDir;

// Prompts with a scripted folder browser too.
class PatchPrompts : public RecordingPrompts {
public:
    // Answers are taken from the front, one for a call. With none left the browser answers as if
    // it had been cancelled.
    std::deque<std::optional<std::string>> folderAnswers;
    std::vector<std::string> folderTitles;
    std::optional<std::string> askFolder(const std::string& title, Owner) override
    {
        // Noted before the answers are looked at, so a request without a scripted answer still
        // shows up in the titles.
        folderTitles.push_back(title);
        if (folderAnswers.empty())
            return std::nullopt;
        auto a = folderAnswers.front();
        folderAnswers.pop_front();
        return a;
    }
};

// Stands in for the program's state that outlives a patch window. The context holds pointers to
// these members and the windows write through them, so a Program must stay in place until its
// windows are gone; a test reads the members afterwards to see what a window changed.
struct Program {
    StatusFlags flags;
    std::string initialDir = "/start";
    std::string initialPatDir = "/patches";
    test::MemorySettings settings;
    PatchWindowContext context() { return {&flags, &initialDir, &initialPatDir, &settings}; }
};

// Saves a grab of the window when asked for, to look at.
void shoot(QWidget* w, const char* name)
{
    // The variable names an existing folder, and the picture is named after the window's state, as
    // in creation-idle.png. When it is unset nothing is grabbed.
    if (const char* dir = std::getenv("KX_PATCH_WINDOW_SHOTS"))
        w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// a window reads it.
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Whether a window takes a file dragged onto it at a client point.
bool dragAccepted(QWidget* w, QPoint at)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/app.exe"))});
    // Just the enter is sent, so no field changes and the path need not exist. QApplication offers
    // an enter that a widget does not take to its parents, so true for a field means that the
    // field or something around it took the drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    return enter.isAccepted();
}

// The visible tab stops that follow a control, in order.
void expectTabOrder(QWidget* from, const std::vector<QWidget*>& order)
{
    QWidget* at = from;
    for (QWidget* want : order) {
        at = at->nextInFocusChain();
        // The focus chain also holds labels, frames and hidden controls, which are passed over.
        // Disabled controls still count, so the greyed buttons of an idle form belong in the
        // expected order. The chain is a ring and the children of a hidden window are not visible,
        // so the window must be shown first or this loop finds nothing to stop at.
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible())
            at = at->nextInFocusChain();
        EXPECT_EQ(at, want) << want->metaObject()->className();
    }
}

// Ends a window when the scope does, also after a failed ASSERT. It closes before it deletes,
// because closing is what stores the fields and the backup folder; a plain delete would skip that.
// A deferred deletion that the close has posted does no harm, as Qt drops an object's posted
// events together with the object.
template <typename W> struct Closer {
    W* w;
    ~Closer()
    {
        if (w) {
            w->close();
            delete w;
        }
    }
};

// Gives a test fresh program state and prompts. Both are members, so they outlive the windows,
// which are locals of the test body.
class PatchWindows : public ::testing::Test {
protected:
    // The run memory is reset on both sides: before, so that fields from elsewhere do not fill a
    // new window, and after, because the windows closed at the end of the body have just written
    // to it.
    void SetUp() override { patchRunMemory() = PatchRunMemory{}; }
    void TearDown() override { patchRunMemory() = PatchRunMemory{}; }
    Program program;
    PatchPrompts prompts;
};

TEST_F(PatchWindows, CreationControlsSitAtTheirRectanglesInTabOrder)
{
    Document doc;
    auto* w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c{w};
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("パッチファイル作成"));
    EXPECT_EQ(w->size(), QSize(546, 251));
    EXPECT_EQ(w->minimumSize(), QSize(546, 251));
    EXPECT_EQ(w->beforeField()->geometry(), QRect(14, 49, 340, 20));
    EXPECT_EQ(w->afterField()->geometry(), QRect(16, 122, 336, 20));
    EXPECT_EQ(w->documentCheck()->geometry(), QRect(20, 102, 332, 20));
    EXPECT_EQ(w->patchBrowse()->geometry(), QRect(294, 173, 60, 22));
    // Heights are measured from the bottom of the 251 pixel window: the pane gets 251 - 63 = 188,
    // and the button row starts at 251 - 28 = 223.
    EXPECT_EQ(w->previewPane()->geometry(), QRect(362, 27, 170, 251 - 63));
    EXPECT_EQ(w->makeButton()->geometry(), QRect(165, 251 - 28, 100, 22));
    EXPECT_EQ(w->closeButton()->text(), QStringLiteral("閉じる(&C)"));

    // Tab walks the tab stops in the order they were made, the preview pane
    // passing Tab on.
    const std::vector<QWidget*> order = {w->beforeBrowse(),  w->afterField(),     w->afterBrowse(),
                                         w->documentCheck(), w->patchField(),     w->patchBrowse(),
                                         w->previewPane(),   w->settingsButton(), w->makeButton()};
    // The walk starts after the before field, so that field is not in the list.
    expectTabOrder(w->beforeField(), order);
    EXPECT_TRUE(w->previewPane()->tabChangesFocus());
    EXPECT_FALSE(w->linkCheck()->isVisible()); // the settings area starts hidden
    // The path fields and the preview share one font size, which is larger than that of the
    // buttons.
    EXPECT_EQ(w->beforeField()->font().pixelSize(), w->previewPane()->font().pixelSize());
    EXPECT_GT(w->beforeField()->font().pixelSize(), w->makeButton()->font().pixelSize());
    shoot(w, "creation-idle");
}

TEST_F(PatchWindows, CreationEnablingFollowsFieldsAndTheDocumentChoice)
{
    test::TestEditor te;
    te.setBytes("abc");
    auto* w = new PatchCreationWindow(nullptr, program.context(), &te.ed.doc, &prompts);
    Closer<PatchCreationWindow> c{w};
    // A document with bytes: the document is the after source at first.
    EXPECT_TRUE(w->documentCheck()->isChecked());
    EXPECT_TRUE(w->documentCheck()->isEnabled());
    EXPECT_FALSE(w->afterField()->isEnabled());
    // With the document as the after source, the preview still lacks a before file, and making
    // lacks a patch name as well. The steps below supply them one at a time: "/a" enables the
    // preview, "/a.pat" the making. The state goes by filled fields, as the test creates none of
    // these files.
    EXPECT_FALSE(w->makeButton()->isEnabled());
    EXPECT_FALSE(w->previewButton()->isEnabled());
    w->beforeField()->setText("/a");
    EXPECT_TRUE(w->previewButton()->isEnabled());
    EXPECT_FALSE(w->makeButton()->isEnabled());
    w->patchField()->setText("/a.pat");
    EXPECT_TRUE(w->makeButton()->isEnabled());
    // Unchecking moves the after source from the document to the empty field, so both actions lose
    // a source they had. Filling the field with "/b" brings them back.
    w->documentCheck()->click(); // the after file is empty
    EXPECT_TRUE(w->afterField()->isEnabled());
    EXPECT_TRUE(w->afterBrowse()->isEnabled());
    EXPECT_FALSE(w->makeButton()->isEnabled());
    EXPECT_FALSE(w->previewButton()->isEnabled());
    w->afterField()->setText("/b");
    EXPECT_TRUE(w->makeButton()->isEnabled());
}

TEST_F(PatchWindows, EmptyDocumentForcesTheAfterFileAndRunMemoryKeepsFields)
{
    Document empty;
    {
        // The inner block ends the first window. Its close writes the three paths and the choice
        // of source to the run memory, which is read after the block and then by a second window.
        auto* w = new PatchCreationWindow(nullptr, program.context(), &empty, &prompts);
        Closer<PatchCreationWindow> c{w};
        EXPECT_FALSE(w->documentCheck()->isChecked());
        EXPECT_FALSE(w->documentCheck()->isEnabled());
        EXPECT_TRUE(w->afterField()->isEnabled());
        w->beforeField()->setText("/x/before.bin");
        w->afterField()->setText("/x/after.bin");
        w->patchField()->setText("/x/p.pat");
    }
    EXPECT_EQ(patchRunMemory().creation.before, "/x/before.bin");
    EXPECT_FALSE(patchRunMemory().creation.afterFromDocument);
    // Built from the same context and given no paths, so what its fields show comes from the run
    // memory.
    auto* w = new PatchCreationWindow(nullptr, program.context(), &empty, &prompts);
    Closer<PatchCreationWindow> c{w};
    EXPECT_EQ(w->beforeField()->text(), QStringLiteral("/x/before.bin"));
    EXPECT_EQ(w->afterField()->text(), QStringLiteral("/x/after.bin"));
    EXPECT_EQ(w->patchField()->text(), QStringLiteral("/x/p.pat"));
}

TEST_F(PatchWindows, CreationBrowseLinksThePatchNameAndMovesTheStartingFolder)
{
    Document doc;
    auto* w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c{w};
    // Taken in order: the first answer goes to the before button, the second to the patch button
    // further down.
    prompts.fileAnswers = {std::string("/work/app.exe"), std::string("/out/fix.pat")};
    w->beforeBrowse()->click();
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const FileDialogRequest& r = prompts.fileRequests[0];
    EXPECT_EQ(r.title, "書き換え前のファイル(パッチ前)");
    EXPECT_EQ(r.acceptLabel, "指定");
    EXPECT_EQ(r.initialDir, "/start");
    EXPECT_TRUE(r.forSave && r.mustExist);
    EXPECT_EQ(r.owner, Owner::PatchWindow);
    EXPECT_EQ(w->beforeField()->text(), QStringLiteral("/work/app.exe"));
    // The link keeps folder and base name and changes the extension, so /work/app.exe gives
    // /work/app.pat. The chosen file's folder also becomes the next starting folder, written back
    // through the context.
    EXPECT_EQ(w->patchField()->text(), QStringLiteral("/work/app.pat"));
    EXPECT_EQ(program.initialDir, "/work");

    w->patchBrowse()->click();
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[1].filterText, "Pattern Data File (*.pat)");
    // Patches have a starting folder of their own. It is still /patches after the first choice,
    // and picking /out/fix.pat moves it to /out.
    EXPECT_EQ(prompts.fileRequests[1].initialDir, "/patches");
    EXPECT_FALSE(prompts.fileRequests[1].mustExist); // the patch may be new
    EXPECT_EQ(program.initialPatDir, "/out");

    // Without the linked-name option the patch field stays; typing never links.
    program.flags.set(status::PatMakeLinkNames, false);
    // The window stays open while the flag changes, so the option has to be looked up when a file
    // is chosen, not when the window is built.
    prompts.fileAnswers = {std::string("/work/other.bin")};
    w->beforeBrowse()->click();
    EXPECT_EQ(w->patchField()->text(), QStringLiteral("/out/fix.pat"));
    program.flags.set(status::PatMakeLinkNames, true);
    // The option is on again here, so the unchanged patch name shows that filling the field by
    // hand does not link; choosing with the button does.
    w->beforeField()->setText("/typed.bin");
    EXPECT_EQ(w->patchField()->text(), QStringLiteral("/out/fix.pat"));
}

TEST_F(PatchWindows, SettingsAreaGrowsTheWindowAndFlipsItsBit)
{
    Document doc;
    auto* w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c{w};
    w->show();
    w->settingsButton()->click();
    EXPECT_TRUE(program.flags.has(status::PatMakeShowSettings));
    EXPECT_TRUE(w->settingsButton()->isChecked());
    EXPECT_TRUE(w->linkCheck()->isVisible());
    EXPECT_TRUE(w->settingsFrame()->isVisible());
    // The area needs 300 pixels, so the window grows from 251 by 49 and the button row moves down
    // to 300 - 28 = 272.
    EXPECT_EQ(w->height(), 300);
    EXPECT_EQ(w->minimumHeight(), 300);
    EXPECT_EQ(w->makeButton()->y(), 300 - 28);
    shoot(w, "creation-settings");
    // The bit was on, as the linked patch names need it, and the click writes it off through the
    // context at once.
    w->linkCheck()->click();
    EXPECT_FALSE(program.flags.has(status::PatMakeLinkNames));
    w->settingsButton()->click();
    EXPECT_FALSE(w->linkCheck()->isVisible());
    EXPECT_EQ(w->height(), 300); // hiding never shrinks
    // The minimum does go back, so the user can make the window smaller again.
    EXPECT_EQ(w->minimumHeight(), 251);
    w->resize(700, 400);
    // The pane takes the width less 376 and the height less 63: 324 by 337 here, and 170 by 188 at
    // the first size of 546 by 251. The close button keeps its x and follows the bottom edge.
    EXPECT_EQ(w->previewPane()->size(), QSize(700 - 376, 400 - 63));
    EXPECT_EQ(w->closeButton()->pos(), QPoint(413, 400 - 28));
    EXPECT_EQ(w->findChild<QSizeGrip*>()->geometry(), QRect(700 - 16, 400 - 16, 16, 16));
}

// A preview long enough to be cancelled: the question comes at the first
// handed-over event, and the answer decides how the run ends.
TEST_F(PatchWindows, CancellingAPreviewAsksAndYesStopsWithoutFurtherMessage)
{
    TempDir dir;
    // Four megabytes that differ in every byte keep the run going long enough to hand over events
    // before it ends.
    const std::string a(4 << 20, 'a');
    const std::string b(4 << 20, 'b');
    writeBytes(dir.file("a"), a);
    writeBytes(dir.file("b"), b);
    Document doc;
    // Both answers go through the same steps with a new window, so the messages of the first round
    // are cleared to let the counts start from zero.
    for (Answer answer : {Answer::Yes, Answer::No}) {
        prompts.messages.clear();
        auto* w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
        Closer<PatchCreationWindow> c{w};
        w->show();
        w->beforeField()->setText(QString::fromStdString(dir.file("a")));
        w->afterField()->setText(QString::fromStdString(dir.file("b")));
        // Taken while idle, so the refusal noted during the run must come from the run itself.
        EXPECT_TRUE(dragAccepted(w->beforeField(), QPoint(5, 5)));
        bool fieldDropRefused = false;
        prompts.answers = {answer};
        bool sawBusyForm = false;
        // Queued before the click on the preview button, the timer fires inside that click, when
        // the run first hands over events. What it sees is kept in variables and checked once the
        // click has returned.
        QTimer::singleShot(0, w, [&] {
            sawBusyForm = w->closeButton()->text() == QStringLiteral("キャンセル(&C)") &&
                          w->beforeField()->isReadOnly() && w->previewPane()->isReadOnly() &&
                          !w->previewButton()->isEnabled() && !w->beforeBrowse()->isEnabled() &&
                          w->windowTitle().startsWith("パッチファイル作成 - プレビュー中");
            fieldDropRefused = !dragAccepted(w->beforeField(), QPoint(5, 5));
            if (sawBusyForm)
                shoot(w, "creation-busy");
            // In the busy form this button cancels instead of closing. The question is asked and
            // answered within this click, from the answers set above.
            w->closeButton()->click();
        });
        // Returns once the run has ended, so the checks below see the final form.
        w->previewButton()->click();
        EXPECT_TRUE(sawBusyForm);
        EXPECT_TRUE(fieldDropRefused);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages[0].text, "現在、処理中です。\r\n中断しますか？");
        // The second button, No, is the default, so pressing Enter by mistake lets the run go on.
        EXPECT_EQ(prompts.messages[0].style, unsigned(MbYesNo | MbIconWarning | MbDefButton2));
        if (answer == Answer::Yes) {
            EXPECT_EQ(prompts.messages.size(), 1u); // stopped at its next look, no message
        } else {
            // After No the run goes to its end: the question comes first, then the message of
            // completion.
            ASSERT_EQ(prompts.messages.size(), 2u);
            EXPECT_NE(prompts.messages[1].text.find("プレビューが完了しました。"), std::string::npos);
            EXPECT_EQ(prompts.messages[1].style & kMbSetForeground, 0u);
        }
        // The idle form must come back whichever way the run ended. The preview then holds at
        // least the header, also after a stop.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("パッチファイル作成"));
        EXPECT_EQ(w->closeButton()->text(), QStringLiteral("閉じる(&C)"));
        EXPECT_FALSE(w->beforeField()->isReadOnly());
        EXPECT_FALSE(w->previewPane()->isReadOnly());
        EXPECT_TRUE(w->previewButton()->isEnabled());
        EXPECT_TRUE(w->previewPane()->toPlainText().startsWith("*== TARGET_FILE"));
    }
}

TEST_F(PatchWindows, CreationRefusesABeforeNameWithALineBreakBeforeWritingThePatch)
{
    TempDir dir;
    // The line break matters because a patch is read line by line. Written into the header, the
    // rest of this name would stand as a line of patch data of its own: offset 3, from 44 to 58.
    const std::string before = dir.write("data\n00000003: 44 58", "abcd");
    dir.write("after", "abcD");
    Document doc;
    auto* w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c{w};
    w->show();
    w->beforeField()->setText(QString::fromStdString(before));
    w->afterField()->setText(QString::fromStdString(dir.file("after")));
    w->patchField()->setText(QString::fromStdString(dir.file("p.pat")));
    ASSERT_TRUE(w->makeButton()->isEnabled());
    w->makeButton()->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, before +
                                            "\r\nこのファイル名はパッチファイルに書けません(改行などの制御文字か、"
                                            "先頭の空白を含んでいます)。\r\nファイル名を変更してください。");
    // The refusal comes before the patch file is opened, so not even an empty one is left. The
    // form stays usable for another name.
    EXPECT_FALSE(files::exists(dir.file("p.pat")));
    EXPECT_TRUE(w->previewPane()->toPlainText().isEmpty());
    EXPECT_TRUE(w->makeButton()->isEnabled());
}

TEST_F(PatchWindows, AQuitRequestWhileRunningEndsTheRunWithoutMessage)
{
    TempDir dir;
    writeBytes(dir.file("a"), std::string(4 << 20, 'a'));
    writeBytes(dir.file("b"), std::string(4 << 20, 'b'));
    Document doc;
    auto* w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c{w};
    w->show();
    w->beforeField()->setText(QString::fromStdString(dir.file("a")));
    w->afterField()->setText(QString::fromStdString(dir.file("b")));
    bool taken = false;
    // Sends the application a quit event in the middle of the run. sendEvent delivers it at once,
    // so an event on the stack is enough.
    QTimer::singleShot(0, w, [&] {
        QEvent quit(QEvent::Quit);
        taken = QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
    w->previewButton()->click();
    EXPECT_TRUE(taken);
    // Neither the question about stopping nor the message of completion may come, although the run
    // was cut short.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("パッチファイル作成"));
    // Quitting ends the run but does not close this window; the form just returns to idle.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->previewButton()->isEnabled());
}

TEST_F(PatchWindows, ClosingWhileBusyAsksAndClosesOnceTheEngineHasStopped)
{
    TempDir dir;
    writeBytes(dir.file("a"), std::string(4 << 20, 'a'));
    writeBytes(dir.file("b"), std::string(4 << 20, 'b'));
    Document doc;
    // The window deletes itself after closing, so a QPointer watches it in place of Closer, which
    // would hold a dangling pointer and delete a second time.
    QPointer<PatchCreationWindow> w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    w->show();
    w->beforeField()->setText(QString::fromStdString(dir.file("a")));
    w->afterField()->setText(QString::fromStdString(dir.file("b")));
    w->patchField()->setText(QString::fromStdString(dir.file("p.pat")));
    // No for the first close and Yes for the second, both asked within one call of the timer.
    prompts.answers = {Answer::No, Answer::Yes};
    bool keptAfterNo = false;
    QTimer::singleShot(0, w, [&] {
        w->close();
        // Read between the two closes, as the second one ends with the window gone.
        keptAfterNo = w->isVisible();
        w->close();
    });
    w->makeButton()->click();
    EXPECT_TRUE(keptAfterNo);
    ASSERT_EQ(prompts.texts().size(), 2u);
    EXPECT_EQ(prompts.texts()[1], "現在、処理中です。\r\n中断してウィンドウを閉じますか？");
    // The window is deleted through a posted event. The test runs no event loop of its own here,
    // so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // The patch keeps its header and the blocks written before the stop.
    EXPECT_EQ(test::readFile(dir.file("p.pat")).rfind("*== TARGET_FILE", 0), 0u);
}

TEST_F(PatchWindows, OnlyOnePatchWindowAtATimeModalOverItsOwner)
{
    // Declared before the owner, so the editor is still there when the owner takes its child
    // windows down.
    test::TestEditor te;
    QWidget owner;
    owner.show();
    PatchCreationWindow* w = openPatchCreationWindow(&owner, te.ed, &program.settings);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(PatchWindow::current(), w);
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->windowModality(), Qt::WindowModal);
    EXPECT_EQ(w->parentWidget(), &owner);
    EXPECT_EQ(QGuiApplication::modalWindow(), w->windowHandle());
    // Refused for either kind of window while one is open, even though this call brings a path
    // with it.
    EXPECT_EQ(openPatchApplicationWindow(&owner, te.ed, &program.settings, "/x.pat"), nullptr);
    EXPECT_EQ(openPatchCreationWindow(&owner, te.ed, &program.settings), nullptr);
    w->close();
    // The closed window counts as current until it is really deleted, so the posted deletion has
    // to run before the next one can open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PatchWindow::current(), nullptr);
    // The editor's handed-over path is used once, and only by a window that opens.
    te.ed.doc.pendingPath = "/fix/app.pat";
    PatchApplicationWindow* a = openPatchApplicationWindow(&owner, te.ed, &program.settings);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->patchField()->text(), QStringLiteral("/fix/app.pat"));
    EXPECT_TRUE(te.ed.doc.pendingPath.empty());
    // A new path arrives while a window is open. The refused call must leave it in place, so that
    // a later window can still take it.
    te.ed.doc.pendingPath = "/other.pat";
    EXPECT_EQ(openPatchApplicationWindow(&owner, te.ed, &program.settings), nullptr);
    EXPECT_EQ(te.ed.doc.pendingPath, "/other.pat");
    a->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PatchWindow::current(), nullptr);
}

TEST_F(PatchWindows, ApplicationWindowLinksTheHandedOverPathAndStoresTheBackupFolder)
{
    // An older stored folder that the link must win over: /fix/app.pat gives the target /fix and
    // the backup /fix/backup.
    program.settings.putText("InitialPatBackupDir", "/old/backup");
    auto* w = new PatchApplicationWindow(nullptr, program.context(), "/fix/app.pat", &prompts);
    {
        Closer<PatchApplicationWindow> c{w};
        w->show();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("パッチファイル実行"));
        EXPECT_EQ(w->size(), QSize(546, 251));
        EXPECT_EQ(w->patchField()->text(), QStringLiteral("/fix/app.pat"));
        EXPECT_EQ(w->targetField()->text(), QStringLiteral("/fix"));
        EXPECT_EQ(w->backupField()->text(), QStringLiteral("/fix/backup"));
        EXPECT_TRUE(w->keepTimeCheck()->isChecked());
        EXPECT_TRUE(w->backupCheck()->isChecked());
        EXPECT_FALSE(w->directCheck()->isChecked());
        // The direct input box is off until its check box is ticked; until then the patch comes
        // from the field.
        EXPECT_FALSE(w->directBox()->isEnabled());
        EXPECT_TRUE(w->executeButton()->isEnabled());
        EXPECT_EQ(w->optionsFrame()->geometry(), QRect(14, 126, 340, 89));
        EXPECT_EQ(w->backupBrowse()->geometry(), QRect(284, 180, 60, 20));
        EXPECT_EQ(w->directBox()->geometry(), QRect(362, 27, 170, 251 - 63));
        EXPECT_EQ(w->executeButton()->geometry(), QRect(165, 251 - 28, 100, 22));
        // The path is already filled in, and the focus starts on the button next to it.
        EXPECT_EQ(w->focusWidget(), w->patchBrowse());
        expectTabOrder(w->patchField(),
                       {w->patchBrowse(), w->targetField(), w->targetBrowse(), w->keepTimeCheck(), w->backupCheck(),
                        w->backupField(), w->backupBrowse(), w->directCheck(), w->directBox(), w->settingsButton(),
                        w->executeButton(), w->verifyButton(), w->closeButton()});
        shoot(w, "application-idle");
        // Just the backup folder is edited, so the value stored by the close must come from the
        // field and not from the link.
        w->backupField()->setText("/kept/backup");
    }
    EXPECT_EQ(program.settings.stored("InitialPatBackupDir")->text, "/kept/backup");
    EXPECT_EQ(patchRunMemory().application.patch, "/fix/app.pat");
    EXPECT_EQ(patchRunMemory().application.target, "/fix");
}

TEST_F(PatchWindows, ApplicationEnablingFollowsTheSourceTargetAndBackupOption)
{
    auto* w = new PatchApplicationWindow(nullptr, program.context(), "", &prompts);
    Closer<PatchApplicationWindow> c{w};
    EXPECT_FALSE(w->executeButton()->isEnabled());
    w->patchField()->setText("/p.pat");
    w->targetField()->setText("/t");
    // Patch and target were set by hand, which links nothing, so the backup field is still empty
    // and holds both actions back.
    EXPECT_FALSE(w->verifyButton()->isEnabled()); // backup on, backup folder empty
    // With backups off the empty folder no longer counts, and the field and its button are greyed
    // with it. The flag changes with the click.
    w->backupCheck()->click();
    EXPECT_FALSE(program.flags.has(status::PatExeBackup));
    EXPECT_FALSE(w->backupField()->isEnabled());
    EXPECT_FALSE(w->backupBrowse()->isEnabled());
    EXPECT_TRUE(w->verifyButton()->isEnabled());
    EXPECT_TRUE(w->executeButton()->isEnabled());
    // Direct input replaces the patch field as the source. The field still holds /p.pat but is
    // disabled, and an empty box means that there is nothing to run.
    w->directCheck()->click(); // an empty box
    EXPECT_TRUE(w->directBox()->isEnabled());
    EXPECT_FALSE(w->patchField()->isEnabled());
    EXPECT_FALSE(w->patchBrowse()->isEnabled());
    EXPECT_FALSE(w->executeButton()->isEnabled());
    w->directBox()->setPlainText("FILENAME a\n0: 00 01");
    EXPECT_TRUE(w->executeButton()->isEnabled());
    w->keepTimeCheck()->click();
    EXPECT_FALSE(program.flags.has(status::PatExeKeepTimeStamp));
}

TEST_F(PatchWindows, DropsLandByAreaAndAreRefusedWhileBusy)
{
    auto* w = new PatchApplicationWindow(nullptr, program.context(), "", &prompts);
    Closer<PatchApplicationWindow> c{w};
    w->directCheck()->click();
    // The point lies inside the options frame, which spans 14 to 353 across and 126 to 214 down. A
    // drop there sets the backup folder to the file's folder and leaves direct input on.
    w->dropPath("/data/old/app.exe", QPoint(100, 190));
    EXPECT_EQ(w->backupField()->text(), QStringLiteral("/data/old"));
    EXPECT_TRUE(w->directCheck()->isChecked());
    // Above the options frame the file's folder becomes the target, and the linked backup follows
    // as its subfolder, replacing /data/old.
    w->dropPath("/data/new/app.exe", QPoint(100, 80));
    EXPECT_EQ(w->targetField()->text(), QStringLiteral("/data/new"));
    EXPECT_EQ(w->backupField()->text(), QStringLiteral("/data/new/backup"));
    // Outside both areas the file is taken as the patch itself, and target and backup are linked
    // from its path.
    w->dropPath("/fix/app.pat", QPoint(400, 240));
    EXPECT_FALSE(w->directCheck()->isChecked()); // leaves direct-input mode
    EXPECT_TRUE(w->patchField()->isEnabled());
    EXPECT_EQ(w->patchField()->text(), QStringLiteral("/fix/app.pat"));
    EXPECT_EQ(w->targetField()->text(), QStringLiteral("/fix"));
    EXPECT_EQ(w->backupField()->text(), QStringLiteral("/fix/backup"));
}

TEST_F(PatchWindows, FolderBrowsersLinkTheBackupFolder)
{
    auto* w = new PatchApplicationWindow(nullptr, program.context(), "", &prompts);
    Closer<PatchApplicationWindow> c{w};
    // The root folder is the edge case of the link: the backup must become /backup, without a
    // doubled slash.
    prompts.folderAnswers = {std::string("/"), std::string("/elsewhere")};
    w->targetBrowse()->click();
    EXPECT_EQ(w->targetField()->text(), QStringLiteral("/"));
    EXPECT_EQ(w->backupField()->text(), QStringLiteral("/backup"));
    // Choosing a backup folder changes that field alone; the target stays as it was.
    w->backupBrowse()->click();
    EXPECT_EQ(w->backupField()->text(), QStringLiteral("/elsewhere"));
    EXPECT_EQ(prompts.folderTitles,
              (std::vector<std::string>{"書き換えるファイルが存在するフォルダ", "バックアップを取るフォルダ"}));
    prompts.fileAnswers = {std::string("/p/q/fix.pat")};
    w->patchBrowse()->click();
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, "パッチファイル");
    EXPECT_EQ(prompts.fileRequests[0].initialDir, "/patches");
    EXPECT_EQ(prompts.fileRequests[0].filterMimeType, kPatchMimeType); // other .pat formats stay out
    // The target follows the folder of the chosen patch, and so does the folder where the next
    // patch dialog starts.
    EXPECT_EQ(w->targetField()->text(), QStringLiteral("/p/q"));
    EXPECT_EQ(program.initialPatDir, "/p/q");
}

TEST_F(PatchWindows, PasteIntoTheDirectInputBoxMakesCrLfLines)
{
    auto* w = new PatchApplicationWindow(nullptr, program.context(), "", &prompts);
    Closer<PatchApplicationWindow> c{w};
    w->directCheck()->click();
    // Mixes a line feed with a lone carriage return; both must come out of the box as CR LF.
    QApplication::clipboard()->setText(QStringLiteral("FILENAME a\n00000000: 00 01\r0001: 00 02"));
    w->directBox()->paste();
    EXPECT_EQ(w->directBox()->patchText(), "FILENAME a\r\n00000000: 00 01\r\n0001: 00 02");
    w->directBox()->undo(); // one undoable change
    EXPECT_EQ(w->directBox()->toPlainText(), QString());
    // Longer than the limit, so the paste is cut to exactly that many characters instead of being
    // refused.
    QApplication::clipboard()->setText(QString(40000, QLatin1Char('x')));
    w->directBox()->paste();
    EXPECT_EQ(w->directBox()->toPlainText().size(), qsizetype(kDirectInputPasteLimit));
}

TEST_F(PatchWindows, ExecuteRewritesTheTargetAfterABackupKeepingItsTime)
{
    TempDir dir;
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once.
    dir.write("t/app.bin", std::string("\x00\x01\x02", 3));
    // The first entry, the access time, is left alone; the second sets the modification time. The
    // part below a second shows whether the full precision survives.
    struct timespec times[2] = {{0, UTIME_OMIT}, {981173106, 789000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("t/app.bin").c_str(), times, 0), 0);
    const std::string patch = dir.write("fix.pat", "FILENAME app.bin\r\n00000001: 01 41\r\n00000002: 02 42\r\n");
    auto* w = new PatchApplicationWindow(nullptr, program.context(), patch, &prompts);
    Closer<PatchApplicationWindow> c{w};
    // These replace the folders linked from the patch path. The test does not create bak, so the
    // run has to.
    w->targetField()->setText(QString::fromStdString(dir.file("t")));
    w->backupField()->setText(QString::fromStdString(dir.file("bak")));
    // Verifying writes nothing: the old bytes 01 and 02 are still there for the execution to
    // match. Its message therefore comes first, that of the execution second.
    w->verifyButton()->click();
    w->executeButton()->click();
    ASSERT_EQ(prompts.texts().size(), 2u);
    EXPECT_EQ(prompts.messages[0].style, unsigned(MbOk | MbIconInformation));
    EXPECT_EQ(prompts.texts()[0], "パッチの書き換え前のデータは、全て一致しました。\r\nこのパッチファイルは有効です。");
    EXPECT_EQ(prompts.texts()[1], patch + "\r\nパッチの実行 - ファイルの書き換えが完了しました。");
    // Offset 1 goes from 01 to 41 and offset 2 from 02 to 42, while the byte at 0 is in no patch
    // line and stays. The backup keeps the old three bytes.
    EXPECT_EQ(test::readFile(dir.file("t/app.bin")), std::string("\x00\x41\x42", 3));
    EXPECT_EQ(test::readFile(dir.file("bak/app.bin")), std::string("\x00\x01\x02", 3));
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("t/app.bin").c_str(), &st), 0);
    // The contents changed, yet the time is the old one, because the option to keep it is on by
    // default.
    EXPECT_EQ(st.st_mtim.tv_sec, 981173106);
    EXPECT_EQ(st.st_mtim.tv_nsec, 789000000);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("パッチファイル実行"));
}

TEST_F(PatchWindows, CancellingAVerifyStopsItAndRestoresTheIdleForm)
{
    TempDir dir;
    std::string text = "FILENAME big.bin\r\n";
    char line[32];
    // One line for each byte of the file, all expecting 00, which is what the file holds. No
    // mismatch can end the run early, so the cancel is what stops it.
    for (int i = 0; i < 200000; ++i) {
        std::snprintf(line, sizeof line, "%08X: 00 01\r\n", i);
        text += line;
    }
    const std::string patch = dir.write("big.pat", text);
    writeBytes(dir.file("big.bin"), std::string(200000, '\0'));
    // Set before the window is built, so it opens with the area showing: 300 high instead of 251.
    // The options frame grows by the same 49 pixels, from 89 to 138.
    program.flags.set(status::PatExeShowSettings, true);
    auto* w = new PatchApplicationWindow(nullptr, program.context(), patch, &prompts);
    Closer<PatchApplicationWindow> c{w};
    w->show();
    EXPECT_EQ(w->height(), 300);
    EXPECT_EQ(w->optionsFrame()->height(), 138);
    EXPECT_TRUE(w->linkBackupCheck()->isVisible());
    shoot(w, "application-settings");
    EXPECT_TRUE(dragAccepted(w, QPoint(100, 80)));
    bool dropRefusedWhileBusy = false;
    prompts.answers = {Answer::Yes};
    bool sawBusyForm = false;
    // Runs inside the click on the verify button below. The check box for linking the backup is
    // the one control here that must stay enabled during the run.
    QTimer::singleShot(0, w, [&] {
        sawBusyForm = w->closeButton()->text() == QStringLiteral("キャンセル(&C)") && w->patchField()->isReadOnly() &&
                      w->directBox()->isReadOnly() && !w->executeButton()->isEnabled() &&
                      !w->directCheck()->isEnabled() && !w->keepTimeCheck()->isEnabled() &&
                      w->linkBackupCheck()->isEnabled() && w->windowTitle().startsWith("パッチファイル実行 - ");
        dropRefusedWhileBusy = !dragAccepted(w, QPoint(100, 80));
        if (sawBusyForm)
            shoot(w, "application-busy");
        w->closeButton()->click();
    });
    w->verifyButton()->click();
    EXPECT_TRUE(sawBusyForm);
    EXPECT_TRUE(dropRefusedWhileBusy);
    // The question alone: after Yes no message about the result of the verification follows.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"現在、処理中です。\r\n中断しますか？"}));
    EXPECT_EQ(w->closeButton()->text(), QStringLiteral("閉じる(&C)"));
    EXPECT_TRUE(w->executeButton()->isEnabled());
    EXPECT_FALSE(w->patchField()->isReadOnly());
    EXPECT_FALSE(w->directBox()->isReadOnly());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("パッチファイル実行"));
}

TEST_F(PatchWindows, TabMovesOnFromThePreviewPaneAndTheDirectInputBox)
{
    Document doc;
    auto* creation = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c1{creation};
    auto* application = new PatchApplicationWindow(nullptr, program.context(), "", &prompts);
    Closer<PatchApplicationWindow> c2{application};
    // The box must be enabled before it can take the focus, and ticking this does that.
    application->directCheck()->click();
    struct Case {
        QWidget* window;
        QWidget* box;
        // The stop that Shift+Tab goes back to. It differs between the windows, while the stop
        // after the box is the settings button in both.
        QWidget* before;
    };
    for (const Case& c : {Case{creation, creation->previewPane(), creation->patchBrowse()},
                          Case{application, application->directBox(), application->directCheck()}}) {
        c.window->show();
        // A widget has the focus only in the active window, so without this the check after
        // setFocus would fail.
        QApplication::setActiveWindow(c.window);
        for (bool back : {false, true}) {
            c.box->setFocus();
            ASSERT_TRUE(c.box->hasFocus());
            // Qt reports Shift+Tab as the key Backtab with the Shift modifier. The event goes to
            // the box itself, which has to pass it on instead of inserting a tab.
            QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                          back ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::sendEvent(c.box, &tab);
            QWidget* want = back ? c.before : static_cast<PatchWindow*>(c.window)->settingsButton();
            EXPECT_EQ(QApplication::focusWidget(), want) << back;
        }
        c.window->hide();
    }
}

TEST_F(PatchWindows, EveryButtonAndCheckBoxShowsTheHand)
{
    Document doc;
    auto* creation = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c1{creation};
    auto* application = new PatchApplicationWindow(nullptr, program.context(), "", &prompts);
    Closer<PatchApplicationWindow> c2{application};
    for (QWidget* w : {static_cast<QWidget*>(creation), static_cast<QWidget*>(application)}) {
        const auto buttons = w->findChildren<QAbstractButton*>();
        // Makes sure that the search found the controls, since the loop would pass on an empty
        // list. Check boxes are found too, as they are also abstract buttons.
        EXPECT_GE(buttons.size(), 9);
        for (QAbstractButton* b : buttons)
            EXPECT_EQ(b->cursor().shape(), pointingHandCursor().shape()) << b->text().toStdString();
    }
}

// Drops a file on a field as a file manager does: the URL list with the
// name's bytes escaped.
void dropEscapedFile(QWidget* field, const std::string& escapedPath)
{
    QMimeData mime;
    // The list is set as raw bytes because a QString path could not carry a byte that is not
    // UTF-8. Written as %FF, it reaches the window unchanged.
    mime.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString("file://" + escapedPath + "\r\n"));
    const QPoint at(5, 5);
    // The enter is needed before the drop, as QApplication sends the drop to the widget that
    // accepted the enter.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
}

TEST_F(PatchWindows, DroppedNamesThatAreNotUtf8KeepTheirBytesThroughTheFields)
{
    TempDir dir;
    // The byte FF occurs in no valid UTF-8 text, so an ordinary conversion to field text and back
    // would lose it.
    writeBytes(dir.file("\xff-old"), "abcd");
    writeBytes(dir.file("\xff-new"), "abXd");
    Document doc;
    auto* w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c{w};
    w->show();
    dropEscapedFile(w->beforeField(), dir.file("%FF-old"));
    dropEscapedFile(w->afterField(), dir.file("%FF-new"));
    // textPath turns the field's text back into the bytes of the name; comparing the text itself
    // would not show whether they survived.
    EXPECT_EQ(textPath(w->beforeField()->text()), dir.file("\xff-old"));
    w->previewButton()->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("プレビューが完了しました。"), std::string::npos)
        << prompts.messages[0].text;
    // The files differ at offset 2, where c (63) becomes X (58). Finding that line proves that
    // both names led to the real files.
    EXPECT_NE(w->previewPane()->toPlainText().indexOf(QStringLiteral("00000002: 63 58")), -1);

    auto* a = new PatchApplicationWindow(nullptr, program.context(), "", &prompts);
    Closer<PatchApplicationWindow> c2{a};
    a->show();
    dropEscapedFile(a->patchField(), dir.file("%FF.pat"));
    EXPECT_EQ(textPath(a->patchField()->text()), dir.file("\xff.pat"));
    // The folder of the dropped patch has no slash at its end, while dir.file("") ends with one,
    // so the last character is cut off. The patch file itself was not created; the drop just fills
    // in the fields.
    EXPECT_EQ(textPath(a->targetField()->text()), dir.file("").substr(0, dir.file("").size() - 1));
}

void pressEscape(QWidget* at)
{
    // Sent to a field rather than to the window: a key that a widget does not accept goes on to
    // its parents, as it does when a user types.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(at, &press);
}

TEST_F(PatchWindows, EscapeClosesAsTheCloseButtonDoesAndAsksFirstWhileBusy)
{
    Document doc;
    // Idle: pressed in a field, the window closes.
    auto* idle = new PatchApplicationWindow(nullptr, program.context(), "", &prompts);
    // Tells whether the close has already deleted the window. If it has, the delete at the end of
    // this part gets a null pointer and does nothing.
    QPointer<PatchApplicationWindow> idleAlive(idle);
    idle->show();
    pressEscape(idle->patchField());
    EXPECT_FALSE(idle->isVisible());
    EXPECT_TRUE(prompts.messages.empty());
    delete idleAlive.data();

    // Busy: the question of キャンセル comes first; No runs on.
    TempDir dir;
    writeBytes(dir.file("a"), std::string(4 << 20, 'a'));
    writeBytes(dir.file("b"), std::string(4 << 20, 'b'));
    auto* w = new PatchCreationWindow(nullptr, program.context(), &doc, &prompts);
    Closer<PatchCreationWindow> c{w};
    w->show();
    w->beforeField()->setText(QString::fromStdString(dir.file("a")));
    w->afterField()->setText(QString::fromStdString(dir.file("b")));
    // After No the run ends normally and a second message follows, so the checks below look at the
    // first one and not at the count.
    prompts.answers = {Answer::No};
    bool visibleAfterNo = false;
    QTimer::singleShot(0, w, [&] {
        pressEscape(w->beforeField());
        // Taken right after the answer, during the run; the last check repeats it once the run has
        // ended.
        visibleAfterNo = w->isVisible();
    });
    w->previewButton()->click();
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages[0].text, "現在、処理中です。\r\n中断しますか？");
    EXPECT_TRUE(visibleAfterNo);
    EXPECT_TRUE(w->isVisible());
}

} // namespace
} // namespace kx
