/*
 * Turns the interface's draw list into textured triangles and draws them in list order, blended
 * over what is already on the screen. Each draw() rebuilds the vertices: add_item() picks the
 * texture and shape, add_text() lays out lines and glyphs, and both end in add_quad(), which clips
 * the quad and puts it in a batch. A batch is a run of neighbouring quads with one texture, drawn
 * by one call; batches are not sorted, because later items must cover earlier ones. begin_gpu()
 * must have succeeded before draw(), and map_source_ and map_texture_ decide whether a map view
 * shows.
 */
#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gpu.h"
#include "engine/render/render_assets.h"
#include "engine/render/shaders.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace engine {

using namespace gl;

// Only a shader that does not build makes this fail; without a font the interface still runs, with
// no text.
bool UiRenderer::begin_gpu(bool gles, Log& log, TextureCache& textures, const RenderAssets* assets,
                           std::string& error) {
  log_ = &log;
  textures_ = &textures;
  assets_ = assets;
  program_ = gpu::build_program(gles, "", shaders::kUiVertex, shaders::kUiFragment, error);
  if (!program_) {
    error = "interface shader: " + error;
    return false;
  }
  glUseProgram(program_);
  screen_at_ = glGetUniformLocation(program_, "u_screen");
  // A uniform goes to the program in use, hence glUseProgram before it. Unit 0 is the one draw()
  // binds each batch's texture to.
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // The offset travels as a pointer, as GL wants when a buffer is bound. Locations and sizes match
  // the inputs of kUiVertex; the last attribute reads shape and fill as one pair.
  auto attribute = [&](GLuint at, GLint size, size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, x));
  attribute(1, 2, offsetof(Vertex, u));
  attribute(2, 4, offsetof(Vertex, r));
  attribute(3, 2, offsetof(Vertex, shape));
  glBindVertexArray(0);
  // Room for 4096 quads of six vertices; more still fits, at the cost of a reallocation.
  vertices_.reserve(6 * 4096);
  batches_.reserve(256);
  lines_.reserve(64);

  // The content's own font when it has one it may read (content_root.h), else the system's.
  std::filesystem::path font_file = kSystemFont;
  // An empty answer from confine() leaves the system's font in place.
  ContentRoot::Refusal refused;
  if (assets && !assets->assets_dir().empty() &&
      !assets->content_root().confine(assets->assets_dir() / "fonts" / "default.ttf", refused).empty())
    font_file = assets->assets_dir() / "fonts" / "default.ttf";
  std::string font_error;
  if (!font_.load(font_file, font_error)) log.error("render: " + font_error + "; text is not drawn");
  return true;
}

void UiRenderer::end_gpu() {
  for (const auto& atlas : font_.atlases())
    if (atlas->texture) glDeleteTextures(1, &atlas->texture);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  vbo_ = vao_ = program_ = 0;
  // The next buffer starts without storage, so the capacity must be zero for draw() to allocate
  // it.
  vbo_capacity_ = 0;
  // These ids belong to the texture cache, so they are forgotten here and not deleted.
  sprite_textures_.clear();
}

