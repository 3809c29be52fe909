/*
 * Loads the compiled-in pictures on first use and keeps each in a function-local static, so later
 * calls return the same object. Each loader registers the resources first, since any of the three
 * may be the first one called. Pixmaps need the GUI application to exist before that first call.
 */
#include "platform/qt/artwork.h"

#include <QIcon>
#include <QPixmap>

// Resources in a static library are registered by hand.
static void initArtworkResources() { Q_INIT_RESOURCE(kestrix_artwork); }

namespace kx {

const QPixmap& toolbarBitmap()
{
    static const QPixmap bitmap = [] {
        initArtworkResources();
        return QPixmap(QStringLiteral(":/kestrix/toolbar.png"));
    }();
    return bitmap;
}

const QPixmap& charCodeBitmap()
{
    static const QPixmap bitmap = [] {
        initArtworkResources();
        return QPixmap(QStringLiteral(":/kestrix/charcodes.png"));
    }();
    return bitmap;
}

const char* programIconResource(int size)
{
    switch (size) {
    case 16: return ":/kestrix/icon-16.png";
    case 32: return ":/kestrix/icon-32.png";
    case 48: return ":/kestrix/icon-48.png";
    case 64: return ":/kestrix/icon-64.png";
    case 128: return ":/kestrix/icon-128.png";
    // Any size without a picture of its own gets the 256 one, so a new entry in kProgramIconSizes
    // needs a case here too.
    default: return ":/kestrix/icon-256.png";
    }
}

const QIcon& programIcon()
{
    static const QIcon icon = [] {
        initArtworkResources();
        QIcon made;
        for (int size : kProgramIconSizes)
            made.addFile(QString::fromLatin1(programIconResource(size)), QSize(size, size));
        return made;
    }();
    return icon;
}

} // namespace kx
