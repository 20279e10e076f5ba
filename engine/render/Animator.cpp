/*
 * Plays a state machine that animates a sprite, the local transform or both. LoadController fills
 * parameters, states and transitions from JSON through the same Add methods that code can call,
 * and Update feeds Step, which advances the time, tries the current state's transitions and then
 * poses the object. Transitions refer to states and parameters by name; Resolve turns the names
 * into indices and pointers, and the Add methods clear resolved_ so that Step rebuilds them before
 * use.
 */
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
// Has static lifetime because currentState returns a reference, also when no state has been
// entered.
const std::string kNone;

// A name that is not listed falls back to If.
AnimatorConditionMode ParseMode(const std::string& m) {
  if (m == "IfNot") return AnimatorConditionMode::IfNot;
  if (m == "Greater") return AnimatorConditionMode::Greater;
  if (m == "Less") return AnimatorConditionMode::Less;
  if (m == "Equals") return AnimatorConditionMode::Equals;
  if (m == "NotEqual") return AnimatorConditionMode::NotEqual;
  return AnimatorConditionMode::If;
}

// Needs at least two numbers. A missing z comes from the fallback, so a scale of [2, 2] read with
// fallback (1, 1, 1) gives (2, 2, 1).
Vector3 ReadVec(const nlohmann::json& j, const char* key, Vector3 fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 2) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : fallback.z};
}
}  // namespace

// An existing name gets its type and value replaced. Routes may hold null for a parameter that was
// missing until now, so they must be resolved again.
void Animator::AddParameter(const std::string& name, AnimatorParameterType type, float value) {
  parameters_[name] = {type, value};
  resolved_ = false;
}

AnimatorState& Animator::AddState(AnimatorState state) {
  // Frames replace the given length, while keys can just extend it: 6 frames at 12 per second give
  // 0.5 s, and a last key at 0.8 s raises that to 0.8. Keys ending before the given length leave
  // it alone.
  if (!state.frames.empty() && state.frameRate > 0) state.length = state.frames.size() / state.frameRate;
  if (!state.keys.empty()) {
    // Pose walks the keys forward and relies on this order.
    std::sort(state.keys.begin(), state.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    state.length = std::max(state.length, state.keys.back().time);
  }
  states_.push_back(std::move(state));
  resolved_ = false;
  // The first state added becomes the current one and is posed at once, before any Step.
  if (current_ < 0) Enter(0);
  return states_.back();
}

void Animator::AddTransition(AnimatorTransition transition) {
  transitions_.push_back(std::move(transition));
  resolved_ = false;
}

// Routes point into transitions_ and parameters_, so they hold only until either changes. A target
// name with no state stays -1, an unknown parameter becomes null, and of two states with the same
// name the first is the target.
void Animator::Resolve() {
  routes_.clear();
  for (const AnimatorTransition& t : transitions_) {
    Route r{&t, -1, {}};
    for (size_t i = 0; i < states_.size(); ++i)
      if (states_[i].name == t.to) {
        r.target = static_cast<int>(i);
        break;
      }
    for (const AnimatorCondition& c : t.conditions) {
      auto it = parameters_.find(c.parameter);
      r.parameters.push_back(it == parameters_.end() ? nullptr : &it->second);
    }
    routes_.push_back(std::move(r));
  }
  // Any-state transitions first (none back into the state itself), then the state's own.
  routesFrom_.assign(states_.size(), {});
  for (size_t s = 0; s < states_.size(); ++s) {
    for (size_t i = 0; i < transitions_.size(); ++i)
      if (transitions_[i].from == "Any" && transitions_[i].to != states_[s].name) routesFrom_[s].push_back(static_cast<int>(i));
    for (size_t i = 0; i < transitions_.size(); ++i)
      if (transitions_[i].from == states_[s].name) routesFrom_[s].push_back(static_cast<int>(i));
  }
  resolved_ = true;
}

void Animator::Set(const std::string& name, AnimatorParameterType type, float v) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Debug::LogWarning("Animator on \"" + gameObject()->name() + "\" has no parameter \"" + name + "\"");
    return;
  }
  // A float may be written to a Bool or Int without a warning, but not to a Trigger. The warning
  // does not stop the write below.
  if (it->second.type != type && !(type == AnimatorParameterType::Float && it->second.type != AnimatorParameterType::Trigger))
    Debug::LogWarning("Animator parameter \"" + name + "\" is set as another type");
  it->second.value = v;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.value;
}

