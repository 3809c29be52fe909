/*
 * Finds an installed font family that covers Japanese and adds it behind a font that lacks it.
 * Fontconfig is asked first and its answer checked against Qt's font database, which also supplies
 * the candidates when that answer fails.
 */
#include "view/qt/japanese_fonts.h"

#include "view/qt/qt_view_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QStringList>

#ifdef KX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kx {

const char kNoJapaneseFontText[] =
    "日本語を表示できるフォントが見つかりません。\r\n"
    "日本語の文字が正しく表示されません。\r\n"
    "fonts-ipafont-gothic パッケージをインストールしてください。\r\n"
    "(sudo apt-get install fonts-ipafont-gothic)\r\n"
    "\r\n"
    // In English too: without the font the lines above show as empty boxes.
    "No font with Japanese characters is installed, so Japanese text cannot be shown.\r\n"
    "Please install the fonts-ipafont-gothic package.";

namespace {

std::optional<QString> fontconfigMatch(const char* query)
{
#ifdef KX_HAVE_FONTCONFIG
    if (!FcInit())
        return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pattern)
        return std::nullopt;
    // Fontconfig expects both substitutions before a match: they apply the configured aliases,
    // such as the one behind monospace, and fill in unset properties.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<QString> name;
    FcChar8* value = nullptr;
    // The string belongs to the match pattern, so it is copied into a QString before the pattern
    // is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        name = QString::fromUtf8(reinterpret_cast<const char*>(value));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return name;
#else
    (void)query;
    return std::nullopt;
#endif
}

} // namespace

bool familyHasJapanese(const QString& family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
}

std::optional<QString> installedJapaneseFamily(bool fixedPitch)
{
    // Fontconfig answers its best match even when it covers no Japanese.
    const std::optional<QString> matched = fontconfigMatch(fixedPitch ? "monospace:lang=ja" : "sans-serif:lang=ja");
    if (matched && familyHasJapanese(*matched) && (!fixedPitch || isFixedPitchFamily(*matched)))
        return matched;
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (fixedPitch)
        for (const QString& family : japanese)
            if (isFixedPitchFamily(family))
                return family;
    // When a fixed pitch was asked for but no Japanese family has one, a proportional family is
    // still better than missing characters.
    if (!japanese.isEmpty())
        return japanese.first();
    return std::nullopt;
}

QFont withJapaneseFallback(QFont font, bool fixedPitch)
{
    // QFontInfo tells which face is really used, which can differ from the family the font asks
    // for.
    if (familyHasJapanese(QFontInfo(font).family()))
        return font;
    const std::optional<QString> japanese = installedJapaneseFamily(fixedPitch);
    if (!japanese)
        return font;
    QStringList families = font.families();
    // The font's own family must head the list, so that the Japanese one serves only the
    // characters it lacks.
    if (families.isEmpty())
        families << font.family();
    families << *japanese;
    font.setFamilies(families);
    return font;
}

} // namespace kx
