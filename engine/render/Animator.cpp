#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

REGISTER_COMPONENT(Animator, "Engine.Animator");

namespace {
const std::string kNone;

AnimatorConditionMode ParseMode(const std::string& m) {
  if (m == "IfNot") return AnimatorConditionMode::IfNot;
  if (m == "Greater") return AnimatorConditionMode::Greater;
  if (m == "Less") return AnimatorConditionMode::Less;
  if (m == "Equals") return AnimatorConditionMode::Equals;
  if (m == "NotEqual") return AnimatorConditionMode::NotEqual;
  return AnimatorConditionMode::If;
}

Vector3 ReadVec(const nlohmann::json& j, const char* key, Vector3 fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 2) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : fallback.z};
}
}  // namespace

void Animator::AddParameter(const std::string& name, AnimatorParameterType type, float value) {
  parameters_[name] = {type, value};
}

AnimatorState& Animator::AddState(AnimatorState state) {
  if (!state.frames.empty() && state.frameRate > 0) state.length = state.frames.size() / state.frameRate;
  if (!state.keys.empty()) {
    std::sort(state.keys.begin(), state.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    state.length = std::max(state.length, state.keys.back().time);
  }
  states_.push_back(std::move(state));
  if (current_ < 0) Enter(0);
  return states_.back();
}

void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

void Animator::Set(const std::string& name, AnimatorParameterType type, float v) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Debug::LogWarning("Animator on \"" + gameObject()->name() + "\" has no parameter \"" + name + "\"");
    return;
  }
  if (it->second.type != type && !(type == AnimatorParameterType::Float && it->second.type != AnimatorParameterType::Trigger))
    Debug::LogWarning("Animator parameter \"" + name + "\" is set as another type");
  it->second.value = v;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.value;
}

void Animator::Play(const std::string& state) {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == state) return Enter(static_cast<int>(i));
  Debug::LogWarning("Animator on \"" + gameObject()->name() + "\" has no state \"" + state + "\"");
}

const std::string& Animator::currentState() const {
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0;
  const float len = states_[static_cast<size_t>(current_)].length;
  return len > 0 ? time_ / len : 1.0f;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const float v = GetFloat(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v != 0; break;
      case AnimatorConditionMode::IfNot: ok = v == 0; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return !t.conditions.empty() || t.hasExitTime;
}

void Animator::Enter(int state) {
  current_ = state;
  time_ = 0;
  Pose();
}

void Animator::Step(float dt) {
  if (current_ < 0) return;
  time_ += dt * speed;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  if (!s.loop) time_ = std::min(time_, s.length);
  // Any-state transitions first, then the current state's; the first that holds wins.
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& t : transitions_) {
      const bool applies = pass == 0 ? t.from == "Any" : t.from == s.name;
      if (!applies || (t.to == s.name && pass == 0) || !Holds(t)) continue;
      // Triggers are spent by the transition that used them.
      for (const AnimatorCondition& c : t.conditions)
        if (auto it = parameters_.find(c.parameter);
            it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger)
          it->second.value = 0;
      for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == t.to) {
          Enter(static_cast<int>(i));
          return;
        }
    }
  Pose();
}

void Animator::Pose() {
  if (current_ < 0) return;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  const float t = s.loop && s.length > 0 ? std::fmod(time_, s.length) : time_;
  if (!s.frames.empty()) {
    if (auto* sr = GetComponent<SpriteRenderer>()) {
      const size_t frame = std::min(s.frames.size() - 1, static_cast<size_t>(t * s.frameRate));
      sr->sprite = s.frames[frame];
    }
  }
  if (!s.keys.empty()) {
    Transform* tr = transform();
    if (!haveBase_) {
      basePosition_ = tr->localPosition();
      baseScale_ = tr->localScale();
      baseRotation_ = tr->localEulerZ();
      haveBase_ = true;
    }
    size_t i = 0;
    while (i + 1 < s.keys.size() && s.keys[i + 1].time <= t) ++i;
    const AnimatorKey& a = s.keys[i];
    const AnimatorKey& b = s.keys[std::min(i + 1, s.keys.size() - 1)];
    const float span = b.time - a.time;
    const float u = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
    auto lerp = [u](Vector3 x, Vector3 y) { return x + (y - x) * u; };
    tr->SetLocalPosition(basePosition_ + lerp(a.position, b.position));
    const Vector3 k = lerp(a.scale, b.scale);
    tr->SetLocalScale({baseScale_.x * k.x, baseScale_.y * k.y, baseScale_.z * k.z});
    tr->SetLocalEulerZ(baseRotation_ + a.rotation + (b.rotation - a.rotation) * u);
  }
}

void Animator::LoadController() {
  if (controller.empty()) return;
  const nlohmann::json* file = Resources::LoadJson(controller);
  if (!file) {
    Debug::LogError("Animator controller \"" + controller + "\" is missing");
    return;
  }
  try {
    for (const auto& p : file->value("parameters", nlohmann::json::array())) {
      const std::string type = p.value("type", std::string("Bool"));
      const AnimatorParameterType t = type == "Float"   ? AnimatorParameterType::Float
                                      : type == "Int"   ? AnimatorParameterType::Int
                                      : type == "Trigger" ? AnimatorParameterType::Trigger
                                                          : AnimatorParameterType::Bool;
      AddParameter(p.at("name").get<std::string>(), t, p.value("default", 0.0f));
    }
    for (const auto& j : file->value("states", nlohmann::json::array())) {
      AnimatorState s;
      s.name = j.at("name").get<std::string>();
      s.frameRate = j.value("frameRate", 12.0f);
      s.length = j.value("length", 1.0f);
      s.loop = j.value("loop", true);
      for (const auto& f : j.value("frames", nlohmann::json::array()))
        if (Sprite* sprite = Resources::Load<Sprite>(f.get<std::string>())) s.frames.push_back(sprite);
      for (const auto& k : j.value("keys", nlohmann::json::array()))
        s.keys.push_back({k.value("time", 0.0f), ReadVec(k, "position", {0, 0, 0}), k.value("rotation", 0.0f),
                          ReadVec(k, "scale", {1, 1, 1})});
      AddState(std::move(s));
    }
    for (const auto& j : file->value("transitions", nlohmann::json::array())) {
      AnimatorTransition t;
      t.from = j.value("from", std::string("Any"));
      t.to = j.at("to").get<std::string>();
      t.hasExitTime = j.contains("exitTime");
      t.exitTime = j.value("exitTime", 1.0f);
      for (const auto& c : j.value("conditions", nlohmann::json::array()))
        t.conditions.push_back(
            {c.at("parameter").get<std::string>(), ParseMode(c.value("mode", std::string("If"))), c.value("threshold", 0.0f)});
      AddTransition(std::move(t));
    }
  } catch (const std::exception& e) {
    Debug::LogError("Animator controller \"" + controller + "\" is broken: " + e.what());
  }
}

void Animator::Awake() { LoadController(); }

void Animator::Update() { Step(Time::deltaTime()); }

void Animator::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("controller", controller)("speed", speed);
}

}  // namespace Engine
