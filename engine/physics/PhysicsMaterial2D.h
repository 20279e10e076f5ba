#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

class Collider2D;

// Friction and bounciness shared by the colliders that use it. Loaded from
// "PhysicsMaterial/..." JSON files ({"friction": 1.0, "bounciness": 0}); a change of
// either value reaches every collider using the material at once, touching contacts
// included.
class PhysicsMaterial2D final : public Asset {
 public:
  static constexpr float kDefaultFriction = 0.4f;

  PhysicsMaterial2D() = default;
  PhysicsMaterial2D(float friction, float bounciness);

  float friction() const { return friction_; }
  // Negative values are taken as 0.
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  // Clamped to [0, 1].
  void SetBounciness(float bounciness);

  // The resource loader, registered at start-up; null for a missing or broken file.
  static std::unique_ptr<Asset> Load(const std::string& path);

 private:
  friend class PhysicsWorld;
  void AddUser(Collider2D* collider);
  void RemoveUser(Collider2D* collider);
  void NotifyUsers();

  float friction_ = kDefaultFriction;
  float bounciness_ = 0;
  std::vector<Collider2D*> users_;  // colliders whose shapes use this material now
};

}  // namespace Engine
