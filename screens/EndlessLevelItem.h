#pragma once
#include "config/EndLessLevelInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace GameCode {

// One endless map's card: its title and picture, and either its best distance or its
// lock with the level that opens it.
class EndlessLevelItem : public Engine::Behaviour {
 public:
  int LevelID = 0;
  bool isUnlock = false;

  void Awake() override;
  void Init(int levelID);
  void Show();

  Engine::Button* Button() const { return _btn.get(); }
  Engine::Text* Distance() const { return _distance.get(); }
  Engine::GameObject* Lock() const { return _lock.get(); }
  Engine::GameObject* DistanceGroup() const { return _distancePraent.get(); }
  const EndLessLevelInfo& Info() const { return _info; }

  // "EndlessLevel_{id}_MaxDistance", the best distance in whole metres.
  static std::string MaxDistanceKey(int levelID);

 private:
  void OnClick();
  void FindChildren();

  EndLessLevelInfo _info;
  Engine::Ref<Engine::Image> _title, _conter;
  Engine::Ref<Engine::GameObject> _distancePraent, _lock, _go;
  Engine::Ref<Engine::Text> _distance, _unlockText, _name;
  Engine::Ref<Engine::Button> _btn;
  bool _found = false;
};

}  // namespace GameCode
