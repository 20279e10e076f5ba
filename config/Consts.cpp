/*
 * Turns the layer names into masks once and hands them out by value through static accessors that
 * share one lazily built table.
 */
#include "config/Consts.h"

namespace {

struct LayerMasks {
  Engine::LayerMask player = Engine::LayerMask::GetMask({"Player"});
  Engine::LayerMask ground = Engine::LayerMask::GetMask({"Ground"});
  Engine::LayerMask prop = Engine::LayerMask::GetMask({"Prop"});
  Engine::LayerMask obstacle = Engine::LayerMask::GetMask({"Obstacle"});
  Engine::LayerMask boss = Engine::LayerMask::GetMask({"Boss"});
};

// A namespace-scope object could run GetMask during static initialisation; this local static waits
// for the first call.
const LayerMasks& Masks() {
  static const LayerMasks masks;
  return masks;
}

}  // namespace

Engine::LayerMask Consts::Layer_Player() { return Masks().player; }
Engine::LayerMask Consts::Layer_Ground() { return Masks().ground; }
Engine::LayerMask Consts::Layer_Prop() { return Masks().prop; }
Engine::LayerMask Consts::Layer_Obstacle() { return Masks().obstacle; }
Engine::LayerMask Consts::Layer_Boss() { return Masks().boss; }
