#pragma once
// The checks of a load that need every field in place (overrides of
// instances included): the fewest list entries a field declares, each type's
// validator, and the registered scene checks over all the components a load
// brought. Each problem is reported at the component's own entry.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/problems.h"

namespace engine {

// A component as read from content, with where its entry is written.
struct LoadedComponent {
  Component* component;
  std::string file;
  int line;
  std::string path;  // its object's path within that file
};

void check_loaded_components(const std::vector<LoadedComponent>& components, ProblemSink& problems);

}  // namespace engine
