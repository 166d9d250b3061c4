/*
 * Runs the window's picture from GPU start-up to the finished frame. render() has the scene
 * renderer gather the world, builds the interface list, draws the mini-map offscreen and the 3D
 * view to the screen, then appends the overlays to the interface list so that a single UI pass
 * draws them last. The texture cache is shared by both renderers, so it is started before them and
 * ended after them. Nothing is drawn until begin_gpu() has succeeded.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_assets.h"

namespace engine {

using namespace gl;

bool RenderSystem::begin_gpu(gl::ProcAddress get, bool gles, std::string& error) {
  end_gpu();
  const char* missing = nullptr;
  if (!gl::load_functions(get, &missing)) {
    error = std::string("the GL function ") + (missing ? missing : "?") + " is missing";
    return false;
  }
  textures_.begin_gpu(log_);
  if (!scene_.begin_gpu(gles, log_, textures_, &assets_, error) ||
      !ui_.begin_gpu(gles, log_, textures_, &assets_, error)) {
    // ready_ is still false here, so end_gpu() would return at once; the parts already built are
    // taken down by hand, in the same order.
    ui_.end_gpu();
    scene_.end_gpu();
    textures_.end_gpu();
    return false;
  }
  ready_ = true;
  return true;
}

void RenderSystem::end_gpu() {
  if (!ready_) return;
  ui_.end_gpu();
  scene_.end_gpu();
  textures_.end_gpu();
  ready_ = false;
}

void RenderSystem::set_render_scale(float scale) {
  // NaN is caught first because std::clamp would hand it straight back.
  render_scale_ = std::isnan(scale) ? 1.f : std::clamp(scale, SceneRenderer::kMinRenderScale, 1.f);
}

void RenderSystem::render(World& world) {
  if (!ready_ || !drawing_ || screen_.x < 1.f || screen_.y < 1.f) return;
  ++frames_;
  // prepare() must come first: draw_map_view() and the scene's draw() read the frame it gathers.
  // The map goes before the main view because it has its own framebuffer and viewport.
  scene_.prepare(world, screen_);
  ui_list_.build(world, screen_, &assets_);
  draw_map_view();
  scene_.draw(screen_, render_scale_);
  if (!overlay_.empty()) add_overlay();
  if (advert_ && advert_->shown()) advert_->add_to(ui_list_, screen_);
  if (!problems_.empty()) add_problems();
  ui_.draw(ui_list_, screen_);
}

size_t RenderSystem::reload_pictures() {
  if (!ready_) return 0;
  const size_t read = textures_.refresh_files();
  ui_.forget_sprites();
  scene_.forget_material_textures();
  return read;
}

void RenderSystem::draw_map_view() {
  if (ui_list_.map_views().empty()) {
    // Forgotten, so that the same map counts as new when it is shown again and is drawn at once,
    // whatever the frame number.
    map_drawn_ = nullptr;
    ui_.set_map_texture(nullptr, 0);
    return;
  }
  // Every other frame is enough for a map; a map just shown is drawn at once.
  const MapView& view = ui_list_.map_views().front();
  if (view.map != map_drawn_ || frames_ % 2 == 0) {
    map_texture_ = scene_.draw_map(view, screen_);
    map_drawn_ = view.map;
  }
  ui_.set_map_texture(view.map, map_texture_);
}

void RenderSystem::add_overlay() {
  // Sizes follow the screen's height, with y running upward. On 1280 x 720 with four lines: font
  // 18, padding 16, width min(1248, 612) = 612, height 4 * 22.5 + 32 = 122, so the panel spans y
  // 582 to 704.
  const float scale = screen_.y / 720.f;
  const float font_px = 18.f * scale, pad = 16.f * scale;
  const auto lines = static_cast<float>(std::count(overlay_.begin(), overlay_.end(), '\n') + 1);
  const float width = std::min(screen_.x - 2.f * pad, 34.f * font_px);
  const float height = lines * font_px * 1.25f + 2.f * pad;
  const ScreenRect panel{Vec2(pad, screen_.y - pad - height), Vec2(pad + width, screen_.y - pad)};
  ui_list_.add(UiDrawItem{.shape = UiDrawItem::Shape::Rect, .rect = panel, .color = Vec4(0.f, 0.f, 0.f, 0.72f)});
  // The item points at overlay_ instead of holding its text, so the string must not change before
  // ui_.draw().
  ui_list_.add(UiDrawItem{.shape = UiDrawItem::Shape::Text,
                          .rect = ScreenRect{panel.min + Vec2(pad), panel.max - Vec2(pad)},
                          .color = Vec4(1.f),
                          .text = &overlay_,
                          .font_px = font_px});
}

void RenderSystem::add_problems() {
  const float scale = screen_.y / 720.f;
  const float font_px = 17.f * scale, pad = 12.f * scale;
  const auto lines = static_cast<float>(std::count(problems_.begin(), problems_.end(), '\n') + 1);
  // Three lines on a 720-pixel screen take 3 * 21.25 + 24 = 87.75 pixels; a long list stops at the
  // screen's height and the clip cuts the rest.
  const float height = std::min(screen_.y, lines * font_px * 1.25f + 2.f * pad);
  const ScreenRect panel{Vec2(0.f, screen_.y - height), Vec2(screen_.x, screen_.y)};
  ui_list_.add(UiDrawItem{.shape = UiDrawItem::Shape::Rect, .rect = panel, .color = Vec4(0.55f, 0.03f, 0.03f, 0.88f)});
  ui_list_.add(UiDrawItem{.shape = UiDrawItem::Shape::Text,
                          .rect = ScreenRect{panel.min + Vec2(pad), panel.max - Vec2(pad)},
                          .color = Vec4(1.f, 0.9f, 0.88f, 1.f),
                          .text = &problems_,
                          .font_px = font_px,
                          .clipped = true,
                          .clip = panel});
}

bool RenderSystem::read_pixels(std::vector<uint8_t>& rgb, int& width, int& height) const {
  if (!ready_) return false;
  width = static_cast<int>(screen_.x);
  height = static_cast<int>(screen_.y);
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Errors left by earlier calls are drained, so the result below speaks for this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Read as RGBA, a pair of format and type that GL ES accepts too, then packed down to RGB.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i)
    std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
