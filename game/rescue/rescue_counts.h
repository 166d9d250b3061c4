#pragma once
// Sizes the rescue code indexes lists by, so the content checker can ask the
// scene for enough entries.
#include <cstddef>

namespace game {

inline constexpr size_t kRescueLevelCount = 20;  // ten City and ten Jungle levels: LevelCount 0..19
inline constexpr size_t kAmbulanceCount = 4;     // ambulance numbers (CurrentVehicle) 0..3
inline constexpr size_t kInstrumentCount = 4;    // instrument numbers (InstrumentCount) the step tables hand out, 0..3

}  // namespace game
