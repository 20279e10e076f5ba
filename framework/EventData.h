#pragma once
#include <typeinfo>

namespace GameCore {

// Marker base of every event payload.
struct IBaseEventData {
  virtual ~IBaseEventData() = default;
};

// Payloads by arity. Senders keep one payload per event and overwrite it before each
// raise, so listeners copy what they need and never keep the object.
template <class... Ts>
struct EventData;

template <>
struct EventData<> : IBaseEventData {};

template <class T>
struct EventData<T> : EventData<> {
  EventData() = default;
  explicit EventData(T v0) : value0(v0) {}
  T value0{};
};

template <class T0, class T1>
struct EventData<T0, T1> : IBaseEventData {
  EventData() = default;
  EventData(T0 v0, T1 v1) : value0(v0), value1(v1) {}
  T0 value0{};
  T1 value1{};
};

template <class T0, class T1, class T2>
struct EventData<T0, T1, T2> : IBaseEventData {
  EventData() = default;
  EventData(T0 v0, T1 v1, T2 v2) : value0(v0), value1(v1), value2(v2) {}
  T0 value0{};
  T1 value1{};
  T2 value2{};
};

template <class T0, class T1, class T2, class T3>
struct EventData<T0, T1, T2, T3> : IBaseEventData {
  EventData() = default;
  EventData(T0 v0, T1 v1, T2 v2, T3 v3) : value0(v0), value1(v1), value2(v2), value3(v3) {}
  T0 value0{};
  T1 value1{};
  T2 value2{};
  T3 value3{};
};

// The payload as the exact type its sender raises, else nullptr. For listeners called
// every frame: one type comparison in place of dynamic_cast's walk of the class tree.
// Only for payload types nothing derives from.
template <class P, class Base>
P* ExactPayload(Base* data) {
  return data && typeid(*data) == typeid(P) ? static_cast<P*>(data) : nullptr;
}

}  // namespace GameCore
