#pragma once
// The description of the hex view's font, as it is stored in the settings
// and edited by the font command. The fields keep the meaning of a Windows
// font description, so stored values read the same.

#include <cstdint>
#include <string>

namespace kx {

struct ViewFont {
    std::int32_t height = 0; // logical units; 0 lets the platform choose
    std::int32_t width = 0;
    std::int32_t weight = 400;
    bool italic = false;
    std::uint8_t charSet = 128;     // Shift-JIS
    std::uint8_t outPrecision = 1;  // string precision
    std::uint8_t clipPrecision = 2; // stroke precision
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0x31; // fixed pitch, modern family
    std::string faceName;               // "" means the system's fixed-pitch Japanese font

    bool bold() const { return weight >= 700; }
};

} // namespace kx
