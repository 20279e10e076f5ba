#pragma once
#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/EventData.h"
#include "tutorial/GuidType.h"

namespace GameCode {

class BaseGuid;

// Runs the first-run guide steps: at each level start it opens the in-level steps whose
// save flags are still set; each step queues itself when its moment comes, and the
// queue shows them one at a time in the order they became ready.
class GuidanceManager : public Engine::Behaviour {
 public:
  // Opens the step panel of that type; none for any other value.
  BaseGuid* ShowGameGuidPanel(GuidType type);
  // A ready step joins the end of the queue.
  void RegisterGuid(BaseGuid* guid);
  // The step showing now, if any.
  BaseGuid* CurrentGuid() const;
  // The steps completed in this run, in completion order.
  const std::vector<GuidType>& CompletedGuids() const { return _completed; }
  void NoteCompleted(GuidType type) { _completed.push_back(type); }
  size_t QueueLength() const { return guidQueue.size(); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnStartGame(GameCore::IBaseEventData* data);

  std::deque<Engine::Ref<BaseGuid>> guidQueue;
  std::vector<GuidType> _completed;
  bool _subscribed = false;
};

}  // namespace GameCode
