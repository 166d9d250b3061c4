/*
 * Registers MeshRenderer's fields with the reflection layer along with a validator, which judges
 * the mesh name by its form alone.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_data.h"

namespace engine {

void MeshRenderer::check(const MeshRenderer& renderer, std::vector<std::string>& problems) {
  // A bare "model:" leaves an empty name and is reported, while "model:tree" passes here whether
  // or not the catalogue has a tree.
  if (builtin_mesh_kind(renderer.mesh) < 0 && model_name(renderer.mesh).empty())
    problems.push_back("unknown mesh '" + renderer.mesh +
                       "' (box, sphere, cylinder, capsule, cone, plane or model:NAME of the asset catalogue)");
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field<&MeshRenderer::mesh>("mesh")
      .field<&MeshRenderer::material>("material")
      .field<&MeshRenderer::color>("color")
      .field<&MeshRenderer::cast_shadows>("cast_shadows")
      .field<&MeshRenderer::receive_shadows>("receive_shadows")
      .validator<&MeshRenderer::check>();
}

}  // namespace engine
