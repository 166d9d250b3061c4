#pragma once
// The references written in one content file, resolved within that file once
// every object they may name exists: a path starts at one of the file's roots
// (by name) and may go on through instances below it; "#id" names an object
// given that id in the same file. A file instanced many times has one scope
// per instance, so its references land in their own copy.
//
// A reference the file cannot resolve itself goes to the file that instances
// it, and so on outwards (a part of the interface names the rescue manager of
// the scene that places it); only the outermost file reports it unresolved,
// at the line of the file that wrote it.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/problems.h"

namespace engine {

class ReferenceScope {
 public:
  // `base`: the object the file's roots are read under (nullptr for scene roots).
  ReferenceScope(std::string file, GameObject* base, ProblemSink& problems, ReferenceScope* outer = nullptr)
      : file_(std::move(file)), base_(base), problems_(problems), outer_(outer) {}

  const std::string& file() const { return file_; }
  void add_root(GameObject& root) { roots_.push_back(&root); }
  // False when the file already gave that id to another object.
  bool add_id(const std::string& id, GameObject& object) { return ids_.emplace(id, &object).second; }
  // The object's path as this file writes it, from the file's root.
  std::string path_in_file(const GameObject& object) const;

  // `where` names the field for problems ("field 'target' of Door").
  void defer_object_ref(const std::string& path, int line, std::string where, Ref<GameObject>* field);
  void defer_component_ref(const std::string& path, int line, std::string where, void* field, const TypeInfo& type,
                           void (*assign)(void*, Component*));
  // `arg_text`: the argument as written, when it is a scalar (a text
  // argument may look like a number or a bool). `names_target`: an
  // unresolved target is reported as a reference already.
  void defer_binding(std::optional<std::string> arg_text, int line, std::string where, Binding* binding,
                     bool names_target);
  // Drops what is pending for `field` or inside it: the field is being loaded
  // again (an override), and its old contents may be gone.
  void forget(const FieldInfo& info, const void* field);

  // Resolves what is pending; each failure is a problem at its line.
  void resolve();
  GameObject* find(const std::string& path) const;

 private:
  // Each pending entry keeps the file that wrote it: it may be resolved, or
  // reported, by an outer file's scope.
  struct PendingObjectRef {
    std::string path;
    int line;
    std::string where;
    Ref<GameObject>* field;
    std::string file;
  };
  struct PendingComponentRef {
    std::string path;
    int line;
    std::string where;
    void* field;
    const TypeInfo* type;
    void (*assign)(void*, Component*);
    std::string file;
  };
  struct PendingBinding {
    std::optional<std::string> arg_text;
    int line;
    std::string where;
    Binding* binding;
    bool names_target;
    std::string file;
  };

  void problem(const std::string& file, int line, std::string message) { problems_.add(file, line, std::move(message)); }
  void resolve_refs();
  void resolve_bindings();

  std::string file_;
  GameObject* base_;
  ProblemSink& problems_;
  ReferenceScope* outer_;
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<PendingObjectRef> object_refs_;
  std::vector<PendingComponentRef> component_refs_;
  std::vector<PendingBinding> bindings_;
};

}  // namespace engine
