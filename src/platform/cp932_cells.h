#pragma once
// Code page 932 cells to UTF-8 as the character column walks them: a lead
// byte and the cell after it are one character; where the code page has none
// for the pair, each cell stands alone, so no cell is lost. The tables are
// made once, on first use.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kx::cp932 {

// A character's UTF-8 bytes packed low byte first, its length in the top
// byte (0: no character), so that each costs one four-byte copy.
using Utf8Char = std::uint32_t;

inline std::uint32_t lengthOf(Utf8Char c) { return c >> 24; }

// The UTF-8 form of every single byte (a lead byte alone and a byte without
// a character give ".") and of every lead and second byte pair that the code
// page has a character for.
struct Utf8Tables {
    std::array<Utf8Char, 256> single{};
    std::array<Utf8Char, 65536> pair{};
    Utf8Tables();
};

// For the dump list's rows, where no cell is 0: what one step of the walk
// gives, a character or the cells of a pair the code page has no character
// for, as up to seven bytes with the length in the top byte. Single bytes
// come first, then one row of 256 for each lead byte, so that the table
// stays small enough to be read at cache speed.
inline constexpr int kLeadBytes = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

struct StepTables {
    std::array<std::uint32_t, 256> leadRow{}; // where a lead byte's row begins
    std::array<std::uint64_t, 256 * (1 + kLeadBytes)> step{};
    explicit StepTables(const Utf8Tables& t);
};

const Utf8Tables& utf8Tables();
const StepTables& stepTables();

// Where the walk over eight cells begins its steps, given which of them
// hold lead bytes and whether the first begins one: bits 0-7 the starts,
// bit 8 whether the cell after the eight begins a step.
struct StartTable {
    std::uint16_t next[2][256];
    constexpr StartTable() : next{}
    {
        for (int first = 0; first < 2; ++first)
            for (int leads = 0; leads < 256; ++leads) {
                bool start = first;
                std::uint16_t bits = 0;
                for (int k = 0; k < 8; ++k) {
                    if (start)
                        bits |= std::uint16_t(1 << k);
                    start = !(start && (leads >> k & 1));
                }
                next[first][leads] = std::uint16_t(bits | (start ? 0x100 : 0));
            }
    }
};
inline constexpr StartTable kStepStarts;

// A row's character cells: sixteen and the overflow cell.
inline constexpr int kRowCells = 17;

// The 17 cells of a dump row (none 0) to UTF-8, walked as the view walks
// them. Every cell is one eight-byte copy of what it gives (nothing when it
// is the second half of a step), so the loop has no branch on the bytes;
// out needs seven bytes to spare after the text. The lookup alone answers
// the length and leaves each cell's copy in `used`.
std::size_t lookUpRowCells(const StepTables& t, const std::uint8_t* cell, std::uint64_t (&used)[kRowCells]);
std::size_t convertRowCells(const StepTables& t, const std::uint8_t* cell, char* out);

// Converts n cells walked as the view walks them (a lead byte followed by 0
// stands alone). Counts only when out is null; answers the UTF-8 length.
std::size_t convertCells(const Utf8Tables& t, const std::uint8_t* cell, std::size_t n, char* out);

} // namespace kx::cp932
