#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace Engine {
class Animator;
class SpriteRenderer;
struct Collision2D;
}  // namespace Engine

namespace GameCore {
class CommonColliderEnter2D;
}

namespace GameCode {

class MonsterControll;

// A falling rock of the boss. It hurts the car once, on its first touch of the car
// (also after rolling there from the ground), and crumbles shortly after its first
// contact with anything.
class SkillLuoshi : public Engine::Behaviour {
 public:
  Engine::Ref<GameCore::CommonColliderEnter2D> _ColliderEnter2DEvent;
  int _attackIndex = 0;
  bool isHarmed = false;
  // Heard where it lands.
  Engine::Ref<Engine::AudioClip> _landClip;

  // Which monster and which of its attacks the rock belongs to.
  void setControll(MonsterControll* controll, int valKey);
  MonsterControll* Controll() const { return _monsterControll.get(); }

  void Start() override;
  void OnDestroy() override;
  void Describe(Engine::Fields& fields) override;

  // The seed of a rock's own randomness: from its level and where it starts.
  static std::uint32_t SeedFor(const std::string& sceneName, Engine::Vector3 place, int attackIndex);

 private:
  void OnContact(const Engine::Collision2D& collision);
  Engine::Routine DestroyAfter(float seconds);
  float RandomRange(float lo, float hi);

  Engine::Ref<MonsterControll> _monsterControll;
  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
  bool _subscribed = false;
  bool _landed = false;
  std::uint32_t _seed = 0;
};

}  // namespace GameCode
