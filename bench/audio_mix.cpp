// The software mixer (Google Benchmark): one second of 44.1 kHz stereo from
// 32 voices, mixed in device-sized blocks, the way the audio thread does it.
// Real time is 1 s per iteration; the figure is how small a share of it the
// mixing takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/mixer.h"

namespace {

constexpr int kRateHz = 44100;
constexpr size_t kBlockFrames = 1024;

void BM_MixOneSecond(benchmark::State& state) {
  const auto voice_count = static_cast<size_t>(state.range(0));
  // Clips of different lengths (0.3 s .. 3.4 s), mono and stereo, so voices
  // wrap and end at different points.
  std::vector<engine::SoundClip> clips(8);
  for (size_t c = 0; c < clips.size(); ++c) {
    engine::SoundClip& clip = clips[c];
    clip.sample_rate_hz = kRateHz;
    clip.channels = c % 2 == 0 ? 1 : 2;
    const size_t frames = static_cast<size_t>(kRateHz * (0.3 + 0.45 * static_cast<double>(c)));
    clip.samples.resize(frames * static_cast<size_t>(clip.channels));
    for (size_t i = 0; i < clip.samples.size(); ++i)
      clip.samples[i] = 0.5f * std::sin(0.01f * static_cast<float>(i * (c + 1)));
  }
  std::vector<engine::Voice> voices(voice_count);
  for (size_t v = 0; v < voice_count; ++v) {
    voices[v].clip = &clips[v % clips.size()];
    voices[v].loop = v % 4 != 0;
    voices[v].gain = {0.1f, 0.08f};
  }
  std::vector<float> block(2 * kBlockFrames);
  for (auto _ : state) {
    for (engine::Voice& v : voices) {
      v.frame = 0;
      v.ended = false;
    }
    for (size_t done = 0; done < static_cast<size_t>(kRateHz); done += kBlockFrames) {
      engine::mix(voices, false, block);
      benchmark::DoNotOptimize(block.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRateHz * static_cast<int64_t>(voice_count));
}
BENCHMARK(BM_MixOneSecond)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
