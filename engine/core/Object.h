#pragma once
#include <memory>
#include <string>

namespace Engine {

// Shared between an object and every Ref to it; cleared when the object is destroyed,
// so handles read as null from then on.
struct LifeToken {
  bool alive = true;
};

// The base of everything the engine owns and hands out by Ref: game objects,
// components and loaded assets.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<LifeToken>& life() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
  int instanceId_;
};

}  // namespace Engine
