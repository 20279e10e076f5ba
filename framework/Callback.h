#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace GameCore {

// One listener of a MulticastCallback: a method bound to its object, a plain function,
// or any callable. Callbacks are comparable, so a listener can remove itself: two bound
// methods are equal when they name the same method on the same object (a freshly built
// one matches); a wrapped callable equals only copies of the Callback made from it.
// A method bound to an engine object holds it weakly: once the object is destroyed the
// callback does nothing.
template <class... Args>
class Callback {
 public:
  Callback() = default;

  template <class C>
  static Callback Bind(C* target, void (C::*method)(Args...)) {
    return Bound(target, method, Holder<C>(target), method);
  }
  template <class C>
  static Callback Bind(const C* target, void (C::*method)(Args...) const) {
    return Bound(target, method, Holder<const C>(target), method);
  }
  static Callback Function(void (*function)(Args...)) {
    return Bound(static_cast<const void*>(nullptr), function, function);
  }
  template <class F>
  static Callback From(F callable) {
    Callback cb;
    cb.token_ = std::make_shared<char>();
    cb.target_ = cb.token_.get();
    cb.call_ = std::move(callable);
    return cb;
  }

  explicit operator bool() const { return static_cast<bool>(call_); }
  void operator()(Args... args) const { call_(std::forward<Args>(args)...); }

  bool operator==(const Callback& other) const {
    if (!call_ || !other.call_) return !call_ && !other.call_;
    return target_ == other.target_ && *type_ == *other.type_ && key_ == other.key_;
  }

 private:
  static constexpr size_t kKeyBytes = 2 * sizeof(void*);

  // Engine objects are held by Ref, anything else by pointer.
  template <class C>
  struct Holder {
    explicit Holder(C* target) : ptr(target) {}
    C* get() const { return ptr; }
    C* ptr;
  };
  template <class C>
  requires std::is_base_of_v<Engine::Object, std::remove_const_t<C>>
  struct Holder<C> {
    explicit Holder(C* target) : ref(const_cast<std::remove_const_t<C>*>(target)) {}
    C* get() const { return ref.get(); }
    Engine::Ref<std::remove_const_t<C>> ref;
  };

  template <class Target, class Key, class H, class M>
  static Callback Bound(Target* target, Key key, H holder, M method) {
    return Bound(target, key, [holder, method](Args... args) {
      if (auto* object = holder.get()) (object->*method)(std::forward<Args>(args)...);
    });
  }
  template <class Target, class Key, class F>
  static Callback Bound(Target* target, Key key, F call) {
    static_assert(sizeof(Key) <= kKeyBytes, "member pointer too large");
    Callback cb;
    cb.target_ = target;
    cb.type_ = &typeid(Key);
    std::memcpy(cb.key_.data(), &key, sizeof(Key));
    cb.call_ = std::move(call);
    return cb;
  }

  const void* target_ = nullptr;
  const std::type_info* type_ = &typeid(void);
  std::array<unsigned char, kKeyBytes> key_{};
  std::shared_ptr<char> token_;  // identity of a wrapped callable
  std::function<void(Args...)> call_;
};

}  // namespace GameCore
