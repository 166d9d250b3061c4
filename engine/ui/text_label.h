#pragma once
// TextLabel: text of the interface, laid out in its object's UiRect.
// Drawing comes with the renderer; the text and its look are the state.
#include <string>

#include "engine/core/reflection.h"

namespace engine {

class TextLabel : public Component {
 public:
  enum Alignment : int32_t { kLeft = 0, kCentre = 1, kRight = 2 };

  float font_size = 24.f;          // reference pixels, > 0
  Vec4 color{1.f, 1.f, 1.f, 1.f};  // RGBA, each 0..1
  int32_t alignment = kLeft;       // Alignment: 0 left, 1 centre, 2 right

  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }

  static void reflect(TypeBuilder<TextLabel>& t);

 private:
  std::string text_;
};

}  // namespace engine
