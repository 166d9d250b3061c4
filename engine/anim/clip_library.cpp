/*
 * Finds clips and controllers by name, reading each file on first request and keeping the result,
 * including a null for a name that was not found. The add functions put ready-made objects or YAML
 * text into the same maps, so later lookups find them without touching the disk. Reading itself
 * only collects problems: lookups log them, while the content checks at the end return them.
 * Returned pointers refer to objects the library owns.
 */
#include "engine/anim/clip_library.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <vector>

#include "engine/anim/anim_yaml.h"
#include "engine/core/log.h"
#include "engine/scene/source_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A name that can only mean a file directly in its directory.
bool plain_name(std::string_view name) {
  // Rejects ".." anywhere in the name, so even "a..b" is refused.
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

void log_problems(Log& log, const Problems& problems) {
  for (const Problem& p : problems) log.error(p.to_string());
}

// The readers walk yaml-cpp's tree: whatever it throws on a tree they did
// not expect is a problem of the file, not the end of the game.
template <class Read>
void guarded(const std::string& label, Problems& problems, Read read) {
  try {
    read();
  } catch (const YAML::Exception& e) {
    // Added after the problems the reader had already reported, which are kept. Exceptions of
    // other types pass through.
    problems.push_back(yaml_problem(e, label));
  }
}

// A file or a link is looked at; whether it may be read is the root's to say.
bool present(const fs::path& file) {
  // symlink_status does not follow the link, so a dangling one counts as present and goes on to
  // parse_file instead of being logged as a missing name.
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

}  // namespace

// The root is built from directory_ because the parameter has been moved from by then; this needs
// directory_ to be declared before content_root_ in the class.
ClipLibrary::ClipLibrary(fs::path directory)
    : directory_(std::move(directory)), content_root_(directory_.parent_path()) {}

// Only the nulls are dropped. Loaded entries stay because callers may hold pointers to them, so a
// name already read keeps its content from the old directory.
void ClipLibrary::set_directory(fs::path directory) {
  directory_ = std::move(directory);
  content_root_ = ContentRoot(directory_.parent_path());
  // Names found missing may exist in the new place.
  std::erase_if(clips_, [](const auto& kv) { return kv.second == nullptr; });
  std::erase_if(controllers_, [](const auto& kv) { return kv.second == nullptr; });
}

std::string ClipLibrary::label(const fs::path& file) const {
  // content/animations/X.yaml, as the scene reader names scene files.
  return content_root_.label(file);
}

// Leaves the decision to log or return the problems to the caller. When parsing fails the clip is
// untouched; when reading reports problems it holds what was accepted.
Problems ClipLibrary::read_clip_file(const ContentRoot& root, const fs::path& file, const std::string& label,
                                     AnimationClip& clip) {
  Problems problems;
  AnimYamlReader in(label, problems);
  YAML::Node doc;
  if (in.parse_file(root, file, doc)) guarded(label, problems, [&] { read_clip(doc, label, clip, problems); });
  return problems;
}

Problems ClipLibrary::read_controller_file(const ContentRoot& root, const fs::path& file, const std::string& label,
                                           AnimatorController& controller) {
  Problems problems;
  AnimYamlReader in(label, problems);
  YAML::Node doc;
  if (in.parse_file(root, file, doc))
    guarded(label, problems, [&] { read_controller(doc, label, controller, problems); });
  return problems;
}

// A null left by an earlier failed lookup does not count as taken and is replaced, but a caller
// that was given that null has to ask again.
Problems ClipLibrary::add_clip(AnimationClip clip) {
  auto it = clips_.find(clip.name);
  if (it != clips_.end() && it->second) return {{"", 0, "clip '" + clip.name + "' is already in the library"}};
  // Copied first: the right side of the assignment below is evaluated before the subscript, so
  // clip.name would already be moved from when used as the key.
  const std::string name = clip.name;
  clips_[name] = std::make_unique<AnimationClip>(std::move(clip));
  return {};
}

// The clip is added even when its text has problems, with whatever could be read. A duplicate name
// is reported after them, and the existing clip stays.
Problems ClipLibrary::add_clip(const std::string& name, const std::string& yaml) {
  Problems problems;
  AnimationClip clip;
  clip.name = name;
  AnimYamlReader in("clip " + name, problems);
  YAML::Node doc;
  if (in.parse(yaml, doc)) guarded(in.file(), problems, [&] { read_clip(doc, in.file(), clip, problems); });
  Problems added = add_clip(std::move(clip));
  problems.insert(problems.end(), added.begin(), added.end());
  return problems;
}

// Follows the same rules as add_clip: a null entry is replaced, a real one is refused.
Problems ClipLibrary::add_controller(AnimatorController controller) {
  auto it = controllers_.find(controller.name);
  if (it != controllers_.end() && it->second)
    return {{"", 0, "controller '" + controller.name + "' is already in the library"}};
  const std::string name = controller.name;
  controllers_[name] = std::make_unique<AnimatorController>(std::move(controller));
  return {};
}

Problems ClipLibrary::add_controller(const std::string& name, const std::string& yaml) {
  Problems problems;
  AnimatorController controller;
  controller.name = name;
  AnimYamlReader in("controller " + name, problems);
  YAML::Node doc;
  if (in.parse(yaml, doc))
    guarded(in.file(), problems, [&] { read_controller(doc, in.file(), controller, problems); });
  Problems added = add_controller(std::move(controller));
  problems.insert(problems.end(), added.begin(), added.end());
  return problems;
}

// Returns null for an unknown name. A file with problems still yields a clip, holding the parts
// that were accepted.
const AnimationClip* ClipLibrary::clip(std::string_view name, Log& log) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  std::unique_ptr<AnimationClip> made;
  const fs::path file = directory_ / (std::string(name) + ".yaml");
  // The name is tested before the disk is touched. An empty directory_ is refused because the path
  // would otherwise resolve against the working directory.
  if (!plain_name(name) || directory_.empty() || !present(file)) {
    log.error("no animation clip '" + std::string(name) + "' (" + label(file) + ")");
  } else {
    made = std::make_unique<AnimationClip>();
    made->name = std::string(name);
    const Problems problems = read_clip_file(content_root_, file, label(file), *made);
    log_problems(log, problems);
  }
  // Taken before the move, which leaves made null. The object is on the heap, so the pointer
  // survives later changes to the map.
  const AnimationClip* result = made.get();
  // Stores a miss as well, so the next request for that name returns null without logging again.
  clips_.emplace(std::string(name), std::move(made));
  return result;
}

