#include "engine/scene/content.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {
int line_of(const YAML::Node& node) { return node.Mark().is_null() ? 0 : node.Mark().line + 1; }

void add_parse_problem(const YAML::Exception& e, const std::string& label, Problems& problems) {
  problems.push_back({label, e.mark.is_null() ? 0 : e.mark.line + 1, e.msg});
}

bool parse_file(const fs::path& file, const std::string& label, YAML::Node& out, Problems& problems) {
  try {
    out = YAML::LoadFile(file.string());
    return true;
  } catch (const YAML::BadFile&) {
    problems.push_back({label, 0, "cannot be read"});
  } catch (const YAML::Exception& e) {
    add_parse_problem(e, label, problems);
  }
  return false;
}

// The file's bytes, read as YAML::LoadFile reads them: false only when it
// cannot be opened (what yaml-cpp reports as a bad file).
bool read_text(const fs::path& file, std::string& out) {
  out.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) out.append(buffer, static_cast<size_t>(in.gcount()));
  return true;
}
}  // namespace

ContentLibrary::ContentLibrary(World& world, fs::path root) : world_(world), root_(std::move(root)) {}

ContentLibrary::~ContentLibrary() {
  if (world_.scene_source() == this) world_.set_scene_source(nullptr);
}

std::string ContentLibrary::label(const fs::path& file) const {
  std::error_code ec;
  const fs::path relative = fs::relative(file, root_.parent_path(), ec);
  return ec || relative.empty() ? file.string() : relative.string();
}

ParseCache* ContentLibrary::parse_cache() {
  const DiskCache& cache = world_.disk_cache();
  if (!cache.enabled()) return nullptr;
  if (!parse_cache_ || parse_cache_->disk_cache().folder() != cache.folder()) {
    parse_cache_ = std::make_unique<ParseCache>(cache, root_);
    if (!parse_cache_->ignored_because().empty())
      world_.log().info("content cache: ignoring '" +
                        cache.entry_path(kParseCacheArea, parse_cache_key(root_)).string() + "' (" +
                        parse_cache_->ignored_because() + "); parsing the content again");
  }
  return parse_cache_.get();
}

void ContentLibrary::save_parse_cache() {
  if (!parse_cache_ || !parse_cache_->unsaved()) return;
  std::string error;
  if (!parse_cache_->save(error)) world_.log().info("content cache: not kept: " + error);
}

void ContentLibrary::log_problems(const Problems& problems) {
  for (const Problem& p : problems) world_.log().error(p.to_string());
}

Problems ContentLibrary::open() {
  Problems problems;
  const fs::path list_file = root_ / "scenes" / "scenes.yaml";
  YAML::Node list;
  if (parse_file(list_file, label(list_file), list, problems)) {
    const YAML::Node scenes = list["scenes"];
    if (!scenes || !scenes.IsSequence()) {
      problems.push_back({label(list_file), line_of(list), "expected a 'scenes' list"});
    } else {
      for (const auto& s : scenes) {
        if (!s.IsMap() || !s["name"] || !s["file"]) {
          problems.push_back({label(list_file), line_of(s), "a scene entry needs a name and a file"});
          continue;
        }
        const fs::path file = root_ / "scenes" / s["file"].Scalar();
        if (!fs::exists(file)) problems.push_back({label(list_file), line_of(s["file"]), "no scene file '" + s["file"].Scalar() + "'"});
        scenes_.push_back({s["name"].Scalar(), file});
      }
    }
  }
  const fs::path assets_file = root_ / "assets" / "assets.yaml";
  YAML::Node assets;
  if (fs::exists(assets_file) && parse_file(assets_file, label(assets_file), assets, problems)) {
    for (const auto& kind : assets) {
      auto& names = assets_[kind.first.Scalar()];
      if (!kind.second.IsMap()) {
        problems.push_back({label(assets_file), line_of(kind.second), "expected a map of assets"});
        continue;
      }
      for (const auto& entry : kind.second) {
        names.insert(entry.first.Scalar());
        const YAML::Node file = entry.second.IsMap() ? entry.second["file"] : YAML::Node();
        if (file && file.IsScalar() && !fs::exists(root_ / "assets" / file.Scalar()))
          problems.push_back({label(assets_file), line_of(file), "no asset file '" + file.Scalar() + "'"});
      }
    }
  }
  world_.set_scene_source(this);
  log_problems(problems);
  return problems;
}

