/*
 * Loads asset catalogues from text and from a folder and checks the materials, file paths and
 * problems that come out, then tests Material's setters and the PNG writer on their own.
 * Everything on disk lives in a temporary directory, against which the catalogue's relative paths
 * are resolved. A material pointer stays valid across reload(), while its contents are replaced
 * and its revision rises, which is how holders notice a change.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/screenshot.h"
#include "tests/engine/services/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(RenderAssets, ReadsMaterialsWithTheirKeywordsAndTextures) {
  test_support::TempDir dir;
  // Road names this file directly, so it must exist or the load would report it. The named entries
  // brick and flyImg are accepted without a file behind them.
  std::ofstream(dir.path() / "road.png") << "stand-in";
  RenderAssets assets;
  const Problems problems = assets.load_text(R"(
texture:
  brick: {file: textures/brick.png}
material:
  Road: {color: [0.3, 0.3, 0.32], texture: road.png, queue: 1}
  Glass: {color: [0.6, 0.8, 1, 0.35], keywords: [TRANSPARENT, UNLIT, MadeUp]}
  Robot: {texture: brick, keywords: [_DetailAlbedoMap], textures: {_DetailAlbedoMap: brick}}
sprite:
  flyImg: {file: ui/fly.png}
  groundImg: {}
)",
                                             dir.path(), "assets.yaml");
  EXPECT_TRUE(problems.empty()) << problems.front().to_string();

  const Material* road = assets.material("Road");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->color, Vec4(0.3f, 0.3f, 0.32f, 1.f)) << "three numbers: opaque";
  EXPECT_EQ(road->main_texture(), "road.png");
  EXPECT_EQ(road->flags(), 0u);
  EXPECT_EQ(road->queue, 1);

  const Material* glass = assets.material("Glass");
  ASSERT_NE(glass, nullptr);
  // The equality also shows that MadeUp adds no bit: a keyword can be enabled without having a
  // flag.
  EXPECT_EQ(glass->flags(), kMaterialTransparent | kMaterialUnlit);
  EXPECT_TRUE(glass->is_keyword_enabled("MadeUp")) << "unknown keywords are kept";

  const Material* robot = assets.material("Robot");
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->flags(), kMaterialDetail);
  EXPECT_EQ(robot->texture(Material::kDetailTexture), "brick");
  EXPECT_EQ(assets.texture_file("brick"), dir.path() / "textures/brick.png") << "a texture asset by name";
  EXPECT_EQ(assets.texture_file("road.png"), dir.path() / "road.png") << "or a file";

  EXPECT_TRUE(assets.has_picture("flyImg"));
  EXPECT_FALSE(assets.has_picture("groundImg")) << "a sprite without a file has no picture";
  EXPECT_EQ(assets.material("Nothing"), nullptr);
}

TEST(RenderAssets, ReportsBadEntriesWithTheirLines) {
  test_support::TempDir dir;
  RenderAssets assets;
  const Problems problems = assets.load_text(R"(material:
  A: {color: [1, 0]}
  B: {texture: missing.png}
  C: {colour: [1, 1, 1]}
  D: {queue: late}
)",
                                             dir.path(), "assets.yaml");
  std::vector<std::string> lines;
  for (const Problem& p : problems) lines.push_back(p.to_string());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "assets.yaml:2: material 'A': color needs [r, g, b] or [r, g, b, a]",
                       "assets.yaml:3: no asset file 'missing.png'",
                       "assets.yaml:4: material 'C': unknown field 'colour'",
                       "assets.yaml:5: material 'D': queue is a whole number",
                   }));
  EXPECT_NE(assets.material("C"), nullptr) << "what is good is kept";
}

TEST(RenderAssets, ReadAgainAfterAnEditEachMaterialKeepsItsPlaceAndTakesItsNewLook) {
  test_support::TempDir dir;
  const fs::path root = dir.path() / "content";
  fs::create_directories(root / "assets");
  // Opening the stream truncates the old catalogue, and the temporary closes at the end of the
  // statement, so the text is on disk before the next load or reload.
  auto write = [&](const std::string& text) { std::ofstream(root / "assets" / "assets.yaml") << text; };
  write(R"(
texture:
  brick: {file: brick.png}
material:
  Road: {color: [0.3, 0.3, 0.3], texture: brick}
  Glass: {keywords: [TRANSPARENT]}
sprite:
  flyImg: {file: fly.png}
)");
  RenderAssets assets;
  assets.load(root);
  Material* road = assets.material("Road");
  ASSERT_NE(road, nullptr);
  road->enable_keyword("UNLIT");  // the game changes a material while it runs
  // Read after the keyword change, so a higher number later can only come from the reload.
  const uint32_t revision = road->revision();
  // Remembered to show that the index survives a reload that also adds a material.
  const int glass = assets.material_index("Glass");

  write(R"(
texture:
  brick: {file: brick2.png}
material:
  Road: {color: [0.9, 0.1, 0.1], queue: 2}
  Glass: {keywords: [TRANSPARENT], colour: red}
  Lamp: {texture: lamp.png}
sprite:
  flyImg: {file: fly2.png}
)");
  const Problems problems = assets.reload(root);
  // Neither problem costs the material its place: Glass keeps its valid keyword, and Lamp exists
  // although its picture does not.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].message, "material 'Glass': unknown field 'colour'");
  EXPECT_EQ(problems[1].message, "no asset file 'lamp.png'");

  EXPECT_EQ(assets.material("Road"), road) << "the same material, where holders find it";
  EXPECT_EQ(road->color, Vec4(0.9f, 0.1f, 0.1f, 1.f));
  EXPECT_EQ(road->queue, 2);
  // The brick entry still exists, but Road's new text names no texture, so the old one must not
  // linger.
  EXPECT_EQ(road->main_texture(), "") << "a texture the catalogue no longer names is gone";
  EXPECT_FALSE(road->is_keyword_enabled("UNLIT")) << "back to the catalogue's look";
  EXPECT_GT(road->revision(), revision) << "the renderer's caches see the change";
  EXPECT_EQ(assets.material_index("Glass"), glass);
  EXPECT_EQ(assets.material("Glass")->flags(), kMaterialTransparent);
  EXPECT_NE(assets.material("Lamp"), nullptr);
  // Paths are relative to the folder holding assets.yaml, not to the root passed to load().
  EXPECT_EQ(assets.sprite_file("flyImg"), root / "assets" / "fly2.png");
  EXPECT_EQ(assets.texture_file("brick"), root / "assets" / "brick2.png");
  // The order here is the sprite's file, the named texture, then the file a material names
  // directly. A missing file such as lamp.png is listed too.
  EXPECT_EQ(assets.picture_files(), (std::vector<fs::path>{root / "assets" / "fly2.png", root / "assets" / "brick2.png",
                                                           root / "assets" / "lamp.png"}));
}

TEST(Material, KeywordsAndTexturesChangeAtRunTimeAndBumpTheRevision) {
  Material m("bodyMat");
  const uint32_t start = m.revision();
  m.enable_keyword("_DetailAlbedoMap");
  // Enabling a keyword twice leaves one entry, so a single disable further down is enough to clear
  // the flag.
  m.enable_keyword("_DetailAlbedoMap");
  EXPECT_EQ(m.keywords().size(), 1u);
  EXPECT_EQ(m.flags(), kMaterialDetail);
  m.set_main_texture("body1.png");
  m.set_texture("", "body2.png");  // an empty slot is the main one too
  EXPECT_EQ(m.main_texture(), "body2.png");
  EXPECT_EQ(m.texture(Material::kMainTexture), "body2.png");
  m.disable_keyword("_DetailAlbedoMap");
  EXPECT_EQ(m.flags(), 0u);
  m.set_main_texture("");
  EXPECT_EQ(m.main_texture(), "");
  EXPECT_GT(m.revision(), start);
}

TEST(Screenshot, WritesThePngTopRowFirst) {
  test_support::TempDir dir;
  // 2 x 2, rows from the bottom as GL reads them: bottom red, green; top blue, white.
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  const fs::path file = dir.path() / "shot.png";
  std::string error;
  ASSERT_TRUE(write_png(file, 2, 2, rgb, error)) << error;
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the file holds, which makes the buffer 2 *
  // 2 * 3 = 12 bytes.
  unsigned char* png = stbi_load(file.c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr);
  // Copied before the decoder's buffer is freed, because the checks below still need the pixels.
  const std::vector<uint8_t> read(png, png + 12);
  stbi_image_free(png);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  // The rows are swapped while the pixels keep their order within a row: blue, white, then red,
  // green.
  EXPECT_EQ(read, (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));

  // 4 x 4 pixels in RGB need 48 bytes and only 12 are given, so the call must fail.
  EXPECT_FALSE(write_png(dir.path() / "short.png", 4, 4, rgb, error)) << "fewer pixels than the size";
}

}  // namespace
}  // namespace engine
