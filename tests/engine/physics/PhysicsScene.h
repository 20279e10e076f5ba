#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace PhysicsTest {

using namespace Engine;

// Writes every contact callback it hears as "<object>.<Event>:<other object>".
class ContactLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<Collision2D> enters, stays, exits;
  std::vector<Ref<Collider2D>> triggerEnters, triggerExits;
  int triggerStays = 0;

  void OnCollisionEnter2D(const Collision2D& c) override {
    enters.push_back(c);
    Write("Enter", c.collider.get());
  }
  void OnCollisionStay2D(const Collision2D& c) override {
    stays.push_back(c);
    Write("Stay", c.collider.get());
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    exits.push_back(c);
    Write("Exit", c.collider.get());
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    triggerEnters.push_back(&other);
    Write("TriggerEnter", &other);
  }
  void OnTriggerStay2D(Collider2D& other) override {
    ++triggerStays;
    Write("TriggerStay", &other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    triggerExits.push_back(&other);
    Write("TriggerExit", &other);
  }

 private:
  void Write(const char* what, Collider2D* other) {
    if (log) log->push_back(name() + "." + what + ":" + (other ? other->name() : std::string("?")));
  }
};

// A flat ground line at height y from -halfWidth to +halfWidth, drawn left to right.
inline GameObject* MakeGround(float y = 0, float halfWidth = 50, const char* name = "Ground") {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<EdgeCollider2D>()->SetPoints({{-halfWidth, y}, {halfWidth, y}});
  return go;
}

inline GameObject* MakeBox(const char* name, Vector2 position, Vector2 size = {1, 1}, float mass = 1) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->AddComponent<BoxCollider2D>()->SetSize(size);
  go->AddComponent<Rigidbody2D>()->SetMass(mass);
  return go;
}

inline GameObject* MakeBall(const char* name, Vector2 position, float radius = 0.5f, float mass = 1) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->AddComponent<CircleCollider2D>()->SetRadius(radius);
  go->AddComponent<Rigidbody2D>()->SetMass(mass);
  return go;
}

inline int Count(const std::vector<std::string>& log, const std::string& entry) {
  int n = 0;
  for (const auto& line : log) n += line == entry;
  return n;
}

// The index of the first line equal to `entry`, or -1.
inline int IndexOf(const std::vector<std::string>& log, const std::string& entry) {
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i] == entry) return static_cast<int>(i);
  return -1;
}

// Keeps the shared contact log alive past the runtime reset of TearDown, which still
// delivers the Exits of the contacts it ends.
class LoggedTest : public TestSupport::EngineTest {
 protected:
  std::vector<std::string> log;
};

}  // namespace PhysicsTest
