/*
 * Follows a sound from its file to its name: the decoder turns WAV files into clips, the bank
 * loads the clips that a catalogue lists, and the data check reports entries that cannot be used.
 * Each test writes its own files into a temporary directory and reads them back. Decoding errors
 * come back as text, and the data check puts the catalogue's label and line in front of them.
 */
#include "engine/audio/sound_bank.h"

#include <gtest/gtest.h>

#include "engine/audio/sound_decoder.h"
#include "engine/register_types.h"
#include "engine/scene/content.h"
#include "engine/services/temp_dir.h"
#include "wav_fixture.h"

namespace engine {
namespace {

using test_support::TempDir;
using test_support::write_file;
using test_support::write_wav;

// 8 frames of a known ramp: 0, 1/8, ... 7/8 of full scale.
std::vector<int16_t> ramp() {
  std::vector<int16_t> samples;
  // A step of 4096 is 1/8 of 32768. The last sample is 7 * 4096 = 28672, which still fits into 16
  // bits.
  for (int i = 0; i < 8; ++i) samples.push_back(static_cast<int16_t>(i * 4096));
  return samples;
}

TEST(SoundDecoder, AWavDecodesToItsSamples) {
  TempDir dir;
  const auto file = dir.path() / "ramp.wav";
  write_wav(file, 8000, 1, ramp());
  SoundClip clip;
  std::string error;
  // A rate of 0 keeps the file's own rate, so the samples can be compared one by one without a
  // resampler in between.
  ASSERT_TRUE(decode_sound_file(file, 0, clip, error)) << error;
  EXPECT_EQ(clip.sample_rate_hz, 8000);
  EXPECT_EQ(clip.channels, 1);
  ASSERT_EQ(clip.frames(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(clip.samples[i], static_cast<float>(i) / 8.f, 1e-4f) << "frame " << i;
  // 8 frames at 8000 Hz last 0.001 s.
  EXPECT_FLOAT_EQ(clip.length_s(), 0.001f);
}

TEST(SoundDecoder, AWavIsResampledToTheOutputRateAndKeepsItsLength) {
  TempDir dir;
  const auto file = dir.path() / "tone.wav";
  std::vector<int16_t> stereo;  // 0.1 s of stereo: left loud, right quiet
  // 2205 frames at 22050 Hz are 0.1 s. Each turn adds a left and a right sample, so the vector
  // holds 4410 values.
  for (int i = 0; i < 2205; ++i) {
    stereo.push_back(16000);
    stereo.push_back(1000);
  }
  write_wav(file, 22050, 2, stereo);
  SoundClip clip;
  std::string error;
  ASSERT_TRUE(decode_sound_file(file, 44100, clip, error)) << error;
  EXPECT_EQ(clip.sample_rate_hz, 44100);
  EXPECT_EQ(clip.channels, 2);
  EXPECT_NEAR(clip.length_s(), 0.1f, 0.005f);
  // Away from the edges the resampler's output is the constant input.
  const size_t mid = clip.frames() / 2;
  // Frame `mid` has its left sample at 2 * mid and its right one just after. The two very
  // different levels would show channels that were swapped or blended.
  EXPECT_NEAR(clip.samples[2 * mid], 16000.f / 32768.f, 0.01f);
  EXPECT_NEAR(clip.samples[2 * mid + 1], 1000.f / 32768.f, 0.01f);
}

struct BadFileCase {
  const char* name;
  const char* bytes;  // nullptr: no file at all
  const char* error;  // a part of the message
};

TEST(SoundDecoder, AFileThatIsNotASoundFails) {
  const BadFileCase cases[] = {
      {"missing", nullptr, "cannot be opened"},
      {"text", "hello, not a sound", "neither a WAV nor an Ogg Vorbis file"},
      {"a broken WAV", "RIFF\x10\0\0\0WAVEjunk", "not a readable WAV file"},
      {"a broken Ogg", "OggS and nothing of Vorbis", "not a readable Ogg Vorbis file"},
  };
  for (const BadFileCase& c : cases) {
    // A new directory for each case, so the missing file really is missing and no case sees the
    // bytes of another.
    TempDir dir;
    // The name has no extension, so the format named in the message can only come from the bytes.
    const auto file = dir.path() / "sound";
    if (c.bytes) write_file(file, c.bytes);
    SoundClip clip;
    std::string error;
    EXPECT_FALSE(decode_sound_file(file, 0, clip, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(SoundBank, DecodesTheCatalogueSoundsOnceAndFindsThemByName) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "assets");
  std::filesystem::create_directories(dir.path() / "sounds");
  write_wav(dir.path() / "sounds" / "click.wav", 8000, 1, ramp());
  // The bank's rate is twice the file's, so a clip at 16000 Hz shows that it was converted on
  // loading, while its length in seconds stays about the same.
  SoundBank bank(16000);
  // The sprite has the same name and the same file but belongs to another section, so it must not
  // count: the bank ends up with one clip. File paths are taken from the directory passed in. An
  // entry without a file is no problem and yields no clip.
  const Problems problems = bank.load_text(R"(
sprite:
  click: {file: ../sounds/click.wav}
sound:
  click: {file: ../sounds/click.wav}
  unfiled: {}
)",
                                           dir.path() / "assets");
  for (const Problem& p : problems) ADD_FAILURE() << p.to_string();
  const SoundClip* click = bank.find("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->sample_rate_hz, 16000);
  EXPECT_NEAR(click->length_s(), 0.001f, 1e-4f);
  EXPECT_EQ(bank.find("unfiled"), nullptr);
  EXPECT_EQ(bank.find("nothing"), nullptr);
  EXPECT_EQ(bank.size(), 1u);
}

TEST(SoundBank, CheckingDataReportsUnreadableAndMissingFilesAtTheirLines) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "assets");
  write_file(dir.path() / "assets" / "broken.wav", "not a sound");
  write_wav(dir.path() / "assets" / "good.wav", 8000, 1, ramp());
  write_file(dir.path() / "assets" / "assets.yaml",
             "sound:\n"
             "  good: {file: good.wav}\n"
             "  broken: {file: broken.wav}\n"
             "  missing: {file: missing.wav}\n"
             "  odd: {file: [a, b]}\n");
  const Problems problems = check_sounds(dir.path());
  // `missing` is not among the two: this check leaves absent files to the content check further
  // down, so that they are reported once.
  ASSERT_EQ(problems.size(), 2u);
  // Messages name the file from the data directory's own name on, not by its full path, which
  // changes with each temporary directory.
  const std::string label = (dir.path().filename() / "assets" / "assets.yaml").string();
  EXPECT_EQ(problems[0].to_string(),
            label + ":3: sound 'broken': cannot read 'broken.wav': neither a WAV nor an Ogg Vorbis file");
  EXPECT_EQ(problems[1].to_string(), label + ":5: sound 'odd': the file is a path");

  // A missing file is the catalogue's own check, which --check-data runs too.
  register_engine_types();
  std::filesystem::create_directories(dir.path() / "scenes");
  // An empty scene list gives the content check a file to read without problems of its own, so the
  // absent sound file is the only one left.
  write_file(dir.path() / "scenes" / "scenes.yaml", "scenes: []\n");
  const Problems content = ContentLibrary::check_all(dir.path());
  ASSERT_EQ(content.size(), 1u);
  EXPECT_EQ(content[0].to_string(), label + ":4: no asset file 'missing.wav'");
}

}  // namespace
}  // namespace engine
