/*
 * Loads small scenes, lets a RenderFrame gather them and checks the camera, draw lists, lights and
 * settings it picked, without drawing a picture. The usual path is to load materials into the
 * shared RenderAssets, load the scene, assign materials to renderers by name, call gather() and
 * read the frame. The frame describes the world as it was at the last gather(), so a change to an
 * object or a material shows only after gathering again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/register_types.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_types.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/scene_settings.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

class RenderFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both registrations must come before any load(), which looks up components by their type
    // names.
    register_engine_types();
    register_render_types();
  }

  void load(const std::string& yaml) {
    const Problems problems = w.load(yaml);
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(problems.empty()) << problems.front().to_string();
  }
  void gather() { frame.gather(w.world, &assets, 16.f / 9.f); }
  MeshRenderer& renderer(const char* name) { return *w.object(name).get_component<MeshRenderer>(); }
  // The names of the objects drawn, in drawing order.
  static std::vector<std::string> names(const std::vector<RenderDraw>& draws) {
    std::vector<std::string> out;
    // Each draw points back at its component, so the names must be read while the world still
    // holds the objects.
    for (const RenderDraw& d : draws) out.push_back(d.source->game_object().name());
    return out;
  }

  rh_test::TestWorld w;
  RenderAssets assets;
  RenderFrame frame;
};

// Three things rule a camera out or in here: Hidden sits under an inactive parent, Off is itself
// disabled, and Main comes before Second in the scene. The camera must therefore be Main.
TEST_F(RenderFrameTest, SeesThroughTheFirstLiveCameraOrFromTheDefaultViewpoint) {
  load(R"(
objects:
  - name: Rig
    active: false
    children:
      - {name: Hidden, position: [9, 9, 9], components: [{type: Camera}]}
  - {name: Off, position: [8, 8, 8], components: [{type: Camera, enabled: false}]}
  - {name: Main, position: [1, 2, 3], components: [{type: Camera}]}
  - {name: Second, position: [4, 5, 6], components: [{type: Camera}]}
)");
  gather();
  ASSERT_NE(frame.camera(), nullptr);
  EXPECT_EQ(frame.camera(), Camera::active(w.world));
  EXPECT_EQ(frame.camera()->game_object().name(), "Main");
  EXPECT_EQ(frame.camera_position(), Vec3(1.f, 2.f, 3.f));

  // With these two hidden no camera is live, so camera() is null while camera_position() still
  // gives a usable viewpoint.
  w.object("Main").set_active(false);
  w.object("Second").set_active(false);
  gather();
  EXPECT_EQ(frame.camera(), nullptr);
  EXPECT_EQ(frame.camera_position(), RenderFrame::kDefaultEye);
}

TEST_F(RenderFrameTest, DrawsTransparentSurfacesBackToFrontAfterTheOpaqueOnes) {
  ASSERT_TRUE(assets.load_text(R"(
material:
  Glass: {color: [1, 1, 1, 0.5], keywords: [TRANSPARENT]}
  Paint: {color: [1, 0, 0, 0.5]}
)",
                               ".").empty());
  // The camera at the origin looks along +z: farther means larger z.
  load(R"(
objects:
  - {name: Eye, components: [{type: Camera}]}
  - {name: Near, position: [0, 0, 2], components: [{type: MeshRenderer}]}
  - {name: Mid, position: [3, 0, 5], components: [{type: MeshRenderer}]}
  - {name: Far, position: [-2, 0, 9], components: [{type: MeshRenderer, color: [1, 1, 1, 0.3]}]}
  - {name: Wall, position: [0, 0, 7], components: [{type: MeshRenderer}]}
  - name: Gone
    active: false
    components: [{type: MeshRenderer, color: [1, 1, 1, 0.3]}]
  - {name: Odd, components: [{type: MeshRenderer}]}
)");
  // Set in code because scene data with an unknown mesh is reported as a problem, which the
  // fixture's load() does not accept.
  renderer("Odd").mesh = "teapot";
  // Two ways to become transparent are covered: Near and Mid through their material's TRANSPARENT
  // keyword, Far through the alpha of 0.3 in its own tint.
  renderer("Near").material.name = "Glass";
  renderer("Mid").material.name = "Glass";
  renderer("Wall").material.name = "Paint";
  gather();
  EXPECT_EQ(names(frame.transparent()), (std::vector<std::string>{"Far", "Mid", "Near"}));
  EXPECT_EQ(names(frame.opaque()), (std::vector<std::string>{"Wall"}))
      << "a material's alpha without TRANSPARENT stays opaque; hidden objects and unknown meshes draw nothing";
  // Wall leaves its tint at the default white, so the product is Paint's colour unchanged, alpha
  // included.
  EXPECT_EQ(frame.opaque()[0].color, Vec4(1.f, 0.f, 0.f, 0.5f)) << "material colour times the renderer's tint";
  for (const RenderDraw& d : frame.transparent()) EXPECT_FALSE(d.casts_shadow) << d.source->game_object().name();

  // From z = 20 looking back, the depths are 18 for Near, 15 for Mid and 11 for Far, so the
  // back-to-front order reverses although no object has moved.
  w.object("Eye").set_position(Vec3(0.f, 0.f, 20.f));
  w.object("Eye").set_euler_angles(Vec3(0.f, 180.f, 0.f));  // looking back along -z
  gather();
  EXPECT_EQ(names(frame.transparent()), (std::vector<std::string>{"Near", "Mid", "Far"}));
}

TEST_F(RenderFrameTest, OpaqueDrawsGoByQueueThenByLookAndNearToFarWithinALook) {
  ASSERT_TRUE(assets.load_text(R"(
material:
  Floor: {color: [0.2, 0.5, 0.2, 1], queue: 2}
  Track: {color: [0.5, 0.4, 0.3, 1], queue: 1}
  Bark: {color: [0.4, 0.3, 0.2, 1]}
  Leaf: {color: [0.2, 0.6, 0.2, 1]}
)",
                               ".").empty());
  // The camera at the origin looks along +z.
  load(R"(
objects:
  - {name: Eye, components: [{type: Camera}]}
  - {name: Ground, position: [0, 0, 1], components: [{type: MeshRenderer}]}
  - {name: Road, position: [0, 0, 2], components: [{type: MeshRenderer}]}
  - {name: FarTrunk, position: [0, 0, 30], components: [{type: MeshRenderer, mesh: cylinder}]}
  - {name: FarCrown, position: [0, 0, 31], components: [{type: MeshRenderer, mesh: sphere}]}
  - {name: NearTrunk, position: [0, 0, 5], components: [{type: MeshRenderer, mesh: cylinder}]}
  - {name: NearCrown, position: [0, 0, 6], components: [{type: MeshRenderer, mesh: sphere}]}
  - {name: Stump, position: [0, 0, 3], components: [{type: MeshRenderer}]}
)");
  for (const auto& [name, material] : std::vector<std::pair<const char*, const char*>>{
           {"Ground", "Floor"}, {"Road", "Track"}, {"FarTrunk", "Bark"}, {"FarCrown", "Leaf"},
           {"NearTrunk", "Bark"}, {"NearCrown", "Leaf"}, {"Stump", "Bark"}})
    renderer(name).material.name = material;
  gather();
  // Grouping by look beats distance: FarTrunk at z = 30 comes before NearCrown at z = 6 because it
  // shares Bark with Stump and NearTrunk. The queue beats both, so Ground is last although it is
  // the nearest of all at z = 1.
  EXPECT_EQ(names(frame.opaque()), (std::vector<std::string>{"Stump", "NearTrunk", "FarTrunk", "NearCrown", "FarCrown",
                                                              "Road", "Ground"}))
      << "queue 0 first, a material's meshes together, each near to far; the ground layers last, the upper first";
}

TEST_F(RenderFrameTest, MaterialsPickTheirShaderVariant) {
  ASSERT_TRUE(assets.load_text(R"(
material:
  Flat: {keywords: [UNLIT]}
  Robot: {texture: body.png, keywords: [_DetailAlbedoMap, _EmissionMap], textures: {_EmissionMap: glow.png}}
)",
                               ".")
                  .size() == 2)
      << "body.png and glow.png are not there: reported, and the materials still load";
  load(R"(
objects:
  - {name: A, components: [{type: MeshRenderer}]}
  - {name: B, components: [{type: MeshRenderer}]}
  - {name: C, components: [{type: MeshRenderer}]}
)");
  renderer("A").material.name = "Flat";
  renderer("B").material.name = "Robot";
  renderer("C").material.name = "NoSuchMaterial";
  gather();
  std::vector<uint32_t> variants;
  // Goes by name first, because opaque() is sorted by look and need not list A, B and C in scene
  // order.
  for (const char* name : {"A", "B", "C"})
    for (const RenderDraw& d : frame.opaque())
      if (d.source->game_object().name() == name) variants.push_back(d.variant);
  // Robot enables the detail keyword but fills no detail slot, so that bit stays off. Its main and
  // emission textures count although their files do not exist: the slot's name decides, not the
  // disk. C's unknown material falls back to the plain variant and is still drawn.
  EXPECT_EQ(variants, (std::vector<uint32_t>{kMaterialUnlit, kVariantTexture | kMaterialEmission, 0u}))
      << "a keyword whose texture is missing switches nothing on";
}

// A look put on a shared material while the game runs (a robot's, by the
// vehicle selection): the "_DetailAlbedoMap" layer shows from the next frame
// on, in the shader variant that multiplies the second texture in, and only
// while both its keyword and its texture are there.
TEST_F(RenderFrameTest, TheDetailLayerShowsWithItsKeywordAndItsTexture) {
  ASSERT_TRUE(assets.load_text("material:\n  Shell: {color: [0.9, 0.9, 0.9, 1]}\n", ".").empty());
  load(R"(
objects:
  - {name: Arm, components: [{type: MeshRenderer}]}
  - {name: Leg, components: [{type: MeshRenderer, mesh: sphere}]}
)");
  renderer("Arm").material.name = "Shell";
  renderer("Leg").material.name = "Shell";
  // Both renderers use this one material, so each change below must show in both draws.
  Material& shell = *assets.material("Shell");
  struct Step {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*change)(Material&);
    uint32_t variant;
  };
  // The steps build on one another and must keep their order: the detail bit in the fourth row
  // needs the keyword enabled in the third as well as its own texture.
  const Step steps[] = {
      {"plain", [](Material&) {}, 0u},
      {"the look's picture as the main texture", [](Material& m) { m.set_main_texture("look1.png"); },
       kVariantTexture},
      {"the keyword without its texture", [](Material& m) { m.enable_keyword("_DetailAlbedoMap"); }, kVariantTexture},
      {"and its texture", [](Material& m) { m.set_texture(Material::kDetailTexture, "look1.png"); },
       kVariantTexture | kMaterialDetail},
      {"another look", [](Material& m) {
         m.set_main_texture("look2.png");
         m.set_texture(Material::kDetailTexture, "look2.png");
       },
       kVariantTexture | kMaterialDetail},
      {"the keyword off, the texture kept", [](Material& m) { m.disable_keyword("_DetailAlbedoMap"); },
       kVariantTexture},
  };
  for (const Step& step : steps) {
    const uint32_t revision = shell.revision();
    step.change(shell);
    // The first step changes nothing, so a new revision is expected only from the others.
    // Comparing addresses works because the loop takes its elements by reference.
    if (&step != &steps[0]) {
      EXPECT_NE(shell.revision(), revision) << step.what << ": the renderer reloads its pictures";
    }
    gather();
    ASSERT_EQ(frame.opaque().size(), 2u) << step.what;
    for (const RenderDraw& d : frame.opaque()) EXPECT_EQ(d.variant, step.variant) << step.what;
    // The variant's bits become preprocessor lines for the shader, so each define must be there
    // exactly when its bit is set.
    const std::string defines = SceneRenderer::defines_of(frame.opaque()[0].variant);
    EXPECT_EQ(defines.find("#define DETAIL") != std::string::npos, (step.variant & kMaterialDetail) != 0) << step.what;
    EXPECT_EQ(defines.find("#define TEXTURE") != std::string::npos, (step.variant & kVariantTexture) != 0) << step.what;
  }
}

TEST_F(RenderFrameTest, LightsAreTheLiveOnesTheSunFirstAndTheNearestPointLights) {
  std::string yaml = R"(
objects:
  - {name: Eye, components: [{type: Camera}]}
  - {name: OffSun, rotation: [90, 0, 0], components: [{type: Light, enabled: false}]}
  - {name: Sun, rotation: [90, 0, 0], components: [{type: Light, intensity: 2, color: [1, 0.5, 0, 1]}]}
  - {name: OtherSun, rotation: [0, 90, 0], components: [{type: Light}]}
)";
  // Point lights at z = 1 .. 12 in a shuffled order, one of them disabled.
  for (int z : {7, 3, 12, 1, 9, 5, 11, 2, 8, 4, 10, 6}) {
    // Each number is both the light's name and its distance from the camera at the origin; P2 is
    // the disabled one.
    yaml += "  - {name: P" + std::to_string(z) + ", position: [0, 0, " + std::to_string(z) +
            "], components: [{type: Light, kind: point" + (z == 2 ? ", enabled: false" : "") + "}]}\n";
  }
  load(yaml);
  gather();
  ASSERT_NE(frame.sun(), nullptr);
  // OffSun comes earlier in the scene but is disabled, so the first live directional light is Sun.
  EXPECT_EQ(frame.sun()->game_object().name(), "Sun");
  EXPECT_NEAR(frame.sun_travel().y, -1.f, 1e-5f) << "pitched 90 degrees: straight down";
  // Colour times intensity, without the alpha: (1, 0.5, 0) * 2 = (2, 1, 0).
  EXPECT_EQ(frame.sun_color(), Vec3(2.f, 1.f, 0.f));
  // The list holds all live point lights, 12 - 1 = 11, while point_count() is capped at the
  // maximum. A reader should therefore loop to point_count(), not to the list's size.
  EXPECT_EQ(frame.point_lights().size(), 11u);
  ASSERT_EQ(frame.point_count(), Light::kMaxPointLights);
  std::vector<float> nearest;
  for (int i = 0; i < frame.point_count(); ++i) nearest.push_back(frame.point_lights()[static_cast<size_t>(i)].position.z);
  // The nearest come first despite the shuffled scene order. 2 is missing because it is disabled,
  // while 10, 11 and 12 fall beyond the cap.
  EXPECT_EQ(nearest, (std::vector<float>{1, 3, 4, 5, 6, 7, 8, 9}));

  w.object("Sun").set_active(false);
  gather();
  EXPECT_EQ(frame.sun()->game_object().name(), "OtherSun");
  // Disabling the component alone is enough; its object stays active.
  w.object("OtherSun").get_component<Light>()->set_enabled(false);
  gather();
  EXPECT_EQ(frame.sun(), nullptr);
  // Without a sun the pointer is null, yet the direction is still a unit vector that can be used
  // as it is.
  EXPECT_NEAR(glm::length(frame.sun_travel()), 1.f, 1e-5f) << "the default sun";
  EXPECT_LT(frame.sun_travel().y, 0.f) << "shines down";
}

TEST_F(RenderFrameTest, SceneDataNamesOnlyKnownMeshesAndLightKinds) {
  const Problems problems = w.load(R"(
objects:
  - {name: Pot, components: [{type: MeshRenderer, mesh: teapot}]}
  - {name: Torch, components: [{type: Light, kind: spot}]}
  - {name: Bulb, components: [{type: Light, kind: point, range: 0}]}
)");
  std::vector<std::string> lines;
  for (const Problem& p : problems) lines.push_back(p.to_string());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "<text>:3: MeshRenderer on 'Pot': unknown mesh 'teapot' (box, sphere, cylinder, capsule, cone, plane or model:NAME of the asset catalogue)",
                       "<text>:4: Light on 'Torch': unknown light kind 'spot' (directional or point)",
                       "<text>:5: Light on 'Bulb': a point light's range must be > 0",
                   }));
}

TEST_F(RenderFrameTest, TheFirstLiveSceneSettingsCountElseTheDefaults) {
  load(R"(
objects:
  - {name: Off, components: [{type: SceneSettings, enabled: false, fog_density: 0.5}]}
  - {name: Night, components: [{type: SceneSettings, sky_top: [0, 0, 0.1, 1], ground: false}]}
)");
  gather();
  // Comparing addresses shows that the frame refers to the scene's own component and not to a
  // copy.
  EXPECT_EQ(&frame.settings(), SceneSettings::active(w.world));
  EXPECT_EQ(frame.settings().sky_top, Vec4(0.f, 0.f, 0.1f, 1.f));
  EXPECT_FALSE(frame.settings().ground);
  // Night had switched the ground off, so seeing it on again shows that the defaults took over and
  // nothing of Night's was kept.
  w.object("Night").set_active(false);
  gather();
  EXPECT_EQ(SceneSettings::active(w.world), nullptr);
  EXPECT_TRUE(frame.settings().ground);
  EXPECT_FLOAT_EQ(frame.settings().fog_density, SceneSettings().fog_density);
}

}  // namespace
}  // namespace engine
