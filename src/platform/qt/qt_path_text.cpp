/*
 * Carries paths between QString and bytes by handing the UTF-16 units straight to pathToText and
 * textToPath, lone surrogates included.
 */
#include "platform/qt/qt_path_text.h"

#include "platform/path_text.h"

namespace kx {

QString pathText(std::string_view bytes)
{
    const std::u16string text = pathToText(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::string textPath(const QString& text)
{
    return textToPath(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

} // namespace kx
