/*
 * Builds a YAML tree of the world in memory and emits it to a stream. dump_world writes the
 * engine's state first, then hands each root to dump_object, which calls itself for the children,
 * so the nesting of the YAML follows the object hierarchy. One PathWriter goes down the whole walk
 * for the field dumpers to get object paths from. The string overload runs the stream one on a
 * string stream.
 */
#include "engine/scene/dump.h"

#include <yaml-cpp/yaml.h>

#include <sstream>

namespace engine {

namespace {

struct PathWriter final : DumpContext {
  std::string path_of(const GameObject& object) override {
    // The prefix keeps a prototype's path apart from a live object's: "Door" stays "Door", but a
    // prototype at "Door" becomes "<stored>/Door".
    return object.is_prototype() ? "<stored>/" + object.path() : object.path();
  }
};

YAML::Node flow(std::initializer_list<float> values) {
  YAML::Node out(YAML::NodeType::Sequence);
  out.SetStyle(YAML::EmitterStyle::Flow);
  for (float v : values) out.push_back(v);
  return out;
}

YAML::Node dump_object(const GameObject& o, DumpContext& ctx) {
  YAML::Node node;
  node["name"] = o.name();
  node["tag"] = o.tag();
  node["active"] = o.active_self();
  node["active_in_scene"] = o.active_in_hierarchy();
  // Written only when set, so a missing key means false.
  if (o.keep_across_loads()) node["keep"] = true;
  const Vec3 p = o.local_position();
  const Vec3 r = euler_deg_from_quat(o.local_rotation());
  const Vec3 s = o.local_scale();
  node["position"] = flow({p.x, p.y, p.z});
  node["rotation"] = flow({r.x, r.y, r.z});
  node["scale"] = flow({s.x, s.y, s.z});
  if (!o.components().empty()) {
    YAML::Node list(YAML::NodeType::Sequence);
    for (const auto& c : o.components()) {
      YAML::Node cn;
      cn["type"] = c->type().name;
      cn["enabled"] = c->enabled();
      for (const FieldInfo& f : c->type().fields) {
        YAML::Node value;
        // The component holds its fields untyped here: access finds the field's address in it, and
        // dump, which belongs to the same FieldInfo, reads that address.
        f.dump(value, f.access(c.get()), ctx);
        cn[f.name] = value;
      }
      list.push_back(cn);
    }
    node["components"] = list;
  }
  if (!o.children().empty()) {
    YAML::Node kids(YAML::NodeType::Sequence);
    for (const GameObject* child : o.children()) kids.push_back(dump_object(*child, ctx));
    node["children"] = kids;
  }
  return node;
}

}  // namespace

void dump_world(World& world, std::ostream& out) {
  PathWriter ctx;
  YAML::Node doc;
  doc["engine"]["time_scale"] = world.time_scale();
  doc["engine"]["game_time"] = world.time().game_time;
  doc["engine"]["real_time"] = world.time().real_time;
  doc["engine"]["frame"] = world.time().frame;
  doc["engine"]["scene_index"] = world.scene_index();
  doc["engine"]["scene_name"] = world.scene_name();
  YAML::Node objects(YAML::NodeType::Sequence);
  for (const GameObject* root : world.roots()) objects.push_back(dump_object(*root, ctx));
  doc["objects"] = objects;
  YAML::Emitter emitter;
  emitter << doc;
  out << emitter.c_str() << "\n";
}

std::string dump_world(World& world) {
  std::ostringstream out;
  dump_world(world, out);
  return out.str();
}

}  // namespace engine
