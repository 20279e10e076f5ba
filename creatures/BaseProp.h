#pragma once
#include "engine/core/Behaviour.h"
#include "game/AwardType.h"

namespace GameCode {

// Everything in a level that pays an award when the car earns it: mascots, pickups and
// obstacles. The scene sets the amounts; each kind says under which award type it books them.
class BaseProp : public Engine::Behaviour {
 public:
  int _goldCount = 0;
  int _diamondCount = 0;

  void Describe(Engine::Fields& fields) override;

 protected:
  virtual GameCore::AwardType _AwardType() const = 0;
  // Pays the amounts to the currency manager; nothing when the game has none (bare tests).
  virtual void GetAward();
};

}  // namespace GameCode
