/*
 * Backs the engine tests with a world whose recorders write what happens to them into one journal
 * shared by the whole process. Lifecycle hooks and operations such as Ping and Say pass through
 * note, which stores an entry and then runs the action registered under that name. The per-frame
 * hooks only bump counters and go straight to act. A test loads scene text, adds actions, steps
 * frames and drains the entries with take.
 */
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace rh_test {

void Journal::clear() {
  entries.clear();
  freed.clear();
  actions.clear();
}

Journal& journal() {
  static Journal the_journal;
  return the_journal;
}

// ---------------------------------------------------------------------------

Recorder::~Recorder() {
  // A recorder that never woke has no name yet and leaves nothing in freed.
  if (!name_.empty()) journal().freed.push_back(name_);
}

void Recorder::reflect(engine::TypeBuilder<Recorder>& t) {
  t.field<&Recorder::target>("target")
      .field<&Recorder::peer>("peer")
      .field<&Recorder::lights>("lights")
      .field<&Recorder::count>("count")
      .field<&Recorder::speed>("speed")
      .field<&Recorder::label>("label")
      .field<&Recorder::on_press>("on_press")
      .op<&Recorder::Ping>("Ping")
      .op<&Recorder::Pong>("Pong")
      .op<&Recorder::Add>("Add")
      .op<&Recorder::Say>("Say")
      .op<&Recorder::Toggle>("Toggle");
}

void Recorder::on_wake() {
  name_ = game_object().name();
  position_at_wake = game_object().position();
  note("on_wake");
}

void Recorder::update() {
  ++updates;
  last_delta = world().time().delta;
  act("update");
}

void Recorder::late_update() {
  ++late_updates;
  act("late_update");
}

void Recorder::fixed_update() {
  ++fixed_updates;
  last_fixed_delta = world().time().delta;
  act("fixed_update");
}

engine::Sequence Recorder::Perform(float first, float second) {
  note("seq 0");
  co_await engine::wait(first);
  note("seq 1");
  co_await engine::wait(second);
  note("seq 2");
}

engine::Sequence Recorder::Tick(float seconds) {
  for (;;) {
    co_await engine::wait(seconds);
    note("tick");
  }
}

// The entry is stored before its action runs, so whatever the action notes comes after it: a Ping
// from the action on "A:on_start" gives "A:on_start", then "A:Ping".
void Recorder::note(const std::string& what) {
  journal().entries.push_back(game_object().name() + ":" + what);
  act(what.c_str());
}

void Recorder::act(const char* hook) {
  auto& actions = journal().actions;
  auto it = actions.find(game_object().name() + ":" + hook);
  if (it == actions.end()) return;
  const auto action = it->second;  // the action may change the table
  action(*this);
}

void register_test_components() {
  engine::register_component<Recorder>("Recorder");
  engine::register_component<Marker>("Marker");
  engine::register_component<Shelf>("Shelf");
}

// ---------------------------------------------------------------------------

TestWorld::TestWorld() : journal(rh_test::journal()) {
  register_test_components();
  // Drops entries and actions left by an earlier test, so actions must be added after the world is
  // constructed.
  journal.clear();
}

TestWorld::~TestWorld() = default;

engine::Problems TestWorld::load(const std::string& yaml) { return content.load_scene_text(yaml); }

void TestWorld::frames(int count) {
  for (int i = 0; i < count; ++i) world.step_frame(kFrame);
}

int TestWorld::frames_for(double seconds) const {
  const double per_frame = static_cast<double>(kFrame) * world.time_scale();
  if (per_frame <= 0.0) throw std::logic_error("frames_for needs a time scale above 0");
  // Rounds because kFrame is slightly above 1/60 as a float: 0.5 s at scale 1 divides to just
  // under 30, which truncation would make 29. At scale 0.5 the same span takes 60 frames.
  return static_cast<int>(std::lround(seconds / per_frame));
}

void TestWorld::game_seconds(double seconds) { frames(frames_for(seconds)); }

Entries TestWorld::take() {
  Entries taken = std::move(journal.entries);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  journal.entries.clear();
  return taken;
}

engine::GameObject& TestWorld::object(const std::string& path) {
  // A slash selects comparison with the full path; otherwise the first object visited with that
  // name wins, even if others share it.
  const bool by_path = path.find('/') != std::string::npos;
  engine::GameObject* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    if (!found && (by_path ? o.path() == path : o.name() == path)) found = &o;
  });
  if (!found) throw std::runtime_error("no object '" + path + "' in the test world");
  return *found;
}

Recorder& TestWorld::recorder(const std::string& path) {
  Recorder* r = object(path).get_component<Recorder>();
  if (!r) throw std::runtime_error("object '" + path + "' has no Recorder");
  return *r;
}

std::vector<std::string> TestWorld::errors() {
  std::vector<std::string> found;
  for (const std::string& line : world.log().lines())
    if (line.rfind("error: ", 0) == 0) found.push_back(line);
  return found;
}

void run_script_case(const ScriptCase& c) {
  TestWorld w;
  ASSERT_TRUE(w.load(kTwoRecorders).empty());
  w.frames(1);
  // Discards the wake, enable and start entries, so expected lists only what the script causes.
  w.take();
  c.script(w);
  EXPECT_EQ(w.take(), c.expected);
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace rh_test