void UiRenderer::draw(const UiDrawList& list, const Vec2& screen) {
  vertices_.clear();
  batches_.clear();
  for (const UiDrawItem& item : list.items()) add_item(item);
  // An empty list leaves the GL state untouched.
  if (vertices_.empty()) return;

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Grows to at least twice the old capacity, so a slowly growing interface does not reallocate at
  // each frame.
  if (vertices_.size() > vbo_capacity_) {
    vbo_capacity_ = std::max(vertices_.size(), vbo_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over 1
  // gives 0.5 + 0.5 = 1, where the colour's factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  gpu::set(screen_at_, screen);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Depth writes have to be on again, or a later depth clear would do nothing. Depth test and face
  // culling stay off.
  glDepthMask(GL_TRUE);
}

void UiRenderer::add_item(const UiDrawItem& item) {
  const ScreenRect& r = item.rect;
  // Points into the item, so it holds only while this item is being added; add_quad() reads it
  // through clip_quad().
  clip_ = item.clipped ? &item.clip : nullptr;
  switch (item.shape) {
    // The map was rendered by GL, whose first row is the bottom one, so v runs 0 to 1 upwards;
    // file pictures start with their top row and run the other way.
    case UiDrawItem::Shape::MapView:
      if (item.source == map_source_ && map_texture_)
        add_quad(map_texture_, r.min.x, r.min.y, r.max.x, r.max.y, 0.f, 0.f, 1.f, 1.f, item.color, kPicture);
      return;
    case UiDrawItem::Shape::Rect: {
      const GLuint texture = item.sprite ? sprite_texture(*item.sprite) : textures_->white();
      float x1 = r.max.x, y1 = r.max.y, u1 = 1.f, v1 = 0.f;
      int shape = kPicture;
      // Straight fills cut the quad and its uv together, so the picture is uncovered and not
      // squeezed: a vertical fill of 0.25 draws the bottom quarter with v from 1 to 0.75. Other
      // methods keep the whole quad and leave the cut to the shader.
      if (item.fill < 1.f) {
        if (item.fill_method == Image::kFillHorizontal) {
          x1 = r.min.x + (r.max.x - r.min.x) * item.fill;
          u1 = item.fill;
        } else if (item.fill_method == Image::kFillVertical) {
          y1 = r.min.y + (r.max.y - r.min.y) * item.fill;
          v1 = 1.f - item.fill;
        } else {
          shape = kRadialPicture;
        }
      }
      if (x1 > r.min.x && y1 > r.min.y)
        add_quad(texture, r.min.x, r.min.y, x1, y1, 0.f, 1.f, u1, v1, item.color, shape, item.fill);
      return;
    }
    case UiDrawItem::Shape::Disc:
    case UiDrawItem::Shape::Ring:
      // Shapes sample nothing: they join whatever batch is open.
      add_quad(batches_.empty() ? textures_->white() : batches_.back().texture, r.min.x, r.min.y, r.max.x, r.max.y,
               -1.f, -1.f, 1.f, 1.f, item.color, item.shape == UiDrawItem::Shape::Disc ? kDisc : kRing);
      return;
    case UiDrawItem::Shape::Text:
      add_text(item);
      return;
  }
}

// Works in two passes: the first finds the line ranges and their widths, which centring needs
// before any glyph can be placed; the second places the glyphs.
void UiRenderer::add_text(const UiDrawItem& item) {
  if (!font_.loaded() || !item.text || item.font_px <= 0.f) return;
  FontAtlas& atlas = font_.atlas(item.font_px);
  const GLuint texture = atlas_texture(atlas);
  const std::string_view text = *item.text;
  const float wrap_width = item.rect.size().x;
  const float tab = kTabStopEms * static_cast<float>(atlas.pixel_size);
  // The stop strictly after x: with stops 40 apart, 50 goes to 80, and 40 also goes to 80.
  auto next_stop = [tab](float x) { return (std::floor(x / tab) + 1.f) * tab; };

  // Lines: broken at newlines, and at the last space before a word that
  // would run past the rect's width.
  lines_.clear();
  // `space` is the last place the current line may break, npos when it has none; `width_at_space`
  // is the line's width up to there, without the space.
  size_t begin = 0, space = std::string_view::npos;
  float width = 0.f, width_at_space = 0.f;
  for (size_t at = 0; at < text.size();) {
    const size_t here = at;
    const uint32_t c = Font::next_codepoint(text, at);
    if (c == '\n') {
      lines_.push_back({begin, here, width});
      begin = at;
      width = 0.f;
      space = std::string_view::npos;
      continue;
    }
    const float advance = c == '\t' ? next_stop(width) - width : atlas.glyph(c).advance;
    // A space does not cause a break itself, even past the edge; the next character that is not a
    // space does.
    if (c == ' ') {
      space = here;
      width_at_space = width;
    } else if (wrap_width > 0.f && width + advance > wrap_width && space != std::string_view::npos) {
      // A word wider than the rect with no space before it is not split and runs past the edge.
      lines_.push_back({begin, space, width_at_space});
      begin = space + 1;
      space = std::string_view::npos;
      // The part of the word already read moves to the new line. `at` is past the current
      // character, so its advance is included and must not be added again.
      width = Font::measure(atlas, text.substr(begin, at - begin));
      continue;
    }
    width += advance;
  }
  // The last line has no newline to end it; empty text gives one empty line here.
  lines_.push_back({begin, text.size(), width});

  // The block of lines centred in the rect's height, each line aligned across it.
  const float line_height = atlas.line_height();
  // The gap under the last line is not counted. With line height 20, gap 2, ascent 14 and two
  // lines around y = 100, the block is 38 high and the baselines lie at 105 and 85.
  const float block = line_height * static_cast<float>(lines_.size()) - atlas.line_gap;
  float baseline = std::round(item.rect.center().y + block * 0.5f - atlas.ascent);
  for (const Line& line : lines_) {
    float pen = item.rect.min.x;
    if (item.alignment == TextLabel::kCentre) pen = item.rect.center().x - line.width * 0.5f;
    else if (item.alignment == TextLabel::kRight) pen = item.rect.max.x - line.width;
    // Whole pixels for the start of the line, as for the baseline, keep glyphs sharper under
    // linear filtering.
    pen = std::round(pen);
    const float start = pen;
    const std::string_view part = text.substr(line.begin, line.end - line.begin);
    for (size_t at = 0; at < part.size();) {
      const uint32_t c = Font::next_codepoint(part, at);
      if (c == '\t') {
        // Stops count from the line's start and not from the screen's edge, as they did when the
        // width was measured.
        pen = start + next_stop(pen - start);
        continue;
      }
      // A glyph without width, such as a blank, only moves the pen. Glyph y runs downwards from
      // the baseline, so it is subtracted, and v1 goes with the lower edge.
      const Glyph& g = atlas.glyph(c);
      if (g.x1 > g.x0)
        add_quad(texture, pen + g.x0, baseline - g.y1, pen + g.x1, baseline - g.y0, g.u0, g.v1, g.u1, g.v0, item.color,
                 kText);
      pen += g.advance;
    }
    baseline -= line_height;
  }
}

void UiRenderer::add_quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                          float v1, const Vec4& color, int shape, float fill) {
  // Clipped before a batch is opened, so a hidden quad leaves no empty batch behind.
  if (!clip_quad(x0, y0, x1, y1, u0, v0, u1, v1)) return;
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, static_cast<GLint>(vertices_.size()), 0});
  const float s = static_cast<float>(shape);
  const Vertex corners[4] = {
      {x0, y0, u0, v0, color.r, color.g, color.b, color.a, s, fill},
      {x1, y0, u1, v0, color.r, color.g, color.b, color.a, s, fill},
      {x1, y1, u1, v1, color.r, color.g, color.b, color.a, s, fill},
      {x0, y1, u0, v1, color.r, color.g, color.b, color.a, s, fill},
  };
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
  batches_.back().count += 6;
}

