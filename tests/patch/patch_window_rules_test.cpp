/*
 * Pins the rules behind the patch windows as plain functions, with no window involved: which
 * buttons are enabled, which folders and names are derived from a chosen path, which area a drop
 * point hits and how pasted text is cleaned. Results depend on the arguments alone, except for
 * patchRunMemory, which is shared by the whole process. The linked folder rules chain: the output
 * of linkedFolderOf is the input of linkedBackupFolder.
 */
#include "patch/patch_window_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kx {
namespace {

TEST(PatchWindowRules, CreationButtonsFollowTheFilledNames)
{
    struct Case {
        const char* before;
        bool fromDocument;
        const char* after;
        const char* patch;
        CreationButtons want;
    };
    // Both results need a before name and an after source, which is either the after name or the
    // document. The first result needs the patch name as well, so a, b and an empty patch give
    // false and true.
    const Case cases[] = {
        {"a", false, "b", "p", {true, true}},
        {"a", false, "b", "", {false, true}},
        {"a", false, "", "p", {false, false}},
        {"a", true, "", "p", {true, true}}, // the document stands in for the after name
        {"a", true, "", "", {false, true}},
        {"", true, "b", "p", {false, false}},
        {"", false, "b", "p", {false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(creationButtons(c.before, c.fromDocument, c.after, c.patch), c.want)
            << c.before << "|" << c.fromDocument << "|" << c.after << "|" << c.patch;
}

TEST(PatchWindowRules, ApplicationButtonsNeedSourceTargetAndBackupWhenAsked)
{
    struct Case {
        bool direct;
        const char* patch;
        const char* text;
        const char* target;
        bool backup;
        const char* backupFolder;
        bool want;
    };
    // The direct flag picks the source that counts: the text when it is set, the patch file name
    // when it is not. The backup folder matters only while backup is ticked, and an empty target
    // disables the buttons in either mode.
    const Case cases[] = {
        {false, "x.pat", "", "/t", true, "/b", true},
        {false, "x.pat", "", "/t", true, "", false}, // ticking backup with an empty field
        {false, "x.pat", "", "/t", false, "", true},
        {false, "", "text", "/t", false, "", false}, // the box does not count outside its mode
        {true, "x.pat", "", "/t", false, "", false}, // nor the field inside it
        {true, "", "text", "/t", false, "", true},
        {false, "x.pat", "", "", false, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applicationButtonsEnabled(c.direct, c.patch, c.text, c.target, c.backup, c.backupFolder), c.want)
            << c.direct << "|" << c.patch << "|" << c.text << "|" << c.target << "|" << c.backup;
}

TEST(PatchWindowRules, LinkedFoldersKeepTheRootAndAddBackupOnce)
{
    // The folder is what stands before the last slash, except that the root keeps its slash, and a
    // name without a slash gives an empty folder.
    EXPECT_EQ(linkedFolderOf("/fix/app.pat"), "/fix");
    EXPECT_EQ(linkedFolderOf("/app.pat"), "/");
    EXPECT_EQ(linkedFolderOf("/"), "/");
    EXPECT_EQ(linkedFolderOf("/data/old"), "/data");    // a dropped folder gives its container
    EXPECT_EQ(linkedFolderOf("/fix/a\\b.pat"), "/fix"); // a backslash is part of the name
    EXPECT_EQ(linkedFolderOf("app.pat"), "");

    EXPECT_EQ(linkedBackupFolder("/fix"), "/fix/backup");
    EXPECT_EQ(linkedBackupFolder("/"), "/backup");
    // A slash already at the end is not doubled, but a trailing backslash is no separator and
    // still gets one.
    EXPECT_EQ(linkedBackupFolder("/fix/"), "/fix/backup");
    EXPECT_EQ(linkedBackupFolder("/fix\\"), "/fix\\/backup");
    EXPECT_EQ(linkedBackupFolder(linkedFolderOf("/fix/app.pat")), "/fix/backup");
}

TEST(PatchWindowRules, LinkedPatchNameReplacesOnlyTheNamesExtension)
{
    // The extension starts at the last dot after the last slash. The dot in old.dir is therefore
    // left alone, archive.tar.gz loses only gz, and .profile counts as all extension and becomes
    // .pat.
    const std::pair<const char*, const char*> cases[] = {
        {"/work/app.exe", "/work/app.pat"},
        {"/old.dir/readme", "/old.dir/readme.pat"},
        {"/old.dir/a\\b", "/old.dir/a\\b.pat"},
        {"/work/archive.tar.gz", "/work/archive.tar.pat"},
        {"/work/.profile", "/work/.pat"},
        {"/work/app.", "/work/app.pat"},
        {"app", "app.pat"},
        {"/ファイル.bin", "/ファイル.pat"},
    };
    for (const auto& [before, want] : cases)
        EXPECT_EQ(linkedPatchName(before), want) << before;
}

TEST(PatchWindowRules, DropAreasAreTheTargetAndBackupRectanglesElseThePatch)
{
    struct Case {
        int x, y;
        DropArea want;
    };
    // The points sit on and just outside the edges. Target spans x 14 to 353 and y 77 to 118, both
    // ends included; Backup spans x 24 to 343 and ends at y 199. A point in neither rectangle
    // falls to Patch, however far out it is.
    const Case cases[] = {
        {14, 77, DropArea::Target},  {353, 118, DropArea::Target}, {13, 77, DropArea::Patch},
        {354, 100, DropArea::Patch}, {100, 76, DropArea::Patch},   {100, 119, DropArea::Patch},
        {24, 180, DropArea::Backup}, {343, 199, DropArea::Backup}, {23, 190, DropArea::Patch},
        {344, 190, DropArea::Patch}, {100, 200, DropArea::Patch},  {100, 49, DropArea::Patch},
        {400, 100, DropArea::Patch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applicationDropArea(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(PatchWindowRules, PastedLineEndsBecomeCrLf)
{
    // CR LF counts as one line end, but LF CR counts as two, so the text between d and e becomes
    // two CR LF pairs.
    EXPECT_EQ(normalizeDirectInputPaste("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
    EXPECT_EQ(normalizeDirectInputPaste("\r"), "\r\n");
    EXPECT_EQ(normalizeDirectInputPaste(""), "");
}

TEST(PatchWindowRules, PasteIsCutAtTheLimitOnCharacterBoundaries)
{
    const std::string exact(kDirectInputPasteLimit, 'x');
    EXPECT_EQ(normalizeDirectInputPaste(exact), exact);
    EXPECT_EQ(normalizeDirectInputPaste(exact + "yz"), exact);

    // Lone LFs double in length: the limit counts the bytes produced.
    const std::string lines(20000, '\n');
    // The 20000 LFs would grow to 40000 bytes. The cut falls between a CR and its LF, so the limit
    // keeps characters whole but not line ends.
    const std::string got = normalizeDirectInputPaste(lines);
    ASSERT_EQ(got.size(), kDirectInputPasteLimit);
    EXPECT_EQ(got.substr(0, 4), "\r\n\r\n");
    EXPECT_EQ(got.back(), '\r');

    // A three-byte character across the limit is left out whole.
    const std::string wide = std::string(kDirectInputPasteLimit - 1, 'x') + "あ";
    EXPECT_EQ(normalizeDirectInputPaste(wide), std::string(kDirectInputPasteLimit - 1, 'x'));
    // Here the three bytes end exactly at the limit, so the character stays and only the z is
    // dropped.
    const std::string fits = std::string(kDirectInputPasteLimit - 3, 'x') + "あ" + "z";
    EXPECT_EQ(normalizeDirectInputPaste(fits), std::string(kDirectInputPasteLimit - 3, 'x') + "あ");
}

TEST(PatchWindowRules, RunMemoryStartsEmptyWithTheDocumentAsAfterSource)
{
    const PatchRunMemory fresh;
    EXPECT_TRUE(fresh.creation.before.empty() && fresh.creation.after.empty() && fresh.creation.patch.empty());
    EXPECT_TRUE(fresh.creation.afterFromDocument);
    EXPECT_TRUE(fresh.application.patch.empty() && fresh.application.target.empty());
    EXPECT_FALSE(fresh.application.directInput);

    // The second argument is the document's size: one byte is enough, but a remembered choice of a
    // file wins over any size.
    EXPECT_TRUE(openingAfterFromDocument(fresh.creation, 1));
    EXPECT_FALSE(openingAfterFromDocument(fresh.creation, 0)); // an empty document cannot be chosen
    CreationMemory fileChosen;
    fileChosen.afterFromDocument = false;
    EXPECT_FALSE(openingAfterFromDocument(fileChosen, 100));

    // The program's own memory is one object for the whole run.
    patchRunMemory().creation.before = "/kept";
    // A second call must see what the first one wrote. The memory is reset afterwards so that
    // later tests in this process start from the defaults.
    EXPECT_EQ(patchRunMemory().creation.before, "/kept");
    patchRunMemory() = PatchRunMemory{};
}

} // namespace
} // namespace kx
