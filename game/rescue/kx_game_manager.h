#pragma once
// The rescue manager: runs a City or Jungle level from its cut scene through
// the treatment steps to the hospital. Holds the level catalogue (one record
// per rescue level, indexed by LevelCount: City n is n, Jungle n is n + 10),
// the links to the hero, the ambulance, controls, cameras, panels and action
// buttons, and the counters of the mission in progress.
#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/core/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/touch_controls.h"
#include "game/rescue/ambulance_levels.h"
#include "game/rescue/rescue_counts.h"
#include "game/rescue/step_effects.h"

namespace game {

class KX_FlyingCarController;

class KX_GameManager : public engine::Component {
 public:
  static inline engine::Ref<KX_GameManager> instance;

  // links
  engine::Ref<KX_FlyingCarController> flyController;
  engine::Ref<engine::GameObject> Ambulance;
  engine::Ref<engine::GameObject> Player;
  // stored objects copied at run time
  engine::List<engine::StoredObject> Vehicles;  // by ambulance number
  engine::StoredObject AccidentCollider;        // pick-up zone, tag "PickCollider"
  engine::StoredObject HospitalCollide;         // drop zone, tag "DropCollider"
  engine::StoredObject WorkingCollider;         // working point, tag "WorkingCollider"
  engine::StoredObject VlcCollider;             // tag "VlcCollider"
  // controls and cameras
  engine::Ref<engine::GameObject> VehicleCanvas, VehicleCamera, VehicleMinimap;
  engine::Ref<engine::GameObject> PlayerCanvas;  // the on-foot controls
  // In PlayerCanvas: the joystick whose state binding and the button whose
  // press binding the hero turns off on arriving at a working point.
  engine::Ref<engine::OnScreenJoystick> PlayerJoystick;
  engine::Ref<engine::OnScreenButton> PlayerButton;
  engine::Ref<engine::GameObject> PlayerCamera;  // carries the orbit camera
  engine::Ref<engine::GameObject> TouchPad;
  // panels and labels
  engine::Ref<engine::GameObject> InstructionPannel, Workingpannel;
  engine::Ref<engine::TextLabel> InstructionText, WorkingText;
  engine::Ref<engine::GameObject> fadingPanel, skipbutton;
  engine::Ref<engine::Image> ParkingImage;
  // action buttons
  engine::Ref<engine::GameObject> Pullbutton, OpenVanDoor, PickInstrument, CuttingButton, pickpatient,
      StraitcherButton, DoorButton, StandtoSitButton, PumpHeartButton, StandUpButton, DoorOpenButton,
      ActiveSprayButton, SprayingButton, VlcButton;
  // sound
  engine::Ref<engine::AudioSource> ambulanceSoundClip;
  engine::Ref<engine::Image> ambulanceBt;
  engine::Asset<engine::SpriteAsset> soundOn, soundOff;
  engine::Ref<engine::Image> instrumentBt;
  engine::Asset<engine::SpriteAsset> instrumentImg;
  engine::List<engine::Ref<engine::GameObject>> Audios;  // music per catalogue index
  int32_t soundCounter = 0;
  // mission counters
  int32_t LevelCount = 0;
  int32_t VehicleCount = 0;
  int32_t WorkingCount = 0;
  int32_t VlcCount = 0;
  int32_t InstrumentCount = 0;
  int32_t FireCount = 0;
  // action state
  bool PumpHeart = false;
  bool SprayingFire = false;
  engine::Vec3 currentAngle{0.f}, targetAngle{0.f};
  engine::Ref<engine::GameObject> newWorkingCollider;
  bool TimeCount = false;
  // the level catalogue: the records on the levels' root objects
  engine::List<engine::Ref<AmbulanceLevels>> _ambulanceLevels;

  void on_wake() override { instance = this; }
  void on_start() override;

  // Scene-triggered operations.
  void skip();
  void GamePlay();
  void AmbulanceSound();
  void ShuffleSound();
  void Hospital();
  // The step engine: beginning and arrival of the current step.
  void NextWorking();
  void working();

  // Treatment actions, each bound to its action button.
  void PullButtonFun();
  void GrabButtonFun();
  void PickButtonFun();
  void Cutting();
  void PickPatientFun();
  void StandtositFun();
  void StandUpFun();
  void Straitcher();
  void DoorOpenFun();
  void ActiveSprayingFun();
  void PumpHeartFun();   // press
  void PumheartFalse();  // release
  void SprayingFun();    // press
  void SprayingFalse();  // release
  void VlcPlayerFun();
  void DoorButtonFun();

  // The hold actions' progress bar and the spraying turn.
  void update() override;

  // Levels 1, 3 and 6 start with the hero on foot; the others in the ambulance.
  static bool is_on_foot_level(int level) { return level >= 0 && level <= 6 && ((0x4A >> level) & 1); }
  AmbulanceLevels& current_level() { return *_ambulanceLevels[LevelCount]; }

  static void reflect(engine::TypeBuilder<KX_GameManager>& t);

 private:
  void run_effects(const std::vector<steps::Effect>& effects);
  // The current level's steps, read from its record when the level starts.
  const steps::Step* current_step();
  void apply(const steps::Effect& effect);
  engine::GameObject& place(steps::Place p);
  void point_hero_arrow_at_tag(const char* tag);
  static void check_data(const KX_GameManager& manager, std::vector<std::string>& problems);
  // Treatment actions (treatment_actions.cpp).
  engine::Animator& hero_animator();
  void hide_instruments();
  void heart_pump_frame(float dt);
  void spraying_frame(float dt);
  engine::Sequence pull_sequence();
  engine::Sequence grab_sequence();
  engine::Sequence pick_sequence();
  engine::Sequence cutting_sequence();
  engine::Sequence pick_patient_sequence();
  engine::Sequence panel_after(float seconds);
  engine::Sequence stretcher_sequence(float last_wait);
  engine::Sequence sweep_sequence();
  engine::Sequence fire_dimming_sequence();

  std::vector<steps::Step> steps_;
  int steps_level_ = -1;  // the LevelCount steps_ were read for
};

}  // namespace game
