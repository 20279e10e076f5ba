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

// The one engine callback a relay of `kind` overrides, handing it to `Relay` of `Hook`.
// Only that one: the engine delivers a contact callback (a Stay every step of a resting
// contact) only to behaviours whose type overrides it.
template <class Hook, RelayKind kind>
class RelayCallback;
template <class Hook>
class RelayCallback<Hook, RelayKind::CollisionEnter> : public Engine::Behaviour {
 public:
  void OnCollisionEnter2D(const Engine::Collision2D& c) override { static_cast<Hook&>(*this).Relay(c); }
};
template <class Hook>
class RelayCallback<Hook, RelayKind::CollisionStay> : public Engine::Behaviour {
 public:
  void OnCollisionStay2D(const Engine::Collision2D& c) override { static_cast<Hook&>(*this).Relay(c); }
};
template <class Hook>
class RelayCallback<Hook, RelayKind::CollisionExit> : public Engine::Behaviour {
 public:
  void OnCollisionExit2D(const Engine::Collision2D& c) override { static_cast<Hook&>(*this).Relay(c); }
};
template <class Hook>
class RelayCallback<Hook, RelayKind::TriggerEnter> : public Engine::Behaviour {
 public:
  void OnTriggerEnter2D(Engine::Collider2D& other) override { static_cast<Hook&>(*this).Relay(other); }
};
template <class Hook>
class RelayCallback<Hook, RelayKind::TriggerStay> : public Engine::Behaviour {
 public:
  void OnTriggerStay2D(Engine::Collider2D& other) override { static_cast<Hook&>(*this).Relay(other); }
};
template <class Hook>
class RelayCallback<Hook, RelayKind::TriggerExit> : public Engine::Behaviour {
 public:
  void OnTriggerExit2D(Engine::Collider2D& other) override { static_cast<Hook&>(*this).Relay(other); }
};

// The whole of a contact or trigger relay but its names. `Self` declares its mask, its
// wired event and its code listeners under the names files and code know them by, and
// points at them with kMask, kEvent and kListeners, with kMaskField and kEventField the
// names of the first two in files.
template <class Self, RelayKind kind>
class ContactRelayOf : public RelayCallback<ContactRelayOf<Self, kind>, kind> {
 public:
  void Describe(Engine::Fields& fields) override {
    Engine::Behaviour::Describe(fields);
    Self& self = static_cast<Self&>(*this);
    ContactRelay::DescribeMask(fields, Self::kMaskField, self.*Self::kMask);
    fields(Self::kEventField, self.*Self::kEvent);
  }

 private:
  friend class RelayCallback<ContactRelayOf<Self, kind>, kind>;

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
