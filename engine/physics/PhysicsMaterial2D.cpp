/*
 * Holds cleaned surface values and a list of the colliders using them. The setters bring a value
 * into range and, if it really changed, have the world apply it to every user; the world itself
 * adds and removes users as it builds and tears down shapes.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
// Exists for its side effect: the loader is registered during static initialisation.
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader<PhysicsMaterial2D>(&PhysicsMaterial2D::Load);
  return true;
}();

// A missing key falls back silently; a value of the wrong type falls back with a warning.
float ReadValue(const nlohmann::json& file, const char* key, float fallback, const std::string& path) {
  auto it = file.find(key);
  if (it == file.end()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    Debug::LogWarning("Physics material \"" + path + "\": \"" + key + "\" is not a number; using " +
                      std::to_string(fallback));
    return fallback;
  }
  return it->get<float>();
}
}  // namespace

PhysicsMaterial2D::PhysicsMaterial2D(float friction, float bounciness) {
  SetFriction(friction);
  SetBounciness(bounciness);
}

// NaN has to be caught first, since std::max(NaN, 0) returns NaN. An unchanged value stops here
// and spares the users' contacts a refresh.
void PhysicsMaterial2D::SetFriction(float friction) {
  friction = std::isfinite(friction) ? std::max(friction, 0.0f) : kDefaultFriction;
  if (friction == friction_) return;
  friction_ = friction;
  NotifyUsers();
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
  bounciness = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
  if (bounciness == bounciness_) return;
  bounciness_ = bounciness;
  NotifyUsers();
}

std::unique_ptr<Asset> PhysicsMaterial2D::Load(const std::string& path) {
  const nlohmann::json* file = Resources::LoadJson(path);
  if (!file) return nullptr;  // missing, or broken JSON (already logged)
  if (!file->is_object()) {
    Debug::LogError("Physics material \"" + path + "\" is not a JSON object");
    return nullptr;
  }
  auto material = std::make_unique<PhysicsMaterial2D>();
  material->SetFriction(ReadValue(*file, "friction", kDefaultFriction, path));
  material->SetBounciness(ReadValue(*file, "bounciness", 0, path));
  return material;
}

void PhysicsMaterial2D::AddUser(Collider2D* collider) {
  // Listed once, so a change is applied to the collider once.
  if (std::find(users_.begin(), users_.end(), collider) == users_.end()) users_.push_back(collider);
}

void PhysicsMaterial2D::RemoveUser(Collider2D* collider) { std::erase(users_, collider); }

void PhysicsMaterial2D::NotifyUsers() {
  if (users_.empty()) return;
  // Find may return null, in which case the new value simply waits in the material.
  if (PhysicsWorld* world = PhysicsWorld::Find())
    for (Collider2D* c : users_) world->ApplyMaterial(*c);
}

}  // namespace Engine
