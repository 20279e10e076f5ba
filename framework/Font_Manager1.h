#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/UIMesh.h"

namespace GameCore {

// The horizontal form of Font_Manager: LeftColor at the leftmost vertex, RightColor at
// the rightmost.
class Font_Manager1 : public Engine::Behaviour, public Engine::IMeshModifier {
 public:
  Engine::Color LeftColor = Engine::Color::white();
  Engine::Color RightColor = Engine::Color::black();
  float center = 0.5f;

  void ModifyMesh(Engine::UIMesh& mesh) override;
  bool AddMeshSignature(Engine::SignatureHash& hash) const override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCore
