/*
 * Puts a Japanese locale into the environment just long enough for Qt to read it, restores the
 * variables, then sets Qt's default locale. It changes the environment of the whole process, so no
 * other thread may be reading it meanwhile.
 */
#include "platform/qt/japanese_locale.h"

#include <QLocale>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx {

void followJapaneseLocale()
{
    // The variables Qt looks at for the system locale, in its order.
    static const char* const kNames[] = {"LC_ALL",         "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES",
                                         "LC_MEASUREMENT", "LC_COLLATE", "LANG",    "LANGUAGE"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : kNames) {
        const char* value = std::getenv(name);
        // The value is copied because setenv may invalidate the pointer; unset is kept apart from
        // empty so that each comes back as it was.
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    unsetenv("LANGUAGE");
    (void)QLocale::system().name(); // read now, and kept
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

} // namespace kx
