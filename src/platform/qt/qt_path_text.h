#pragma once
// Paths in Qt's text: shown in a field and read back with their bytes kept,
// also where a name is not valid UTF-8.

#include <QString>

#include <string>
#include <string_view>

namespace kx {

QString pathText(std::string_view bytes);
std::string textPath(const QString& text);

} // namespace kx
