#include "platform/files.h"

#include "fakes/save_support.h"
#include "fakes/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kx {
namespace {

using test::TempDir;
using test::User;

constexpr uid_t kOwner = 1001, kOther = 1002;
constexpr gid_t kShared = 2000;

// An access ACL (the system.posix_acl_access value) granting `extraUser`
// read and write beside mode 0660's owner and group.
std::string aclGranting(uid_t extraUser)
{
    std::string v;
    auto u32 = [&](std::uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v += char(x >> (8 * i));
    };
    auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        v += char(tag);
        v += char(tag >> 8);
        v += char(perm);
        v += char(perm >> 8);
        u32(id);
    };
    u32(2);                     // version
    entry(0x01, 6, 0xFFFFFFFF); // owner
    entry(0x02, 6, extraUser);  // a named user
    entry(0x04, 6, 0xFFFFFFFF); // owning group
    entry(0x10, 6, 0xFFFFFFFF); // mask
    entry(0x20, 0, 0xFFFFFFFF); // others
    return v;
}

std::string attribute(const std::string& path, const char* name)
{
    char buf[256];
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    return n < 0 ? std::string() : std::string(buf, std::size_t(n));
}

// A save by someone else than the owner, or of something a new file would
// lose, leaves the file as its owner had it: owner, group, mode (setuid and
// setgid too), extended attributes, ACL.
TEST(SaveKeepsWhatTheOwnerHad, OwnerGroupModeAttributesAndAcl)
{
    if (!test::canSwitchUsers())
        GTEST_SKIP() << "the test cannot switch users";
    struct Case {
        const char* what;
        mode_t folderMode;
        gid_t folderGroup;
        mode_t fileMode;
        User saver;
        bool userAttribute;
        bool acl;
    } cases[] = {
        {"a group member saves in a group-writable folder",
         0775,
         kShared,
         0660,
         {kOther, kOther, {kShared}},
         false,
         false},
        {"another user saves in a sticky folder", 01777, 0, 0666, {kOther, kOther, {}}, false, false},
        {"root keeps setuid and setgid", 0755, 0, 06775, {}, false, false},
        {"the owner keeps setgid of a group it is in", 0775, kShared, 02775, {kOwner, kOwner, {kShared}}, false, false},
        {"root keeps an extended attribute", 0755, 0, 0644, {}, true, false},
        {"the owner keeps an extended attribute", 0775, kShared, 0644, {kOwner, kOwner, {kShared}}, true, false},
        {"root keeps an ACL", 0755, 0, 0660, {}, false, true},
        {"the owner keeps an ACL", 0775, kShared, 0660, {kOwner, kOwner, {kShared}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        const std::string folder = dir.file("shared");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.saver.uid == kOwner ? kOwner : 0, c.folderGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const std::string file = dir.write("shared/f.bin", "old bytes");
        ASSERT_EQ(::chown(file.c_str(), kOwner, kShared), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        if (c.userAttribute && ::setxattr(file.c_str(), "user.kestrix", "kept", 4, 0) != 0)
            GTEST_SKIP() << "no extended attributes here";
        const std::string acl = aclGranting(1003);
        if (c.acl && ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "no ACLs here";
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        const auto saved = test::runAs(c.saver, [&] { return test::save(file, "new bytes, longer"); });
        ASSERT_TRUE(saved.has_value()) << "the child could not become the user";
        EXPECT_TRUE(*saved);

        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(test::readFile(file), "new bytes, longer");
        EXPECT_EQ(after.st_uid, kOwner);
        EXPECT_EQ(after.st_gid, kShared);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        if (c.userAttribute) {
            EXPECT_EQ(attribute(file, "user.kestrix"), "kept");
        }
        if (c.acl) {
            EXPECT_EQ(attribute(file, "system.posix_acl_access"), acl);
        }
        EXPECT_EQ(test::namesIn(folder), std::vector<std::string>({"f.bin"})); // no copy or temporary left
    }
}

// A file we cannot hand everything on for is written in place: the same
// file, never a new one that another user's save would have made theirs.
TEST(SaveKeepsWhatTheOwnerHad, WhatCannotBeHandedOnIsSavedInPlace)
{
    if (!test::canSwitchUsers())
        GTEST_SKIP() << "the test cannot switch users";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string folder = dir.file("shared");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), 0, kShared), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
    const std::string file = dir.write("shared/f.bin", "old");
    ASSERT_EQ(::chown(file.c_str(), kOwner, kShared), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const auto saved = test::runAs({kOther, kOther, {kShared}}, [&] { return test::save(file, "new"); });
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(*saved);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // And the owner can still read and write it.
    const auto ownerReads = test::runAs(
        {kOwner, kOwner, {}}, [&] { return test::readFile(file) == "new" && ::access(file.c_str(), W_OK) == 0; });
    EXPECT_EQ(ownerReads, std::optional<bool>(true));
}

// A link planted by another user in a folder everyone writes to (as /tmp)
// is not followed by a save; a link of ours, or of the folder's owner, is.
TEST(SaveThroughALink, AForeignLinkInAStickyWorldWritableFolderIsRefused)
{
    if (!test::canSwitchUsers())
        GTEST_SKIP() << "the test cannot give a link another owner";
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky world-writable folder", 01777, 0, kOther, false},
        {"our own link there", 01777, kOther, 0, true},
        {"the folder owner's link there", 01777, kOther, kOther, true},
        {"another user's link in a folder that is not sticky", 0777, 0, kOther, true},
        {"another user's link in a sticky folder closed to others", 01755, 0, kOther, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string target = dir.write("mine/target.bin", "mine");
        const std::string open = dir.file("open");
        ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
        const std::string link = open + "/planted.bin";
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(open.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(open.c_str(), c.folderMode), 0);
        EXPECT_EQ(files::followsForeignLink(link), !c.followed);
        // The same link met on the way to a file below it.
        EXPECT_EQ(files::followsForeignLink(open + "/./planted.bin"), !c.followed);
        EXPECT_EQ(test::save(link, "written"), c.followed);
        EXPECT_EQ(test::readFile(target), c.followed ? "written" : "mine");
    }
}

// The kept copy of a file saved in place goes to the cache folder only when
// that folder is ours and closed to others.
TEST(SaveInPlace, TheCacheFolderIsUsedOnlyWhenItIsOursAlone)
{
    if (!test::canSwitchUsers())
        GTEST_SKIP() << "the test cannot switch users";
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
        bool used;
    } cases[] = {
        {"ours, closed to others", kNobody, 0700, true},
        {"another user's, open to us", 0, 0777, false},
        {"ours, but others may write in it", kNobody, 0733, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        test::CacheHome cacheHome(dir.file("cache"));
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        const std::string kept = dir.file("cache/Kestrix");
        ASSERT_TRUE(files::ensureFolderPath(kept));
        ASSERT_EQ(::chown(kept.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(kept.c_str(), c.mode), 0);
        // Its own folder takes no new file, so the copy has to go elsewhere.
        const std::string file = dir.write("docs/f.bin", "old");
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(dir.file("docs").c_str(), 0555), 0);
        const auto saved = test::runAs({kNobody, kNobody, {}}, [&] { return test::save(file, "new"); });
        EXPECT_TRUE(saved.has_value());
        if (c.used) {
            EXPECT_EQ(saved, std::optional<bool>(true));
            EXPECT_EQ(test::readFile(file), "new");
        } else {
            EXPECT_EQ(saved, std::optional<bool>(false));
            EXPECT_EQ(test::readFile(file), "old");
        }
        EXPECT_TRUE(test::namesIn(kept).empty());
    }
}

} // namespace
} // namespace kx
