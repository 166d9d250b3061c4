#pragma once
// MeshRenderer: draws one of the built-in meshes at its object's transform.
//
// Built-in meshes (mesh_data.h), sized like the usual editor primitives, all
// centred on the object's origin:
//   box       a 1 m cube
//   sphere    1 m across
//   cylinder  1 m across, 2 m tall, along y
//   capsule   1 m across, 2 m tall, along y
//   cone      1 m across its base, 1 m tall, the tip up (+y)
//   plane     10 m x 10 m on the ground (x, z), facing up
// The object's scale stretches it.
//
// Or "model:NAME", a model of the asset catalogue (render_assets.h), drawn at
// the object's origin as its file places it; each of its surfaces shows its
// own base colour and texture tinted by `color`, unless a material is named,
// which then covers the whole model. A name the catalogue lacks draws nothing.
//
// The surface is the named material (material.h) tinted by `color`; without
// a material, `color` alone (alpha below 1 then draws it see-through).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";         // a built-in mesh name or "model:NAME", see above
  MaterialRef material;             // empty: a plain surface of `color`
  Vec4 color{1.f, 1.f, 1.f, 1.f};   // RGBA, each 0..1; tints the material
  bool cast_shadows = true;         // into the sun's shadow map (opaque surfaces only)
  bool receive_shadows = true;

  static constexpr std::string_view kModelPrefix = "model:";
  // The model's name when `mesh` names a model, else empty.
  static std::string_view model_name(std::string_view mesh) {
    return mesh.starts_with(kModelPrefix) ? mesh.substr(kModelPrefix.size()) : std::string_view();
  }

  static void check(const MeshRenderer& renderer, std::vector<std::string>& problems);
  static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace engine