// Jumps without looking at transitions, and restarts the state if it is already playing.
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
  // In a looping state time_ keeps growing, so 2.5 means halfway through the third pass; otherwise
  // Step stops it at 1. A state without length counts as finished.
  return len > 0 ? time_ / len : 1.0f;
}

// The conditions must hold together, along with the exit time if there is one. An exit time of 1
// is met once the state has played through.
bool Animator::Holds(const Route& route) const {
  const AnimatorTransition& t = *route.transition;
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  for (size_t i = 0; i < t.conditions.size(); ++i) {
    const AnimatorCondition& c = t.conditions[i];
    // An unknown parameter reads as 0, so IfNot passes on it and If does not.
    const float v = route.parameters[i] ? route.parameters[i]->value : 0.0f;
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
  // A transition with neither conditions nor an exit time never fires by itself.
  return !t.conditions.empty() || t.hasExitTime;
}

// Time past the end of the old state is not carried over. The new state is posed right away, so
// Step can return without posing again.
void Animator::Enter(int state) {
  current_ = state;
  time_ = 0;
  Pose();
}

void Animator::Step(float dt) {
  if (current_ < 0) return;
  if (!resolved_) Resolve();
  // With speed 0 the pose stands still, but transitions are still checked on every step.
  time_ += dt * speed;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  if (!s.loop) time_ = std::min(time_, s.length);
  // The first that holds wins.
  for (int index : routesFrom_[static_cast<size_t>(current_)]) {
    const Route& r = routes_[static_cast<size_t>(index)];
    if (!Holds(r)) continue;
    // Triggers are spent by the transition that used them.
    for (Parameter* p : r.parameters)
      if (p && p->type == AnimatorParameterType::Trigger) p->value = 0;
    // A target of -1 leads nowhere, so the search goes on with the next route.
    if (r.target >= 0) {
      Enter(r.target);
      return;
    }
  }
  Pose();
}

void Animator::Pose() {
  if (current_ < 0) return;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  // Looping wraps the time: 1.3 s in a 0.5 s state shows the pose at 0.3 s.
  const float t = s.loop && s.length > 0 ? std::fmod(time_, s.length) : time_;
  if (!s.frames.empty()) {
    if (auto* sr = GetComponent<SpriteRenderer>()) {
      // At 12 frames per second, t = 0.3 gives 3.6 and so frame 3. A time at the very end of a
      // state that does not loop would index one past the last frame, hence the min.
      const size_t frame = std::min(s.frames.size() - 1, static_cast<size_t>(t * s.frameRate));
      sr->sprite = s.frames[frame];
    }
  }
  if (!s.keys.empty()) {
    Transform* tr = transform();
    // Keys are relative to the transform as it was at the first keyed pose: position and rotation
    // are added, scale is multiplied. The base is taken once, since reading it again would add
    // each pose on top of the previous one. Local changes made elsewhere are overwritten while a
    // keyed state plays.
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
    // Between keys at 0 and 0.5 s, t = 0.125 gives u = 0.25, so a turn from 0 to 90 degrees stands
    // at 22.5. Before the first key the clamp holds that key; after the last, a and b are the same
    // key and u is 0.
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
  // A missing required entry or a wrong type throws and ends the loading; what was added before it
  // stays.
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
      // Sprites that do not load are left out, which also shortens the length AddState works out
      // from the frame count.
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
      // The presence of the entry is what turns the exit time on; the default of 1 below has no
      // effect without it.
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
