#pragma once
// ContentWatch: live editing of the running scene's content. It watches
// (engine/core/file_watch.h) the files the running scene was made of
// (ContentLibrary::files_read(): the scene file, the parts it instances, the
// stored objects and resources it used), the scene list and the asset
// catalogue. When some of them change, the scene is checked as it now reads
// (ContentLibrary::check_scene, then every check added with add_check), and:
//   - clean: the library forgets what it had read and the world loads the
//     scene again through its normal load (the saved progress untouched, so
//     the level restarts as after "Restart", the world's systems kept); the
//     files of that load are watched from then on;
//   - with problems: the running world stays as it is; the problems are
//     logged and kept for the screen (problems_text); the files the check
//     read are watched too, and every folder of the content root, in case
//     the missing file of a problem is made; the next change checks again.
// When the game itself loads another scene, the watch follows it.
//
//   ContentWatch watch(world, library);
//   ... between frames:
//   if (watch.poll(clock_s) != ContentWatch::Outcome::None) show(watch.problems_text());
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/file_watch.h"
#include "engine/core/world.h"
#include "engine/scene/content.h"
#include "engine/scene/problems.h"

namespace engine {

class ContentWatch {
 public:
  enum class Outcome { None, Reloaded, Refused };

  // `interval_s`: seconds of the caller's clock between looks at the files, > 0.
  ContentWatch(World& world, ContentLibrary& library, double interval_s = FileWatch::kDefaultIntervalS);

  // A further check of changed content, with the problems a load would log
  // that the scene check does not see (another layer's part of the catalogue).
  void add_check(std::function<Problems()> check) { checks_.push_back(std::move(check)); }
  // Runs after a clean check, right before the scene loads again: the owner
  // re-reads what it keeps of the content itself.
  void set_before_load(std::function<void()> before) { before_load_ = std::move(before); }

  // Call between frames, every frame, with a steady clock's seconds. Looks
  // at the files at most once an interval; Reloaded or Refused when a
  // settled change was checked.
  Outcome poll(double now_s);

  // The problems that refused the last change; empty while the running world
  // is what the files hold.
  const Problems& problems() const { return problems_; }
  // For the screen: a title with the count, the first `max_lines` problems
  // as `file:line: message`, and how many more; empty when there are none.
  std::string problems_text(size_t max_lines = 6) const;
  // The files (and, after a refusal, folders) watched now.
  const std::vector<std::filesystem::path>& watched() const { return files_.files(); }

 private:
  // Watches what the running scene read, the scene list, the catalogue and extra_.
  void rewatch();
  // `read`: the files the check read.
  void refuse(Problems problems, const std::vector<std::filesystem::path>& read);
  void reload(const std::string& scene, const std::vector<std::filesystem::path>& read);
  // The names of the resources the running scene used.
  std::vector<std::string> resources_used() const;
  // How the log names a file: relative to the content root's folder, as problems do.
  std::string label(const std::filesystem::path& file) const;

  World& world_;
  ContentLibrary& library_;
  std::filesystem::path root_;  // the library's root, absolute
  FileWatch files_;
  std::vector<std::function<Problems()>> checks_;
  std::function<void()> before_load_;
  std::vector<std::filesystem::path> synced_;  // files_read() as last watched
  int scene_index_ = -1;                       // the scene the watch follows
  Problems problems_;
  // Watched besides: what the last check read, and after a refusal every folder of the root.
  std::vector<std::filesystem::path> extra_;
};

}  // namespace engine
