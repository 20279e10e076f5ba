#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "framework/MulticastCallback.h"
#include "framework/SceneEvent.h"

namespace GameCore {

// What the contact and trigger relays share.
class ContactRelay {
 public:
  // When the other party's object is on a layer of the mask: the wired event, then the
  // code listeners with the contact.
  template <class Arg>
  static void Forward(const Engine::LayerMask& mask, const Engine::GameObject* other, SceneEvent& sceneEvent,
                      const MulticastCallback<Arg>& codeEvent, Arg arg) {
    if (!other || !mask.Contains(other->layer())) return;
    sceneEvent.Invoke();
    codeEvent(arg);
  }

  // A mask in a file is a number, or a list of layer names.
  static void DescribeMask(Engine::Fields& fields, const char* name, Engine::LayerMask& mask);
};

// Which engine callback a relay passes on.
enum class RelayKind { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };

// The whole of a contact or trigger relay but its names. `Self` declares its mask, its
// wired event and its code listeners under the names files and code know them by, and
// points at them with kMask, kEvent and kListeners, with kMaskField and kEventField the
// names of the first two in files.
template <class Self, RelayKind kind>
class ContactRelayOf : public Engine::Behaviour {
 public:
  void OnCollisionEnter2D(const Engine::Collision2D& c) override {
    if constexpr (kind == RelayKind::CollisionEnter) Relay(c);
  }
  void OnCollisionStay2D(const Engine::Collision2D& c) override {
    if constexpr (kind == RelayKind::CollisionStay) Relay(c);
  }
  void OnCollisionExit2D(const Engine::Collision2D& c) override {
    if constexpr (kind == RelayKind::CollisionExit) Relay(c);
  }
  void OnTriggerEnter2D(Engine::Collider2D& other) override {
    if constexpr (kind == RelayKind::TriggerEnter) Relay(other);
  }
  void OnTriggerStay2D(Engine::Collider2D& other) override {
    if constexpr (kind == RelayKind::TriggerStay) Relay(other);
  }
  void OnTriggerExit2D(Engine::Collider2D& other) override {
    if constexpr (kind == RelayKind::TriggerExit) Relay(other);
  }

  void Describe(Engine::Fields& fields) override {
    Behaviour::Describe(fields);
    Self& self = static_cast<Self&>(*this);
    ContactRelay::DescribeMask(fields, Self::kMaskField, self.*Self::kMask);
    fields(Self::kEventField, self.*Self::kEvent);
  }

 private:
  void Relay(const Engine::Collision2D& collision) {
    Self& self = static_cast<Self&>(*this);
    Engine::GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
    ContactRelay::Forward<const Engine::Collision2D&>(self.*Self::kMask, other, self.*Self::kEvent,
                                                      self.*Self::kListeners, collision);
  }
  void Relay(Engine::Collider2D& other) {
    Self& self = static_cast<Self&>(*this);
    ContactRelay::Forward<Engine::Collider2D&>(self.*Self::kMask, other.gameObject(), self.*Self::kEvent,
                                               self.*Self::kListeners, other);
  }
};

}  // namespace GameCore
