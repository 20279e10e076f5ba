#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A pose of the object at a moment of a state: offsets from where it started.
struct AnimatorKey {
  float time = 0;
  Vector3 position{0, 0, 0};
  float rotation = 0;
  Vector3 scale{1, 1, 1};
};

struct AnimatorState {
  std::string name;
  std::vector<Ref<Sprite>> frames;  // shown on the sprite renderer, frameRate a second
  float frameRate = 12;
  std::vector<AnimatorKey> keys;  // or transform keys, blended linearly
  float length = 1;               // seconds; frames set it to frames / frameRate
  bool loop = true;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // "Any" for every state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // When set, it waits until the state has played `exitTime` of its length.
  bool hasExitTime = false;
  float exitTime = 1;
};

// Plays states of sprite frames or transform keys and moves between them when named
// parameters (float, int, bool, trigger) meet a transition's conditions. A controller
// file ("controller": resource path of a JSON file) lists parameters, states and
// transitions; code may add them too.
class Animator final : public Behaviour {
 public:
  std::string controller;
  float speed = 1;

  void AddParameter(const std::string& name, AnimatorParameterType type, float value = 0);
  AnimatorState& AddState(AnimatorState state);
  void AddTransition(AnimatorTransition transition);

  void SetFloat(const std::string& name, float v) { Set(name, AnimatorParameterType::Float, v); }
  void SetInteger(const std::string& name, int v) { Set(name, AnimatorParameterType::Int, static_cast<float>(v)); }
  void SetBool(const std::string& name, bool v) { Set(name, AnimatorParameterType::Bool, v ? 1.0f : 0.0f); }
  void SetTrigger(const std::string& name) { Set(name, AnimatorParameterType::Trigger, 1); }
  void ResetTrigger(const std::string& name) { Set(name, AnimatorParameterType::Trigger, 0); }
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
  bool GetBool(const std::string& name) const { return GetFloat(name) != 0; }

  // Jumps to a state from its start.
  void Play(const std::string& state);
  const std::string& currentState() const;
  // Seconds into the current state, and the share of its length played (past 1 when looping).
  float stateTime() const { return time_; }
  float normalizedTime() const;

  // Advances by dt seconds of game time: transitions, then the pose.
  void Step(float dt);

  void Awake() override;
  void Update() override;
  void Describe(Fields& fields) override;

 private:
  struct Parameter {
    AnimatorParameterType type;
    float value;
  };
  // A transition with its names looked up: worked out again after anything is added, so
  // a step compares no names.
  struct Route {
    const AnimatorTransition* transition;
    int target;                          // the first state of its name; -1 when none has it
    std::vector<Parameter*> parameters;  // one per condition; null when none has its name
  };
  void Set(const std::string& name, AnimatorParameterType type, float v);
  void Resolve();
  bool Holds(const Route& route) const;
  void Enter(int state);
  void Pose();
  void LoadController();

  std::map<std::string, Parameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<Route> routes_;                 // one per transition
  std::vector<std::vector<int>> routesFrom_;  // per state: its routes in the order they are tried
  bool resolved_ = false;
  int current_ = -1;
  float time_ = 0;
  Vector3 basePosition_{0, 0, 0}, baseScale_{1, 1, 1};
  float baseRotation_ = 0;
  bool haveBase_ = false;
};

}  // namespace Engine