Problems ContentLibrary::reopen() {
  for (auto* cache : {&stored_, &resources_}) {
    for (auto& [name, prototype] : *cache)
      if (GameObject* object = prototype.object.get()) world_.destroy(*object);
    cache->clear();
  }
  scenes_.clear();
  assets_.clear();
  return open();
}

int ContentLibrary::index_of(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string ContentLibrary::name_of(int index) const {
  return index >= 0 && index < scene_count() ? scenes_[static_cast<size_t>(index)].name : std::string();
}

fs::path ContentLibrary::file_of(int index) const {
  return index >= 0 && index < scene_count() ? scenes_[static_cast<size_t>(index)].file : fs::path();
}

bool ContentLibrary::asset_exists(std::string_view kind, const std::string& name) const {
  auto it = assets_.find(kind);
  return it != assets_.end() && it->second.count(name) > 0;
}

GameObject* ContentLibrary::prototype(const fs::path& dir, const std::string& name,
                                      std::map<std::string, Prototype>& cache) {
  auto it = cache.find(name);
  if (it != cache.end()) {
    for (const fs::path& file : it->second.files) note_read(file.string(), file);
    return it->second.object.get();
  }
  const fs::path file = dir / (name + ".yaml");
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      !fs::exists(file))
    return nullptr;
  const fs::path key = fs::weakly_canonical(file);
  for (const Reading& r : reading_)
    if (r.file == key) return nullptr;
  reading_.push_back({key, {}});
  const SourceFile& source = parsed_canonical(key.string());
  Problems problems = source.problems;
  GameObject* made = source.problems.empty()
                         ? read_stored(world_, source.document, source.label, read_options(), problems)
                         : nullptr;
  std::vector<fs::path> files = std::move(reading_.back().files);
  reading_.pop_back();
  log_problems(problems);
  cache[name] = Prototype{made, std::move(files)};
  // Read on its own (a resource during play), not as a part of a load.
  if (reading_.empty() && !recording_) save_parse_cache();
  return made;
}

GameObject* ContentLibrary::stored(const std::string& name) { return prototype(root_ / "stored", name, stored_); }

GameObject* ContentLibrary::load_resource(std::string_view name) {
  // A resource the scene asks for after its load is part of what it used too.
  const bool recording = std::exchange(recording_, true);
  GameObject* found = prototype(root_ / "resources", std::string(name), resources_);
  recording_ = recording;
  return found;
}

namespace {
fs::path canonical_key(const fs::path& file) {
  std::error_code ec;
  fs::path key = fs::weakly_canonical(file, ec);
  if (ec) key = fs::absolute(file).lexically_normal();
  return key;
}
}  // namespace

const SourceFile& ContentLibrary::parsed(const fs::path& file) {
  return parsed_canonical(canonical_key(file).string());
}

const SourceFile& ContentLibrary::parsed_canonical(const std::string& key) {
  auto it = parsed_.find(key);
  if (it == parsed_.end()) it = parsed_.emplace(key, parse(fs::path(key))).first;
  note_read(it->first, it->second.path);
  return it->second;
}

SourceFile ContentLibrary::parse(const fs::path& key) {
  // The label as fs::relative(key, root's parent) gives it: `key` is canonical already.
  if (!label_base_) label_base_ = canonical_key(root_.parent_path());
  const fs::path relative = key.lexically_relative(*label_base_);
  SourceFile source{key, relative.empty() ? key.string() : relative.string(), Document(), {}};
  std::string text;
  if (!read_text(key, text)) {
    source.problems.push_back({source.label, 0, "cannot be read"});
    return source;
  }
  ParseCache* cache = parse_cache();
  if (cache && cache->find(key.string(), text, source.document)) return source;
  try {
    source.document = Document::parse(text);
    if (cache) cache->keep(key.string(), text, source.document);
  } catch (const YAML::Exception& e) {
    add_parse_problem(e, source.label, source.problems);
  }
  return source;
}

const SourceFile* ContentLibrary::instance_file(const std::string& relative, std::string& error) {
  auto it = resolved_.find(relative);
  if (it == resolved_.end()) {
    if (!real_root_) {
      std::error_code ec;
      real_root_ = fs::canonical(root_, ec);
    }
    Resolved resolved;
    resolved.file = resolve_content_file(root_, *real_root_, relative, resolved.error).string();
    it = resolved_.emplace(relative, std::move(resolved)).first;
  }
  if (it->second.file.empty()) {
    error = it->second.error;
    return nullptr;
  }
  return &parsed_canonical(it->second.file);
}

