/*
 * Forwards queries and settings to the current PhysicsWorld and keeps no state of its own.
 * LoadSettings is the one part with logic: it turns JSON pairs into calls of IgnoreLayerCollision,
 * resolving names and numbers through ReadLayer.
 */
#include "engine/physics/Physics2D.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
  return PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, LayerMask layerMask) {
  return PhysicsWorld::Get().OverlapCircle(point, radius, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask) {
  return PhysicsWorld::Get().OverlapCircleAll(point, radius, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask) {
  return PhysicsWorld::Get().OverlapPoint(point, layerMask);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

Vector2 Physics2D::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld::Get().SetGravity(gravity); }
bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }

namespace {
// Returns a negative value for a number out of range or another JSON type; the caller tests for
// that. The number is checked as a long long before narrowing, since 4294967296 cut to an int
// could pass as layer 0. A float such as 3.0 is refused.
int ReadLayer(const nlohmann::json& j) {
  if (j.is_string()) return LayerMask::NameToLayer(j.get<std::string>());
  if (j.is_number_integer()) {
    const long long layer = j.get<long long>();
    return layer >= 0 && layer < 32 ? static_cast<int>(layer) : -1;
  }
  return -1;
}
}  // namespace

// Only adds ignored pairs: those ignored earlier stay so, and a missing key changes nothing.
void Physics2D::LoadSettings(const nlohmann::json& settings) {
  if (!settings.is_object()) {
    Debug::LogError("Physics settings: expected a JSON object");
    return;
  }
  auto it = settings.find("ignoreLayerCollisions");
  if (it == settings.end()) return;
  if (!it->is_array()) {
    Debug::LogError("Physics settings: \"ignoreLayerCollisions\" must be a list of [layer, layer] pairs");
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& pair = (*it)[i];
    // The shape is tested before indexing, so an entry that is no pair ends up as -1 and is
    // skipped below with a warning.
    const int a = pair.is_array() && pair.size() == 2 ? ReadLayer(pair[0]) : -1;
    const int b = pair.is_array() && pair.size() == 2 ? ReadLayer(pair[1]) : -1;
    if (a < 0 || b < 0) {
      Debug::LogWarning("Physics settings: ignoreLayerCollisions entry " + std::to_string(i) + " (" + pair.dump() +
                        ") does not name two known layers; skipped");
      continue;
    }
    IgnoreLayerCollision(a, b, true);
  }
}

}  // namespace Engine
