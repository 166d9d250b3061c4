/*
 * Checks the playing state and the clock of a source without a device or decoded clips, so a
 * length is known only where a test sets `length_s`. Playing starts the clock at zero and the
 * world's frames move it on in real time. The end of a clip that does not loop, a stop, or the
 * loss of the object's or component's live state ends the play. The global pause is static, so the
 * fixture clears it around each test.
 */
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/scene/scene_reader.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    AudioSource::set_global_pause(false);
    object = &world.create_object("Siren");
    source = &object->add_component<AudioSource>();
  }
  // Also runs when a test fails halfway, so a pause that was set does not reach tests in other
  // files of the same program.
  void TearDown() override { AudioSource::set_global_pause(false); }

  World world;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayAndStop) {
  EXPECT_FALSE(source->is_playing());
  source->play();
  EXPECT_TRUE(source->is_playing());
  world.run_for(0.5f);
  EXPECT_TRUE(source->is_playing());
  EXPECT_NEAR(source->time_s(), 0.5f, 1e-3f);
  source->play();  // again: from the start
  EXPECT_EQ(source->time_s(), 0.f);
  source->stop();
  EXPECT_FALSE(source->is_playing());
  world.run_for(0.5f);
  EXPECT_FALSE(source->is_playing());
}

struct LengthCase {
  const char* name;
  float length_s;
  bool loop;
  float run_s;
  bool playing;
  float time_s;  // checked while playing
};

TEST_F(AudioSourceTest, AClipOfKnownLengthEndsOrWraps) {
  // A length of 0 means unknown: the source neither ends nor wraps, and its clock runs on to 100 s
  // even when looping. With a length of 1 s, a loop after 2.5 s has wrapped twice and stands at
  // 0.5.
  const LengthCase cases[] = {
      {"before the end", 1.f, false, 0.9f, true, 0.9f},
      {"past the end", 1.f, false, 1.1f, false, 0.f},
      {"looping past the end", 1.f, true, 2.5f, true, 0.5f},
      {"unknown length, not looping", 0.f, false, 100.f, true, 100.f},
      {"unknown length, looping", 0.f, true, 100.f, true, 100.f},
  };
  for (const LengthCase& c : cases) {
    // Each case gets its own world, so no source or clock is left from the case before; the
    // fixture's source is not used.
    World w;
    AudioSource& s = w.create_object("Music").add_component<AudioSource>();
    s.length_s = c.length_s;
    s.loop = c.loop;
    s.play();
    w.run_for(c.run_s, kFrame);
    EXPECT_EQ(s.is_playing(), c.playing) << c.name;
    if (c.playing) {
      // The tolerance is a little more than one step of 1/60 s, about 0.017, since the run is made
      // of whole frames.
      EXPECT_NEAR(s.time_s(), c.time_s, 0.02f) << c.name;
    }
  }
}

TEST_F(AudioSourceTest, PlaysInRealTimeWhateverTheTimeScale) {
  source->play();
  // At scale 0 the clock still gains the full second, and at scale 2 it gains one more and not
  // two, so it reads 2 and not 3.
  world.set_time_scale(0.f);
  world.run_for(1.f);
  EXPECT_NEAR(source->time_s(), 1.f, 1e-3f);
  world.set_time_scale(2.f);
  world.run_for(1.f);
  EXPECT_NEAR(source->time_s(), 2.f, 1e-3f);
}

TEST_F(AudioSourceTest, HidingTheObjectStopsIt) {
  source->play();
  object->set_active(false);
  EXPECT_FALSE(source->is_playing());
  object->set_active(true);
  // Being shown again does not resume the sound; a stopped source needs a new `play()` or the
  // flag.
  EXPECT_FALSE(source->is_playing());  // not play_on_enable
}

TEST_F(AudioSourceTest, DisablingTheComponentStopsIt) {
  source->play();
  source->set_enabled(false);
  EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourceTest, PlayOnEnableStartsEachTimeItBecomesLive) {
  source->play_on_enable = true;
  // The source was already live when the flag was set, so the object is switched off and on to
  // make it become live again.
  object->set_active(false);
  object->set_active(true);
  EXPECT_TRUE(source->is_playing());
  world.run_for(0.5f);
  source->set_enabled(false);
  source->set_enabled(true);
  EXPECT_TRUE(source->is_playing());
  // Half a second had been played before, so zero shows a restart and not a continuation.
  EXPECT_EQ(source->time_s(), 0.f);
}

TEST_F(AudioSourceTest, PlayOnANonLiveSourceDoesNothing) {
  object->set_active(false);
  source->play();
  EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourceTest, TheGlobalPauseHoldsEverySource) {
  source->length_s = 1.f;
  source->play();
  world.run_for(0.5f);
  AudioSource::set_global_pause(true);
  EXPECT_TRUE(AudioSource::global_pause());
  // Two seconds are more than the whole clip, so a clock that still ran would have ended it. It
  // stays at 0.5 instead, and the 0.6 s after the pause take it to 1.1, past the end.
  world.run_for(2.f);
  EXPECT_TRUE(source->is_playing());
  EXPECT_NEAR(source->time_s(), 0.5f, 1e-3f);
  AudioSource::set_global_pause(false);
  world.run_for(0.6f);
  EXPECT_FALSE(source->is_playing());
}

// No frame is run here: the source has to be playing as soon as `read_scene` returns.
TEST_F(AudioSourceTest, ASceneSourceWithPlayOnEnablePlaysFromTheLoad) {
  World w;
  Problems problems;
  read_scene(w, YAML::Load(R"(
objects:
  - name: Audios
    components:
      - {type: AudioSource, clip: city_theme, loop: true, volume: 0.5, play_on_enable: true, length_s: 30}
  - name: Click
    components:
      - {type: AudioSource, clip: click}
)"),
             "audio_test.yaml", {}, problems);
  for (const Problem& p : problems) ADD_FAILURE() << p.to_string();
  const AudioSource* music = w.find("Audios")->get_component<AudioSource>();
  EXPECT_TRUE(music->is_playing());
  EXPECT_EQ(music->clip.name, "city_theme");
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->volume, 0.5f);
  EXPECT_FALSE(w.find("Click")->get_component<AudioSource>()->is_playing());
}

}  // namespace
}  // namespace engine
