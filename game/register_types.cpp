/*
 * Ties C++ component classes to the names under which scene data refers to them. One function does
 * it in a single pass: most classes are listed directly, and the rest come in through three group
 * functions called at the end. The includes do not pair off with the entries, since one header can
 * supply several classes: loading_overlays.h gives four and advert_requests.h three. A new
 * component needs both its header and an entry, here or in one of the groups.
 */
#include "game/register_types.h"

#include "engine/core/reflection.h"
#include "game/cutscenes/cut_scene_steps.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/hero/robot_controller.h"
#include "game/hud/fail_check.h"
#include "game/hud/kx_ui_handler.h"
#include "game/hud/timer_script.h"
#include "game/jungle_scenes/register_jungle_scenes.h"
#include "game/menus/button_click.h"
#include "game/menus/change_bg.h"
#include "game/menus/for_levels_unlock.h"
#include "game/menus/level_selection.h"
#include "game/menus/level_selection_back.h"
#include "game/menus/levels_scroll_position.h"
#include "game/menus/main_menu_handler.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/menu_panels_handler.h"
#include "game/menus/mode_selection.h"
#include "game/menus/robot_looks.h"
#include "game/menus/selection_cameras.h"
#include "game/menus/settings_panel.h"
#include "game/menus/show_hide_panel.h"
#include "game/menus/show_tip.h"
#include "game/menus/vehicle_shops.h"
#include "game/progress/advert_requests.h"
#include "game/progress/int_f_s_ads.h"
#include "game/progress/load_splash.h"
#include "game/progress/loading_overlays.h"
#include "game/progress/loadingonnext.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/ambulance_levels.h"
#include "game/rescue/kx_game_manager.h"
#include "game/rescue/working_check.h"
#include "game/scene_utils/cross_banner_calling.h"
#include "game/scene_utils/destroy_this.h"
#include "game/scene_utils/map_components.h"
#include "game/scene_utils/off_particles.h"
#include "game/scene_utils/register_object_utilities.h"
#include "game/scene_utils/rotate_bullet.h"
#include "game/scene_utils/show_swap.h"
#include "game/scene_utils/swap_banner_images.h"
#include "game/stunts/all_audio_sources.h"
#include "game/stunts/check_for_mode.h"
#include "game/stunts/check_for_selection.h"
#include "game/stunts/diving_intro.h"
#include "game/stunts/end_point_check.h"
#include "game/stunts/handle_tyre_grip.h"
#include "game/stunts/hero_stunt.h"
#include "game/stunts/reset_car_pos.h"
#include "game/stunts/stunt_fail_check.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

