/*
 * Covers the step from a world's playing sources to voices, and the audio output that does this as
 * a system of the world. The fixture writes two WAV files, loads them into a bank and adds a
 * camera as listener; each test then creates sources, plays them and looks at the collected
 * voices. Collecting also writes the length of the decoded clip back to its source. The device
 * tests choose an SDL driver through the environment before they open the output.
 */
#include "engine/audio/audio_output.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/audio/audio_source.h"
#include "engine/register_types.h"
#include "engine/render/camera.h"
#include "engine/services/temp_dir.h"
#include "wav_fixture.h"

namespace engine {
namespace {

using test_support::TempDir;
using test_support::write_file;

// A world with a camera at the origin looking along +z, and a bank of two
// clips: "beep" (0.5 s) and "hum" (2 s), both at 8 kHz.
class CollectVoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    // The pause is static and so shared by every test in the process; it is cleared here so that
    // an earlier test cannot hold these sources.
    AudioSource::set_global_pause(false);
    std::filesystem::create_directories(dir.path() / "assets");
    // 4000 samples at 8000 Hz make 0.5 s; the 16000 of the next file make 2 s.
    test_support::write_wav(dir.path() / "assets" / "beep.wav", 8000, 1, std::vector<int16_t>(4000, 1000));
    test_support::write_wav(dir.path() / "assets" / "hum.wav", 8000, 1, std::vector<int16_t>(16000, 1000));
    const Problems problems = bank.load_text("sound: {beep: {file: beep.wav}, hum: {file: hum.wav}, unfiled: {}}",
                                             dir.path() / "assets");
    for (const Problem& p : problems) ADD_FAILURE() << p.to_string();
    camera = &world.create_object("Camera").add_component<Camera>();
  }

  // The source is returned without being played, so that a test can set its fields first or leave
  // it silent.
  AudioSource& source(const char* name, const char* clip, const Vec3& at = Vec3(0.f)) {
    GameObject& o = world.create_object(name);
    o.set_position(at);
    AudioSource& s = o.add_component<AudioSource>();
    s.clip.name = clip;
    return s;
  }

  // The active camera is looked up on each call, which lets a test move it or switch it off
  // between two calls.
  std::vector<Voice> collect() {
    std::vector<Voice> voices;
    collect_voices(world, bank, Camera::active_object(world), voices);
    return voices;
  }

  TempDir dir;
  // The bank runs at the rate of the files, so the clips need no resampling and keep their exact
  // lengths.
  SoundBank bank{8000};
  World world;
  Camera* camera = nullptr;
};

TEST_F(CollectVoicesTest, OnlyPlayingSourcesWithAKnownClipAreHeard) {
  AudioSource& playing = source("Playing", "beep");
  source("Stopped", "beep");
  AudioSource& unfiled = source("Unfiled", "unfiled");
  AudioSource& hidden = source("Hidden", "hum");
  playing.play();
  unfiled.play();
  hidden.play();
  // It is hidden only after `play()`, so what is tested is a source that was playing and not one
  // that refused to start.
  hidden.game_object().set_active(false);
  const std::vector<Voice> voices = collect();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, bank.find("beep"));
  EXPECT_EQ(voices[0].play_count, 1u);
}

TEST_F(CollectVoicesTest, ASourceTakesItsLengthFromTheDecodedClip) {
  AudioSource& beep = source("Beep", "beep");
  beep.length_s = 30.f;  // what the content says; the clip knows better
  beep.play();
  // Called only for its side effect: `length_s` goes from the 30 set above to the clip's 0.5.
  // Without that, the source would still be playing after 0.6 s.
  collect();
  EXPECT_FLOAT_EQ(beep.length_s, 0.5f);
  world.run_for(0.6f);
  EXPECT_FALSE(beep.is_playing());
}

