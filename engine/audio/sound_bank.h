#pragma once
// SoundBank: the catalogue's sounds, each decoded once, found by name.
//
// It reads the `sound` kind of content/assets/assets.yaml:
//   sound:  {name: {file: ../sounds/siren.wav}}   WAV or Ogg Vorbis
// Files are relative to content/assets/, like every file of the catalogue.
// A named sound without a file is known to the catalogue but silent.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/sound_clip.h"
#include "engine/core/content_root.h"
#include "engine/scene/problems.h"

namespace YAML {
class Node;
}

namespace engine {

class SoundBank {
 public:
  // Clips are decoded at `sample_rate_hz` (the output's), 0: each at its file's own.
  explicit SoundBank(int sample_rate_hz = 0) : sample_rate_hz_(sample_rate_hz) {}

  // Decodes every sound of the content root's catalogue; returns the files
  // that exist but cannot be decoded, as `file:line: message` (missing files,
  // and files the content root refuses, which are never opened, are the
  // catalogue's own check, engine/scene/content_open.cpp). What decodes is kept.
  Problems load(const std::filesystem::path& content_root);
  // Reads catalogue text as if it were `label` (tests, tools).
  Problems load_text(const std::string& yaml, const std::filesystem::path& assets_dir,
                     const std::string& label = "<assets>");

  // The decoded sound, nullptr when it is unknown or has no readable file.
  const SoundClip* find(std::string_view name) const;
  size_t size() const { return clips_.size(); }
  int sample_rate_hz() const { return sample_rate_hz_; }

 private:
  Problems read(const YAML::Node& root, const std::string& label);

  int sample_rate_hz_ = 0;
  std::filesystem::path assets_dir_;
  ContentRoot content_root_;
  // unique_ptr: voices on the audio thread hold clip pointers across loads.
  std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> clips_;
};

// What `--check-data` adds for sounds: every catalogue sound file that
// exists must decode.
Problems check_sounds(const std::filesystem::path& content_root);

}  // namespace engine
