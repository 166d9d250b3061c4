/*
 * Reads scenes, stored objects and resources into a World, caching at two levels. parsed_ keeps
 * parsed documents by path until begin_load, while stored_ and resources_ keep built prototypes by
 * name until reopen. open comes first, as it fills the scene list and asset names and registers
 * the library with the World. load_into then clears the parsed files, records what is read, and
 * reads the scene with callbacks that return here for nested objects and instanced files.
 */
#include "engine/scene/content.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

ContentLibrary::ContentLibrary(World& world, fs::path root)
    : world_(world), root_(std::move(root)), content_root_(root_) {}

ContentLibrary::~ContentLibrary() {
  // The World may have been given another source since open, and that one must stay.
  if (world_.scene_source() == this) world_.set_scene_source(nullptr);
}

std::string ContentLibrary::label(const fs::path& file) const { return content_root_.label(file); }

ParseCache* ContentLibrary::parse_cache() {
  const DiskCache& cache = world_.disk_cache();
  if (!cache.enabled()) return nullptr;
  // Built on first use, and again when the World's disk cache has moved to another folder.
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
  content_root_ = ContentRoot(root_);
  Problems problems;
  read_scene_list(problems);
  read_asset_names(problems);
  // Problems in the lists do not stop the registration, so the scenes that could be read can still
  // be loaded.
  world_.set_scene_source(this);
  log_problems(problems);
  return problems;
}

Problems ContentLibrary::reopen() {
  // Prototypes are objects of the World, so they are destroyed there before their entries go. An
  // entry for a failed read holds no object and is skipped.
  for (auto* cache : {&stored_, &resources_}) {
    for (auto& [name, prototype] : *cache)
      if (GameObject* object = prototype.object.get()) world_.destroy(*object);
    cache->clear();
  }
  scenes_.clear();
  assets_.clear();
  return open();
}

// With duplicate names the first entry wins; -1 means no such scene.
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

// Builds the object in dir/name.yaml on the first request and serves it from `cache` afterwards. A
// failed read is cached as null, so its problems are logged once; a name without a file is not
// cached and is looked for again next time.
GameObject* ContentLibrary::prototype(const fs::path& dir, const std::string& name,
                                      std::map<std::string, Prototype>& cache) {
  auto it = cache.find(name);
  if (it != cache.end()) {
    // A hit parses nothing, so the files behind the prototype are noted here. Otherwise a later
    // load, or an outer prototype using this one, would lack them in its list.
    for (const fs::path& file : it->second.files) note_read(file.string(), file);
    return it->second.object.get();
  }
  const fs::path file = dir / (name + ".yaml");
  std::error_code ec;
  // A name may only mean a file directly in `dir`: "a/b" or "../a" gives null before the disk is
  // asked.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      !fs::exists(fs::symlink_status(file, ec)))
    return nullptr;
  ContentRoot::Refusal why;
  const fs::path key = content_root_.confine(file, why);
  if (key.empty()) {
    log_problems({{label(file), 0, ContentRoot::describe(why)}});
    cache[name] = Prototype{};
    return nullptr;
  }
  // reading_ is the stack of prototypes being built. If A asks for B and B asks for A, the second
  // A is found here and gets null instead of recursing without end.
  for (const Reading& r : reading_)
    if (r.file == key) return nullptr;
  // Pushed before parsing, so that note_read puts the prototype's own file in the new frame too.
  reading_.push_back({key, {}});
  // The reference is held across read_stored, which may parse further files into parsed_, so that
  // container must not move its elements as it grows.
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
  // Put back rather than cleared: a call made during a load must leave recording on for the rest
  // of it.
  recording_ = recording;
  return found;
}

namespace {
fs::path canonical_key(const fs::path& file) {
  std::error_code ec;
  // Resolves links in the part of the path that exists; if that fails, the path is only made
  // absolute and tidied as text.
  fs::path key = fs::weakly_canonical(file, ec);
  if (ec) key = fs::absolute(file).lexically_normal();
  return key;
}
}  // namespace

const SourceFile& ContentLibrary::parsed(const fs::path& file) {
  ContentRoot::Refusal why;
  const fs::path key = content_root_.confine(file, why);
  if (!key.empty()) return parsed_canonical(key.string());
  // Refused: named as written (where a link leads is not told), never opened.
  std::error_code ec;
  // The refusal is kept under this path as a SourceFile with an empty document and one problem, so
  // callers handle it like a file that failed to parse.
  const std::string written = fs::absolute(file, ec).lexically_normal().string();
  auto it = parsed_.find(written);
  if (it == parsed_.end()) {
    const std::string named = label(file);
    it = parsed_.emplace(written, SourceFile{file, named, Document(), {{named, 0, ContentRoot::describe(why)}}}).first;
  }
  return it->second;
}

const SourceFile& ContentLibrary::parsed_canonical(const std::string& key) {
  auto it = parsed_.find(key);
  if (it == parsed_.end()) it = parsed_.emplace(key, parse(fs::path(key))).first;
  // Noted on hits too: a file parsed earlier in the load may now be needed by another prototype.
  note_read(it->first, it->second.path);
  return it->second;
}

SourceFile ContentLibrary::parse(const fs::path& key) {
  // The label as fs::relative(key, root's parent) gives it: `key` is canonical already.
  if (!label_base_) label_base_ = canonical_key(root_.parent_path());
  // With the base /game, the key /game/content/scenes/a.yaml is labelled content/scenes/a.yaml.
  // When no relative path can be formed, the full key is the label.
  const fs::path relative = key.lexically_relative(*label_base_);
  SourceFile source{key, relative.empty() ? key.string() : relative.string(), Document(), {}};
  std::string text;
  if (!read_content_text(content_root_, key, source.label, text, source.problems)) return source;
  ParseCache* cache = parse_cache();
  // The lookup takes the text along with the key, so the file is read even for a hit, which saves
  // only the parsing. Text that fails to parse is not kept, so its problems come up again in the
  // next load.
  if (cache && cache->find(key.string(), text, source.document)) return source;
  // The text stays for the cache: parsing takes a copy.
  if (parse_content_text(text, source.label, source.document, source.problems) && cache)
    cache->keep(key.string(), text, source.document);
  return source;
}

