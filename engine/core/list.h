#pragma once
// List<T>: the list type of reflected fields. A vector whose [] is checked:
// an index past the end throws IndexOutOfRange naming the list, which the
// engine logs and survives, as a short list in scene data must not crash.
#include <vector>

#include "engine/core/errors.h"

namespace engine {

template <class T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  using std::vector<T>::operator=;

  T& operator[](long index) { return std::vector<T>::operator[](check(index)); }
  const T& operator[](long index) const { return std::vector<T>::operator[](check(index)); }

 private:
  size_t check(long index) const {
    if (index < 0 || static_cast<size_t>(index) >= this->size()) throw IndexOutOfRange(this, index, this->size());
    return static_cast<size_t>(index);
  }
};

}  // namespace engine
