/*
 * Checks `carry_over`, which builds the list of voices to play from the list playing now and the
 * one that is to follow. A voice that matches a playing one in source, play count and clip takes
 * over its frame and ended flag, and the others start at frame 0. The result follows the order of
 * the new list and is cut off at the limit passed in.
 */
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

Voice voice(uint64_t source, uint32_t play, const SoundClip* clip, size_t frame = 0, bool ended = false) {
  Voice v;
  v.source_id = source;
  v.play_count = play;
  v.clip = clip;
  v.frame = frame;
  v.ended = ended;
  return v;
}

struct CarryCase {
  const char* name;
  Voice next;
  size_t frame;
  bool ended;
};

TEST(AudioHandOver, AVoiceThatGoesOnKeepsItsPlaceAndAnyOtherStartsOver) {
  // The clips stay empty, since the cases need only two different addresses for the voices to
  // point at.
  const SoundClip a, b;
  const std::vector<Voice> playing{voice(1, 1, &a, 500), voice(2, 3, &a, 900, true)};
  const CarryCase cases[] = {
      {"the same play of the same source", voice(1, 1, &a), 500, false},
      {"an ended play stays ended", voice(2, 3, &a), 900, true},
      {"played again", voice(1, 2, &a), 0, false},
      {"another clip on the source", voice(1, 1, &b), 0, false},
      {"a new source", voice(7, 1, &a), 0, false},
      {"whatever the next voice says of its own place", voice(9, 1, &a, 1234, true), 0, false},
  };
  for (const CarryCase& c : cases) {
    std::vector<Voice> out;
    carry_over(playing, std::vector<Voice>{c.next}, AudioDevice::kMaxVoices, out);
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].frame, c.frame) << c.name;
    EXPECT_EQ(out[0].ended, c.ended) << c.name;
  }
}

TEST(AudioHandOver, TheNextListReplacesThePlayingOneUpToTheLimit) {
  const SoundClip clip;
  const std::vector<Voice> playing{voice(1, 1, &clip, 10), voice(2, 1, &clip, 20)};
  std::vector<Voice> next;
  // Five voices, ids 2 to 6, meet a limit of 3, so 2, 3 and 4 remain. Only source 2 was already
  // playing, and it goes on at frame 20.
  for (uint64_t id = 2; id <= 6; ++id) next.push_back(voice(id, 1, &clip));
  std::vector<Voice> out{voice(99, 1, &clip)};  // stale content is replaced
  carry_over(playing, next, 3, out);
  ASSERT_EQ(out.size(), 3u);  // source 1 stopped: gone; beyond the limit: not heard
  EXPECT_EQ(out[0].source_id, 2u);
  EXPECT_EQ(out[0].frame, 20u);
  EXPECT_EQ(out[1].source_id, 3u);
  EXPECT_EQ(out[2].source_id, 4u);
}

}  // namespace
}  // namespace engine
