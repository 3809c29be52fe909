/*
 * Looks for an installed Japanese family first: without one it warns and leaves the font alone,
 * otherwise it adds the fallback to the current application font. QApplication must already exist.
 */
#include "shell/qt/interface_font.h"

#include "platform/prompts.h"
#include "platform/qt/qt_prompts.h"
#include "view/qt/japanese_fonts.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace kx {

void ensureJapaneseInterfaceFont()
{
    if (!installedJapaneseFamily(false)) {
        // One line on standard error: the message's line breaks become spaces.
        std::string line;
        // Dropping '\r' turns a "\r\n" pair into one space, not two.
        for (const char* c = kNoJapaneseFontText; *c; ++c)
            if (*c != '\r')
                line += *c == '\n' ? ' ' : *c;
        std::fprintf(stderr, "kestrix: %s\n", line.c_str());
        QtPrompts().messageBox(kNoJapaneseFontText, MbOk | MbIconWarning, Owner::MainWindow);
        return;
    }
    QApplication::setFont(withJapaneseFallback(QApplication::font(), false));
}

} // namespace kx
