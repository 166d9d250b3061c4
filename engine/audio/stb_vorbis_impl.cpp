// stb_vorbis' implementation, compiled once for the sound decoder. It defines
// short macros of its own, so it stays alone in this file.
#include <stb/stb_vorbis.h>
