#pragma once
// Japanese text needs a font with Japanese glyphs. A font without them (a
// chosen face, or the desktop's interface font when the IPA fonts are
// missing) gets an installed Japanese face as its fallback, chosen through
// fontconfig with the Japanese language, so that Han characters take their
// Japanese forms; with no Japanese face installed at all the user is told
// once which package to install.

#include <QFont>
#include <QString>

#include <optional>

namespace kx {

// Said once when no installed font has Japanese glyphs.
extern const char kNoJapaneseFontText[];

// Whether the family, as the font database knows it, covers Japanese.
bool familyHasJapanese(const QString& family);

// An installed family that covers Japanese: fontconfig's match for
// "monospace:lang=ja" (fixed pitch asked) or "sans-serif:lang=ja", else any
// Japanese family of the database (fixed-pitch ones first when asked);
// nothing when none is installed.
std::optional<QString> installedJapaneseFamily(bool fixedPitch);

// The font itself when the face it resolves to covers Japanese; otherwise
// the same font with an installed Japanese family behind its own ones.
QFont withJapaneseFallback(QFont font, bool fixedPitch);

} // namespace kx
