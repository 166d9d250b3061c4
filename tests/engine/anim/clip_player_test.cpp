// ClipPlayer: posing children from a clip, per-clip speed, events at their
// time, and what playing, stopping and the lifecycle do to it.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/anim/anim_test_world.h"

namespace rh_test {
namespace {

using engine::ClipPlayer;

// Arm rests at x 5, a place no clip puts it, so an x of 0 proves that a clip posed it. The player
// accepts only names in its clips list, so a new test clip must be added here too. Ghost is listed
// but gets no clip below. Both objects carry a Recorder, so a test can tell whose operation an
// event ran.
constexpr const char* kScene = R"(
objects:
  - name: Hero
    components:
      - {type: ClipPlayer, clips: [Swing, Spin, Pulse, Blink, BlinkLoop, Start, Poke, Lost, Twice, Ghost]}
      - {type: Recorder}
    children:
      - name: Arm
        position: [5, 1, 0]
        components: [{type: Recorder}]
)";

// The scene above with its clips, ready to play.
struct PlayerWorld {
  // The clips are added before the scene is loaded, so every name but Ghost can be found once a
  // test plays it.
  PlayerWorld() {
    // Position and rotation run over the same second, so one moment checks both: at 0.25 s x is
    // 0.5 and yaw 22.5. The y keys stay at 1, Arm's own height.
    a.clip("Swing", R"(
length: 1
tracks:
  - path: Arm
    position: [{t: 0, v: [0, 1, 0]}, {t: 1, v: [2, 1, 0]}]
    rotation: [{t: 0, v: [0, 0, 0]}, {t: 1, v: [0, 90, 0]}]
)");
    // The end keys are the same orientation but 360 degrees apart as angles, which tells
    // interpolating angles from interpolating orientations.
    a.clip("Spin", R"(
length: 1
loop: true
tracks:
  - path: Arm
    rotation: [{t: 0, v: [0, 0, 0]}, {t: 1, v: [0, 360, 0]}]
)");
    a.clip("Pulse", R"(
length: 1
loop: true
tracks:
  - scale: [{t: 0, v: [1, 1, 1]}, {t: 0.5, v: [2, 2, 2]}, {t: 1, v: [1, 1, 1]}]
)");
    // Blink and BlinkLoop differ only in the loop flag, so any difference in their ping counts
    // comes from looping.
    a.clip("Blink", "length: 1\nevents: [{t: 0.5, component: Recorder, op: Ping}]\n");
    a.clip("BlinkLoop", "length: 1\nloop: true\nevents: [{t: 0.5, component: Recorder, op: Ping}]\n");
    a.clip("Start", "length: 1\nevents: [{t: 0, component: Recorder, op: Ping}]\n");
    a.clip("Poke", "length: 1\nevents: [{t: 0.1, target: Arm, component: Recorder, op: Ping}]\n");
    // Hero has no child called Leg, so the target cannot be found when the event comes due.
    a.clip("Lost", "length: 1\nevents: [{t: 0.1, target: Leg, component: Recorder, op: Ping}]\n");
    // Both events share one time and so fall in the same frame, Ping first. A handler on Ping can
    // therefore act before Pong is due to run.
    a.clip("Twice", R"(
length: 1
events:
  - {t: 0.5, component: Recorder, op: Ping}
  - {t: 0.5, component: Recorder, op: Pong}
)");
    a.load(kScene);
  }

  ClipPlayer& player() { return a.player("Hero"); }
  engine::GameObject& arm() { return a.w.object("Arm"); }
  // Recorders write "object:operation" entries to the shared journal; this counts the Ping entries
  // of one object.
  long pings(const std::string& who = "Hero") {
    const Entries& e = a.w.journal.entries;
    return std::count(e.begin(), e.end(), who + ":Ping");
  }