ReadOptions ContentLibrary::read_options() {
  ReadOptions options;
  options.stored = [this](const std::string& n) { return stored(n); };
  options.asset_exists = [this](std::string_view k, const std::string& n) { return asset_exists(k, n); };
  options.instance_file = [this](const std::string& path, std::string& error) { return instance_file(path, error); };
  return options;
}

void ContentLibrary::begin_load() {
  parsed_.clear();
  resolved_.clear();
  real_root_.reset();
  files_read_.clear();
  files_read_set_.clear();
}

void ContentLibrary::note_read(const std::string& key, const fs::path& file) {
  if (recording_ && files_read_set_.insert(key).second) files_read_.push_back(file);
  for (Reading& r : reading_)
    if (std::find(r.files.begin(), r.files.end(), file) == r.files.end()) r.files.push_back(file);
}

Problems ContentLibrary::read_scene_file(const fs::path& file, bool place) {
  const SourceFile& source = parsed(file);
  Problems problems = source.problems;
  if (problems.empty()) {
    ReadOptions options = read_options();
    options.place = place;
    read_scene(world_, source.document, source.label, options, problems);
  }
  return problems;
}

bool ContentLibrary::load_into(World& world, int index) {
  if (&world != &world_ || index < 0 || index >= scene_count()) return false;
  begin_load();
  recording_ = true;
  Problems problems = read_scene_file(scenes_[static_cast<size_t>(index)].file, true);
  recording_ = false;
  log_problems(problems);
  save_parse_cache();
  return true;
}

Problems ContentLibrary::load_scene_text(const std::string& yaml, const std::string& file_label) {
  begin_load();
  recording_ = true;
  Problems problems;
  try {
    const Document doc = Document::parse(yaml);
    read_scene(world_, doc, file_label, read_options(), problems);
  } catch (const YAML::Exception& e) {
    add_parse_problem(e, file_label, problems);
  }
  recording_ = false;
  log_problems(problems);
  save_parse_cache();
  return problems;
}

Problems ContentLibrary::check_all(const fs::path& root) {
  World scratch;
  ContentLibrary library(scratch, root);
  Problems problems = library.open();
  scratch.log().clear();
  library.begin_load();
  for (const SceneEntry& scene : library.scenes_) {
    if (!fs::exists(scene.file)) continue;
    Problems found = library.read_scene_file(scene.file, false);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  // Stored objects and resources that no scene named are checked too.
  for (const char* dir : {"stored", "resources"}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root / dir, ec)) {
      if (entry.path().extension() != ".yaml") continue;
      const SourceFile& source = library.parsed(entry.path());
      Problems found = source.problems;
      if (found.empty()) read_stored(scratch, source.document, source.label, library.read_options(), found);
      problems.insert(problems.end(), found.begin(), found.end());
    }
  }
  return with_logged(std::move(problems), scratch);
}

Problems ContentLibrary::check_scene(const fs::path& root, std::string_view scene,
                                     const std::vector<std::string>& resources, std::vector<fs::path>* files) {
  World scratch;
  ContentLibrary library(scratch, root);
  Problems problems = library.open();
  scratch.log().clear();
  library.begin_load();
  library.recording_ = true;
  const int index = library.index_of(scene);
  if (index < 0) {
    problems.push_back({library.label(root / "scenes" / "scenes.yaml"), 0,
                        "the scene list has no scene '" + std::string(scene) + "'"});
  } else {
    Problems found = library.read_scene_file(library.scenes_[static_cast<size_t>(index)].file, false);
    problems.insert(problems.end(), found.begin(), found.end());
    for (const std::string& name : resources) library.load_resource(name);
  }
  library.recording_ = false;
  if (files) *files = library.files_read_;
  return with_logged(std::move(problems), scratch);
}

Problems ContentLibrary::with_logged(Problems problems, World& scratch) {
  // Problems inside stored objects and resources read on demand went to the scratch log.
  for (const std::string& line : scratch.log().lines()) {
    const std::string prefix = "error: ";
    problems.push_back({"", 0, line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line});
  }
  // A file instanced by several scenes, or stored and also named, is met more than once.
  Problems once;
  ProblemSink sink(once);
  for (Problem& p : problems) sink.add(std::move(p));
  return once;
}

}  // namespace engine
