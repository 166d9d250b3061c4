#pragma once
// Player input as the game reads it: keys held (by their SDL key names, such
// as "space", "w", "left shift"), the primary pointer and named axes. The
// window layer (or a scripted timeline) writes it before each frame.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Input {
 public:
  void set_key(std::string_view key, bool held);
  bool key_held(std::string_view key) const { return held_.count(std::string(key)) > 0; }
  void set_pointer_held(bool held) { pointer_held_ = held; }
  bool pointer_held() const { return pointer_held_; }
  // Named axes ("Horizontal", "Vertical", "Mouse X"), -1..1 for sticks, a
  // movement for the pointer; 0 when nobody wrote them.
  void set_axis(std::string_view name, float value) { axes_[std::string(name)] = value; }
  float axis(std::string_view name) const;

 private:
  std::unordered_set<std::string> held_;
  std::unordered_map<std::string, float> axes_;
  bool pointer_held_ = false;
};

inline void Input::set_key(std::string_view key, bool held) {
  if (held) held_.insert(std::string(key));
  else held_.erase(std::string(key));
}

inline float Input::axis(std::string_view name) const {
  auto it = axes_.find(std::string(name));
  return it == axes_.end() ? 0.f : it->second;
}

}  // namespace engine
