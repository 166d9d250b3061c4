#pragma once
// The extra cars of the car-choice levels for a car picked in the menu: the
// cases the stunt world and the shipped scene are both played through.
#include <ostream>
#include <string>

struct ExtraCarsCase {
  std::string name;
  int level;
  int picked;  // in the menu: mainCar
  int car2, car3;  // the stunt car numbers of drivingCar2 and drivingCar3
  int car3_spot;   // carPos index of car3Pos (car2Pos is always carPos[15])
};

inline void PrintTo(const ExtraCarsCase& c, std::ostream* out) { *out << c.name; }

extern const ExtraCarsCase kExtraCars[11];
