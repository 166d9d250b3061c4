#pragma once
// The errors the engine catches around every call into a component: the
// call is abandoned and one line is logged, the game goes on. Each error
// carries the address of the field that failed, so the catcher can name it
// by looking it up among the component's reflected fields.
#include <stdexcept>
#include <string>

namespace engine {

class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& what, const void* field) : std::runtime_error(what), field_(field) {}
  const void* field() const { return field_; }

 private:
  const void* field_;
};

// An empty handle was dereferenced.
class MissingReference : public ScriptError {
 public:
  explicit MissingReference(const void* field) : ScriptError("missing reference", field) {}
};

// A list was indexed past its end.
class IndexOutOfRange : public ScriptError {
 public:
  IndexOutOfRange(const void* field, long index, size_t size)
      : ScriptError("index " + std::to_string(index) + " out of range (size " + std::to_string(size) + ")",
                    field) {}
};

}  // namespace engine
