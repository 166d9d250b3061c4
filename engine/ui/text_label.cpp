/*
 * Registers the label's text and look as fields, and set_text() as an operation, under their data
 * names.
 */
#include "engine/ui/text_label.h"

namespace engine {

void TextLabel::reflect(TypeBuilder<TextLabel>& t) {
  t.field<&TextLabel::text_>("text")
      .field<&TextLabel::font_size>("font_size")
      .field<&TextLabel::color>("color")
      .field<&TextLabel::alignment>("alignment")
      .op<&TextLabel::set_text>("set_text");
}

}  // namespace engine
