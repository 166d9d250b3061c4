#pragma once
// Game controllers: SDL's numbers for their axes and buttons, which the
// window hands on in PlatformEvents; checked against SDL's own values where
// the window is built.
#include <cstdint>

namespace engine::pad {

inline constexpr uint8_t kLeftX = 0;
inline constexpr uint8_t kLeftY = 1;
inline constexpr uint8_t kRightX = 2;
inline constexpr uint8_t kRightY = 3;
inline constexpr uint8_t kTriggerLeft = 4;
inline constexpr uint8_t kTriggerRight = 5;

inline constexpr uint8_t kButtonA = 0;
inline constexpr uint8_t kButtonB = 1;
inline constexpr uint8_t kButtonX = 2;
inline constexpr uint8_t kButtonY = 3;
inline constexpr uint8_t kButtonStart = 6;
inline constexpr uint8_t kDpadUp = 11;
inline constexpr uint8_t kDpadDown = 12;
inline constexpr uint8_t kDpadLeft = 13;
inline constexpr uint8_t kDpadRight = 14;

}  // namespace engine::pad