// Changes the corners and uv in place; returns false, with them untouched, when nothing is left to
// draw.
bool UiRenderer::clip_quad(float& x0, float& y0, float& x1, float& y1, float& u0, float& v0, float& u1,
                           float& v1) const {
  if (!clip_) return true;
  const float cx0 = std::max(x0, clip_->min.x), cx1 = std::min(x1, clip_->max.x);
  const float cy0 = std::max(y0, clip_->min.y), cy1 = std::min(y1, clip_->max.y);
  // Also turns away quads of no width or height, which would make along() divide by zero.
  if (cx0 >= cx1 || cy0 >= cy1) return false;
  // Texture coordinates vary linearly across the quad (a disc's too), so a
  // cut edge takes the coordinate of where it now lies.
  auto along = [](float from, float to, float a, float b, float at) { return a + (b - a) * (at - from) / (to - from); };
  // All four are worked out from the old corners before these are overwritten. A quad from 0 to
  // 100 cut at 25 gets u = 0.25 there.
  const float nu0 = along(x0, x1, u0, u1, cx0), nu1 = along(x0, x1, u0, u1, cx1);
  const float nv0 = along(y0, y1, v0, v1, cy0), nv1 = along(y0, y1, v0, v1, cy1);
  x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
  u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
  return true;
}

// Remembers the id by sprite name, which saves finding the file and building the cache's key at
// each draw.
GLuint UiRenderer::sprite_texture(const std::string& sprite) {
  if (auto it = sprite_textures_.find(sprite); it != sprite_textures_.end()) return it->second;
  const GLuint id = assets_ ? textures_->get(assets_->sprite_file(sprite), false) : textures_->white();
  sprite_textures_.emplace(sprite, id);
  return id;
}

GLuint UiRenderer::atlas_texture(FontAtlas& atlas) {
  if (atlas.texture) return atlas.texture;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are one byte per pixel; at GL's default alignment of 4, a width not divisible by 4 would
  // be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.coverage.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlas.texture = id;
  // Frees the pixels, so the atlas cannot be uploaded a second time from here.
  atlas.coverage = {};  // on the GPU now
  return id;
}

}  // namespace engine
