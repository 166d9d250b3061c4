// Music and effects: each source names its group, its voice carries it, and
// the mixer scales each group by its own gain (the player's volume settings).
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/register_types.h"
#include "engine/services/temp_dir.h"
#include "tests/engine/audio/wav_fixture.h"
#include "engine/scene/scene_reader.h"

namespace engine {
namespace {

// Every frame holds the same value, so an expected mix does not depend on the position in the
// clip. With one channel, the number of samples is the number of frames.
SoundClip constant_clip(float sample, size_t frames) {
  SoundClip clip;
  clip.sample_rate_hz = 8000;
  clip.channels = 1;
  clip.samples.assign(frames, sample);
  return clip;
}

struct GainCase {
  const char* name;
  float music, effects;  // the groups' gains
  float left;            // a frame of 0.4 music and 0.2 effects, mixed
};

TEST(MixerGroups, EachGroupsGainScalesItsVoices) {
  const SoundClip music = constant_clip(0.4f, 4), effect = constant_clip(0.2f, 4);
  // The left value is 0.4 times the music gain plus 0.2 times the effects gain, each gain held to
  // 0..1. Music at half gives 0.2 + 0.2 = 0.4; a gain of 3 counts as 1 and gives 0.6; -1 counts as
  // 0 and leaves 0.2.
  const GainCase cases[] = {
      {"both full", 1.f, 1.f, 0.6f},
      {"music at half", 0.5f, 1.f, 0.4f},
      {"effects off", 1.f, 0.f, 0.4f},
      {"both off", 0.f, 0.f, 0.f},
      {"a gain past full counts as full", 3.f, 1.f, 0.6f},
      {"a negative gain counts as silence", -1.f, 1.f, 0.2f},
  };
  for (const GainCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Voice> voices(2);
    voices[0].clip = &music;
    voices[0].group = AudioGroup::Music;
    voices[1].clip = &effect;  // effects: the default group
    GroupGains gains;
    gains.set(AudioGroup::Music, c.music);
    gains.set(AudioGroup::Effects, c.effects);
    // Four floats are two stereo frames, so each voice must stand at frame 2 afterwards, still
    // short of the clip's 4 frames.
    std::vector<float> out(4);
    mix(voices, false, out, gains);
    EXPECT_NEAR(out[0], c.left, 1e-6f);
    EXPECT_NEAR(out[1], c.left, 1e-6f) << "both ears";
    EXPECT_EQ(voices[0].frame, 2u) << "a silenced voice goes on playing, unheard";
  }
}

TEST(AudioGroups, ASourcesVoiceCarriesTheGroupItNames) {
  // The scene names its components by type, so the types are registered before it is read.
  register_engine_types();
  World world;
  Problems problems;
  read_scene(world, YAML::Load(R"(
objects:
  - {name: Theme, components: [{type: AudioSource, clip: tone, group: music}]}
  - {name: Siren, components: [{type: AudioSource, clip: tone}]}
)"),
             "groups.yaml", {}, problems);
  ASSERT_TRUE(problems.empty()) << problems.front().to_string();
  test_support::TempDir dir;
  test_support::write_wav(dir.path() / "tone.wav", 8000, 1, std::vector<int16_t>(800, 1000));
  SoundBank bank(8000);
  ASSERT_TRUE(bank.load_text("sound: {tone: {file: tone.wav}}", dir.path()).empty());
  // Only a playing source yields a voice. The checks below also count on the voices coming in the
  // order of the objects in the scene.
  for (const char* name : {"Theme", "Siren"}) world.find(name)->get_component<AudioSource>()->play();
  std::vector<Voice> voices;
  // No listener is passed; the groups do not depend on one.
  collect_voices(world, bank, nullptr, voices);
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].group, AudioGroup::Music);
  EXPECT_EQ(voices[1].group, AudioGroup::Effects) << "a source that names no group counts as an effect";
}

TEST(AudioGroups, AGroupThatIsNoneOfThemIsAContentProblem) {
  register_engine_types();
  World world;
  Problems problems;
  // Group names are case-sensitive: `Music` is refused although `music` is a group.
  read_scene(world, YAML::Load(R"(
objects:
  - {name: Theme, components: [{type: AudioSource, clip: tone, group: Music}]}
)"),
             "groups.yaml", {}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("group 'Music' is none of effects, music"), std::string::npos)
      << problems[0].message;
  // The bad value costs only the field. The source is still created and keeps the default group,
  // so the scene can load in spite of the reported problem.
  EXPECT_EQ(world.find("Theme")->get_component<AudioSource>()->audio_group(), AudioGroup::Effects);
}

}  // namespace
}  // namespace engine
