#pragma once
// Components that switch objects on and off as their own object is switched:
//   OffThis       `time` seconds after each enabling, its own object goes off;
//                 disabled first, the count is dropped (re-enabled, it starts afresh)
//   OnOffObjects  enabled: every entry of `objects` on; disabled: every entry off
//   OffOnObjects  the reverse: enabled: off; disabled: on
//   OffObjects    enabled: every entry off (nothing when disabled)
//   OnRandomPanel enabled: every panel off, then one of the first two on, at
//                 random; disabled: every panel off
//   DontDestroy   its (root) object is kept across scene loads
//   OffPillar     at the first activation, `pillar` goes off while the saved
//                 "CurrentLevel" is 0
// Entries that are empty or whose object is gone are skipped.
#include "engine/core/reflection.h"
#include "game/scene_utils/object_lists.h"

namespace game {

class OffThis : public engine::Component {
 public:
  float time = 0.f;  // game seconds, >= 0

  void on_enable() override { call_later(&OffThis::Offf, time); }
  void on_disable() override { cancel_delayed_calls(); }
  void Offf() { game_object().set_active(false); }

  static void reflect(engine::TypeBuilder<OffThis>& t) { t.field<&OffThis::time>("time").op<&OffThis::Offf>("Offf"); }
};

class OnOffObjects : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> objects;

  void on_enable() override { set_all_active(objects, true); }
  void on_disable() override { set_all_active(objects, false); }

  static void reflect(engine::TypeBuilder<OnOffObjects>& t) { t.field<&OnOffObjects::objects>("objects"); }
};

class OffOnObjects : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> objects;

  void on_enable() override { set_all_active(objects, false); }
  void on_disable() override { set_all_active(objects, true); }

  static void reflect(engine::TypeBuilder<OffOnObjects>& t) { t.field<&OffOnObjects::objects>("objects"); }
};

class OffObjects : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> objects;

  void on_enable() override { set_all_active(objects, false); }

  static void reflect(engine::TypeBuilder<OffObjects>& t) { t.field<&OffObjects::objects>("objects"); }
};

class OnRandomPanel : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> panels;  // one of the first two is shown

  void on_enable() override;
  void on_disable() override { set_all_active(panels, false); }

  static void reflect(engine::TypeBuilder<OnRandomPanel>& t) {
    t.field<&OnRandomPanel::panels>("panels", {.min_size = 2});
  }
};

class DontDestroy : public engine::Component {
 public:
  void on_start() override { game_object().set_keep_across_loads(true); }
  static void reflect(engine::TypeBuilder<DontDestroy>&) {}
};

class OffPillar : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pillar;

  void on_start() override;

  static void reflect(engine::TypeBuilder<OffPillar>& t) { t.field<&OffPillar::pillar>("pillar"); }
};

}  // namespace game