const SourceFile* ContentLibrary::instance_file(const std::string& relative, std::string& error) {
  auto it = resolved_.find(relative);
  if (it == resolved_.end()) {
    Resolved resolved;
    resolved.file = resolve_content_file(content_root_, relative, resolved.error).string();
    it = resolved_.emplace(relative, std::move(resolved)).first;
  }
  // An empty file marks a failed resolution. Failures are cached as well, and each request gets
  // the same error.
  if (it->second.file.empty()) {
    error = it->second.error;
    return nullptr;
  }
  return &parsed_canonical(it->second.file);
}

ReadOptions ContentLibrary::read_options() {
  ReadOptions options;
  // The callbacks capture this library, so the options must not outlive it.
  options.stored = [this](const std::string& n) { return stored(n); };
  options.asset_exists = [this](std::string_view k, const std::string& n) { return asset_exists(k, n); };
  options.instance_file = [this](const std::string& path, std::string& error) { return instance_file(path, error); };
  return options;
}

// Drops the parsed files so that edits on disk are seen, which invalidates every SourceFile
// reference handed out before. Prototypes already built stay; only reopen rebuilds them.
void ContentLibrary::begin_load() {
  parsed_.clear();
  resolved_.clear();
  content_root_ = ContentRoot(root_);
  files_read_.clear();
  files_read_set_.clear();
}

void ContentLibrary::note_read(const std::string& key, const fs::path& file) {
  if (recording_ && files_read_set_.insert(key).second) files_read_.push_back(file);
  // Every open frame gets the file, not just the innermost: a prototype also depends on the files
  // of those nested in it.
  for (Reading& r : reading_)
    if (std::find(r.files.begin(), r.files.end(), file) == r.files.end()) r.files.push_back(file);
}

// False means the file could not be read as a scene, and at least one problem was then added,
// which load_into relies on when it takes problems.front(). Problems found by read_scene itself
// still return true.
bool ContentLibrary::read_scene_file(const fs::path& file, bool place, Problems& problems) {
  const SourceFile& source = parsed(file);
  problems.insert(problems.end(), source.problems.begin(), source.problems.end());
  if (!source.problems.empty()) return false;
  if (const Problems wrong = not_a_scene(source.document, source.label); !wrong.empty()) {
    problems.insert(problems.end(), wrong.begin(), wrong.end());
    return false;
  }
  ReadOptions options = read_options();
  options.place = place;
  read_scene(world_, source.document, source.label, options, problems);
  return true;
}

bool ContentLibrary::load_into(World& world, int index) {
  load_failure_.clear();
  // Objects are made in the World given at construction, so a load into any other is refused.
  if (&world != &world_ || index < 0 || index >= scene_count()) return false;
  begin_load();
  recording_ = true;
  const SceneEntry& entry = scenes_[static_cast<size_t>(index)];
  Problems problems;
  const bool loaded = entry.error.empty() && read_scene_file(entry.file, true, problems);
  recording_ = false;
  // An entry without a file was logged by open().
  if (!loaded) load_failure_ = entry.error.empty() ? problems.front().to_string() : entry.error;
  log_problems(problems);
  save_parse_cache();
  return loaded;
}

Problems ContentLibrary::load_scene_text(const std::string& yaml, const std::string& file_label) {
  begin_load();
  recording_ = true;
  Problems problems;
  Document doc;
  // This text bypasses parsed_ and the parse cache, so only the files it brings in are recorded.
  if (parse_content_text(yaml, file_label, doc, problems)) read_scene(world_, doc, file_label, read_options(), problems);
  recording_ = false;
  log_problems(problems);
  save_parse_cache();
  return problems;
}

Problems ContentLibrary::check_all(const fs::path& root) {
  World scratch;
  ContentLibrary library(scratch, root);
  Problems problems = library.open();
  // open has both returned and logged its problems; without clearing the log, with_logged would
  // add them again.
  scratch.log().clear();
  library.begin_load();
  // Entries without a file to read were reported by open().
  for (const SceneEntry& scene : library.scenes_)
    if (scene.error.empty()) library.read_scene_file(scene.file, false, problems);
  // Stored objects and resources that no scene named are checked too.
  for (const char* dir : {"stored", "resources"}) {
    std::error_code ec;
    // A missing folder sets `ec` and gives an empty range, so content without it passes.
    for (const auto& entry : fs::directory_iterator(root / dir, ec)) {
      if (entry.path().extension() != ".yaml") continue;
      const SourceFile& source = library.parsed(entry.path());
      Problems found = source.problems;
      // Read directly rather than through stored(), whose cache would return a prototype without
      // its problems.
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
    const SceneEntry& entry = library.scenes_[static_cast<size_t>(index)];
    // An entry without a file to read was reported by open().
    if (entry.error.empty()) library.read_scene_file(entry.file, false, problems);
    // The object is not needed here; problems met while building it reach the result through the
    // scratch log.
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
    // The log line "error: a.yaml: bad" becomes the message "a.yaml: bad". Its file and line stay
    // part of the text, so those fields are left blank.
    problems.push_back({"", 0, line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line});
  }
  // A file instanced by several scenes, or stored and also named, is met more than once.
  Problems once;
  ProblemSink sink(once);
  for (Problem& p : problems) sink.add(std::move(p));
  return once;
}

}  // namespace engine
