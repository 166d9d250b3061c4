#pragma once
// Every key of the saved progress store, as stored (case-sensitive). Values
// are 32-bit integers; an absent key reads 0. Components read and write the
// store directly with these literal keys; this table is the one place that
// lists them all, for tools, tests and the inspector.
#include <array>
#include <string_view>

namespace game {

struct ProgressKey {
  std::string_view key;
  std::string_view meaning;
};

inline constexpr std::array kProgressKeys{
    ProgressKey{"Mode", "mode being played: 1 City, 2 Jungle, 3 Stunt (0: none chosen yet)"},
    ProgressKey{"CurrentLevel", "City level chosen or being played, 0..9"},
    ProgressKey{"CurrentLevel2", "Jungle level chosen or being played, 0..9 (catalogue index + 10)"},
    ProgressKey{"CurrentLevel3", "Stunt level chosen or being played, 0..14"},
    ProgressKey{"LevelLock", "City unlock counter: highest playable level, 0..9"},
    ProgressKey{"LevelLock2", "Jungle unlock counter, 0..9"},
    ProgressKey{"LevelLock3", "Stunt unlock counter, 0..14"},
    ProgressKey{"Coins", "coin balance, >= 0"},
    ProgressKey{"CurrentVehicle", "ambulance chosen for rescue levels, 0..3"},
    ProgressKey{"Car1", "1 when ambulance 1 is bought"},
    ProgressKey{"Car2", "1 when ambulance 2 is bought"},
    ProgressKey{"Car3", "1 when ambulance 3 is bought"},
    ProgressKey{"CurrentStuntCar", "stunt car chosen for stunt levels, 0..11"},
    ProgressKey{"StuntCar1", "1 when stunt car 1 is bought"},
    ProgressKey{"StuntCar2", "1 when stunt car 2 is bought"},
    ProgressKey{"StuntCar3", "1 when stunt car 3 is bought"},
    ProgressKey{"StuntCar4", "1 when stunt car 4 is bought"},
    ProgressKey{"StuntCar5", "1 when stunt car 5 is bought"},
    ProgressKey{"StuntCar6", "1 when stunt car 6 is bought"},
    ProgressKey{"StuntCar7", "1 when stunt car 7 is bought"},
    ProgressKey{"StuntCar8", "1 when stunt car 8 is bought"},
    ProgressKey{"StuntCar9", "1 when stunt car 9 is bought"},
    ProgressKey{"StuntCar10", "1 when stunt car 10 is bought"},
    ProgressKey{"StuntCar11", "1 when stunt car 11 is bought"},
    ProgressKey{"ModeLock", "modes shown unlocked on the mode selection, from mode 1 (nothing writes it)"},
    ProgressKey{"CutScenes", "which cut scene the cut-scene viewer shows, 0..4"},
    ProgressKey{"GM_FPS_D", "not 0: skip the menu's timed loading overlay (nothing writes it)"},
    ProgressKey{"Consent", "1 once the splash screen's privacy notice was shown"},
};

// Rescue catalogue index of a level: City n is n, Jungle n is n + 10.
inline constexpr int kJungleCatalogueOffset = 10;
// Highest level number of each mode: the unlock counters' caps.
inline constexpr int kLastCityLevel = 9;
inline constexpr int kLastJungleLevel = 9;
inline constexpr int kLastStuntLevel = 14;
// Coins paid for a completed level.
inline constexpr int kLevelReward = 1800;

}  // namespace game
