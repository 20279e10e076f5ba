#pragma once
#include <cstdint>
#include <type_traits>

namespace Engine {

class Behaviour;
class Collider2D;
struct Collision2D;

// Which callbacks a component's type overrides, worked out when the component is made
// so that per-frame dispatch and contact delivery visit only those that listen.
namespace Callbacks {
enum : std::uint32_t {
  kBehaviour = 1u << 0,
  kUpdate = 1u << 1,
  kFixedUpdate = 1u << 2,
  kLateUpdate = 1u << 3,
  kCollisionEnter = 1u << 4,
  kCollisionStay = 1u << 5,
  kCollisionExit = 1u << 6,
  kTriggerEnter = 1u << 7,
  kTriggerStay = 1u << 8,
  kTriggerExit = 1u << 9,
  kApplicationPause = 1u << 10,
  kApplicationQuit = 1u << 11,
  kAllBehaviour = (1u << 12) - 1,
  // Made where its type was not known: worked out from the object when it attaches.
  kUnknown = 1u << 31,
};

namespace Detail {
// True only when T's member is Behaviour's own, seen through T: an override anywhere
// between (or one T hides from view) counts as listening.
template <class T, class Signature>
concept InheritsUpdate = requires { requires std::is_same_v<decltype(&T::Update), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsFixedUpdate = requires { requires std::is_same_v<decltype(&T::FixedUpdate), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsLateUpdate = requires { requires std::is_same_v<decltype(&T::LateUpdate), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsCollisionEnter =
    requires { requires std::is_same_v<decltype(&T::OnCollisionEnter2D), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsCollisionStay =
    requires { requires std::is_same_v<decltype(&T::OnCollisionStay2D), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsCollisionExit =
    requires { requires std::is_same_v<decltype(&T::OnCollisionExit2D), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsTriggerEnter = requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsTriggerStay = requires { requires std::is_same_v<decltype(&T::OnTriggerStay2D), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsTriggerExit = requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsPause = requires { requires std::is_same_v<decltype(&T::OnApplicationPause), Signature Behaviour::*>; };
template <class T, class Signature>
concept InheritsQuit = requires { requires std::is_same_v<decltype(&T::OnApplicationQuit), Signature Behaviour::*>; };
}  // namespace Detail

template <class T>
constexpr std::uint32_t Of() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    using namespace Detail;
    using Plain = void();
    using WithCollision = void(const Collision2D&);
    using WithCollider = void(Collider2D&);
    using WithFlag = void(bool);
    std::uint32_t mask = kBehaviour;
    if (!InheritsUpdate<T, Plain>) mask |= kUpdate;
    if (!InheritsFixedUpdate<T, Plain>) mask |= kFixedUpdate;
    if (!InheritsLateUpdate<T, Plain>) mask |= kLateUpdate;
    if (!InheritsCollisionEnter<T, WithCollision>) mask |= kCollisionEnter;
    if (!InheritsCollisionStay<T, WithCollision>) mask |= kCollisionStay;
    if (!InheritsCollisionExit<T, WithCollision>) mask |= kCollisionExit;
    if (!InheritsTriggerEnter<T, WithCollider>) mask |= kTriggerEnter;
    if (!InheritsTriggerStay<T, WithCollider>) mask |= kTriggerStay;
    if (!InheritsTriggerExit<T, WithCollider>) mask |= kTriggerExit;
    if (!InheritsPause<T, WithFlag>) mask |= kApplicationPause;
    if (!InheritsQuit<T, Plain>) mask |= kApplicationQuit;
    return mask;
  }
}
}  // namespace Callbacks

}  // namespace Engine
