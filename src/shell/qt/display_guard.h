#pragma once
// Qt ends the program with abort() when no platform can be started (no
// display to connect to). While the guard lives, that fatal message is
// turned into a plain sentence and exit status 1; Qt's warnings of the same
// attempt are held back and said after all when the start succeeds.

#include <QtGlobal>

namespace kx {

class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

} // namespace kx
