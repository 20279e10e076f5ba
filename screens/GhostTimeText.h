#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace GameCode {

// The finish time against the ghost, on the success screen beside the run's time:
// "-1.24 s" in green when this run beat the ghost, "+0.80 s" in red when it was slower.
// Shown only when the level had a ghost that finished too.
class GhostTimeText : public Engine::Behaviour {
 public:
  // This run's time less the ghost's, as shown: "-1.24 s", "+0.80 s", "0.00 s".
  static std::string Format(double seconds);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The shown difference in seconds (negative: ahead of the ghost), none while hidden.
  std::optional<double> Shown() const { return _shown; }
  Engine::Text* ValueText() const { return _txtValue.get(); }

 private:
  void Refresh();

  Engine::Ref<Engine::GameObject> _bg;
  Engine::Ref<Engine::Text> _txtValue;
  Engine::Ref<Engine::Image> _imgGhost;
  std::optional<double> _shown;
};

}  // namespace GameCode
