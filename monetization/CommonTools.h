#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace GameCode {

// Small static helpers of the ad package. Times are local wall-clock times; time stamps
// count from 1970-01-01 00:00 read in local time (the "local epoch"), as the reports
// have always sent them.
class CommonTools {
 public:
  static Engine::GameObject* FindSceneRoot(const std::string& name);

  // Move every child under a new object "_Destory", deactivate it and destroy it: the
  // children leave the container at once.
  static void StableClearContainerGo(Engine::Transform* container);
  static void ClearContainerGo(Engine::Transform* container);
  static void QuickDestroy(Engine::Transform* trans);
  static void QuickDestroy(Engine::Transform* pos, const std::string& name);
  static std::vector<Engine::Transform*> GetAllChildren(Engine::Transform* container);
  static void ChildrenUnactive(Engine::Transform* trans);

  static int Clamp(int val, int min, int max);
  static float Remap(float inval, float inMin, float inMax, float outMin, float outMax);
  // Clamped linear map sending inLeft to outLeft and inRight to outRight, either order;
  // equal input ends give outLeft.
  static float LinearRemap(float inval, float inLeft, float inRight, float outLeft, float outRight);
  static void MoveUp(Engine::Transform* tran, float delta);

  // Through the camera of the object tagged MainCamera; zero without one.
  static Engine::Vector3 GetScreenPosition(Engine::Vector3 world);
  static Engine::Vector3 ScreenPosition(Engine::Vector3 worldPos);
  static Engine::Vector3 CamWorldPosition(Engine::Vector3 screenPos);
  static Engine::Vector3 CamWorldPosition(Engine::Vector3 screenPos, float z);

  static std::int64_t ConvertTimeStamp(const std::tm& localTime);
  static std::tm ConvertDateTime(std::int64_t stamp);
  static std::tm DefaultDateTime();
  static std::int64_t DefaultTimeStamp();
  static std::tm Now();
  static bool IsSameDay(const std::tm& l, const std::tm& r);
};

}  // namespace GameCode