TEST_F(CollectVoicesTest, PlayingAgainIsANewVoiceOfTheSameSource) {
  AudioSource& beep = source("Beep", "beep");
  beep.play();
  const Voice first = collect().at(0);
  beep.play();
  const Voice second = collect().at(0);
  EXPECT_EQ(first.source_id, second.source_id);
  // The source id stays and the play count moves on. That difference is what tells a restart from
  // a sound that simply continues.
  EXPECT_NE(first.play_count, second.play_count);
  source("Other", "beep").play();
  const std::vector<Voice> both = collect();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NE(both[0].source_id, both[1].source_id);
}

TEST_F(CollectVoicesTest, VolumeAndDistanceSetTheGain) {
  // Flat and Far stand at the same place and differ only in `spatial`, so their different gains
  // come from that flag alone.
  AudioSource& flat = source("Flat", "hum", {0.f, 0.f, 50.f});
  AudioSource& near = source("Near", "hum", {0.f, 0.f, 1.f});
  AudioSource& far = source("Far", "hum", {0.f, 0.f, 50.f});
  for (AudioSource* s : {&flat, &near, &far}) {
    s->volume = 0.5f;
    s->play();
  }
  near.spatial = far.spatial = true;
  const std::vector<Voice> voices = collect();
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_FLOAT_EQ(voices[0].gain.left, 0.5f);  // not spatial: heard flat wherever it is
  EXPECT_FLOAT_EQ(voices[1].gain.left, 0.5f);  // within the reference distance
  // At distance 50 the gain is below a tenth of the volume of 0.5, yet not zero.
  EXPECT_LT(voices[2].gain.left, 0.05f);
  EXPECT_GT(voices[2].gain.left, 0.f);

  // The listener follows the active camera.
  camera->game_object().set_position({0.f, 0.f, 49.f});
  // From z = 49 the far source is 1 away, the distance at which the near one was heard at full
  // volume.
  EXPECT_FLOAT_EQ(collect()[2].gain.left, 0.5f);

  // No camera: nothing to hear from, so spatial sources are heard flat.
  camera->game_object().set_active(false);
  EXPECT_FLOAT_EQ(collect()[2].gain.left, 0.5f);
}

// The device, on SDL's drivers that need no sound card.
TEST(AudioOutputDevice, OpensOnTheDummyDriverAndPlays) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "assets");
  test_support::write_wav(dir.path() / "assets" / "beep.wav", 22050, 1, std::vector<int16_t>(2205, 1000));
  // `open()` is given the data directory and finds the catalogue under `assets` in it, so the
  // files must be there first.
  write_file(dir.path() / "assets" / "assets.yaml", "sound: {beep: {file: beep.wav}}\n");
  register_engine_types();
  World world;
  AudioOutput audio(world.log(), &Camera::active_object);
  ASSERT_TRUE(audio.open(dir.path())) << world.log().lines().back();
  ASSERT_NE(audio.bank().find("beep"), nullptr);
  EXPECT_EQ(audio.bank().sample_rate_hz(), audio.bank().find("beep")->sample_rate_hz);
  world.add_system(&audio);
  AudioSource& beep = world.create_object("Beep").add_component<AudioSource>();
  beep.clip.name = "beep";
  beep.play();
  world.run_for(0.05f);
  // The world's frames run the output, which collects the voices and so sets the length: 2205
  // samples at 22050 Hz are 0.1 s. The tolerance leaves room for resampling to the device's rate.
  EXPECT_NEAR(beep.length_s, 0.1f, 0.005f);
  // The world holds a pointer to `audio`, which is destroyed first because it is declared later.
  // It is taken out while both still exist.
  world.remove_system(&audio);
  audio.close();
}

TEST(AudioOutputDevice, WithoutADeviceItLogsOneLineAndStaysSilent) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TempDir dir;
  World world;
  AudioOutput audio(world.log(), &Camera::active_object);
  EXPECT_FALSE(audio.open(dir.path()));
  ASSERT_EQ(world.log().lines().size(), 1u);
  // `rfind` with position 0 matches only at the start of the line. The reason in the brackets is
  // left open, since it depends on SDL.
  EXPECT_EQ(world.log().lines()[0].rfind("audio: no sound device (", 0), 0u) << world.log().lines()[0];
  EXPECT_EQ(audio.bank().size(), 0u);
}

}  // namespace
}  // namespace engine
