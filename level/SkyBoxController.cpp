/*
 * Picks the sky material from the number that ends the level's background path, then rolls it with
 * the car's motion. Awake finds or adds the skybox, loads the material and raises the ready flag
 * as its last step, so an early return leaves Update idle. Update works during battle and keeps no
 * angle of its own: it reads the angle back from the material, advances it and writes it again.
 */
#include "level/SkyBoxController.h"

#include <charconv>
#include <random>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"
#include "framework/Message.h"
#include "framework/ResManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/GroundController.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(SkyBoxController, "GameCode.SkyBoxController");

namespace {

PlayerCarController* CurrentCar() {
  PlayerManager* players = GameCore::Game::PlayerManager();
  return players ? players->CurPlayerCar() : nullptr;
}

// Each level's sky starts at its own turn, drawn like the endless road from the frame
// the level wakes in.
float StartTurn() {
  // The unsigned product wraps around, which spreads neighbouring frame numbers over distant
  // seeds; waking in the same frame number gives the same turn.
  std::mt19937 random(0x5EEDu ^ (static_cast<unsigned>(Engine::Time::frameCount()) * 0x9E3779B9u));
  return std::uniform_real_distribution<float>(0, 360)(random);
}

}  // namespace

// Cuts the path down to the text after the last slash, then after the last underscore, and parses
// that. "Sprites/LevelBg_12" gives "12" and so 12; a name with no underscore is parsed whole.
std::optional<int> SkyBoxController::SkyIndexOf(const std::string& bgImgPath) {
  const size_t slash = bgImgPath.rfind('/');
  const std::string name = slash == std::string::npos ? bgImgPath : bgImgPath.substr(slash + 1);
  const size_t underscore = name.rfind('_');
  const std::string number = underscore == std::string::npos ? name : name.substr(underscore + 1);
  int n = 0;
  const char* end = number.data() + number.size();
  auto [ptr, ec] = std::from_chars(number.data(), end, n);
  // The parse must use up the text: "Bg_" is empty, "Bg_3a" stops before the end and a number too
  // large for int sets the error code. A file extension is refused in the same way.
  if (number.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return n;
}

void SkyBoxController::Awake() {
  _carController = CurrentCar();
  _skybox = GetComponent<Engine::Skybox>();
  if (!_skybox) _skybox = gameObject()->AddComponent<Engine::Skybox>();
  std::string gameImgPath, bgImgPath;
  if (!GroundController::LoadedLevelPaths(gameImgPath, bgImgPath)) {
    GameCore::Message::Warning("SkyBoxController: the loaded level has no table row; the sky stays as the scene has it");
    return;
  }
  const std::optional<int> n = SkyIndexOf(bgImgPath);
  if (!n) {
    GameCore::Message::Warning("SkyBoxController: \"" + bgImgPath +
                               "\" does not end in a sky number; the sky stays as the scene has it");
    return;
  }
  const std::string path = kMaterialPrefix + std::to_string(*n);
  GameCore::ResManager* res = GameCore::ResManager::Instance();
  Engine::Material* material = res ? res->SyncLoadAsset<Engine::Material>(path) : Engine::Resources::Load<Engine::Material>(path);
  if (!material) {
    GameCore::Message::Warning("SkyBoxController: no sky material \"" + path + "\"; the sky stays as the scene has it");
    return;
  }
  _material = material;
  _skybox->material = material;
  _material->SetFloat(_rotate, StartTurn());
  _ready = true;
}

void SkyBoxController::Update() {
  if (!_ready || !_material) return;
  const ::GameManager* manager = GameCore::Game::GameManager();
  if (!manager || manager->GameState != E_GameState::GameState_Battle) return;
  // The car may not exist yet when the level wakes, so the lookup is repeated until it finds one.
  if (!_carController) _carController = CurrentCar();
  PlayerCarController* car = _carController.get();
  if (!car) return;
  const float speed = car->Speed();
  if (speed <= kStillSpeed) return;
  float s = speed;
  // Backwards against the car's own nose: the sky turns back.
  if (Engine::Rigidbody2D* rb = car->RB()) {
    // The sign of the dot product tells the direction of travel: facing (1, 0) with velocity (-6,
    // 0) gives -6, so the turn is negated.
    const Engine::Vector3 right = car->transform()->right();
    const Engine::Vector2 v = rb->velocity();
    if (v.x * right.x + v.y * right.y < 0) s = -s;
  }
  // At speed 10, a frame of 0.02 s and rate 2, the sky turns 0.4 degrees.
  float rotation = _material->GetFloat(_rotate) + s * Engine::Time::deltaTime() * _rotateSpeed;
  // One correction is enough while a frame turns less than 360 degrees: 359.8 + 0.4 becomes 0.2.
  if (rotation < 0)
    rotation += 360;
  else if (rotation > 360)
    rotation -= 360;
  _material->SetFloat(_rotate, rotation);
}

}  // namespace GameCode
