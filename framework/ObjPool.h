#pragma once
#include "framework/CommonObjPool.h"

namespace GameCore {

// The pool type the game builds.
template <class T>
class ObjPool : public CommonObjPool<T> {
 public:
  using CommonObjPool<T>::CommonObjPool;
};

}  // namespace GameCore
