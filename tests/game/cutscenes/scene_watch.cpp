/*
 * Records when watched values change during a cut scene. The constructor starts the level, takes
 * the zero of both clocks and adds the camera probe; callers add more, then step frames with
 * run_until, which samples after each one. A probe's first reading is its baseline and makes no
 * event, so a probe must be added before the change it should catch.
 */
#include "tests/game/cutscenes/scene_watch.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/camera.h"

namespace rh_test {

SceneWatch::SceneWatch(int level_number) : level(level_number) {
  char name[32];
  std::snprintf(name, sizeof name, "Levels/Level%02d/CutScene", level);
  root = name;
  w.choose(1, level);
  w.start();
  game0_ = w.world.time().game_time;
  real0_ = w.world.time().real_time;
  probe("cam", [this] {
    const engine::GameObject* camera = engine::Camera::active_object(w.world);
    return camera ? camera->name() : std::string("none");
  });
}

void SceneWatch::probe(const std::string& label, std::function<std::string()> read) {
  Probe p{label, std::move(read), ""};
  p.last = p.read();
  probes_.push_back(std::move(p));
}

void SceneWatch::on(const std::string& label, const std::string& path_in_scene) {
  on_object(label, root + "/" + path_in_scene);
}

// The lambda keeps a Ref instead of the path, so a moved object is still followed; once the Ref
// reads null the value is "gone".
void SceneWatch::on_object(const std::string& label, const std::string& path) {
  engine::Ref<engine::GameObject> object(&w.object(path));
  probe(label, [object] {
    const engine::GameObject* o = object.get();
    return !o ? std::string("gone") : o->active_self() ? std::string("on") : std::string("off");
  });
}

double SceneWatch::now() const { return w.world.time().game_time - game0_; }
double SceneWatch::real_now() const { return w.world.time().real_time - real0_; }

void SceneWatch::sample() {
  for (Probe& p : probes_) {
    std::string value = p.read();
    if (value == p.last) continue;
    p.last = value;
    events_.push_back({p.label + "=" + value, now(), w.world.time().real_time - real0_});
  }
}

// Overshoots by up to a frame, and does not return if game time stands still.
void SceneWatch::run_until(double game_s) {
  while (now() < game_s) {
    w.frames(1);
    sample();
  }
}

// Gives the first match when a value comes back later.
std::optional<double> SceneWatch::time_of(const std::string& what) const {
  for (const WatchEvent& e : events_)
    if (e.what == what) return e.game_s;
  return std::nullopt;
}

std::string SceneWatch::story() const {
  std::string all;
  char line[96];
  for (const WatchEvent& e : events_) {
    std::snprintf(line, sizeof line, "\n  %8.3f game s %8.3f real s  ", e.game_s, e.real_s);
    all += line + e.what;
  }
  return all;
}

}  // namespace rh_test
