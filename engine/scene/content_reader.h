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
  void check_document_keys(DocNode document, std::string_view key);
  // The objects of a list of entries (objects or instances), as roots.
  std::vector<GameObject*> read_roots(DocNode list);
  // The object of one entry, as the one root.
  std::vector<GameObject*> read_root(DocNode entry);
  // Resolves the file's references, checks every component the load read,
  // and places the roots in the scene unless they are prototypes.
  void finish(const std::vector<GameObject*>& roots);

  // --- LoadContext -------------------------------------------------------
  using LoadContext::check_asset;
  using LoadContext::defer_binding;
  using LoadContext::defer_component_ref;
  using LoadContext::defer_object_ref;
  using LoadContext::error;
  using LoadContext::stored_object;
  void error(DocNode at, const std::string& message) override;
  void defer_object_ref(DocNode at, Ref<GameObject>* field) override;
  void defer_component_ref(DocNode at, void* field, const TypeInfo& type,
                           void (*assign)(void*, Component*)) override;
  void defer_binding(DocNode at, Binding* binding) override;
  Ref<GameObject> stored_object(DocNode at, const std::string& name) override;
  void check_asset(DocNode at, std::string_view kind, const std::string& name) override;

 private:
  // --- objects and components (content_reader.cpp) --------------------
  GameObject* read_entry(DocNode node, GameObject* parent);
  GameObject* read_object(DocNode node, GameObject* parent);
  // The keys an object, an instance and an override share: tag, active and
  // the local pose. False when `key` is none of them.
  bool read_object_key(std::string_view key, DocNode value, GameObject& o);
  void read_id(DocNode value, GameObject& o);
  void read_keep(DocNode value, GameObject& o);
  void read_components(DocNode list, GameObject& o);
  void read_children(DocNode list, GameObject& parent);
  void read_component(DocNode node, GameObject& o);
  // Loads one field of `c` from content, naming it in problems.
  void load_field(const FieldInfo& field, DocNode value, Component& c);
  void load_enabled(DocNode value, Component& c);

  // --- instances (instance_reader.cpp) --------------------------------
  GameObject* read_instance(DocNode node, GameObject* parent);
  // The parsed file an `instance:` names; nullptr (and a problem) when it
  // cannot be instanced here.
  const SourceFile* open_instance(DocNode path);
  GameObject* read_instanced_root(const SourceFile& source, GameObject* parent);
  void apply_overrides(DocNode list, GameObject& root, const std::string& instanced);
  void override_components(DocNode list, GameObject& target, const std::string& target_path);

  void problem(DocNode at, std::string message);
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
  int depth_ = 0;  // of the entry being read, instances included
  bool too_deep_reported_ = false;
};

}  // namespace engine
