/*
 * Makes the program's desktop entry in temporary folders and checks the written files, the
 * messages shown and the quoting of the program's path. Each run asks first, writes the entry and
 * icons below the given data folder on a yes, and ends with a message of success or failure.
 * Prompt answers are queued in the order the messages appear, so a test that makes the entry twice
 * must also queue one for the message in between. The entry is also run through
 * desktop-file-validate, which has to be installed.
 */
#include "shell/desktop_entry.h"

#include "fakes/temp_dir.h"
#include "fakes/test_editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>

namespace kx {
namespace {

using test::TestEditor;

// The question names where the entry shows on Linux, not another system's
// folder.
const char* const kQuestion =
    "アプリケーションメニューと「別のアプリケーションで開く」の一覧にKestrixを追加します。\r\nよろしいですか？";

// Gives the value of the first line that starts with the key. The newline in front keeps a key
// from matching inside a longer one, such as Name in GenericName, and means that a key on the very
// first line is not found.
std::string line(const std::string& text, const std::string& key)
{
    std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos)
        return "<missing>";
    // Steps over the newline, the key and the equals sign: for Exec, 4 + 2 characters.
    at += key.size() + 2;
    return text.substr(at, text.find('\n', at) - at);
}

// desktop-file-validate's verdict and what it said.
int validate(const std::string& path, std::string& output)
{
    // The single quotes protect spaces in the path, but the path itself must not hold a single
    // quote. Errors are joined to the output so that both are read from the one pipe.
    std::string command = "desktop-file-validate '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = ::pclose(pipe);
    // A tool that ended by a signal gives -1, as does a pipe that could not be opened. If the tool
    // is not installed, the shell's own status of 127 comes back.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopEntry, ExecArgumentIsQuotedAndEscapedOnlyWhereNeeded)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // Two layers of escaping meet here. Quoting puts a backslash before $, " and \, and the file's
    // string format then doubles each backslash: a$b is written with two backslashes, and a single
    // backslash becomes four. A percent sign is doubled because it starts a field code, but needs
    // no quotes; a space or an apostrophe needs quotes only.
    for (Case c :
         {Case{"/usr/bin/kestrix", "/usr/bin/kestrix"}, Case{"/opt/my tools/kestrix", "\"/opt/my tools/kestrix\""},
          Case{"/opt/100%/kestrix", "/opt/100%%/kestrix"}, Case{"/opt/a$b/kestrix", "\"/opt/a\\\\$b/kestrix\""},
          Case{"/opt/q\"x/k", "\"/opt/q\\\\\"x/k\""}, Case{"/opt/back\\slash/k", "\"/opt/back\\\\\\\\slash/k\""},
          Case{"/opt/it's/k", "\"/opt/it's/k\""}})
        EXPECT_EQ(execArgument(c.path), c.expected) << c.path;
}

TEST(DesktopEntry, YesWritesAValidEntryAndTheIcons)
{
    test::TempDir dir;
    TestEditor t;
    t.prompts.answers = {Answer::Yes};
    // The space in the folder's name makes the Exec line need its quotes.
    std::string exe = dir.path() + "/my programs/kestrix";
    makeDesktopEntry(t.ed, exe, dir.file("data"), {{16, "png16"}, {48, "png48"}});
    ASSERT_EQ(t.prompts.messages.size(), 2u);
    EXPECT_EQ(t.prompts.messages[0].text, kQuestion);
    // The second button is the default, so pressing Enter without reading means no.
    EXPECT_EQ(t.prompts.messages[0].style, unsigned(MbYesNo | MbIconInformation | MbDefButton2));
    EXPECT_EQ(t.prompts.messages[1].text, "ショートカットを作成しました。");
    EXPECT_EQ(t.prompts.messages[1].style, unsigned(MbOk | MbIconInformation));

    std::string entry = dir.read("data/applications/Kestrix.desktop");
    // Searching backwards from position 0 can match only at the start, so this tests how the text
    // begins.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(line(entry, "Exec"), "\"" + exe + "\" %f");
    EXPECT_EQ(line(entry, "Name"), "Kestrix");
    EXPECT_EQ(line(entry, "Type"), "Application");
    EXPECT_EQ(line(entry, "Icon"), "kestrix");
    EXPECT_NE(line(entry, "MimeType").find("application/octet-stream;"), std::string::npos);
    EXPECT_NE(line(entry, "Comment"), "<missing>");
    EXPECT_EQ(dir.read("data/icons/hicolor/16x16/apps/kestrix.png"), "png16");
    EXPECT_EQ(dir.read("data/icons/hicolor/48x48/apps/kestrix.png"), "png48");

    std::string said;
    EXPECT_EQ(validate(dir.file("data/applications/Kestrix.desktop"), said), 0) << said;
    // Warnings leave the exit status at 0, so the output has to be empty as well.
    EXPECT_EQ(said, "");
}

TEST(DesktopEntry, MakingItAgainReplacesTheFirstForTheProgramsNewPlace)
{
    test::TempDir dir;
    TestEditor t;
    // One answer for each message in turn: the first question, its success message, and the second
    // question.
    t.prompts.answers = {Answer::Yes, Answer::Ok, Answer::Yes};
    makeDesktopEntry(t.ed, "/old/place/kestrix", dir.path(), {});
    makeDesktopEntry(t.ed, "/new/place/kestrix", dir.path(), {});
    std::string entry = dir.read("applications/Kestrix.desktop");
    EXPECT_EQ(line(entry, "Exec"), "/new/place/kestrix %f");
    EXPECT_EQ(entry.find("/old/"), std::string::npos);
    EXPECT_EQ(t.prompts.texts().back(), "ショートカットを作成しました。");
}

TEST(DesktopEntry, NoWritesNothing)
{
    test::TempDir dir;
    TestEditor t;
    t.prompts.answers = {Answer::No};
    makeDesktopEntry(t.ed, "/usr/bin/kestrix", dir.path(), {{16, "x"}});
    EXPECT_EQ(t.prompts.messages.size(), 1u);
    struct stat st {};
    // A stat that fails shows that not even the folders were made.
    EXPECT_NE(::stat(dir.file("applications").c_str(), &st), 0);
    EXPECT_NE(::stat(dir.file("icons").c_str(), &st), 0);
}

TEST(DesktopEntry, UnwritableFolderGivesTheFailureMessageAndNoFolderEndsSilently)
{
    test::TempDir dir;
    // A plain file in the folder's place makes the writing fail even for a user whom permissions
    // would not stop.
    dir.write("applications", "a file where the folder should be");
    TestEditor t;
    t.prompts.answers = {Answer::Yes, Answer::Ok, Answer::Yes};
    makeDesktopEntry(t.ed, "/usr/bin/kestrix", dir.path(), {});
    ASSERT_EQ(t.prompts.messages.size(), 2u);
    EXPECT_EQ(t.prompts.messages[1].text, "ショートカットの作成に失敗しました。");
    EXPECT_EQ(t.prompts.messages[1].style, unsigned(MbOk | MbIconWarning));
    EXPECT_EQ(dir.read("applications"), "a file where the folder should be");

    makeDesktopEntry(t.ed, "/usr/bin/kestrix", "", {});
    // Only the question is added, the third message; with no data folder a yes leads to neither
    // success nor failure.
    EXPECT_EQ(t.prompts.messages.size(), 3u);
}

TEST(DesktopEntry, DataHomeFollowsTheEnvironment)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is set, because the pointer from getenv may no longer hold the
    // old value afterwards.
    std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(defaultDataHome(), "/somewhere/data");
    setenv("XDG_DATA_HOME", "relative/data", 1); // ignored, as the base directory rules say
    // Needs HOME to be set, since a null pointer cannot become a string.
    EXPECT_EQ(defaultDataHome(), std::string(std::getenv("HOME")) + "/.local/share");
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace kx
