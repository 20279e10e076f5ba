#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

namespace GameCore {

class ArrayHelper {
 public:
  // The first element equal to `res`, or a default value; returns whether one was found.
  // Not for int arrays, where it would read like the index form below (and tell nothing
  // the caller does not have).
  template <class T>
    requires(!std::is_same_v<T, int>)
  static bool TryFind(const std::vector<T>& array, const T& res, T& result) {
    for (const T& item : array) {
      if (item == res) {
        result = item;
        return true;
      }
    }
    result = T();
    return false;
  }
  // The index of the first element equal to `res`, or 0; returns whether one was found.
  template <class T>
  static bool TryFind(const std::vector<T>& array, const T& res, int& result) {
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (array[i] == res) {
        result = static_cast<int>(i);
        return true;
      }
    }
    result = 0;
    return false;
  }
};

}  // namespace GameCore
