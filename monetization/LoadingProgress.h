#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace GameCode {

class GameInit;

// The loading bar's text: "LOADING..." and the bar's fill as a percentage.
class LoadingProgress : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Text> num;   // the bar's second child
  Engine::Ref<Engine::Image> fill;  // the bar's first child

  void Start() override;
  void FixedUpdate() override;
  // "LOADING...37%"
  static std::string Format(float fillAmount);
};

// Moves the bar's fill: it follows the slower of the scene load (full at 90 %) and the
// protection time, so the bar is full when the game scene may take over.
class LoadingBar : public Engine::Behaviour {
 public:
  Engine::Ref<GameInit> loader;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  float elapsed_ = 0;
};

}  // namespace GameCode
