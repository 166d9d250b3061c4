/*
 * Registers the image's fields by name, binding `fill_amount` straight to the private member, past
 * the clamping setter.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::reflect(TypeBuilder<Image>& t) {
  t.field<&Image::sprite>("sprite")
      .field<&Image::color>("color")
      .field<&Image::filled>("filled")
      .field<&Image::fill_amount_>("fill_amount")
      .field<&Image::fill_method>("fill_method");
}

}  // namespace engine
