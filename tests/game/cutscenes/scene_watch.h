#pragma once
// Watches a City level's cut scene in the shipped gameplay scene, frame by
// frame, the way its tables are written: what the picture is seen through,
// what is switched on and off, when the phone rings, when the call button
// and the briefing come up. Each change is one event, "label=value", with
// the game and real seconds since the cut scene started.
//
//   SceneWatch watch(2);                               // City level 2, started
//   watch.on("sparks", "Levels/Level02/CutScene/Sparks");
//   watch.run(60.0);                                   // game seconds
//   watch.time_of("sparks=on");                        // 12.03
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "tests/game/hud/hud_world.h"

namespace rh_test {

struct WatchEvent {
  std::string what;  // "label=value"
  double game_s;     // since the cut scene started
  double real_s;
};

class SceneWatch {
 public:
  // Loads the gameplay scene on City level `level` and runs the level start.
  explicit SceneWatch(int level);

  HudWorld w{true};
  const int level;
  std::string root;  // "Levels/LevelNN/CutScene"

  // A value read each frame; a change is an event.
  void probe(const std::string& label, std::function<std::string()> read);
  // The object's own active flag, "on" or "off", the object found now by its
  // path below the cut scene (it may be taken out of the scene's tree later).
  void on(const std::string& label, const std::string& path_in_scene);
  // The same for a path from the scene's roots.
  void on_object(const std::string& label, const std::string& path);

  // Steps frames until `game_s` game seconds have passed since the cut scene started.
  void run_until(double game_s);
  double now() const;       // game seconds since the cut scene started
  double real_now() const;  // real seconds since the cut scene started

  const std::vector<WatchEvent>& events() const { return events_; }
  std::optional<double> time_of(const std::string& what) const;
  std::string story() const;  // every event, one a line, for failure messages

 private:
  struct Probe {
    std::string label;
    std::function<std::string()> read;
    std::string last;
  };
  void sample();

  std::vector<Probe> probes_;
  std::vector<WatchEvent> events_;
  double game0_ = 0.0, real0_ = 0.0;
};

}  // namespace rh_test
