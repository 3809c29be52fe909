#include "fakes/scripted_patch_host.h"
#include "fakes/temp_dir.h"
#include "patch/patch_maker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

// A patch file name that is a link planted by another user in a sticky
// folder everyone writes to is not followed: the patch is not made and the
// file the link names keeps its bytes.
TEST(PatchFileThroughALink, AForeignLinkInAFolderOpenToAllIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the test cannot give a link another owner";
    for (bool foreign : {true, false}) {
        SCOPED_TRACE(foreign ? "another user's link" : "our own link");
        test::TempDir dir;
        dir.write("old.bin", "abc");
        dir.write("new.bin", "abd");
        const std::string target = dir.write("mine/precious.txt", "mine");
        const std::string open = dir.file("open");
        ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
        const std::string link = open + "/fix.pat";
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        if (foreign) {
            ASSERT_EQ(::lchown(link.c_str(), 1002, 1002), 0);
        }
        ASSERT_EQ(::chmod(open.c_str(), 01777), 0);

        test::ScriptedPatchHost host;
        MakeRequest r;
        r.mode = MakeMode::Create;
        r.beforePath = dir.file("old.bin");
        r.after.path = dir.file("new.bin");
        r.patchPath = link;
        if (foreign) {
            EXPECT_EQ(makePatch(host, r), PatchOutcome::Failed);
            EXPECT_EQ(host.texts(), std::vector<std::string>{link + "\r\nこのファイルが作成できません。"});
            EXPECT_EQ(test::readFile(target), "mine");
        } else {
            EXPECT_EQ(makePatch(host, r), PatchOutcome::Completed);
            EXPECT_EQ(test::readFile(target).rfind("*== TARGET_FILE", 0), 0u);
        }
    }
}

} // namespace
} // namespace kx
