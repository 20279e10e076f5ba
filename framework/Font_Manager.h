#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/UIMesh.h"

namespace GameCore {

// A vertical colour gradient over a text's mesh, BottomColor at its lowest vertex and
// TopColor at its highest. `center` moves the middle of the blend: 0 paints the whole
// text BottomColor, 3 the whole text TopColor.
class Font_Manager : public Engine::Behaviour, public Engine::IMeshModifier {
 public:
  Engine::Color TopColor = Engine::Color::white();
  Engine::Color BottomColor = Engine::Color::black();
  float center = 0.5f;

  void ModifyMesh(Engine::UIMesh& mesh) override;
  bool AddMeshSignature(Engine::SignatureHash& hash) const override;
  void Describe(Engine::Fields& fields) override;

  enum class Axis { Vertical, Horizontal };
  // Colours every vertex by its place along the axis, `first` at the low end.
  static void ApplyGradient(Engine::UIMesh& mesh, Axis axis, Engine::Color first, Engine::Color second, float center);
  // The colour at share t (0 low end, 1 high end), in whole bytes per channel.
  static Engine::Color GradientColor(Engine::Color first, Engine::Color second, float center, float t);
};

}  // namespace GameCore
