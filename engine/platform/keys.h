#pragma once
// Keys by SDL keycode and the names the game reads them by: SDL's key names
// in lower case ("w", "space", "left shift", "up"), the names input
// timelines and world.input() use.
#include <cstdint>
#include <string>

namespace engine::keys {

// SDL keycodes of the keys the engine itself handles; checked against SDL's
// own values where the window is built.
inline constexpr int32_t kScancodeMask = 1 << 30;
inline constexpr int32_t kReturn = '\r';
inline constexpr int32_t kEscape = 27;
inline constexpr int32_t kSpace = ' ';
inline constexpr int32_t kA = 'a';
inline constexpr int32_t kD = 'd';
inline constexpr int32_t kS = 's';
inline constexpr int32_t kW = 'w';
inline constexpr int32_t kF1 = kScancodeMask | 58;
inline constexpr int32_t kF11 = kScancodeMask | 68;
inline constexpr int32_t kRight = kScancodeMask | 79;
inline constexpr int32_t kLeft = kScancodeMask | 80;
inline constexpr int32_t kDown = kScancodeMask | 81;
inline constexpr int32_t kUp = kScancodeMask | 82;
inline constexpr int32_t kKeypadEnter = kScancodeMask | 88;
inline constexpr int32_t kLeftShift = kScancodeMask | 225;
inline constexpr int32_t kRightShift = kScancodeMask | 229;

// The game's name of a key: SDL's name for it in lower case; empty for a
// keycode SDL has no name for.
std::string name_of(int32_t keycode);

}  // namespace engine::keys
