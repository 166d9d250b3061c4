/*
 * Turns SDL keycodes into the game's lower-case key names, and stops the build if the constants in
 * keys.h drift from SDL's.
 */
#include "engine/platform/keys.h"

#include <SDL.h>

namespace engine::keys {

static_assert(kScancodeMask == SDLK_SCANCODE_MASK);
static_assert(kReturn == SDLK_RETURN && kEscape == SDLK_ESCAPE && kSpace == SDLK_SPACE);
static_assert(kA == SDLK_a && kD == SDLK_d && kS == SDLK_s && kW == SDLK_w);
static_assert(kF1 == SDLK_F1 && kF11 == SDLK_F11);
static_assert(kRight == SDLK_RIGHT && kLeft == SDLK_LEFT && kDown == SDLK_DOWN && kUp == SDLK_UP);
static_assert(kLeftShift == SDLK_LSHIFT && kRightShift == SDLK_RSHIFT);
static_assert(kKeypadEnter == SDLK_KP_ENTER);

std::string name_of(int32_t keycode) {
  // SDL_GetKeyName is a table lookup: it needs no initialised video system.
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
  // Only ASCII capitals change, so "Left Shift" becomes "left shift"; digits, signs and the bytes
  // of other letters stay as SDL gave them.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace engine::keys
