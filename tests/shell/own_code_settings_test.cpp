// UTF-8 and EUC-JP survive a restart in a value of their own, while the
// flag word's two bits keep holding a code every reader of the word knows;
// files written without that value read exactly as before.

#include "core/char_code_mode.h"
#include "fakes/test_editor.h"
#include "platform/settings_file.h"
#include "shell/recent_files.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx {
namespace {

using test::TempDir;
using test::TestEditor;

std::int32_t modeAfterRestart(SettingsStore& store)
{
    TestEditor t(false);
    RecentFiles recent;
    std::vector<std::string> history;
    readCreationSettings(store, t.ed, history, recent);
    return t.ed.view.charCodeMode;
}

void save(SettingsStore& store, std::int32_t mode)
{
    TestEditor t(false);
    t.ed.view.charCodeMode = mode;
    RecentFiles recent;
    ASSERT_TRUE(saveSettings(store, t.ed, WindowRect{0, 0, 10, 10}, {}, recent));
}

std::optional<SettingsValue> stored(SettingsStore& store, const char* name)
{
    auto key = store.openKey();
    return key ? key->query(name) : std::nullopt;
}

TEST(OwnCodeSettings, EveryCodeSurvivesARestartAndTheWordHoldsAKnownOne)
{
    const struct {
        std::int32_t mode;
        std::uint32_t bits; // the word's character-code field
        bool ownValue;
    } cases[] = {
        {CharCodeAscii, 0, false}, {CharCodeShiftJis, 1, false}, {CharCodeUnicode, 2, false},
        {CharCodeUtf8, 1, true},   {CharCodeEucJp, 1, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        SettingsFile store(dir.file("Tarnwick"));
        save(store, c.mode);
        const auto word = stored(store, "InitialStatus");
        ASSERT_TRUE(word) << c.mode;
        EXPECT_EQ((word->dword >> 3) & 3u, c.bits) << c.mode;
        const auto own = stored(store, "CharacterCode");
        EXPECT_EQ(own.has_value(), c.ownValue) << c.mode;
        if (own) {
            EXPECT_EQ(*own, SettingsValue::ofDword(std::uint32_t(c.mode)));
        }
        EXPECT_EQ(modeAfterRestart(store), c.mode);
    }
}

TEST(OwnCodeSettings, ChoosingAKnownCodeAgainDropsTheValue)
{
    TempDir dir;
    SettingsFile store(dir.file("Tarnwick"));
    save(store, CharCodeEucJp);
    save(store, CharCodeUnicode);
    EXPECT_FALSE(stored(store, "CharacterCode"));
    EXPECT_EQ(modeAfterRestart(store), CharCodeUnicode);
}

// A file as it was written before there were codes of their own, and files
// whose word another program changed while the value stayed: the word wins
// wherever it no longer holds the Shift-JIS the value was stored with.
TEST(OwnCodeSettings, FilesWithoutTheValueOrWithAChangedWordReadByTheWord)
{
    const struct {
        const char* lines;
        std::int32_t mode;
    } cases[] = {
        {"\"InitialStatus\"=dword:0001e800\n", CharCodeAscii},
        {"\"InitialStatus\"=dword:0001e808\n", CharCodeShiftJis},
        {"\"InitialStatus\"=dword:0001e810\n", CharCodeUnicode},
        {"\"InitialStatus\"=dword:0001e818\n", CharCodeShiftJis},
        {"\"InitialStatus\"=dword:0001e808\n\"CharacterCode\"=dword:00000003\n", CharCodeUtf8},
        {"\"InitialStatus\"=dword:0001e818\n\"CharacterCode\"=dword:00000004\n", CharCodeEucJp},
        {"\"InitialStatus\"=dword:0001e800\n\"CharacterCode\"=dword:00000003\n", CharCodeAscii},
        {"\"InitialStatus\"=dword:0001e810\n\"CharacterCode\"=dword:00000004\n", CharCodeUnicode},
        {"\"InitialStatus\"=dword:0001e808\n\"CharacterCode\"=dword:00000002\n", CharCodeShiftJis},
        {"\"InitialStatus\"=dword:0001e808\n\"CharacterCode\"=dword:00000007\n", CharCodeShiftJis},
        {"\"InitialStatus\"=dword:0001e808\n\"CharacterCode\"=\"3\"\n", CharCodeShiftJis},
        {"\"CharacterCode\"=dword:00000003\n", CharCodeShiftJis},
    };
    for (const auto& c : cases) {
        TempDir dir;
        SettingsFile store(dir.file("Tarnwick"));
        std::filesystem::create_directories(store.folder());
        dir.write("Tarnwick/Kestrix.conf", std::string("[Software\\Tarnwick\\Kestrix]\n") + c.lines);
        EXPECT_EQ(modeAfterRestart(store), c.mode) << c.lines;
    }
}

} // namespace
} // namespace kx
