#pragma once
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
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

}  // namespace GameCore