  AnimWorld a;
};

// Inheriting PlayerWorld gives each TEST_F its own loaded world. The table tests use plain TEST
// and build a PlayerWorld per row, so no row starts from the pose or play time of the one before.
class AnimClipPlayer : public testing::Test, public PlayerWorld {};

// ---------------------------------------------------------------------------
// Posing

struct PoseCase {
  const char* name;
  double seconds;
  // Expected local x of Arm and its yaw in degrees.
  float x, yaw;
  // Whether the clip still counts as playing after that time; a clip that does not loop stops at
  // its end while its last pose stays.
  bool playing;
};

TEST(AnimClipPlayerTable, PosesTheChildByInterpolatingItsKeys) {
  const PoseCase cases[] = {
      {"a quarter in", 0.25, 0.5f, 22.5f, true},
      {"half way", 0.5, 1.f, 45.f, true},
      {"past the end: the last pose holds", 1.5, 2.f, 90.f, false},
  };
  for (const PoseCase& c : cases) {
    PlayerWorld fresh;
    fresh.player().play("Swing");
    fresh.a.w.game_seconds(c.seconds);
    EXPECT_NEAR(fresh.arm().local_position().x, c.x, 1e-3f) << c.name;
    // Both y keys are 1, so any other height would mean the position was not taken straight from
    // the keys.
    EXPECT_NEAR(fresh.arm().local_position().y, 1.f, 1e-5f) << c.name;
    EXPECT_NEAR(local_yaw(fresh.arm()), c.yaw, 0.05f) << c.name;
    EXPECT_EQ(fresh.player().is_playing("Swing"), c.playing) << c.name;
  }
}

TEST_F(AnimClipPlayer, RotationKeysTurnAngleByAngleAndLoopsWrap) {
  player().play("Spin");
  a.w.game_seconds(0.5);
  // The sign is dropped because 180 and -180 degrees are the same heading.
  EXPECT_NEAR(std::abs(local_yaw(arm())), 180.f, 0.05f);  // 0 to 360 is a whole turn, not none
  a.w.game_seconds(0.75);                                 // 1.25 s: a quarter into the second loop
  EXPECT_NEAR(local_yaw(arm()), 90.f, 0.05f);
  EXPECT_TRUE(player().is_playing("Spin"));
}

TEST_F(AnimClipPlayer, ATrackWithoutAPathAnimatesTheObjectItself) {
  player().play("Pulse");
  a.w.game_seconds(0.25);
  // At 0.25 s the scale is half way from 1 to 2.
  EXPECT_NEAR(a.w.object("Hero").local_scale().x, 1.5f, 1e-3f);
  // Local scale is compared, so the parent's scaling does not show up here; only a write to Arm
  // itself would.
  EXPECT_EQ(arm().local_scale(), engine::Vec3(1.f));
}

// ---------------------------------------------------------------------------
// Speed

struct SpeedCase {
  const char* name;
  float speed;
  float time_scale;
  // Real time is counted because the time scale is part of what is tested: at scale 0, 30 frames
  // pass and no play time does.
  int frames;  // of 1/60 real s
  float x;
};

// The play time reached is frames / 60 * time scale * speed, and x is twice that. Half speed: 30 /
// 60 * 0.5 = 0.25 s, so x is 0.5. In the rows expecting 0, Arm has still left its resting x of 5,
// so the first pose was applied even though time stood still.
TEST(AnimClipPlayerTable, PlaysAtItsClipSpeedTimesTheTimeScale) {
  const SpeedCase cases[] = {
      {"half speed", 0.5f, 1.f, 30, 0.5f},
      {"double speed", 2.f, 1.f, 15, 1.f},
      {"speed 0 holds the first pose", 0.f, 1.f, 60, 0.f},
      {"time scale 2", 1.f, 2.f, 15, 1.f},
      {"time scale 0", 1.f, 0.f, 30, 0.f},
  };
  for (const SpeedCase& c : cases) {
    PlayerWorld fresh;
    fresh.a.w.world.set_time_scale(c.time_scale);
    // Set before play(), which must not reset it.
    fresh.player().set_speed("Swing", c.speed);
    fresh.player().play("Swing");
    fresh.a.w.frames(c.frames);
    EXPECT_NEAR(fresh.arm().local_position().x, c.x, 1e-3f) << c.name;
  }
}

TEST_F(AnimClipPlayer, SpeedBelongsToOneClipAndOutlivesStopping) {
  player().set_speed("Swing", 0.5f);
  player().set_speed("Spin", -3.f);  // clamped: never backwards
  EXPECT_FLOAT_EQ(player().speed("Swing"), 0.5f);
  EXPECT_FLOAT_EQ(player().speed("Spin"), 0.f);
  // A clip whose speed was never set plays at 1, whatever was set for the others.
  EXPECT_FLOAT_EQ(player().speed("Pulse"), 1.f);
  player().play("Swing");
  player().stop();
  player().play("Swing");
  a.w.game_seconds(0.5);
  // 0.5 s at half speed is 0.25 s into the clip. Had stop() reset the speed to 1, x would be 1.
  EXPECT_NEAR(arm().local_position().x, 0.5f, 1e-3f);
}

// ---------------------------------------------------------------------------
// Events

struct EventCase {
  const char* name;
  const char* clip;
  double seconds;
  long pings;
};

// BlinkLoop runs 2.6 s and meets its event at 0.5, 1.5 and 2.5, so three pings. Blink stops after
// one second, so waiting 3 s still gives one. The event of Start lies exactly at time 0 and fires
// because the first frame includes its starting point.
TEST(AnimClipPlayerTable, EventsFireOnceWhenPlayTimeCrossesThemAndOncePerLoop) {
  const EventCase cases[] = {
      {"before its time", "Blink", 0.4, 0},         {"just after its time", "Blink", 0.6, 1},
      {"long after the end", "Blink", 3.0, 1},      {"looping, first loop", "BlinkLoop", 0.6, 1},
      {"looping, third loop", "BlinkLoop", 2.6, 3}, {"at time 0, on start", "Start", 0.5, 1},
  };
  for (const EventCase& c : cases) {
    PlayerWorld fresh;
    fresh.player().play(c.clip);
    fresh.a.w.game_seconds(c.seconds);
    EXPECT_EQ(fresh.pings(), c.pings) << c.name;
  }
}

TEST_F(AnimClipPlayer, AnEventAtTheStartFiresAgainWhenPlayedAgain) {
  player().play("Start");
  // Start lasts 1 s and does not loop, so the next play() begins a new run instead of carrying on
  // with this one.
  a.w.game_seconds(1.5);  // ended
  player().play("Start");
  a.w.frames(1);
  EXPECT_EQ(pings(), 2);
}

TEST_F(AnimClipPlayer, AnEventRunsOnTheChildItsTargetNames) {
  player().play("Poke");
  a.w.game_seconds(0.2);
  EXPECT_EQ(pings("Arm"), 1);
  // The operation runs on the target instead of the player's own object, not on both.
  EXPECT_EQ(pings("Hero"), 0);
}

TEST_F(AnimClipPlayer, AnEventWhoseTargetIsMissingLogsAndPlayGoesOn) {
  player().play("Lost");
  a.w.game_seconds(0.2);
  // Blamed on the missing object; the event is skipped, but the clip plays on to its end.
  EXPECT_EQ(a.errors_with("no object 'Leg'"), 1u);
  EXPECT_TRUE(player().is_playing("Lost"));
}

TEST_F(AnimClipPlayer, EventsAfterOneThatStopsThePlayerDoNotRun) {
  // The handler runs in the middle of the player's own event step, so stop() is called while
  // events of that frame are still waiting.
  a.w.journal.on("Hero:Ping", [this](Recorder&) { player().stop(); });
  player().play("Twice");
  a.w.game_seconds(1.0);
  EXPECT_EQ(pings(), 1);
  EXPECT_EQ(std::count(a.w.journal.entries.begin(), a.w.journal.entries.end(), "Hero:Pong"), 0);
}

TEST_F(AnimClipPlayer, AnEventThatDestroysTheObjectEndsTheFrameCleanly) {
  // Here the object that owns the player is destroyed from inside its event step. Pong must not
  // run, and the frame must finish without logging an error.
  a.w.journal.on("Hero:Ping", [this](Recorder& r) { a.w.world.destroy(r.game_object()); });
  player().play("Twice");
  a.w.game_seconds(1.0);
  EXPECT_EQ(std::count(a.w.journal.entries.begin(), a.w.journal.entries.end(), "Hero:Pong"), 0);
  EXPECT_TRUE(a.w.errors().empty()) << a.w.errors().front();
}

// ---------------------------------------------------------------------------
// Playing and stopping

TEST_F(AnimClipPlayer, PlayingTheClipThatPlaysGoesOnAnotherOneSwitches) {
  player().play("Swing");
  a.w.game_seconds(0.5);
  player().play("Swing");
  // A second play() of the running clip does not rewind it: the time is still 0.5.
  EXPECT_NEAR(player().time(), 0.5f, 1e-3f);
  player().play("Spin");
  EXPECT_TRUE(player().is_playing("Spin"));
  EXPECT_FALSE(player().is_playing("Swing"));
  // Switching starts the new clip from its beginning instead of carrying over the 0.5 s.
  EXPECT_FLOAT_EQ(player().time(), 0.f);
  player().stop();
  // Without a name, is_playing() asks whether any clip plays at all.
  EXPECT_FALSE(player().is_playing());
  const engine::Vec3 held = arm().local_position();
  a.w.game_seconds(0.5);
  EXPECT_EQ(arm().local_position(), held);  // a stopped player leaves the pose alone
}

// play() and set_speed() share the check against the clips list and its one log entry, so three
// calls with the unknown name give one message, and Swing keeps playing.
TEST_F(AnimClipPlayer, AClipNotInItsListLogsOnceAndChangesNothing) {
  player().play("Swing");
  player().play("Dance");
  player().play("Dance");
  player().set_speed("Dance", 2.f);
  EXPECT_EQ(a.errors_with("ClipPlayer on 'Hero': no clip 'Dance'"), 1u);
  EXPECT_TRUE(player().is_playing("Swing"));
}

// Ghost passes the list check but has no clip behind it, so the message comes from looking the
// clip up and carries different text from the one for Dance.
TEST_F(AnimClipPlayer, AListedClipWithoutAFileLogsAndDoesNotPlay) {
  player().play("Ghost");
  player().play("Ghost");
  EXPECT_EQ(a.errors_with("no animation clip 'Ghost'"), 1u);
  EXPECT_FALSE(player().is_playing());
}

TEST(AnimClipPlayerLifecycle, StopsWhenNoLongerLiveAndStartsItsClipOnEnable) {
  AnimWorld a;
  a.clip("Idle",
         "length: 1\nloop: true\ntracks: [{path: Arm, position: [{t: 0, v: [0, 0, 0]}, {t: 1, v: [1, 0, 0]}]}]\n");
  a.load(R"(
objects:
  - name: Dog
    components: [{type: ClipPlayer, clips: [Idle], play_on_enable: Idle}]
    children: [{name: Arm}]
)");
  ClipPlayer& p = a.player("Dog");
  // Already playing after load, without a call to play(): play_on_enable took effect when the
  // object came to life.
  EXPECT_TRUE(p.is_playing("Idle"));
  a.w.game_seconds(0.5);
  a.w.object("Dog").set_active(false);
  EXPECT_FALSE(p.is_playing());
  a.w.object("Dog").set_active(true);
  EXPECT_TRUE(p.is_playing("Idle"));
  // The 0.5 s played before is gone: becoming live again starts the clip from 0 instead of
  // resuming it.
  EXPECT_FLOAT_EQ(p.time(), 0.f);
  // Disabling the component alone stops play just as deactivating its whole object did above.
  p.set_enabled(false);
  EXPECT_FALSE(p.is_playing());
  const engine::Vec3 held = a.w.object("Dog/Arm").local_position();
  p.play("Idle");  // not live: recorded, but nothing moves
  a.w.game_seconds(0.25);
  EXPECT_EQ(a.w.object("Dog/Arm").local_position(), held);
}

// Models of different shapes answer to one clip name, each with its own file.
TEST(AnimClipPlayerFiles, ANamePlaysTheFileItsPlayerMapsItTo) {
  AnimWorld a;
  // The two files move Body along different axes, x to 2 and z to 3, so playing the wrong file
  // would leave the checked axis at 0.
  a.clip("BearDeath", "length: 1\ntracks: [{path: Body, position: [{t: 0, v: [0, 0, 0]}, {t: 1, v: [2, 0, 0]}]}]\n");
  a.clip("DogDeath", "length: 1\ntracks: [{path: Body, position: [{t: 0, v: [0, 0, 0]}, {t: 1, v: [0, 0, 3]}]}]\n");
  // Both players list the same name, Death, and clip_files maps it to a different file for each.
  a.load(R"(
objects:
  - name: Bear
    components: [{type: ClipPlayer, clips: [Death], clip_files: {Death: BearDeath}}]
    children: [{name: Body}]
  - name: Dog
    components: [{type: ClipPlayer, clips: [Death], clip_files: {Death: DogDeath}}]
    children: [{name: Body}]
)");
  for (const char* animal : {"Bear", "Dog"}) {
    // Speed, play and current_clip all go by the name in the player's list; the mapped file name
    // does not show through.
    a.player(animal).set_speed("Death", 0.5f);
    a.player(animal).play("Death");
    EXPECT_TRUE(a.player(animal).is_playing("Death"));
    EXPECT_EQ(a.player(animal).current_clip(), "Death");
  }
  a.w.game_seconds(1.0);  // half way at half speed
  EXPECT_NEAR(a.w.object("Bear/Body").local_position().x, 1.f, 1e-3f);
  EXPECT_NEAR(a.w.object("Dog/Body").local_position().z, 1.5f, 1e-3f);
  EXPECT_TRUE(a.w.errors().empty()) << a.w.errors().front();
}

}  // namespace
}  // namespace rh_test
