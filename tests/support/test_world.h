#pragma once
// A small world for engine tests: scene text loaded through the content
// library, frames stepped by count or by game seconds, and a Recorder
// component whose lifecycle hooks write "<object name>:<hook>" into a journal.
//
//   TestWorld w;
//   w.load(R"(objects: [{name: A, components: [{type: Recorder}]}])");
//   w.journal.on("A:on_start", [](Recorder& r) { r.game_object().set_active(false); });
//   w.frames(1);
//   EXPECT_EQ(w.take(), (Entries{"A:on_wake", "A:on_enable", "A:on_start", "A:on_disable"}));
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/content.h"

namespace glm {
// Vectors read as numbers in test failures.
inline void PrintTo(const vec3& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace rh_test {

using Entries = std::vector<std::string>;

class Recorder;

// What the recorders saw, in order. One per process, reset by each TestWorld.
struct Journal {
  Entries entries;
  Entries freed;  // "<object name>" of each Recorder whose memory was released
  // Run right after the entry of that name is written ("A:on_start"), or, for
  // "A:update" / "A:late_update" / "A:fixed_update", on every such call
  // (those are counted, not written).
  std::map<std::string, std::function<void(Recorder&)>> actions;

  void on(const std::string& entry, std::function<void(Recorder&)> action) { actions[entry] = std::move(action); }
  void clear();
};
Journal& journal();

// Records every lifecycle hook. Fields cover each kind of reference so the
// same type serves loading, copying, dumping and missing-reference tests.
class Recorder : public engine::Component {
 public:
  ~Recorder() override;

  engine::Ref<engine::GameObject> target;
  engine::Ref<Recorder> peer;
  engine::List<engine::Ref<engine::GameObject>> lights;
  int32_t count = 0;
  float speed = 0.f;
  std::string label;
  engine::Binding on_press;

  // Not reflected: what the frame did to this component.
  int updates = 0;
  int late_updates = 0;
  int fixed_updates = 0;
  float last_delta = -1.f;            // time().delta seen by the last update
  float last_fixed_delta = -1.f;      // time().delta seen by the last fixed_update
  engine::Vec3 position_at_wake{-1.f};

  void on_wake() override;
  void on_enable() override { note("on_enable"); }
  void on_start() override { note("on_start"); }
  void on_disable() override { note("on_disable"); }
  void on_destroy() override { note("on_destroy"); }
  void update() override;
  void late_update() override;
  void fixed_update() override;

  // Operations content and delayed calls may call.
  void Ping() { note("Ping"); }
  void Pong() { note("Pong"); }
  void Add(int amount) { count += amount; }
  void Say(const std::string& text) { note("Say " + text); }
  void Toggle(bool on) { note(on ? "Toggle on" : "Toggle off"); }

  // Timed sequences: "seq 0", wait `first`, "seq 1", wait `second`, "seq 2".
  engine::Sequence Perform(float first, float second);
  // Endless: every `seconds`, "tick".
  engine::Sequence Tick(float seconds);

  // Writes "<object name>:<what>" and runs the action of that entry.
  void note(const std::string& what);

  static void reflect(engine::TypeBuilder<Recorder>& t);

 private:
  void act(const char* hook);
  std::string name_;  // the object's name, kept for the destructor
};

// A component reached by type in finds and component references.
class Marker : public engine::Component {
 public:
  int32_t id = 0;
  static void reflect(engine::TypeBuilder<Marker>& t) { t.field<&Marker::id>("id"); }
};

// A component that needs at least two slots: the loader checks the size
// once a load has set every field.
class Shelf : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> slots;
  static void reflect(engine::TypeBuilder<Shelf>& t) { t.field<&Shelf::slots>("slots", {.min_size = 2}); }
};

void register_test_components();

class TestWorld {
 public:
  static constexpr float kFrame = 1.f / 60.f;  // real seconds per frame

  TestWorld();
  ~TestWorld();

  engine::World world;
  engine::ContentLibrary content{world, "."};
  Journal& journal;

  // Loads scene text (placed: wakes then enables); returns its problems.
  engine::Problems load(const std::string& yaml);

  void frames(int count);
  // Frames of kFrame real seconds covering `seconds` of game time at the
  // current time scale (> 0).
  void game_seconds(double seconds);
  // The number of frames that covers `seconds` of game time at the current scale.
  int frames_for(double seconds) const;

  // Journal entries since the last take, cleared.
  Entries take();
  // Writes "|" into the journal: a visible boundary, e.g. between frames.
  void mark() { journal.entries.push_back("|"); }

  // The named object (a path or a name, active or not) / its Recorder; fails the test when absent.
  engine::GameObject& object(const std::string& path);
  Recorder& recorder(const std::string& path);

  // Error lines logged so far.
  std::vector<std::string> errors();
};

// Names the cases of a parameterised table after their `name` member.
struct CaseName {
  template <class Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

// Two recorders, A and B: the scene of the scripted timing cases.
inline constexpr const char* kTwoRecorders = R"(
objects:
  - {name: A, components: [{type: Recorder}]}
  - {name: B, components: [{type: Recorder}]}
)";

// A timing case: after the load and a first frame, `script` drives the world
// and the journal must then read `expected`, with no error logged.
struct ScriptCase {
  std::string name;
  std::function<void(TestWorld&)> script;
  Entries expected;
};
inline void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }
void run_script_case(const ScriptCase& c);

}  // namespace rh_test