// Has to run before scene data that names these classes is read, because the names are the link
// between the two. The last call needs its cutscenes:: qualifier: a bare register_types() would
// find this very function and recurse without end.
void register_types() {
  using engine::register_component;
  // The string is the name the data uses and the template argument is the class. The entries spell
  // both alike, odd capitals included, as in on_Exit and Buttonclick. Renaming a class in C++ can
  // leave its string alone; changing a string means changing the data that uses it.
  register_component<KX_GameManager>("KX_GameManager");
  // This class's reflect also installs a validator, check_data, so its records are checked for
  // consistency as well as for field names.
  register_component<AmbulanceLevels>("AmbulanceLevels");
  // Needed beside AmbulanceLevels: a level's StepShape refers to a stored object that carries a
  // TreatmentSteps.
  register_component<TreatmentSteps>("TreatmentSteps");
  // point_arrow looks this component up on the object it is given and does nothing when it is not
  // there.
  register_component<AmbulanceArrow>("AmbulanceArrow");
  register_component<WorkingCheck>("WorkingCheck");
  register_component<OffWorkingPanel>("OffWorkingPanel");
  register_component<RobotController>("RobotController");
  // Its reflect sets minimum sizes for DoorPosition, Patients and AmbulanceObjects, so an
  // ambulance model's data must fill those lists far enough.
  register_component<AmbulanceController>("AmbulanceController");
  register_component<KX_FlyingCarController>("KX_FlyingCarController");
  register_component<FlyInputDisable>("FlyInputDisable");
  register_component<JoystickBindingOnOff>("JoystickBindingOnOff");
  register_component<KX_VehicleCamPos>("KX_VehicleCamPos");
  register_component<LookAtPatient>("LookAtPatient");
  register_component<SetRoboPos>("SetRoboPos");
  // Other components reach this one through its static instance: the drop zone calls GameCompleted
  // on it and Loadingonnext calls Next.
  register_component<KX_Ui_Handler>("KX_Ui_Handler");
  register_component<TimerScript>("TimerScript");
  register_component<SettingsPanel>("SettingsPanel");
  register_component<FailCheck>("FailCheck");
  // F_S_Check defaults to false, the pause interstitial, so the data of a complete or fail panel
  // has to set it to true.
  register_component<Int_F_S_Ads>("Int_F_S_Ads");
  // Exposes its off operation by name but no fields; the timer calls the same operation after 8 s.
  register_component<Loadingonnext>("Loadingonnext");
  register_component<StuntGameManager>("StuntGameManager");
  register_component<ModeSelection>("ModeSelection");
  register_component<KX_LevelSelection>("KX_LevelSelection");
  register_component<LevelsScrollPosition>("LevelsScrollPosition");
  register_component<ForLevelsUnlock>("ForLevelsUnlock");
  register_component<LevelListBack>("LevelListBack");
  register_component<CheckForSelection>("CheckForSelection");
  register_component<KX_Cars_Selection>("KX_Cars_Selection");
  register_component<KX_Stunts_CarSelection>("KX_Stunts_CarSelection");
  register_component<CameraRotator>("CameraRotator");
  register_component<KX_SelectionCam>("KX_SelectionCam");
  register_component<AssignTexture>("AssignTexture");
  register_component<StuntRoboTextures>("StuntRoboTextures");
  register_component<AssignMapTarget>("AssignMapTarget");
  register_component<MapCheck>("MapCheck");
  register_component<MapIconCheck>("MapIconCheck");
  // The splash, the loading overlays and the menu screens' advert hooks
  register_component<LoadSplash>("LoadSplash");
  // The show times of this overlay and the next two are constants in their classes, not reflected
  // fields, so the data cannot change them.
  register_component<LevelLoading>("LevelLoading");
  register_component<LoadingAdscript>("LoadingAdscript");
  register_component<ForFPSLoading>("ForFPSLoading");
  register_component<Ondisableloadingnative>("Ondisableloadingnative");
  // This class and the next two have an empty reflect: the data can attach them to an object but
  // has nothing to set on them.
  register_component<on_Exit>("on_Exit");
  register_component<HideNative>("HideNative");
  // Has no behaviour, yet still needs its entry so that objects in the data can carry it as a
  // mark.
  register_component<AdInstructionPanel>("AdInstructionPanel");
  // The main menu
  register_component<KX_MainMenuHandler>("KX_MainMenuHandler");
  register_component<KX_MainMenuScript>("KX_MainMenuScript");
  register_component<ShowTip>("ShowTip");
  register_component<ChangeBg>("ChangeBg");
  register_component<MenuPanelsHandler>("MenuPanelsHandler");
  register_component<Buttonclick>("Buttonclick");
  register_component<ShowHidePanel>("ShowHidePanel");
  // Image swappers and promotion links
  register_component<ShowSwap>("ShowSwap");
  register_component<SwapBannerImages>("SwapBannerImages");
  register_component<CrossBannerCalling>("CrossBannerCalling");
  // Stunt mode: the mode's dressing of the gameplay scene, the cars' and the
  // courses' components, and the effects the courses use
  register_component<CheckForMode>("CheckForMode");
  register_component<HeroStunt>("HeroStunt");
  register_component<HandleTyreGrip>("HandleTyreGrip");
  register_component<EndPointCheck>("EndPointCheck");
  register_component<StuntFailCheck>("StuntFailCheck");
  register_component<DivingCam>("DivingCam");
  register_component<Landing>("Landing");
  register_component<ResetCarPos>("ResetCarPos");
  register_component<AllAudioSources>("AllAudioSources");
  register_component<OffParticles>("OffParticles");
  register_component<DestroyThis>("DestroyThis");
  register_component<RotateBullet>("RotateBullet");
  // This call and the next register groups of classes that are not named here. Look in those
  // groups before adding an entry above, so that a class is not registered twice.
  register_jungle_scene_types();
  register_object_utility_types();
  // The cut scenes, the call and the cinematic cameras
  cutscenes::register_types();
}

}  // namespace game
