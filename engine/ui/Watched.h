#pragma once
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Fields.h"

namespace Engine {

// How often what a UI component draws from has changed. Every change adds one to the
// component's own count and to the count of all UI, so a screen at rest is told by one
// comparison and a changed graphic by one more.
class ChangeStamp {
 public:
  std::uint64_t version() const { return version_; }
  void Mark() {
    ++version_;
    ++total_;
  }
  // Every change of every UI component so far.
  static std::uint64_t total() { return total_; }

 private:
  std::uint64_t version_ = 1;
  static inline std::uint64_t total_ = 0;
};

// A field a UI component draws from. It reads like the value it holds; a write that
// changes the value marks the owner's stamp, and writing the value it already has does
// nothing. Members of the value are reached with ->, e.g. `label->text->empty()`.
template <class T>
class Watched {
 public:
  explicit Watched(ChangeStamp& stamp, T value = T{}) : value_(std::move(value)), stamp_(&stamp) {}
  // Bound to its owner: never copied along with the value.
  Watched(const Watched&) = delete;
  Watched& operator=(const Watched& other) { return *this = other.value_; }

  Watched& operator=(const T& value) {
    if (!(value_ == value)) {
      value_ = value;
      stamp_->Mark();
    }
    return *this;
  }
  Watched& operator=(T&& value) {
    if (!(value_ == value)) {
      value_ = std::move(value);
      stamp_->Mark();
    }
    return *this;
  }
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_same_v<std::remove_cvref_t<U>, Watched> &&
             std::is_constructible_v<T, U &&>)
  Watched& operator=(U&& value) {
    return *this = T(std::forward<U>(value));
  }

  template <class U>
  Watched& operator+=(const U& v) {
    T next = value_;
    next += v;
    return *this = std::move(next);
  }
  template <class U>
  Watched& operator-=(const U& v) {
    T next = value_;
    next -= v;
    return *this = std::move(next);
  }
  template <class U>
  Watched& operator*=(const U& v) {
    T next = value_;
    next *= v;
    return *this = std::move(next);
  }

  const T& value() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads as the value
  // Members of the value; a handle (a Ref) passes straight through to its object.
  decltype(auto) operator->() const {
    if constexpr (requires { value_.operator->(); }) {
      return (value_);
    } else {
      return &value_;
    }
  }
  // A handle's own get(): `image->sprite.get()` is the sprite.
  auto get() const
    requires requires(const T& v) { v.get(); }
  {
    return value_.get();
  }
  // `static_cast<int>(image->type)` as with a plain enum.
  template <class U>
    requires std::is_enum_v<T> && std::is_arithmetic_v<U>
  explicit operator U() const {
    return static_cast<U>(value_);
  }
  explicit operator bool() const
    requires std::is_class_v<T> && std::is_constructible_v<bool, const T&>
  {
    return static_cast<bool>(value_);
  }

  friend bool operator==(const Watched& a, const Watched& b) { return a.value_ == b.value_; }
  friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }
  // Messages and test failures print the value.
  friend std::ostream& operator<<(std::ostream& os, const Watched& w) {
    if constexpr (requires { os << w.value_; }) os << w.value_;
    return os;
  }

 private:
  T value_;
  ChangeStamp* stamp_;
};

// Files read and write the value; a read goes through the same write as code's.
template <class T>
struct FieldCodec<Watched<T>> {
  static void Read(const nlohmann::json& j, Watched<T>& v, FieldContext& c) {
    T value = v.value();
    FieldCodec<T>::Read(j, value, c);
    v = std::move(value);
  }
  static void Write(nlohmann::json& j, const Watched<T>& v, FieldContext& c) { FieldCodec<T>::Write(j, v.value(), c); }
};

// Scene files check a watched number like a plain one.
template <class T>
void CheckWorldBounds(std::string_view key, const Watched<T>& value) {
  CheckWorldBounds(key, value.value());
}

}  // namespace Engine
