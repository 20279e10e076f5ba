/*
 * Stateless helpers for scene objects, number ranges, camera coordinates and calendar time.
 * Removal goes through a temporary bin object, so a container is already empty when the call
 * returns. The camera conversions look up the tagged main camera on every call. The time functions
 * treat local calendar fields as if they were UTC, so their stamps convert back to the same fields
 * but are not true Unix times.
 */
#include "monetization/CommonTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "monetization/Tags.h"

namespace GameCode {

namespace {

Engine::Camera* MainCamera() {
  Engine::GameObject* tagged = Engine::GameObject::FindWithTag(Tags::MainCamera);
  return tagged ? tagged->GetComponent<Engine::Camera>() : nullptr;
}

// Seconds from the local epoch: the local fields read as if they were UTC.
std::int64_t FieldsToSeconds(std::tm fields) {
#ifdef _WIN32
  return static_cast<std::int64_t>(_mkgmtime(&fields));
#else
  // The call may normalise the fields it is given, which is why they arrive as a copy.
  return static_cast<std::int64_t>(timegm(&fields));
#endif
}

std::tm SecondsToFields(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm out{};
#ifdef _WIN32
  gmtime_s(&out, &t);
#else
  gmtime_r(&t, &out);
#endif
  return out;
}

}  // namespace

Engine::GameObject* CommonTools::FindSceneRoot(const std::string& name) {
  Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
  if (!scene) return nullptr;
  for (Engine::GameObject* root : scene->GetRootGameObjects())
    if (root->name() == name) return root;
  return nullptr;
}

// An empty or null container creates no bin.
void CommonTools::StableClearContainerGo(Engine::Transform* container) {
  if (!container || container->childCount() == 0) return;
  Engine::GameObject* bin = Engine::GameObject::Create("_Destory");
  while (container->childCount() > 0) container->GetChild(0)->SetParent(bin->transform(), false);
  // Switching the bin off deactivates what was moved into it, whenever the destruction itself
  // takes effect.
  bin->SetActive(false);
  Engine::Destroy(bin);
}

void CommonTools::ClearContainerGo(Engine::Transform* container) { StableClearContainerGo(container); }

// Unlike the container clearing, this removes the object itself together with everything below it.
void CommonTools::QuickDestroy(Engine::Transform* trans) {
  if (!trans) return;
  Engine::GameObject* bin = Engine::GameObject::Create("_Destory");
  trans->SetParent(bin->transform(), false);
  bin->SetActive(false);
  Engine::Destroy(bin);
}

void CommonTools::QuickDestroy(Engine::Transform* pos, const std::string& name) {
  if (!pos) return;
  if (Engine::GameObject* child = pos->gameObject()->FindChild(name)) QuickDestroy(child->transform());
}

// Lists direct children only, not deeper descendants. The list is a copy, so callers may reparent
// children while walking it.
std::vector<Engine::Transform*> CommonTools::GetAllChildren(Engine::Transform* container) {
  std::vector<Engine::Transform*> children;
  if (!container) return children;
  for (int i = 0; i < container->childCount(); ++i) children.push_back(container->GetChild(i));
  return children;
}

void CommonTools::ChildrenUnactive(Engine::Transform* trans) {
  for (Engine::Transform* child : GetAllChildren(trans)) child->gameObject()->SetActive(false);
}

// The upper limit is tested first, so with crossed limits a value above max gives max: Clamp(5,
// 10, 3) is 3.
int CommonTools::Clamp(int val, int min, int max) {
  if (val > max) return max;
  if (val < min) return min;
  return val;
}

// Needs inMin below inMax: Remap(15, 10, 20, 0, 100) gives 50. With equal or reversed input ends
// one of the two tests catches the value first, so the division is not reached and an output end
// comes back.
float CommonTools::Remap(float inval, float inMin, float inMax, float outMin, float outMax) {
  if (inval <= inMin) return outMin;
  if (inval >= inMax) return outMax;
  return outMin + (inval - inMin) / (inMax - inMin) * (outMax - outMin);
}

// Also takes a falling input range: from 10 down to 0 onto 0 to 100, the value 2 gives t = 0.8 and
// so 80. Values outside the range stop at the nearer end.
float CommonTools::LinearRemap(float inval, float inLeft, float inRight, float outLeft, float outRight) {
  // Equal ends would divide by zero.
  if (inLeft == inRight) return outLeft;
  float t = (inval - inLeft) / (inRight - inLeft);
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  return outLeft + t * (outRight - outLeft);
}

void CommonTools::MoveUp(Engine::Transform* tran, float delta) {
  if (!tran) return;
  Engine::Vector3 p = tran->position();
  p.y += delta;
  tran->SetPosition(p);
}

// Without a main camera the result is the zero vector, which a caller cannot tell from a real
// position at the screen's corner.
Engine::Vector3 CommonTools::GetScreenPosition(Engine::Vector3 world) {
  Engine::Camera* camera = MainCamera();
  return camera ? camera->WorldToScreenPoint(world) : Engine::Vector3{};
}

Engine::Vector3 CommonTools::ScreenPosition(Engine::Vector3 worldPos) { return GetScreenPosition(worldPos); }

Engine::Vector3 CommonTools::CamWorldPosition(Engine::Vector3 screenPos) {
  Engine::Camera* camera = MainCamera();
  return camera ? camera->ScreenToWorldPoint(screenPos) : Engine::Vector3{};
}

// The z of a screen point is its depth from the camera, so this overload replaces whatever the
// caller's point carried.
Engine::Vector3 CommonTools::CamWorldPosition(Engine::Vector3 screenPos, float z) {
  screenPos.z = z;
  return CamWorldPosition(screenPos);
}

// Midnight on 2 January 1970, local time, gives 86400 in every time zone. Compare such stamps with
// each other, not with std::time, which differs by the zone's offset.
std::int64_t CommonTools::ConvertTimeStamp(const std::tm& localTime) { return FieldsToSeconds(localTime); }

std::tm CommonTools::ConvertDateTime(std::int64_t stamp) { return SecondsToFields(stamp); }

std::tm CommonTools::DefaultDateTime() { return SecondsToFields(0); }

// The default fields are midnight on 1 January 1970, so this comes to 0.
std::int64_t CommonTools::DefaultTimeStamp() { return ConvertTimeStamp(DefaultDateTime()); }

std::tm CommonTools::Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

// Compares calendar dates, not elapsed time: 23:59 and 00:01 two minutes later are different days.
bool CommonTools::IsSameDay(const std::tm& l, const std::tm& r) {
  return l.tm_year == r.tm_year && l.tm_mon == r.tm_mon && l.tm_mday == r.tm_mday;
}

}  // namespace GameCode
