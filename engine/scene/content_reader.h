#pragma once
// The reader behind read_scene and read_stored: reads the objects of one
// content file, and of every file it instances, into the world.
//
// Order: every object is created first; a file's references resolve once all
// of its objects exist (an instanced file's before the outer file's
// overrides touch it); components are checked once the whole load is read;
// the scene roots are placed last (all wakes, then all enables).
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/component_checks.h"
#include "engine/scene/reference_scope.h"
#include "engine/scene/scene_reader.h"

namespace engine {

class ContentReader final : public LoadContext {
 public:
  ContentReader(World& world, const std::string& file, const ReadOptions& options, Problems& problems);

  // Reports every top-level key of `document` but `key` as unknown.
  void check_document_keys(const YAML::Node& document, const std::string& key);
  // The objects of a list of entries (objects or instances), as roots.
  std::vector<GameObject*> read_roots(const YAML::Node& list);
  // Resolves the file's references, checks every component the load read,
  // and places the roots in the scene unless they are prototypes.
  void finish(const std::vector<GameObject*>& roots);

  // --- LoadContext -------------------------------------------------------
  void error(const YAML::Node& at, const std::string& message) override;
  void defer_object_ref(const YAML::Node& at, Ref<GameObject>* field) override;
  void defer_component_ref(const YAML::Node& at, void* field, const TypeInfo& type,
                           void (*assign)(void*, Component*)) override;
  void defer_binding(const YAML::Node& at, Binding* binding) override;
  Ref<GameObject> stored_object(const YAML::Node& at, const std::string& name) override;
  void check_asset(const YAML::Node& at, std::string_view kind, const std::string& name) override;

 private:
  // --- objects and components (content_reader.cpp) --------------------
  GameObject* read_entry(const YAML::Node& node, GameObject* parent);
  GameObject* read_object(const YAML::Node& node, GameObject* parent);
  // The keys an object, an instance and an override share: tag, active and
  // the local pose. False when `key` is none of them.
  bool read_object_key(const std::string& key, const YAML::Node& value, GameObject& o);
  void read_id(const YAML::Node& value, GameObject& o);
  void read_keep(const YAML::Node& value, GameObject& o);
  void read_components(const YAML::Node& list, GameObject& o);
  void read_children(const YAML::Node& list, GameObject& parent);
  void read_component(const YAML::Node& node, GameObject& o);
  // Loads one field of `c` from content, naming it in problems.
  void load_field(const FieldInfo& field, const YAML::Node& value, Component& c);
  void load_enabled(const YAML::Node& value, Component& c);

  // --- instances (instance_reader.cpp) --------------------------------
  GameObject* read_instance(const YAML::Node& node, GameObject* parent);
  // The parsed file an `instance:` names; nullptr (and a problem) when it
  // cannot be instanced here.
  const SourceFile* open_instance(const YAML::Node& path);
  GameObject* read_instanced_root(const SourceFile& source, GameObject* parent);
  void apply_overrides(const YAML::Node& list, GameObject& root, const std::string& instanced);
  void override_components(const YAML::Node& list, GameObject& target, const std::string& target_path);

  void problem(const YAML::Node& at, std::string message);
  // "field 'x' of Type" while a field loads, else empty.
  std::string context() const;

  World& world_;
  const ReadOptions& options_;
  ProblemSink problems_;
  ReferenceScope top_;
  ReferenceScope* scope_ = &top_;   // the file being read
  std::vector<std::string> chain_;  // the files being read, outermost first
  std::vector<LoadedComponent> components_;
  std::string field_, component_;
};

}  // namespace engine
