/*
 * Lays an endless road piece by piece and keeps it centred on the car. Awake collects the
 * templates and settles the seed; Start uses them to lay pieces -1, 0 and 1, or adopts pieces
 * already in the scene. Update then watches a window of x values one piece wide and, when the car
 * leaves it, drops the piece at the far end and lays one ahead. The list of pieces and the list of
 * their template indexes change together, entry for entry.
 */
#include "level/EndlessMapController.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/ReplayMode.h"
#include "level/Ground.h"
#include "vehicle/GhostCar.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(EndlessMapController, "GameCode.EndlessMapController");

namespace {
// A new road each time a map starts: the seed comes from the frame the map wakes in,
// which the player's time in the menus varies, while a headless run started the same
// way lays the same road.
unsigned RoadSeed(const std::string& sceneName) {
  unsigned h = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended before the xor. Overflow in the
  // multiplication wraps, as unsigned arithmetic defines.
  for (char c : sceneName) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // The multiplier is odd, so for one scene name different frame counts give different seeds.
  return h ^ (static_cast<unsigned>(Engine::Time::frameCount()) * 0x9E3779B9u);
}
}  // namespace

void EndlessMapController::Awake() {
  Engine::GameObject* holder = gameObject()->FindChild("MapPrefabParent");
  Engine::GameObject* maps = gameObject()->FindChild("Maps");
  _mapPrefabParent = holder ? holder->transform() : nullptr;
  _mapParent = maps ? maps->transform() : nullptr;
  if (!holder) GameCore::Message::Error("EndlessMapController on \"" + gameObject()->name() + "\" has no child \"MapPrefabParent\"");
  if (!maps) GameCore::Message::Error("EndlessMapController on \"" + gameObject()->name() + "\" has no child \"Maps\"");
  _mapPrefabs.clear();
  // Only direct children that carry a Ground become templates. Their order here is the index a
  // draw picks, so reordering them changes the road a stored seed lays.
  if (holder)
    for (int i = 0; i < holder->transform()->childCount(); ++i)
      if (Ground* ground = holder->transform()->GetChild(i)->GetComponent<Ground>()) _mapPrefabs.push_back(ground);
  _curMapIndex = 0;
  _min_x = 0;
  _max_x = mapPrefabWidth;
  // A replay lays the road its recording drove, and the ghost of the best run drives
  // the road that run drove.
  const ReplayMode::Film* film = ReplayMode::Current();
  std::optional<unsigned> ghostRoad;
  if (!film) ghostRoad = GhostCar::BestRoadSeed(gameObject()->scene());
  // The ghost's seed is not looked up while a film plays, so a film without a seed gets a freshly
  // made one.
  SetSeed(film && film->roadSeed ? *film->roadSeed
          : ghostRoad            ? *ghostRoad
                                 : RoadSeed(gameObject()->scene() ? gameObject()->scene()->name() : gameObject()->name()));
}

void EndlessMapController::Start() {
  if (!_mapParent) return;
  Engine::Transform* maps = _mapParent.get();
  // Placed pieces are taken in child order, which must run left to right because Update treats the
  // front as the leftmost. They should cover places -1 to 1, as the next one laid is at 2 or -2.
  // Their template index is -1, and PiecesCreated leaves them out.
  if (maps->childCount() > 0) {
    // Pieces placed by hand in the scene.
    for (int i = 0; i < maps->childCount(); ++i)
      if (Ground* ground = maps->GetChild(i)->GetComponent<Ground>()) {
        _actionMapList.push_back(ground);
        _actionTemplates.push_back(-1);
      }
    return;
  }
  for (int k : {-1, 0, 1})
    if (Ground* ground = CreateMap(k)) {
      _actionMapList.push_back(ground);
      _actionTemplates.push_back(_lastTemplate);
    }
}

Ground* EndlessMapController::CreateMap(int index) {
  // An empty list must stop here: the distribution below would get the range 0 to -1, which is not
  // allowed.
  if (_mapPrefabs.empty() || !_mapParent) return nullptr;
  // Every template can come up: the last one of the list too.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(_mapPrefabs.size()) - 1);
  // The draw depends on how many came before, not on `index`. A piece dropped and laid again at
  // the same place can come from another template, and a road repeats only if its pieces are laid
  // in the same order.
  const int which = pick(_random);
  Ground* original = _mapPrefabs[static_cast<size_t>(which)].get();
  if (!original) return nullptr;
  // At the default width of 80, index 2 lands at x = 160 and index -1 at x = -80.
  Engine::GameObject* copy =
      Engine::Instantiate(*original->gameObject(), Engine::Vector3{static_cast<float>(index * mapPrefabWidth), 0, 0},
                          Engine::Quaternion::identity(), _mapParent.get());
  Ground* ground = copy ? copy->GetComponent<Ground>() : nullptr;
  if (!ground) return nullptr;
  copy->SetActive(true);
  ground->Init(index);
  // Set only once the piece exists; callers read it right after a successful call to fill
  // _actionTemplates.
  _lastTemplate = which;
  ++_piecesCreated;
  return ground;
}

void EndlessMapController::RemoveFirstMap() {
  if (_actionMapList.empty()) return;
  // A piece already destroyed elsewhere is still popped from both lists, which keeps them aligned.
  if (Ground* first = _actionMapList.front().get()) Engine::Destroy(first->gameObject());
  _actionMapList.pop_front();
  _actionTemplates.pop_front();
}

void EndlessMapController::RemoveLastMap() {
  if (_actionMapList.empty()) return;
  if (Ground* last = _actionMapList.back().get()) Engine::Destroy(last->gameObject());
  _actionMapList.pop_back();
  _actionTemplates.pop_back();
}

void EndlessMapController::Update() {
  if (!_playerCar)
    if (PlayerManager* players = GameCore::Game::PlayerManager()) _playerCar = players->CurPlayerCar();
  PlayerCarController* car = _playerCar.get();
  if (!car) return;
  const float x = car->transform()->position().x;
  // Converting NaN or infinity to int is undefined, so such a position is skipped.
  if (!std::isfinite(x)) return;
  const int a = static_cast<int>(x);
  // Both ends count as inside and the cast cuts toward zero. From the window 0..80 the car steps
  // right at x = 81, and from 80..160 it steps back only below 80, so hovering at the seam does
  // not swap pieces back and forth.
  if (_min_x <= a && a <= _max_x) return;
  const int b = a < _min_x ? -1 : 1;
  _min_x += b * mapPrefabWidth;
  _max_x += b * mapPrefabWidth;
  if (b > 0) {
    RemoveFirstMap();
    // _curMapIndex is still the old centre here: going right from 0 lays piece 2, leaving 0, 1 and
    // 2 around the new centre 1. Raising the index earlier would leave a gap.
    if (Ground* ground = CreateMap(_curMapIndex + 2)) {
      _actionMapList.push_back(ground);
      _actionTemplates.push_back(_lastTemplate);
    }
  } else {
    RemoveLastMap();
    if (Ground* ground = CreateMap(_curMapIndex - 2)) {
      _actionMapList.push_front(ground);
      _actionTemplates.push_front(_lastTemplate);
    }
  }
  _curMapIndex += b;
}

std::vector<int> EndlessMapController::LiveTemplateIndexes() const {
  return {_actionTemplates.begin(), _actionTemplates.end()};
}

void EndlessMapController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("mapPrefabWidth", mapPrefabWidth);
}

}  // namespace GameCode
