#pragma once
#include <array>
#include <cstring>
#include <typeinfo>

#include "framework/EventData.h"

namespace GameCore {

// A listener: a handler method bound to its object, or a plain function. Two callbacks
// are equal when they name the same handler on the same target, so a listener can
// unregister with a freshly built callback.
class EventCallback {
 public:
  EventCallback() = default;

  template <class C>
  static EventCallback Bind(C* target, void (C::*method)(IBaseEventData*)) {
    static_assert(sizeof(method) <= kMethodBytes, "member pointer too large");
    EventCallback cb;
    cb.target_ = target;
    cb.type_ = &typeid(C);
    std::memcpy(cb.method_.data(), &method, sizeof(method));
    cb.invoke_ = [](void* t, const Bytes& m, IBaseEventData* data) {
      void (C::*fn)(IBaseEventData*);
      std::memcpy(&fn, m.data(), sizeof(fn));
      (static_cast<C*>(t)->*fn)(data);
    };
    return cb;
  }

  static EventCallback Function(void (*function)(IBaseEventData*)) {
    EventCallback cb;
    cb.type_ = &typeid(void);
    std::memcpy(cb.method_.data(), &function, sizeof(function));
    cb.invoke_ = [](void*, const Bytes& m, IBaseEventData* data) {
      void (*fn)(IBaseEventData*);
      std::memcpy(&fn, m.data(), sizeof(fn));
      fn(data);
    };
    return cb;
  }

  explicit operator bool() const { return invoke_ != nullptr; }
  void operator()(IBaseEventData* data) const { invoke_(target_, method_, data); }

  bool operator==(const EventCallback& other) const {
    if (!invoke_ || !other.invoke_) return !invoke_ && !other.invoke_;
    return target_ == other.target_ && *type_ == *other.type_ && method_ == other.method_;
  }

 private:
  static constexpr size_t kMethodBytes = 2 * sizeof(void*);
  using Bytes = std::array<unsigned char, kMethodBytes>;
  void* target_ = nullptr;
  const std::type_info* type_ = nullptr;
  Bytes method_{};
  void (*invoke_)(void*, const Bytes&, IBaseEventData*) = nullptr;
};

}  // namespace GameCore
