#pragma once
// RenderSystem: the frame's picture, drawn in the render step of the frame
// (world.h, step 7): the 3D world (scene_renderer.h), then every live
// canvas's interface over it (ui_renderer.h), then the window's own overlays
// (the help panel, an advert's, then the content problems' red panel). The first shown mini-map gets its
// top-down view drawn offscreen every other frame (and at once when it
// appears). Plugged into the World only where there is a window; headless
// runs have none and draw nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/screen_overlay.h"

namespace engine {

class RenderAssets;

class RenderSystem final : public WorldSystem {
 public:
  RenderSystem(RenderAssets& assets, Log& log) : assets_(assets), log_(log) {}
  ~RenderSystem() override { end_gpu(); }

  // Loads GL through `get` and builds the GPU side; needs the window's
  // context current. False with a reason in `error`.
  bool begin_gpu(gl::ProcAddress get, bool gles, std::string& error);
  void end_gpu();
  bool gpu_ready() const { return ready_; }

  // The framebuffer's size in pixels, for the next frames.
  void set_screen(const Vec2& pixels) { screen_ = pixels; }
  const Vec2& screen() const { return screen_; }
  // Text shown in a panel over everything, lines split at '\n' and columns
  // at '\t' (ui_renderer.h); empty hides it.
  void set_overlay(std::string text) { overlay_ = std::move(text); }
  // The advert overlay drawn over everything while it is shown; nullptr for none.
  void set_advert(const ScreenOverlay* advert) { advert_ = advert; }
  // Problems of the content, shown over everything in a red panel across the
  // top, lines split at '\n' and cut at the panel's edge; empty hides it.
  void set_problems(std::string text) { problems_ = std::move(text); }
  const std::string& problems() const { return problems_; }
  // Pictures changed on disk, or the catalogue read again: changed picture
  // files are read again and every sprite and material asks for its
  // textures anew. Returns the number of pictures read again.
  size_t reload_pictures();
  // The player's picture settings, from the next frame on: the sun's
  // shadows on or off, and the fraction of the screen's size the 3D view is
  // drawn at (scene_renderer.h), clamped to SceneRenderer::kMinRenderScale..1.
  void set_shadows(bool on) { scene_.set_shadows_allowed(on); }
  bool shadows() const { return scene_.shadows_allowed(); }
  void set_render_scale(float scale);
  float render_scale() const { return render_scale_; }

  void render(World& world) override;
  // Frames not drawn leave the picture as it was (a run that only keeps some frames).
  void set_drawing(bool drawing) { drawing_ = drawing; }
  bool drawing() const { return drawing_; }
  // Of the last drawn frame: the 3D draws inside the camera's view whose
  // object `belongs` (counts what a picture shows of a set of objects).
  size_t draws_in_view(const std::function<bool(const GameObject&)>& belongs) const {
    return scene_.draws_in_view(belongs);
  }

  // The frame drawn so far: width * height RGB pixels, rows from the bottom.
  bool read_pixels(std::vector<uint8_t>& rgb, int& width, int& height) const;

 private:
  void add_overlay();
  void add_problems();
  void draw_map_view();

  RenderAssets& assets_;
  Log& log_;
  bool ready_ = false;
  bool drawing_ = true;
  Vec2 screen_{1280.f, 720.f};
  float render_scale_ = 1.f;
  TextureCache textures_;
  SceneRenderer scene_;
  UiRenderer ui_;
  UiDrawList ui_list_;
  std::string overlay_;
  std::string problems_;
  const ScreenOverlay* advert_ = nullptr;
  const Component* map_drawn_ = nullptr;  // the map whose view the target holds
  GLuint map_texture_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace engine
