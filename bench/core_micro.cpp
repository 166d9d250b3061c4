// Micro benchmarks of the engine core's building blocks (Google Benchmark):
// the costs that whole-frame runs hide.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.h"

namespace {

using engine::GameObject;

// Gives the copy benchmark a reference to carry and the delayed-call benchmark a method to run.
class Probe : public engine::Component {
 public:
  engine::Ref<GameObject> target;
  int32_t hits = 0;
  void Hit() { ++hits; }
  static void reflect(engine::TypeBuilder<Probe>& t) {
    t.field<&Probe::target>("target").field<&Probe::hits>("hits").op<&Probe::Hit>("Hit");
  }
};

// `count` roots with one child each; the last root is tagged "Goal".
void populate(engine::World& world, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject& o = world.create_object("Object" + std::to_string(i));
    world.create_object("Child", &o);
    // With a count of 100 the world holds 200 objects and only Object99 is tagged; a count of 0
    // tags nothing.
    if (i == count - 1) o.set_tag("Goal");
  }
}

void BM_FindWithTagLast(benchmark::State& state) {
  engine::World world;
  populate(world, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(world.find_with_tag("Goal"));
  // Items are objects, not searches: each root has one child, so Arg(100) counts 200 per
  // iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_FindWithTagLast)->Arg(100)->Arg(10000);

void BM_RefResolve(benchmark::State& state) {
  engine::World world;
  engine::Ref<GameObject> ref = &world.create_object("Target");
  for (auto _ : state) benchmark::DoNotOptimize(ref.get());
}
BENCHMARK(BM_RefResolve);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  engine::register_component<Probe>("Probe");
  engine::World world;
  GameObject& proto = world.create_prototype("Crate");
  world.create_prototype("Lid", &proto);
  // The reference points inside the prototype's own tree, at Lid, so Lid must be created before
  // child(0) is read.
  proto.add_component<Probe>().target = proto.child(0);
  for (auto _ : state) {
    GameObject& copy = world.instantiate(proto);
    world.destroy(copy);
    // The step runs inside the timed loop, so the figure covers copy, destroy and one whole frame
    // together.
    world.step_frame(1.f / 60.f);
  }
}
BENCHMARK(BM_InstantiateAndDestroy);

void BM_DelayedCallsDue(benchmark::State& state) {
  engine::World world;
  Probe& probe = world.create_object("Caller").add_component<Probe>();
  const int calls = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Queuing is timed along with the step; Arg(10000) puts 10000 zero-delay calls on a single
    // Probe every iteration.
    for (int i = 0; i < calls; ++i) probe.call_later(&Probe::Hit, 0.f);
    world.step_frame(1.f / 60.f);
  }
  state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_DelayedCallsDue)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
