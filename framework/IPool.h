#pragma once

namespace GameCore {

// A pool of reusable engine objects (whole objects or components).
template <class T>
class IPool {
 public:
  virtual ~IPool() = default;
  virtual void Preheaet(int count) = 0;
  virtual T* RquestObj() = 0;
  virtual void RecycleObj(T* obj) = 0;
};

}  // namespace GameCore
