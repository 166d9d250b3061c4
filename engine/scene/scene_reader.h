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
//       scale: [1, 1, 1]           # or one number for all three
//       components:
//         - type: RobotController   # a registered component class
//           enabled: true
//           Arrow: Hero/Arrow       # a reference: path from a root, or "#id"
//       children: [ ... ]
//
// A stored object file holds one object under the key `object:`; its
// references stay inside the file.
//
// Any entry of `objects:` or `children:`, or the `object:` of a file, may be
// an instance of another content file holding one object under `object:`:
//
//     - instance: parts/city/block.yaml   # relative to the content root
//       name: BlockA                      # renames its root (default: the file's)
//       id: blockA                        # as for any object
//       position: [0, 0, 40]              # replaces the root's; so do rotation,
//       active: false                     # scale, tag, active and keep
//       overrides:                        # changes inside the instance
//         - path: Door/Leaf               # below its root; absent or "" = the root
//           active: false                 # and tag, position, rotation, scale, name
//           components:
//             - type: MeshRenderer        # the first of that type (`index: 1`: the second)
//               color: [1, 0, 0, 1]       # fields, as in a component entry
//       components: [ ... ]               # added to the instance's root
//       children: [ ... ]                 # appended under it (may be instances)
//
// References written in the instanced file resolve in that file whatever the
// instance is called; the outer file's references (overrides included) resolve
// in the outer file, and its paths go on through instances
// ("Levels/BlockA/Door/Leaf"). Every problem is reported at the file and line
// that hold it, each once however often its file is instanced.
//
// Objects nest at most kMaxObjectDepth levels, children and instances
// counted together: deeper entries are a problem and are not read.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/problems.h"
#include "engine/scene/source_file.h"

namespace engine {

// Deeper than any scene a person writes; the engine walks hierarchies by recursion.
inline constexpr int kMaxObjectDepth = 64;

struct ReadOptions {
  // Objects are created unplaced; `place` puts them in the scene afterwards
  // (all wakes, then all enables). Prototypes are never placed.
  bool place = true;
  bool as_prototype = false;
  // Resolves stored-object names met in fields.
  std::function<GameObject*(const std::string& name)> stored;
  // True when an asset of this kind and name exists.
  std::function<bool(std::string_view kind, const std::string& name)> asset_exists;
  // The parsed content file an `instance:` names (relative to the content
  // root); nullptr, with the reason in `error`, when there is none to read.
  // Without it, instances are problems.
  std::function<const SourceFile*(const std::string& path, std::string& error)> instance_file;
};

// The problem that keeps `document` from being read as a scene (it has no
// `objects:` list), or none.
Problems not_a_scene(const Document& document, const std::string& file);
// Reads a scene (`objects:` list) from a parsed document; returns the root objects.
std::vector<GameObject*> read_scene(World& world, const Document& document, const std::string& file,
                                    const ReadOptions& options, Problems& problems);
// Reads a stored object (`object:` map) as a prototype; nullptr on failure.
GameObject* read_stored(World& world, const Document& document, const std::string& file,
                        const ReadOptions& options, Problems& problems);

// The same from a yaml-cpp tree, read into a Document first.
std::vector<GameObject*> read_scene(World& world, const YAML::Node& document, const std::string& file,
                                    const ReadOptions& options, Problems& problems);
GameObject* read_stored(World& world, const YAML::Node& document, const std::string& file,
                        const ReadOptions& options, Problems& problems);

}  // namespace engine
