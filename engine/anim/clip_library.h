#pragma once
// ClipLibrary: clips and controllers by name, read from the content's
// animations directory on first use (NAME.yaml for clips,
// controllers/NAME.yaml for controllers) or given in code.
//
// A file is read once: its problems are logged the first time it is asked
// for, and a name with no file, or a file that cannot be read, stays absent
// without being looked for again. Entries live as long as the library, so
// players and animators keep plain pointers to them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/content_root.h"
#include "engine/scene/problems.h"

namespace engine {

class Log;

class ClipLibrary {
 public:
  ClipLibrary() = default;
  // `directory` is content/animations.
  explicit ClipLibrary(std::filesystem::path directory);
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // Where later look-ups read from; names already read keep what they read.
  void set_directory(std::filesystem::path directory);
  const std::filesystem::path& directory() const { return directory_; }

  // Clips and controllers made in code or from YAML text (tests, tools). A
  // name that is already in the library is refused with a problem; an entry
  // with problems is still added with what could be read.
  Problems add_clip(AnimationClip clip);
  Problems add_clip(const std::string& name, const std::string& yaml);
  Problems add_controller(AnimatorController controller);
  Problems add_controller(const std::string& name, const std::string& yaml);

  // The named entry, read on first use; nullptr when there is none. Problems
  // of the file, or its absence, are logged to `log` once.
  const AnimationClip* clip(std::string_view name, Log& log);
  const AnimatorController* controller(std::string_view name, Log& log);

  // Reads one file of the content root `root` into `clip` / `controller`;
  // `label` names it in problems. A file the root refuses is not opened.
  static Problems read_clip_file(const ContentRoot& root, const std::filesystem::path& file, const std::string& label,
                                 AnimationClip& clip);
  static Problems read_controller_file(const ContentRoot& root, const std::filesystem::path& file,
                                       const std::string& label, AnimatorController& controller);

 private:
  template <class T>
  using Table = std::map<std::string, std::unique_ptr<T>, std::less<>>;  // nullptr: known to be absent

  std::string label(const std::filesystem::path& file) const;

  std::filesystem::path directory_;
  ContentRoot content_root_;  // the folder above directory_
  Table<AnimationClip> clips_;
  Table<AnimatorController> controllers_;
};

// Content checks for --check-data: one clip file, one controller file (its
// clips are looked up in `clips` when given), and every clip and controller
// under content_root/animations.
Problems check_clip_file(const std::filesystem::path& file);
Problems check_controller_file(const std::filesystem::path& file, ClipLibrary* clips = nullptr);
Problems check_animations(const std::filesystem::path& content_root);

}  // namespace engine
