#include "engine/scene/content_watch.h"

#include <algorithm>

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
  rewatch();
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

void ContentWatch::rewatch() {
  synced_ = library_.files_read();
  scene_index_ = world_.scene_index();
  std::vector<fs::path> files = synced_;
  files.push_back(root_ / "scenes" / "scenes.yaml");
  files.push_back(root_ / "assets" / "assets.yaml");
  files.insert(files.end(), extra_.begin(), extra_.end());
  files_.watch(std::move(files));
}

ContentWatch::Outcome ContentWatch::poll(double now_s) {
  // A load by the game, or a resource asked for since, brings files to watch
  // at once (a few string compares a frame): an edit right after is a change.
  if (world_.scene_index() != scene_index_) {
    // Another scene: what was refused, and what the last check read, were of the one before.
    problems_.clear();
    extra_.clear();
    rewatch();
  } else if (library_.files_read() != synced_) {
    rewatch();
  }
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
  reload(scene, read);
  return Outcome::Reloaded;
}

void ContentWatch::refuse(Problems problems, const std::vector<fs::path>& read) {
  const bool again = problems_.size() == problems.size() &&
                     std::equal(problems.begin(), problems.end(), problems_.begin(),
                                [](const Problem& a, const Problem& b) { return a.to_string() == b.to_string(); });
  // The same problems once more (another file touched, a folder changed) are not logged twice.
  if (!again)
    for (const Problem& p : problems) world_.log().error(p.to_string());
  problems_ = std::move(problems);
  // What the check read, and every folder of the content root: the file a
  // problem misses may be made anywhere next, and making it changes its folder.
  extra_ = read;
  extra_.push_back(root_);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory(ec)) extra_.push_back(it->path());
  rewatch();
}

void ContentWatch::reload(const std::string& scene, const std::vector<fs::path>& read) {
  problems_.clear();
  if (before_load_) before_load_();
  library_.reopen();
  const int index = library_.index_of(scene);
  if (world_.load_scene_now(index)) world_.log().info("watch: reloaded " + scene);
  // What the check read stays watched with what the load read: the resources
  // the scene asks for at its start are among them before it asks again.
  extra_ = read;
  rewatch();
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
