#pragma once
// Colours as the viewers keep them: Windows RGB values (red in the low
// byte), stored in settings and drawn by the canvas. Here, not with the
// canvas, so what only stores colours does not link the drawing.
#include <cstdint>

namespace platform {

using WinColor = std::uint32_t;  // 0x00BBGGRR

// Named colours the pictures use, as Windows RGB values.
namespace colors {
constexpr WinColor Black = 0x000000;
constexpr WinColor White = 0xFFFFFF;
constexpr WinColor Red = 0x0000FF;
constexpr WinColor Lime = 0x00FF00;
constexpr WinColor Blue = 0xFF0000;
constexpr WinColor Green = 0x008000;
constexpr WinColor Yellow = 0x00FFFF;
constexpr WinColor Fuchsia = 0xFF00FF;
constexpr WinColor Aqua = 0xFFFF00;
constexpr WinColor Teal = 0x808000;
}  // namespace colors

}  // namespace platform
