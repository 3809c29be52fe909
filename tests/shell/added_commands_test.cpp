// The replace and go-to commands' keys: in both tables, so that they work
// from the view and from the search box alike. (Their menu items are checked
// with the other items of our own.)

#include "editor/view_input.h"
#include "shell/command_ids.h"
#include "shell/command_table.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(AddedCommands, CtrlHAndCtrlGReachThemFromTheViewAndFromTheSearchBox)
{
    for (int table : {kViewAccelerators, kOtherAccelerators}) {
        EXPECT_EQ(acceleratorCommand(table, AcceleratorKey{'H', true, false, false}), cmd::Replace) << table;
        EXPECT_EQ(acceleratorCommand(table, AcceleratorKey{'G', true, false, false}), cmd::GoTo) << table;
        EXPECT_EQ(acceleratorCommand(table, AcceleratorKey{'H', true, true, false}), std::nullopt) << table;
    }
}

} // namespace
} // namespace kx
