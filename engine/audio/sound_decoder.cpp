/*
 * Chooses a decoder by the file's first four bytes, not by its extension. Both decoders pass their
 * raw samples to convert(), which copies them into the clip as float, so the raw buffer can be
 * freed right after. A failure returns false with the reason in `error`.
 */
#include "engine/audio/sound_decoder.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Converts interleaved samples of any SDL format, channel count and rate to
// float at `sample_rate_hz` (0: kept), mono kept mono, anything else stereo.
bool convert(const void* data, int bytes, SDL_AudioFormat format, int channels, int rate_hz, int sample_rate_hz,
             SoundClip& out, std::string& error) {
  if (channels < 1 || rate_hz <= 0) {
    error = "no channels or no sample rate";
    return false;
  }
  // The layout is set before the early return below, so an empty clip still has valid channels and
  // rate. Six channels become 2.
  out.channels = channels == 1 ? 1 : 2;
  out.sample_rate_hz = sample_rate_hz > 0 ? sample_rate_hz : rate_hz;
  out.samples.clear();
  if (bytes <= 0) return true;  // an empty clip
  // SDL_AudioCVT converts the whole clip in one pass (an SDL_AudioStream
  // keeps back the resampler's last block, cutting the end off a clip).
  SDL_AudioCVT cvt;
  // SDL returns 0 when the samples already have the wanted form, 1 when they must be converted and
  // a negative value on error.
  const int needed = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate_hz, AUDIO_F32SYS,
                                       static_cast<Uint8>(out.channels), out.sample_rate_hz);
  if (needed < 0) {
    error = std::string("cannot convert the samples: ") + SDL_GetError();
    return false;
  }
  // SDL converts in place, so the buffer needs room for the largest stage, len_mult times the
  // input. For example, 1000 bytes of 16-bit mono at an unchanged rate grow to 2000 bytes of
  // float.
  std::vector<Uint8> buffer(static_cast<size_t>(bytes) * static_cast<size_t>(needed ? cvt.len_mult : 1));
  std::memcpy(buffer.data(), data, static_cast<size_t>(bytes));
  int converted = bytes;
  if (needed) {
    cvt.buf = buffer.data();
    cvt.len = bytes;
    if (SDL_ConvertAudio(&cvt) != 0) {
      error = std::string("cannot convert the samples: ") + SDL_GetError();
      return false;
    }
    // The size really produced, which can be less than the buffer; taking the buffer's size would
    // add stray samples at the end of the clip.
    converted = cvt.len_cvt;
  }
  out.samples.resize(static_cast<size_t>(converted) / sizeof(float));
  std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(float));
  return true;
}

bool decode_wav(const fs::path& file, int sample_rate_hz, SoundClip& out, std::string& error) {
  SDL_AudioSpec layout{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &layout, &buffer, &bytes)) {
    error = std::string("not a readable WAV file: ") + SDL_GetError();
    return false;
  }
  const bool ok =
      convert(buffer, static_cast<int>(bytes), layout.format, layout.channels, layout.freq, sample_rate_hz, out, error);
  // Freed whether or not the conversion worked, hence the result kept in `ok`.
  SDL_FreeWAV(buffer);
  return ok;
}

bool decode_ogg(const fs::path& file, int sample_rate_hz, SoundClip& out, std::string& error) {
  int channels = 0, rate_hz = 0;
  short* samples = nullptr;
  const int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate_hz, &samples);
  if (frames < 0 || !samples) {
    error = "not a readable Ogg Vorbis file";
    return false;
  }
  // The decoder allocates with malloc, so the samples go back through free, on each way out.
  const std::unique_ptr<short, decltype(&std::free)> owned(samples, &std::free);
  // Frames count once for all channels: 1000 stereo frames are 1000 * 2 * 2 = 4000 bytes.
  const int bytes = frames * channels * static_cast<int>(sizeof(short));
  return convert(samples, bytes, AUDIO_S16SYS, channels, rate_hz, sample_rate_hz, out, error);
}

}  // namespace

bool decode_sound_file(const fs::path& file, int sample_rate_hz, SoundClip& out, std::string& error) {
  char magic[4] = {};
  std::ifstream in(file, std::ios::binary);
  // A file shorter than four bytes leaves zeros in `magic`, which match neither signature, so it
  // is refused as an unknown format.
  in.read(magic, sizeof magic);
  // Asked before close(), after which is_open() would be false even for a file that did open.
  const bool opened = static_cast<bool>(in.is_open());
  in.close();
  bool ok = false;
  if (!opened) error = "cannot be opened";
  else if (std::memcmp(magic, "RIFF", 4) == 0) ok = decode_wav(file, sample_rate_hz, out, error);
  else if (std::memcmp(magic, "OggS", 4) == 0) ok = decode_ogg(file, sample_rate_hz, out, error);
  else error = "neither a WAV nor an Ogg Vorbis file";
  return ok;
}

}  // namespace engine
