#pragma once
// Decoding of sound files into SoundClips: WAV (any format SDL reads) and
// Ogg Vorbis, told apart by their first bytes. Channels beyond two are mixed
// down to stereo.
#include <filesystem>
#include <string>

#include "engine/audio/sound_clip.h"

namespace engine {

// Decodes `file` at `sample_rate_hz` (0: the file's own rate). False when it
// cannot be opened or decoded, with `error` saying why (the caller names the file).
bool decode_sound_file(const std::filesystem::path& file, int sample_rate_hz, SoundClip& out, std::string& error);

}  // namespace engine
