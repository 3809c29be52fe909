// Widget tests run real Qt widgets. Without a display (CI, and ctest's test
// discovery, which runs without the test environment) they use Qt's
// offscreen platform.

#include "platform/qt/japanese_locale.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The desktop's MIME types and Kestrix's own, as an installation has them.
    setenv("XDG_DATA_DIRS", KX_TEST_DATA_DIRS, 1);
    // A locale that is not Japanese, which Qt's dialogs then do not follow,
    // as the program starts.
    setenv("LC_ALL", "C.UTF-8", 0);
    kx::followJapaneseLocale();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
