/*
 * Builds the whole file in memory, a 44-byte header and then the samples as little-endian bytes,
 * and writes it out in one call.
 */
#pragma once
// Writes small PCM WAV files for the audio tests: 16-bit samples, any rate
// and channel count.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

// Samples go out in the order given, so for stereo the caller interleaves left and right.
inline void write_wav(const std::filesystem::path& file, int rate_hz, int channels,
                      const std::vector<int16_t>& samples) {
  std::string bytes;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
  const auto block = static_cast<uint32_t>(channels * 2);
  bytes += "RIFF";
  // The RIFF size leaves out the first 8 bytes: 100 samples make 200 data bytes and a value of
  // 236.
  u32(36 + data_bytes);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint32_t>(channels));
  u32(static_cast<uint32_t>(rate_hz));
  // Bytes per second: 44100 Hz stereo has 4-byte blocks, so 176400.
  u32(static_cast<uint32_t>(rate_hz) * block);
  u16(block);
  u16(16);
  bytes += "data";
  u32(data_bytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_support
