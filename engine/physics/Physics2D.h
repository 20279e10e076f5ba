#pragma once
#include <limits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;

// Queries and settings of the physics world. Layers are those of the colliders'
// objects; the settings live with the world and are reset with the runtime.
class Physics2D {
 public:
  // Every layer but "Ignore Raycast" (2).
  static constexpr unsigned int kDefaultRaycastLayers = ~(1u << 2);

  // The nearest collider along the ray. Rays that start inside a collider do not hit it.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              LayerMask layerMask = LayerMask(kDefaultRaycastLayers));
  static Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask layerMask = LayerMask(kDefaultRaycastLayers));
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   LayerMask layerMask = LayerMask(kDefaultRaycastLayers));
  static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = LayerMask(kDefaultRaycastLayers));

  // The layer collision matrix: colliders on ignored pairs of layers pass through each other.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
  // Whether queries see triggers (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Reads {"ignoreLayerCollisions": [["Player", "Player"], ...]} (layer names or
  // numbers). Broken entries are reported and skipped.
  static void LoadSettings(const nlohmann::json& settings);
};

}  // namespace Engine
