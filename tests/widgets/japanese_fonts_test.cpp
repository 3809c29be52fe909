/*
 * Checks how a font is given a second family for Japanese text when its own face has none, and
 * that this addition stays out of the stored settings. The first test goes through faces with and
 * without Japanese, the second takes a view font to a QFont and back, and the third looks at the
 * default face. The results depend on the fonts installed on the machine.
 */
#include "view/qt/japanese_fonts.h"

#include "view/qt/qt_view_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace kx {
namespace {

// A face the machine has that covers no Japanese (the tests' set-up installs
// the IPA fonts beside it).
const QString kLatinMono = QStringLiteral("DejaVu Sans Mono");

TEST(JapaneseFonts, AFaceWithoutJapaneseGetsAnInstalledJapaneseFaceBehindIt)
{
    // These facts about the installed fonts are asserted first, because the table below means
    // nothing if one of them does not hold.
    ASSERT_TRUE(QFontDatabase::hasFamily(kLatinMono));
    ASSERT_FALSE(familyHasJapanese(kLatinMono));
    ASSERT_TRUE(familyHasJapanese(QStringLiteral("IPAGothic")));
    struct Case {
        QString family;
        bool fixedPitch;
        bool fallbackAdded;
    };
    for (const Case& c :
         {Case{QStringLiteral("IPAGothic"), true, false}, Case{QStringLiteral("IPAPGothic"), false, false},
          Case{kLatinMono, true, true}, Case{QStringLiteral("DejaVu Sans"), false, true}}) {
        const QFont font = withJapaneseFallback(QFont(c.family), c.fixedPitch);
        const QStringList families = font.families();
        ASSERT_FALSE(families.isEmpty()) << c.family.toStdString();
        EXPECT_EQ(families.first(), c.family); // the chosen face stays first
        // A face that already covers Japanese keeps a list of one, so no needless fallback is
        // added.
        EXPECT_EQ(families.size(), c.fallbackAdded ? 2 : 1) << c.family.toStdString();
        if (c.fallbackAdded) {
            EXPECT_TRUE(familyHasJapanese(families.last())) << families.last().toStdString();
            // The view's cells need fixed pitch; the interface takes any face.
            EXPECT_TRUE(!c.fixedPitch || isFixedPitchFamily(families.last())) << families.last().toStdString();
        }
    }
}

TEST(JapaneseFonts, TheViewFontFallsBackWithoutChangingTheStoredFace)
{
    ViewFont d;
    d.faceName = kLatinMono.toStdString();
    d.height = -16;
    const QFont font = makeViewQFont(d);
    ASSERT_EQ(font.families().size(), 2);
    EXPECT_TRUE(familyHasJapanese(font.families().last()));
    // Going back from the QFont must take the first family. Taking the fallback would replace the
    // user's chosen face in the settings.
    EXPECT_EQ(viewFontFromQFont(font, d).faceName, d.faceName);
}

TEST(JapaneseFonts, TheDefaultViewFaceIsAFixedPitchJapaneseOne)
{
    const QString family = systemJapaneseFixedFamily();
    EXPECT_TRUE(familyHasJapanese(family)) << family.toStdString();
    EXPECT_TRUE(isFixedPitchFamily(family)) << family.toStdString();
}

} // namespace
} // namespace kx
