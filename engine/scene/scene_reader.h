#pragma once
// Reads objects from scene data (YAML) into a World.
//
//   objects:
//     - name: Hero                  # required
//       id: hero                    # optional: references may say "#hero"
//       tag: Player                 # default "Untagged"
//       active: true                # default true
//       keep: false                 # kept across scene loads
//       position: [0, 0, 0]         # local, metres
//       rotation: [0, 90, 0]        # local, Euler degrees
//       scale: [1, 1, 1]
//       components:
//         - type: RobotController   # a registered component class
//           enabled: true
//           Arrow: Hero/Arrow       # a reference: path from a root, or "#id"
//       children: [ ... ]
//
// A stored object file holds one object under the key `object:`; its
// references stay inside the file.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/problems.h"

namespace YAML {
class Node;
}

namespace engine {

struct ReadOptions {
  // Objects are created unplaced; `place` puts them in the scene afterwards
  // (all wakes, then all enables). Prototypes are never placed.
  bool place = true;
  bool as_prototype = false;
  // Resolves stored-object names met in fields.
  std::function<GameObject*(const std::string& name)> stored;
  // True when an asset of this kind and name exists.
  std::function<bool(std::string_view kind, const std::string& name)> asset_exists;
};

// Reads a scene (`objects:` list) from parsed YAML; returns the root objects.
std::vector<GameObject*> read_scene(World& world, const YAML::Node& document, const std::string& file,
                                    const ReadOptions& options, Problems& problems);
// Reads a stored object (`object:` map) as a prototype; nullptr on failure.
GameObject* read_stored(World& world, const YAML::Node& document, const std::string& file,
                        const ReadOptions& options, Problems& problems);

}  // namespace engine
