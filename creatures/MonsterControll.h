#pragma once
#include <memory>
#include <string>
#include <vector>

#include "config/BossLevelCfgItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "framework/StateMachine.h"

namespace Engine {
class Animator;
class Collider2D;
class Rigidbody2D;
class Transform;
}  // namespace Engine

namespace GameCore {
class CommonTriggerStay2D;
}

namespace GameCode {

// The boss of a boss level: after a short wait it hops after the car once a second,
// speeds up in steps when the car gets away, jumps back into view when it falls far
// behind, hurts the car while the car stays within its reach (more with each chained
// hit) and drops rocks at the times and stretches its table row gives.
class MonsterControll : public Engine::Behaviour {
 public:
  float BossPursuitJumpheight = 0.5f;
  float BossPursuitCD = 2;
  // Compared with the squared distance to the car.
  float OutDis = 20;
  float AddDis = 10;
  float AddSpedd = 0.5f;
  // Where rocks appear, as shares of the width and height of the boss's view: the
  // camera's view at a fixed shape (kViewWidth x kViewHeight), whatever the window's, so
  // a boss level plays the same at 4:3 as at 16:9 and its replays hold at any shape.
  std::vector<Engine::Vector2> SkillLuoshiPoints;
  static constexpr int kViewWidth = 1280;
  static constexpr int kViewHeight = 720;
  BossLevelCfgItem CfgData;
  float CurSpeed = 0;
  std::string PursuitState = "GameCode.PursuitState";
  std::string AttackState = "GameCode.AttackState";
  float timer = 0;
  float _skill_QuanTimer = 0;
  float _last_Skill_QuanTimer = 0;  // on the monster's own clock
  float _skill_LuoshiTimer = 0;
  int _skill_Quan_magnification = 0;
  float _addMagnification = 0.2f;
  int _renderingWidth = kViewWidth;
  int _renderingHeight = kViewHeight;
  std::vector<bool> _isReleased;
  float _startPos = 0;

  Engine::Rigidbody2D* RB() const { return _rb.get(); }
  Engine::Transform* Player() const { return _player.get(); }
  Engine::Animator* Animator() const { return _animator.get(); }
  Engine::Collider2D* Collider() const { return _collider.get(); }
  Engine::Transform* SkillRange() const { return _skillRang.get(); }
  GameCore::StateMachine* Machine() const { return _machine.get(); }
  // Whether it has its table row and the chase has begun.
  bool HasConfig() const { return _hasConfig; }
  bool IsChasing() const { return _chasing; }

  // Starts with the given row instead of the one named after the scene.
  void Init(const BossLevelCfgItem& data);

  // Once a second while the battle is on: the chase speed from the distance to the car,
  // then the rock attacks that are due.
  void SpeedRule();
  void RockCheck();
  // While the car stays within reach.
  void TriggerStay2D(Engine::Collider2D& other);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(Engine::Fields& fields) override;

 private:
  double _clock = 0;  // seconds of game time since the monster was set up
  void SetUp();
  Engine::Routine ChaseRoutine();
  float SquaredDistanceToPlayer() const;
  Engine::Vector3 ScreenPoint(float x, float y) const;

  std::unique_ptr<GameCore::StateMachine> _machine;
  Engine::Ref<Engine::Rigidbody2D> _rb;
  Engine::Ref<Engine::Transform> _player;
  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::Collider2D> _collider;
  Engine::Ref<Engine::Transform> _skillRang;
  Engine::Ref<GameCore::CommonTriggerStay2D> _triggerStay2D;
  bool _hasConfig = false;
  bool _chasing = false;
  bool _subscribed = false;
};

}  // namespace GameCode
