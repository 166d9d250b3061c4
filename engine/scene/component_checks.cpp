/*
 * Checks loaded components in two passes: first each one by itself, for list sizes and its type's
 * validator, then the registered scene checks over the whole set. Scene checks name a component
 * only by pointer, so a map from pointer to load entry turns their findings back into a file and
 * line.
 */
#include "engine/scene/component_checks.h"

#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace engine {

namespace {
void check_one(const LoadedComponent& loaded, ProblemSink& problems) {
  const Component& c = *loaded.component;
  const TypeInfo& type = c.type();
  // Made only for a problem: most components have none.
  auto on = [&] { return type.name + " on '" + loaded.path + "'"; };
  for (const FieldInfo& f : type.fields) {
    // A field without list_size has no entries to count, and a minimum of 0 cannot be missed, so
    // neither is accessed.
    if (!f.list_size || f.options.min_size == 0) continue;
    const size_t size = f.list_size(f.access(loaded.component));
    if (size < f.options.min_size)
      problems.add(loaded.file, loaded.line,
                   "field '" + f.name + "' of " + on() + ": needs at least " + std::to_string(f.options.min_size) +
                       " entries, has " + std::to_string(size));
  }
  if (type.validate) {
    std::vector<std::string> found;
    type.validate(c, found);
    for (const std::string& message : found) problems.add(loaded.file, loaded.line, on() + ": " + message);
  }
}
}  // namespace

void check_loaded_components(const std::vector<LoadedComponent>& components, ProblemSink& problems) {
  for (const LoadedComponent& loaded : components) check_one(loaded, problems);

  std::vector<Component*> all;
  std::unordered_map<const Component*, const LoadedComponent*> entry_of;
  all.reserve(components.size());
  for (const LoadedComponent& loaded : components) {
    all.push_back(loaded.component);
    // The map points into `components`, which must stay unchanged until the findings are reported.
    // For a component listed twice, emplace keeps the first entry.
    entry_of.emplace(loaded.component, &loaded);
  }
  ComponentProblems found;
  for (SceneCheck check : TypeRegistry::get().scene_checks()) check(all, found);
  for (const auto& [c, message] : found) {
    auto it = entry_of.find(c);
    if (it == entry_of.end()) {  // not one the check was given: no entry to point at
      problems.add("", 0, c->type().name + " on '" + c->game_object().path() + "': " + message);
      continue;
    }
    const LoadedComponent& loaded = *it->second;
    problems.add(loaded.file, loaded.line, c->type().name + " on '" + loaded.path + "': " + message);
  }
}

}  // namespace engine
