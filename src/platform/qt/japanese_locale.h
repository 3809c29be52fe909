#pragma once
// Qt's own dialogs follow a Japanese locale (the file dialogs' dates and
// sizes among them) whatever the environment says, as the rest of the
// interface is Japanese.

namespace kx {

// Called before the application object is made: Qt reads the system locale
// from the environment once, here; the environment is then as it was, so the
// C library and the programs started from here keep the user's settings.
void followJapaneseLocale();

} // namespace kx
