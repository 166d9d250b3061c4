#pragma once
// The content root on disk and what a World loads from it:
//
//   content/scenes/scenes.yaml   the scene list, in build order
//   content/scenes/*.yaml        scenes
//   content/stored/*.yaml        stored objects named by fields
//   content/resources/*.yaml     stored objects loaded by name at run time
//   content/assets/assets.yaml   named assets by kind (sprites, sounds, ...)
//   content/**/*.yaml            parts that scenes and stored objects instance
//
// Each load parses a content file once, however often it is instanced, and
// resolves each content path written in it once. When the world keeps a disk
// cache (World::disk_cache), what yaml-cpp made of each file is kept there
// (parse_cache.h) and a file whose bytes are unchanged is not parsed again:
// the load is the same, objects and problems alike, with or without it.
// Problems found while loading are logged as `file:line: message` and the
// game carries on with what loaded; a scene whose own file cannot be read
// as a scene (refused, not YAML, no 'objects' list) does not load at all
// (load_into is false, load_failure() says why).
//
// Every file is reached through the root's gate (engine/core/content_root.h):
// a path that leads out of the root, or to anything but a regular file of
// at most kMaxContentFileBytes, is a problem and is never opened.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/parse_cache.h"
#include "engine/scene/problems.h"
#include "engine/scene/scene_reader.h"
#include "engine/scene/source_file.h"

namespace engine {

class ContentLibrary final : public SceneSource {
 public:
  ContentLibrary(World& world, std::filesystem::path root);
  ~ContentLibrary() override;

  // Reads the scene list and the asset catalogue; problems are returned and logged.
  Problems open();
  // Forgets the stored objects and resources read so far (their templates
  // are destroyed) and reads the scene list and the asset catalogue again,
  // so the next load reads everything from the files as they are now (live
  // editing). Problems are returned and logged, as by open().
  Problems reopen();
  const std::filesystem::path& root() const { return root_; }

  // --- SceneSource -------------------------------------------------------
  int scene_count() const override { return static_cast<int>(scenes_.size()); }
  int index_of(std::string_view name) const override;
  std::string name_of(int index) const override;
  // The file of the scene at `index`; empty when there is none.
  std::filesystem::path file_of(int index) const;
  // False, with the reason in load_failure(), when the scene's file cannot
  // be read as a scene; the problems are logged either way.
  bool load_into(World& world, int index) override;
  // Why the last load_into failed (`file:line: message`); empty after one that loaded.
  const std::string& load_failure() const { return load_failure_; }
  GameObject* load_resource(std::string_view name) override;

  // A stored object's template, read on first use; nullptr when there is none.
  GameObject* stored(const std::string& name);
  bool asset_exists(std::string_view kind, const std::string& name) const;
  // Reads scene text into the world (tests, tools); problems are returned and logged.
  Problems load_scene_text(const std::string& yaml, const std::string& file_label = "<text>");

  // The content files the last scene load (load_into, load_scene_text) was
  // made of, absolute, each once, in the order first met: the scene file,
  // every file it instances, every stored object and resource it used with
  // the files those instance (also when an earlier load had read them), and
  // the resources the scene has asked for since (at its start, in play).
  const std::vector<std::filesystem::path>& files_read() const { return files_read_; }

  // Every file of the content root, parsed into a scratch world, with every
  // problem: what `--check-data` prints.
  static Problems check_all(const std::filesystem::path& root);
  // What loading the scene named `scene` would log, found in a scratch world
  // without waking anything: the scene list's and the asset catalogue's
  // problems, the scene's with every file it instances and stored object it
  // names, and those of the named `resources`. `files` (when given) receives
  // the files read, as files_read() lists them.
  static Problems check_scene(const std::filesystem::path& root, std::string_view scene,
                              const std::vector<std::string>& resources = {},
                              std::vector<std::filesystem::path>* files = nullptr);

 private:
  struct SceneEntry {
    std::string name;
    std::filesystem::path file;
    std::string error;  // why the entry has no file to load (then `file` is empty)
  };
  // A stored object's template and the files it was made of.
  struct Prototype {
    Ref<GameObject> object;
    std::vector<std::filesystem::path> files;
  };
  // A stored object being read, and the files it has read so far.
  struct Reading {
    std::filesystem::path file;
    std::vector<std::filesystem::path> files;
  };
  GameObject* prototype(const std::filesystem::path& dir, const std::string& name,
                        std::map<std::string, Prototype>& cache);
  // open(): the scene list and the names (and files) of the asset catalogue.
  void read_scene_list(Problems& problems);
  void read_asset_names(Problems& problems);
  // Reads a scene file into the world, its problems added to `problems`;
  // false when the file itself cannot be read as a scene.
  bool read_scene_file(const std::filesystem::path& file, bool place, Problems& problems);
  // The file, parsed on its first use in this load.
  const SourceFile& parsed(const std::filesystem::path& file);
  // The same by its canonical path.
  const SourceFile& parsed_canonical(const std::string& key);
  // Reads and parses the file at `key` (canonical), from the parse cache when it holds its bytes.
  SourceFile parse(const std::filesystem::path& key);
  // The parse cache of the world's disk cache, read on first use; nullptr
  // when the world keeps no cache.
  ParseCache* parse_cache();
  // Writes what the parse cache gained; a failure is logged, and the game goes on.
  void save_parse_cache();
  const SourceFile* instance_file(const std::string& relative, std::string& error);
  ReadOptions read_options();
  // Starts a load: forgets the files parsed and read by the one before.
  void begin_load();
  // `key`: the file's canonical path, as a text.
  void note_read(const std::string& key, const std::filesystem::path& file);
  std::string label(const std::filesystem::path& file) const;
  void log_problems(const Problems& problems);
  // The problems a scratch library's reads logged (stored objects and
  // resources read on demand log theirs), added to `problems`, each once.
  static Problems with_logged(Problems problems, World& scratch);

  World& world_;
  std::filesystem::path root_;
  std::vector<SceneEntry> scenes_;
  std::map<std::string, std::set<std::string>, std::less<>> assets_;  // kind -> names
  std::map<std::string, Prototype> stored_, resources_;
  std::vector<Reading> reading_;  // nested reads of stored objects: guards against cycles
  std::unordered_map<std::string, SourceFile> parsed_;  // by canonical path, for this load
  // The content paths met in this load (as written): the canonical file, or why there is none.
  struct Resolved {
    std::string file;
    std::string error;
  };
  std::unordered_map<std::string, Resolved> resolved_;
  ContentRoot content_root_;  // the gate to root_, as the root was at open() or the start of this load
  std::optional<std::filesystem::path> label_base_;  // the canonical folder above the root: labels are relative to it
  std::unique_ptr<ParseCache> parse_cache_;
  bool recording_ = false;  // a scene load is under way: files used go to files_read_
  std::vector<std::filesystem::path> files_read_;
  std::string load_failure_;
  std::unordered_set<std::string> files_read_set_;
};

}  // namespace engine