// Works like clip(), one folder deeper. The clips its states name are not loaded here.
const AnimatorController* ClipLibrary::controller(std::string_view name, Log& log) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
  std::unique_ptr<AnimatorController> made;
  const fs::path file = directory_ / "controllers" / (std::string(name) + ".yaml");
  if (!plain_name(name) || directory_.empty() || !present(file)) {
    log.error("no animator controller '" + std::string(name) + "' (" + label(file) + ")");
  } else {
    made = std::make_unique<AnimatorController>();
    made->name = std::string(name);
    const Problems problems = read_controller_file(content_root_, file, label(file), *made);
    log_problems(log, problems);
  }
  const AnimatorController* result = made.get();
  controllers_.emplace(std::string(name), std::move(made));
  return result;
}

// ---------------------------------------------------------------------------
// Content checks

namespace {

Problems check_controller(const ContentRoot& root, const fs::path& file, const std::string& label,
                          ClipLibrary& clips) {
  AnimatorController controller;
  Problems problems = ClipLibrary::read_controller_file(root, file, label, controller);
  // A controller that did not read properly may lack layers or states, so its clip names are not
  // checked.
  if (!problems.empty()) return problems;
  // Clips are named by the states: each must exist and read cleanly.
  Log quiet;
  for (const AnimatorLayer& layer : controller.layers) {
    for (const AnimatorState& state : layer.states) {
      if (state.clip.empty()) continue;
      quiet.clear();
      // The library's own message goes to the quiet log; the problem added here names the layer
      // and state instead. The miss is cached, yet two states naming the same absent clip still
      // give two problems, each with its own line.
      if (!clips.clip(state.clip, quiet))
        problems.push_back({label, state.clip_line,
                            "layer '" + layer.name + "', state '" + state.name + "': no clip '" + state.clip + "'"});
    }
  }
  return problems;
}

// Does not descend, so controllers/ is not read as clips. A folder that cannot be opened gives an
// empty list.
std::vector<fs::path> yaml_files(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // Anything but a folder: a link out of the root or a FIFO is reported, not skipped.
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (!entry.is_directory(ec) && entry.path().extension() == ".yaml") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the report in the same order from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

Problems check_clip_file(const fs::path& file) {
  // A clip lives in <content root>/animations/.
  AnimationClip clip;
  return ClipLibrary::read_clip_file(ContentRoot(file.parent_path().parent_path()), file, file.string(), clip);
}

Problems check_controller_file(const fs::path& file, ClipLibrary* clips) {
  // A controller lives in animations/controllers/; its clips one level up.
  const fs::path animations = file.parent_path().parent_path();
  // Used only when the caller passes no library; its clips are read when a state names them.
  ClipLibrary beside(animations);
  return check_controller(ContentRoot(animations.parent_path()), file, file.string(), clips ? *clips : beside);
}

Problems check_animations(const fs::path& content_root) {
  Problems problems;
  const fs::path dir = content_root / "animations";
  const ContentRoot root(content_root);
  for (const fs::path& file : yaml_files(dir)) {
    AnimationClip clip;
    Problems found = ClipLibrary::read_clip_file(root, file, root.label(file), clip);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  // One library serves all the controllers, so a clip shared by several is read once for this
  // pass.
  ClipLibrary clips(dir);
  for (const fs::path& file : yaml_files(dir / "controllers")) {
    Problems found = check_controller(root, file, root.label(file), clips);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  return problems;
}

}  // namespace engine
