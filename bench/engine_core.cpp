// The engine core's cost per frame: N movers, each with one child, that move
// and turn every update, toggle their child from a repeating delayed call
// and count in an endless timed sequence. For each N it prints one line:
//
//   engine_core N=<N> F=600 us_per_frame=<x> counter_sum=<y> toggles=<z> allocs_per_frame=<a>
//
// Heap allocations are counted by replacing the global operator new; a
// steady frame is expected to allocate nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/world.h"

namespace {

// --- allocation counting -------------------------------------------------
bool g_counting = false;
// A plain counter without synchronization, so it suits only runs where one thread allocates while
// g_counting is set.
long g_allocations = 0;

void* allocate(std::size_t size) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
  if (g_counting) ++g_allocations;
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc may require: 100 bytes at
  // alignment 64 become 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// Goes through allocate so that these requests are counted too; the exception has to be caught
// because leaving a noexcept function with it would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
// free releases memory from both malloc and aligned_alloc, so every delete form can ignore size
// and alignment. A change of allocator above must change all of these with it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using engine::GameObject;
using engine::Vec3;

// One simulated second, longer than the slowest toggle period (0.6 s) and the 0.5 s wait in Count.
constexpr int kWarmUpFrames = 60;
constexpr int kTimedFrames = 600;
constexpr float kFrameSeconds = 1.f / 60.f;

long g_toggles = 0;

class Mover : public engine::Component {
 public:
  int index = 0;
  int counter = 0;

  void update() override {
    GameObject& o = game_object();
    o.translate(Vec3(0.01f, 0.f, 0.f) * world().time().delta);
    o.rotate(Vec3(0.f, 1.f, 0.f));
  }

  void on_start() override {
    // Eight periods from 0.25 to 0.6 s spread the toggles over different frames: index 3 gets 0.4
    // s, index 8 is back at 0.25 s.
    const float every = 0.25f + static_cast<float>(index % 8) * 0.05f;  // game seconds
    call_repeating(&Mover::Toggle, every, every);
    start_sequence(Count());
  }

  void Toggle() {
    // Relies on run() having given each mover a child; there is no check for a missing one.
    GameObject* light = game_object().child(0);
    light->set_active(!light->active_self());
    ++g_toggles;
  }

  // Never finishes by itself: it adds one to counter after each half-second wait.
  engine::Sequence Count() {
    for (;;) {
      co_await engine::wait(0.5f);
      ++counter;
    }
  }
};

void run(int n) {
  engine::World world;
  std::vector<Mover*> movers;
  movers.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameObject& o = world.create_object("Mover");
    world.create_object("Light", &o);
    Mover& m = o.add_component<Mover>();
    m.index = i;
    movers.push_back(&m);
  }
  for (int f = 0; f < kWarmUpFrames; ++f) world.step_frame(kFrameSeconds);

  g_toggles = 0;
  g_allocations = 0;
  // Switched on after the warm-up and off before the printing, so neither adds to the count.
  g_counting = true;
  const auto begin = std::chrono::steady_clock::now();
  for (int f = 0; f < kTimedFrames; ++f) world.step_frame(kFrameSeconds);
  const auto end = std::chrono::steady_clock::now();
  g_counting = false;

  long counter_sum = 0;
  // The counters are not reset after the warm-up, so this sum covers all 660 frames, while toggles
  // covers only the 600 timed ones.
  for (const Mover* m : movers) counter_sum += m->counter;
  const double us = std::chrono::duration<double, std::micro>(end - begin).count() / kTimedFrames;
  std::printf("engine_core N=%d F=%d us_per_frame=%.2f counter_sum=%ld toggles=%ld allocs_per_frame=%g\n", n,
              kTimedFrames, us, counter_sum, g_toggles, static_cast<double>(g_allocations) / kTimedFrames);
  std::fflush(stdout);
}

}  // namespace

// Arguments: the object counts to run (default 0 1000 10000).
int main(int argc, char** argv) {
  engine::register_component<Mover>("Mover");
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  // The run with no movers shows what a frame costs by itself, a baseline for the other two.
  if (counts.empty()) counts = {0, 1000, 10000};
  for (int n : counts) run(n);
  return 0;
}
