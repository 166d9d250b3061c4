#pragma once
// Adverts: the game's three interstitials. Each request is logged and kept;
// in a window an overlay shows the latest one for a moment
// (engine/platform/advert_overlay.h).
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

class Adverts {
 public:
  explicit Adverts(Log& log);

  void show_pause_interstitial();
  void show_fail_or_success_interstitial();
  void show_exit_interstitial();

  // Every request this run, oldest first: "pause interstitial",
  // "fail or success interstitial", "exit interstitial".
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  void request(const char* what);

  Log& log_;
  std::vector<std::string> requests_;
};

}  // namespace engine
