#pragma once
// UiRenderer: draws a UiDrawList (engine/ui/draw_list.h) over the 3D view,
// in list order, in as few draw calls as the pictures allow. Text is set in
// the interface font: DejaVu Sans from the system (fonts-dejavu-core), or
// content/assets/fonts/default.ttf when the content brings one.
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/gl.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/draw_list.h"

namespace engine {

class RenderAssets;

class UiRenderer {
 public:
  // A tab in a text moves on to the next multiple of this many ems from the
  // line's start (columns of the help panel).
  static constexpr float kTabStopEms = 11.f;
  static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Needs a current GL context. False with a reason in `error`; a missing
  // font is logged and only leaves the text out.
  bool begin_gpu(bool gles, Log& log, TextureCache& textures, const RenderAssets* assets, std::string& error);
  void end_gpu();

  // Draws over whatever is on screen; `screen` is the framebuffer in pixels.
  void draw(const UiDrawList& list, const Vec2& screen);
  // Every sprite's texture is asked for again at its next draw (the
  // catalogue was read again).
  void forget_sprites() { sprite_textures_.clear(); }
  // The picture the MapView items of `map` show (a texture drawn the GL way
  // up, row 0 at the bottom); MapView items of any other map draw nothing.
  void set_map_texture(const Component* map, GLuint texture) {
    map_source_ = map;
    map_texture_ = texture;
  }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float shape, fill;
  };
  struct Batch {
    GLuint texture;
    GLint first;
    GLsizei count;
  };
  struct Line {
    size_t begin, end;  // bytes of the text
    float width;        // pixels
  };
  enum Shape : int { kPicture = 0, kText = 1, kDisc = 2, kRing = 3, kRadialPicture = 4 };

  void add_item(const UiDrawItem& item);
  void add_text(const UiDrawItem& item);
  // A quad from (x0, y0) bottom-left to (x1, y1) top-right, its texture
  // coordinates (u0, v0) at the bottom-left and (u1, v1) at the top-right.
  void add_quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                const Vec4& color, int shape, float fill = 1.f);
  // Cuts the quad to clip_ when it is set, moving its texture coordinates along; false when nothing is left.
  bool clip_quad(float& x0, float& y0, float& x1, float& y1, float& u0, float& v0, float& u1, float& v1) const;
  GLuint sprite_texture(const std::string& sprite);
  GLuint atlas_texture(FontAtlas& atlas);

  Log* log_ = nullptr;
  TextureCache* textures_ = nullptr;
  const RenderAssets* assets_ = nullptr;
  Font font_;
  GLuint program_ = 0;
  GLint screen_at_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  size_t vbo_capacity_ = 0;  // vertices
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Line> lines_;
  std::map<std::string, GLuint, std::less<>> sprite_textures_;
  const ScreenRect* clip_ = nullptr;  // the item being added is drawn only inside this
  const Component* map_source_ = nullptr;
  GLuint map_texture_ = 0;
};

}  // namespace engine
