#pragma once
// What a sound counts as for the player's volume settings: music, or the
// effects (everything else). The mixer scales each group's voices by its
// own gain (mixer.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

enum class AudioGroup : uint8_t { Effects = 0, Music = 1 };
inline constexpr size_t kAudioGroupCount = 2;

// The group a source's `group` field names ("effects", "music"); false when it names none.
inline bool audio_group_named(std::string_view name, AudioGroup& group) {
  if (name == "effects") group = AudioGroup::Effects;
  else if (name == "music") group = AudioGroup::Music;
  else return false;
  return true;
}

// A gain per group, each 0..1, over the voices' own volume.
struct GroupGains {
  std::array<float, kAudioGroupCount> gain{1.f, 1.f};

  float of(AudioGroup group) const { return gain[static_cast<size_t>(group)]; }
  void set(AudioGroup group, float value) { gain[static_cast<size_t>(group)] = value; }
  friend bool operator==(const GroupGains&, const GroupGains&) = default;
};

}  // namespace engine
