/*
 * Ends the next-level overlay by calling Next on the shared outcome handler, whose instance must
 * be set by then.
 */
#include "game/progress/loadingonnext.h"

#include "game/hud/kx_ui_handler.h"

namespace game {

void Loadingonnext::off() { KX_Ui_Handler::instance->Next(); }

}  // namespace game
