/*
 * Lookups and small services shared by the level props: recognising the car from a collider,
 * reaching the level's car and camera, playing a clip, and making text for messages. The car and
 * camera lookups return null when a link is missing, so callers test the result.
 */
#include "level/PropHelpers.h"

#include <cstdio>

#include "audio/GameAudioManager.h"
#include "config/Consts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Game.h"
#include "level/CameraController.h"
#include "level/LevelController.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode::PropHelpers {

namespace {
// Prefers the object that holds the rigidbody, so an untagged collider on a child still counts by
// its body's tag.
const Engine::GameObject* BodyObject(const Engine::Collider2D& collider) {
  Engine::Rigidbody2D* body = collider.attachedRigidbody();
  return body ? body->gameObject() : collider.gameObject();
}
}  // namespace

bool IsCarCollider(const Engine::Collider2D& collider) {
  const Engine::GameObject* object = BodyObject(collider);
  return object && (object->CompareTag(Consts::Tag_Player) || object->CompareTag(Consts::Tag_PlayerWheel));
}

PlayerCarController* CarOf(const Engine::GameObject* object) {
  return object ? object->GetComponentInParent<PlayerCarController>() : nullptr;
}

PlayerCarController* CarOf(const Engine::Collider2D& collider) { return CarOf(collider.gameObject()); }

PlayerCarController* LevelCar() {
  LevelController* level = LevelController::Instance();
  return level ? level->PlayerCar() : nullptr;
}

Engine::Camera* LevelCamera() {
  LevelController* level = LevelController::Instance();
  CameraController* camera = level ? level->cameraController() : nullptr;
  return camera ? camera->Camera() : nullptr;
}

// A missing clip or audio manager simply means no sound.
void PlayAt(Engine::AudioClip* clip, const Engine::Vector3& position) {
  if (!clip) return;
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(clip, position);
}

// Climbs from the object to its root and puts each name in front: "Wheel", "Car/Wheel",
// "Level/Car/Wheel". A null object gives an empty string.
std::string ObjectPath(const Engine::GameObject* object) {
  std::string path;
  for (Engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
  return path;
}

std::string FloatText(float value) {
  char buffer[32];
  // %g keeps six significant digits and drops trailing zeros: 3.0 becomes "3", 1234567 becomes
  // "1.23457e+06".
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

}  // namespace GameCode::PropHelpers
