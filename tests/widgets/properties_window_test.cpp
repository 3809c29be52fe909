/*
 * Exercises the properties window by opening it on a test editor's document and reading back what
 * its child widgets show. Widgets are looked up by Qt object name, so those names and the exact
 * Japanese strings are part of what is checked. The cases cover a file on disk, a document with no
 * path and a path with no file behind it, then reopening and closing. The window is reached
 * through free functions that report at most one open window, so each test has to leave none
 * behind for the next.
 */
#include "shell/qt/properties_window.h"

#include "fakes/temp_dir.h"
#include "fakes/test_editor.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kx {
namespace {

using test::settle;

struct PropertiesTest : ::testing::Test {
    test::TempDir dir;
    test::TestEditor t{false};
    QWidget owner;

    PropertiesTest()
    {
        owner.resize(600, 400);
        owner.show();
    }
    // This body runs before the members are destroyed, so a window still open is deleted while
    // owner and the editor it was opened on exist.
    ~PropertiesTest() override
    {
        if (PropertiesWindow* w = openPropertiesWindow())
            delete w;
    }

    static QString text(QWidget* w, const char* name)
    {
        if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)))
            return l->text();
        if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return e->text();
        return QStringLiteral("<none>");
    }
    // Null when no check box has that name.
    static QCheckBox* box(QWidget* w, const char* name) { return w->findChild<QCheckBox*>(QString::fromLatin1(name)); }
};

TEST_F(PropertiesTest, FileShowsItsFieldsAndBoxesThatClicksDoNotChange)
{
    std::string path = dir.write("locked.bin", "abcdefg");
    // Mode 0444 clears every write bit, which is what the checked readOnly box below reflects.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    t.ed.doc.path = path;
    PropertiesWindow* w = showPropertiesWindow(&owner, t.ed);
    settle();
    EXPECT_EQ(w->size(), QSize(418, 133));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("プロパティ"));
    EXPECT_EQ(text(w, "path"), QString::fromStdString(path));
    EXPECT_EQ(text(w, "size"), QStringLiteral("7 バイト"));
    EXPECT_NE(text(w, "modified"), QStringLiteral("-"));
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("icon"))->pixmap().isNull());
    QCheckBox* readOnly = box(w, "readOnly");
    ASSERT_TRUE(readOnly);
    EXPECT_TRUE(readOnly->isChecked());
    // The box must be enabled for the clicks below to mean anything, since a disabled one ignores
    // input anyway.
    EXPECT_TRUE(readOnly->isEnabled());
    EXPECT_FALSE(box(w, "hidden")->isChecked());
    // A check box acts on release after a press inside it, so both events are sent. The release
    // passes NoButton as the held buttons because that argument describes the state after the
    // event.
    auto mouseClick = [](QWidget* target) {
        QPointF at(target->rect().center());
        QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QApplication::sendEvent(target, &up);
    };
    mouseClick(readOnly);
    mouseClick(box(w, "archive"));
    QKeyEvent spaceDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(readOnly, &spaceDown);
    QApplication::sendEvent(readOnly, &spaceUp);
    EXPECT_TRUE(readOnly->isChecked());
    EXPECT_FALSE(box(w, "archive")->isChecked());
    EXPECT_EQ(QApplication::activeModalWidget(), w);
}

TEST_F(PropertiesTest, UntitledDocumentShowsNewWithItsLength)
{
    // No path is set, so the size can only come from the ten bytes held in the editor.
    t.setBytes(std::string(10, 'x'));
    PropertiesWindow* w = showPropertiesWindow(&owner, t.ed);
    settle();
    EXPECT_EQ(text(w, "path"), QStringLiteral("新規作成"));
    EXPECT_EQ(text(w, "size"), QStringLiteral("10 バイト"));
    for (const char* name : {"created", "modified", "accessed"})
        EXPECT_EQ(text(w, name), QStringLiteral("-")) << name;
    for (const char* name : {"readOnly", "hidden", "archive", "system"}) {
        EXPECT_FALSE(box(w, name)->isChecked()) << name;
        EXPECT_FALSE(box(w, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("icon"))->pixmap().isNull());
}

TEST_F(PropertiesTest, MissingFileShowsOnlyThePathAndOneLine)
{
    t.ed.doc.path = dir.file("gone.bin");
    PropertiesWindow* w = showPropertiesWindow(&owner, t.ed);
    settle();
    EXPECT_EQ(text(w, "path"), QString::fromStdString(t.ed.doc.path));
    EXPECT_EQ(text(w, "missing"), QStringLiteral("このファイルは存在しません。"));
    // The size field is left out altogether, not shown blank.
    EXPECT_EQ(text(w, "size"), QStringLiteral("<none>"));
    EXPECT_EQ(w->findChildren<QCheckBox*>().size(), 0);
}

TEST_F(PropertiesTest, SecondOpenDoesNothingAndClosingAllowsAnother)
{
    PropertiesWindow* first = showPropertiesWindow(&owner, t.ed);
    // Changing the path while the window is open shows that the second call neither builds a
    // window nor refreshes the first, which keeps its old text.
    t.ed.doc.path = dir.write("other.bin", "1");
    EXPECT_EQ(showPropertiesWindow(&owner, t.ed), first);
    EXPECT_EQ(text(first, "path"), QStringLiteral("新規作成"));
    first->close();
    settle();
    // Delivers pending deferred deletions directly instead of relying on the event loop to do so.
    // The first pointer must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openPropertiesWindow(), nullptr);
    PropertiesWindow* again = showPropertiesWindow(&owner, t.ed);
    EXPECT_EQ(text(again, "path"), QString::fromStdString(t.ed.doc.path));
}

TEST_F(PropertiesTest, EscapeClosesTheWindow)
{
    PropertiesWindow* w = showPropertiesWindow(&owner, t.ed);
    settle();
    // Pressed in the path field, which leaves Escape to its window.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->findChild<QLineEdit*>(QStringLiteral("path")), &press);
    // Visibility is read before the deferred deletion is delivered, while w still points to a live
    // window.
    EXPECT_FALSE(w->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openPropertiesWindow(), nullptr);
}

} // namespace
} // namespace kx
