#pragma once
#include <string>

namespace Engine {
class AudioClip;
class Camera;
class Collider2D;
class GameObject;
class Transform;
struct Vector3;
}  // namespace Engine

namespace GameCode {

class PlayerCarController;

// Small lookups the level props share.
namespace PropHelpers {

// Whether the collider belongs to the car: its body's object (or its own, without a
// body) is tagged "Player" or "CarWheel".
bool IsCarCollider(const Engine::Collider2D& collider);
// The car a collider belongs to; null when it is not part of one.
PlayerCarController* CarOf(const Engine::Collider2D& collider);
PlayerCarController* CarOf(const Engine::GameObject* object);
// The car of the running level; null outside one.
PlayerCarController* LevelCar();
// The level camera; null outside a level.
Engine::Camera* LevelCamera();
// A positional one-shot through the audio manager; nothing without one or a clip.
void PlayAt(Engine::AudioClip* clip, const Engine::Vector3& position);
// The object's path from its scene root: "Level/Props/Portal_In".
std::string ObjectPath(const Engine::GameObject* object);
// A float as the game's log lines print it: "300", "312.5".
std::string FloatText(float value);

}  // namespace PropHelpers
}  // namespace GameCode
