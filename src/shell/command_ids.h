#pragma once
// Menu command identifiers and toolbar button indexes, as the menus,
// accelerators and settings know them.

namespace kx::cmd {

inline constexpr int New = 40001;
inline constexpr int SaveAs = 40002;
inline constexpr int Exit = 40003;
inline constexpr int Open = 40004;
inline constexpr int Save = 40005;
inline constexpr int Undo = 40006;
inline constexpr int Redo = 40007;
inline constexpr int Cut = 40008;
inline constexpr int Copy = 40009;
inline constexpr int Paste = 40010;
inline constexpr int SearchMethod = 40011; // the search method's drop-down button
inline constexpr int FindNext = 40012;
inline constexpr int FindPrevious = 40013;
inline constexpr int CharCode = 40014; // the character code's drop-down button
inline constexpr int FindFromTop = 40015;
inline constexpr int Delete = 40016;
inline constexpr int CharCodeAscii = 40017;
inline constexpr int CharCodeShiftJis = 40018;
inline constexpr int CharCodeUnicode = 40019;
inline constexpr int EditProhibit = 40020;
inline constexpr int CopyString = 40021;
inline constexpr int CopyHexSequence = 40022;
inline constexpr int CopyDumpList = 40023;
inline constexpr int CopySourceArray = 40024;
inline constexpr int SelectAll = 40025;
inline constexpr int Properties = 40026;
inline constexpr int SearchMethodString = 40027;
inline constexpr int SearchMethodExactCase = 40028;
inline constexpr int SearchMethodData = 40029;
inline constexpr int SearchMethodJump = 40030;
inline constexpr int Font = 40031;
inline constexpr int WindowFit = 40032;
inline constexpr int OpenEditProhibited = 40033;
inline constexpr int PatDirectExecute = 40034;
inline constexpr int DesktopEntry = 40035;
inline constexpr int Reload = 40036;
inline constexpr int PatchCreate = 40037;
inline constexpr int PatchApply = 40038;
inline constexpr int DeleteSettings = 40039;
inline constexpr int ShowMemoryAddress = 40040;
inline constexpr int AlwaysOnTop = 40041;
// The recent files, slot 0 the most recent.
inline constexpr int RecentFile1 = 40042;
inline constexpr int RecentFile2 = 40043;
inline constexpr int RecentFile3 = 40044;
inline constexpr int RecentFile4 = 40045;
inline constexpr int FocusSearchBox = 40046;
inline constexpr int AboutBuild = 40047;
inline constexpr int AboutNotice = 40048;
inline constexpr int AboutContact = 40049;
// Commands of our own, outside the ranges above.
inline constexpr int Checksums = 40120;
inline constexpr int ShowInspector = 40121;
inline constexpr int InspectorOnLeft = 40122;
inline constexpr int InspectorBigEndian = 40123;
inline constexpr int Replace = 40210; // the replace window
inline constexpr int GoTo = 40211;    // the go-to dialog
// Character codes beyond the three of the code page, at the end of the
// 文字コード pop-up.
inline constexpr int CharCodeUtf8 = 40090;
inline constexpr int CharCodeEucJp = 40091;
// The command that chooses a character-code mode (0 ... 4), and the mode a
// command chooses (-1 for any other command).
constexpr int charCodeCommand(int mode) { return mode <= 2 ? CharCodeAscii + mode : CharCodeUtf8 + (mode - 3); }
constexpr int charCodeModeOfCommand(int command)
{
    if (command >= CharCodeAscii && command <= CharCodeUnicode)
        return command - CharCodeAscii;
    if (command >= CharCodeUtf8 && command <= CharCodeEucJp)
        return 3 + command - CharCodeUtf8;
    return -1;
}
// The search box, whose list choice arrives as a command of its own.
inline constexpr int SearchBoxControl = 1005;

} // namespace kx::cmd

namespace kx::button {

inline constexpr int Undo = 2;
inline constexpr int Redo = 3;
inline constexpr int Cut = 4;
inline constexpr int Copy = 5;
inline constexpr int Paste = 6;
inline constexpr int SearchMethod = 7;
inline constexpr int FindNext = 8;
inline constexpr int FindPrevious = 9;
inline constexpr int CharCode = 10;

} // namespace kx::button
