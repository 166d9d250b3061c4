#pragma once
// The game in a window: rescuehero without --headless.
#include "app/options.h"

namespace app {

// Opens the window, starts the game in it and runs frames until the window
// closes, --seconds have passed or the game quits. Returns the exit status:
// 2 when no window can be opened (with one line on stderr suggesting
// --headless), or when the game cannot start.
int run_windowed(Options options);

}  // namespace app
