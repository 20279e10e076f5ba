#pragma once
#include <deque>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
}

namespace GameCode {

class Ground;
class PlayerCarController;

// The road of an endless map: three pieces live around the car (the one it is on and
// one each side), copied at random from the piece templates under "MapPrefabParent".
// When the car crosses into the next piece, the piece left behind goes and a new one is
// laid ahead; driving back does the same the other way. One step a frame at most.
class EndlessMapController : public Engine::Behaviour {
 public:
  // Width of every piece, in world units.
  int mapPrefabWidth = 80;

  int curMapIndex() const { return _curMapIndex; }
  int minX() const { return _min_x; }
  int maxX() const { return _max_x; }
  // The live pieces, left to right.
  const std::deque<Engine::Ref<Ground>>& actionMapList() const { return _actionMapList; }
  const std::vector<Engine::Ref<Ground>>& Templates() const { return _mapPrefabs; }
  // Pieces laid since the map began, the first three included.
  int PiecesCreated() const { return _piecesCreated; }
  // The template index each live piece was copied from, left to right.
  std::vector<int> LiveTemplateIndexes() const;

  // Seeds the choice of pieces, so a road can be laid again exactly.
  void SetSeed(unsigned seed) {
    _seed = seed;
    _random.seed(seed);
  }
  // The seed the road was laid from, kept with a run so its replay lays the same road.
  unsigned Seed() const { return _seed; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Ground* CreateMap(int index);
  void RemoveFirstMap();
  void RemoveLastMap();

  Engine::Ref<Engine::Transform> _mapPrefabParent;
  Engine::Ref<Engine::Transform> _mapParent;
  std::vector<Engine::Ref<Ground>> _mapPrefabs;
  int _curMapIndex = 0;
  std::deque<Engine::Ref<Ground>> _actionMapList;
  std::deque<int> _actionTemplates;  // beside _actionMapList
  Engine::Ref<PlayerCarController> _playerCar;
  int _min_x = 0;
  int _max_x = 80;
  int _piecesCreated = 0;
  int _lastTemplate = -1;  // of the piece CreateMap laid last
  std::mt19937 _random;
  unsigned _seed = 0;
};

}  // namespace GameCode
