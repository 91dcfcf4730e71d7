#pragma once
// The class library's named colours that the layouts use, as 0xRRGGBB.

#include <cstdint>

namespace ui {

inline constexpr uint32_t ButtonFace = 0xF0F0F0;
inline constexpr uint32_t White = 0xFFFFFF;
inline constexpr uint32_t Black = 0x000000;
inline constexpr uint32_t Blue = 0x0000FF;
inline constexpr uint32_t Lime = 0x00FF00;
inline constexpr uint32_t Silver = 0xC0C0C0;
inline constexpr uint32_t MedGray = 0xA0A0A4;

}  // namespace ui
