#pragma once
// The flag word stored as "InitialStatus": switches of the program packed
// with the character-code mode, the search method and the font's style.

#include <cstdint>

namespace kx {

namespace status {
inline constexpr std::uint32_t kDefault = 0x0001E800;

inline constexpr std::uint32_t FontItalic = 0x1; // stored value only
inline constexpr std::uint32_t FontBold = 0x2;   // stored value only
inline constexpr std::uint32_t Maximized = 0x4;
inline constexpr std::uint32_t CharCodeField = 0x18;     // stored value only
inline constexpr std::uint32_t SearchMethodField = 0x60; // stored value only
inline constexpr std::uint32_t WindowFit = 0x80;
inline constexpr std::uint32_t OpenEditProhibited = 0x100;
inline constexpr std::uint32_t PatDirectExecute = 0x200;
inline constexpr std::uint32_t PatMakeShowSettings = 0x400;
inline constexpr std::uint32_t PatMakeLinkNames = 0x800;
inline constexpr std::uint32_t PatExeShowSettings = 0x1000;
inline constexpr std::uint32_t PatExeKeepTimeStamp = 0x2000;
inline constexpr std::uint32_t PatExeBackup = 0x4000;
inline constexpr std::uint32_t PatExeLinkTargetFolder = 0x8000;
inline constexpr std::uint32_t PatExeLinkBackupFolder = 0x10000;
inline constexpr std::uint32_t ShowMemoryAddress = 0x20000;
inline constexpr std::uint32_t AlwaysOnTop = 0x40000;

inline constexpr int kCharCodeShift = 3;
inline constexpr int kSearchMethodShift = 5;
// The bits that live elsewhere while the program runs (the font's style in
// the view font, the two fields in the mode and the method): clear in memory.
inline constexpr std::uint32_t kStoredOnly = FontItalic | FontBold | CharCodeField | SearchMethodField;
} // namespace status

struct StatusFlags {
    std::uint32_t value = status::kDefault;
    bool has(std::uint32_t bit) const { return (value & bit) != 0; }
    void set(std::uint32_t bit, bool on) { value = on ? (value | bit) : (value & ~bit); }
};

// The character-code mode a stored word names; the unused value 3 reads as
// Shift-JIS.
inline std::int32_t charCodeModeOf(std::uint32_t stored)
{
    std::int32_t mode = std::int32_t((stored & status::CharCodeField) >> status::kCharCodeShift);
    return mode == 3 ? 1 : mode;
}

inline std::int32_t searchMethodOf(std::uint32_t stored)
{
    return std::int32_t((stored & status::SearchMethodField) >> status::kSearchMethodShift);
}

// The word as the program keeps it in memory after start-up.
inline StatusFlags runningFlags(std::uint32_t stored) { return StatusFlags{stored & ~status::kStoredOnly}; }

} // namespace kx
