#include "engine/scene/content_watch.h"

#include <set>

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path absolute_path(const fs::path& path) {
  std::error_code ec;
  fs::path out = fs::weakly_canonical(path, ec);
  return ec ? fs::absolute(path).lexically_normal() : out;
}
}  // namespace

ContentWatch::ContentWatch(World& world, ContentLibrary& library, double interval_s)
    : world_(world), library_(library), root_(absolute_path(library.root())), files_(interval_s) {
  rewatch({});
}

std::string ContentWatch::label(const fs::path& file) const {
  std::error_code ec;
  const fs::path relative = fs::relative(file, root_.parent_path(), ec);
  return ec || relative.empty() ? file.string() : relative.string();
}

std::vector<std::string> ContentWatch::resources_used() const {
  const fs::path folder = root_ / "resources";
  std::vector<std::string> names;
  for (const fs::path& file : library_.files_read())
    if (file.parent_path() == folder && file.extension() == ".yaml") names.push_back(file.stem().string());
  return names;
}

void ContentWatch::rewatch(const std::vector<fs::path>& extra) {
  synced_ = library_.files_read();
  scene_index_ = world_.scene_index();
  std::vector<fs::path> files = synced_;
  files.push_back(root_ / "scenes" / "scenes.yaml");
  files.push_back(root_ / "assets" / "assets.yaml");
  files.insert(files.end(), extra.begin(), extra.end());
  files_.watch(std::move(files));
}

ContentWatch::Outcome ContentWatch::poll(double now_s) {
  if (!files_.due(now_s)) return Outcome::None;
  if (world_.scene_index() != scene_index_) {
    // The game loaded another scene: what was refused was of the one before.
    problems_.clear();
    refused_extra_.clear();
  }
  // A new load, or a resource asked for since, brings files to watch.
  if (world_.scene_index() != scene_index_ || library_.files_read() != synced_) rewatch(refused_extra_);
  if (!files_.poll(now_s) || scene_index_ < 0) return Outcome::None;

  std::string changed;
  for (const fs::path& file : files_.changed()) changed += (changed.empty() ? "" : ", ") + label(file);
  const std::string scene = world_.scene_name();
  std::vector<fs::path> read;
  Problems problems = ContentLibrary::check_scene(library_.root(), scene, resources_used(), &read);
  for (const auto& check : checks_) {
    Problems more = check();
    problems.insert(problems.end(), more.begin(), more.end());
  }
  {
    // Two readers of the catalogue may tell of the same fault.
    Problems once;
    ProblemSink sink(once);
    for (Problem& p : problems) sink.add(std::move(p));
    problems = std::move(once);
  }
  if (!problems.empty()) {
    world_.log().info("watch: " + changed + " changed; " + std::to_string(problems.size()) + " problem" +
                      (problems.size() == 1 ? "" : "s") + ", " + scene + " goes on as it was");
    refuse(std::move(problems), read);
    return Outcome::Refused;
  }
  world_.log().info("watch: " + changed + " changed; " + scene + " loads again");
  reload(scene);
  return Outcome::Reloaded;
}

void ContentWatch::refuse(Problems problems, const std::vector<fs::path>& read) {
  for (const Problem& p : problems) world_.log().error(p.to_string());
  problems_ = std::move(problems);
  // What the check read, and the folders of everything watched: a file a
  // problem misses may be made there next.
  std::set<fs::path> folders;
  refused_extra_ = read;
  for (const fs::path& file : library_.files_read()) folders.insert(file.parent_path());
  for (const fs::path& file : read) folders.insert(file.parent_path());
  folders.insert(root_ / "scenes");
  folders.insert(root_ / "assets");
  refused_extra_.insert(refused_extra_.end(), folders.begin(), folders.end());
  rewatch(refused_extra_);
}

void ContentWatch::reload(const std::string& scene) {
  problems_.clear();
  refused_extra_.clear();
  if (before_load_) before_load_();
  library_.reopen();
  const int index = library_.index_of(scene);
  if (world_.load_scene_now(index)) world_.log().info("watch: reloaded " + scene);
  rewatch({});
}

std::string ContentWatch::problems_text(size_t max_lines) const {
  if (problems_.empty()) return {};
  const size_t count = problems_.size();
  std::string text = "Content problems (" + std::to_string(count) + "): the running world stays as it was";
  for (size_t i = 0; i < count && i < max_lines; ++i) text += "\n" + problems_[i].to_string();
  if (count > max_lines) text += "\n... and " + std::to_string(count - max_lines) + " more in the log";
  return text;
}

}  // namespace engine
