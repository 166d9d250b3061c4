#pragma once
// A button target that opens the link the button's binding passes
// (GotoLink with a text argument, the address being scene data). Links open
// through the device: http and https only, never through a shell.
#include <string>

#include "engine/core/reflection.h"

namespace game {

class CrossBannerCalling : public engine::Component {
 public:
  void GotoLink(const std::string& url);

  static void reflect(engine::TypeBuilder<CrossBannerCalling>& t) {
    t.op<&CrossBannerCalling::GotoLink>("GotoLink");
  }
};

}  // namespace game
