/*
 * Opens the guide panels a level needs and lets the queued ones run in turn. The EnterLevel event
 * drives OnStartGame, which drops the old queue and opens panels for the recording or the profile;
 * opening does not queue a step, which RegisterGuid does separately. Update then works on the
 * front of the queue, removing it when finished and starting it when it is allowed to.
 */
#include "tutorial/GuidanceManager.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "tutorial/BaseGuid.h"
#include "tutorial/Guid_Accelerator.h"
#include "tutorial/Guid_Brake.h"
#include "tutorial/Guid_FlipBack.h"
#include "tutorial/Guid_FlipForward.h"
#include "tutorial/Guid_HPDeduction.h"
#include "tutorial/Guid_Main.h"
#include "tutorial/Guid_Mascot.h"
#include "tutorial/Guid_Upgrade.h"
#include "ui/GameUIManager.h"

namespace GameCode {

REGISTER_COMPONENT(GuidanceManager, "GameCode.GuidanceManager");

// Null means there is no UI manager or the type has no panel. A step class that the panel
// configuration does not list, or whose template cannot be loaded, makes OpenPanel throw instead.
BaseGuid* GuidanceManager::ShowGameGuidPanel(GuidType type) {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return nullptr;
  switch (type) {
    case GuidType::MainMenu: return ui->OpenPanel<Guid_Main>();
    case GuidType::Accelerator: return ui->OpenPanel<Guid_Accelerator>();
    case GuidType::Brake: return ui->OpenPanel<Guid_Brake>();
    case GuidType::HPDeduction: return ui->OpenPanel<Guid_HPDeduction>();
    case GuidType::Mascot: return ui->OpenPanel<Guid_Mascot>();
    case GuidType::Upgrade: return ui->OpenPanel<Guid_Upgrade>();
    case GuidType::FlipForward: return ui->OpenPanel<Guid_FlipForward>();
    case GuidType::FlipBack: return ui->OpenPanel<Guid_FlipBack>();
    default: return nullptr;
  }
}

void GuidanceManager::RegisterGuid(BaseGuid* guid) {
  if (guid) guidQueue.emplace_back(guid);
}

// Queued steps that still await their turn are passed over, so null does not mean that the queue
// is empty.
BaseGuid* GuidanceManager::CurrentGuid() const {
  for (const auto& guid : guidQueue)
    if (guid && guid->State == GuidState::Proceed) return guid.get();
  return nullptr;
}

void GuidanceManager::Start() {
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->Register(EventKey::Game::EnterLevel, GameCore::EventCallback::Bind(this, &GuidanceManager::OnStartGame));
    // Set only once the handler is registered, so Update retries until then and never registers
    // twice.
    _subscribed = true;
  }
}

void GuidanceManager::OnDestroy() {
  if (!_subscribed) return;
  // The bus may already be gone at shutdown, and then there is nothing to unregister from.
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->UnRegister(EventKey::Game::EnterLevel, GameCore::EventCallback::Bind(this, &GuidanceManager::OnStartGame));
}

void GuidanceManager::Update() {
  if (!_subscribed) Start();  // the bus may come up after this manager
  // Finished (or destroyed) steps leave; the head starts when it may; one shows at a time.
  while (!guidQueue.empty() && (!guidQueue.front() || guidQueue.front()->State == GuidState::Complete))
    guidQueue.pop_front();
  if (guidQueue.empty()) return;
  BaseGuid* head = guidQueue.front().get();
  // Only the front is tried: a step that cannot start yet holds back those behind it.
  if (head->State == GuidState::Await && head->CanStart()) head->StartGuid();
}

void GuidanceManager::OnStartGame(GameCore::IBaseEventData*) {
  // A level (re)started under a step: that step waits for its moment again.
  for (const auto& guid : guidQueue)
    if (guid) guid->Interrupt();
  // Cleared before any panel opens, so steps that register while opening land in the new queue.
  guidQueue.clear();
  // A replay opens the steps its recording began with, whatever the profile says now.
  if (const ReplayMode::Film* film = ReplayMode::Current()) {
    // The recorded numbers are cast unchecked; one that matches no step falls to the default case
    // and opens nothing.
    for (int type : film->guides) ShowGameGuidPanel(static_cast<GuidType>(type));
    return;
  }
  Profile* profile = GameCore::Game::Profile();
  if (!profile) return;
  // These checks set the order of opening, not of showing, which follows the order of
  // registration.
  if (profile->IsShowHpGuid()) ShowGameGuidPanel(GuidType::HPDeduction);
  if (profile->IsShowMascotGuid()) ShowGameGuidPanel(GuidType::Mascot);
  if (profile->IsShowAcceleratorGuid()) ShowGameGuidPanel(GuidType::Accelerator);
  if (profile->IsShowBrakeGuid()) ShowGameGuidPanel(GuidType::Brake);
  if (profile->IsShowFlipForwardGuid()) ShowGameGuidPanel(GuidType::FlipForward);
  if (profile->IsShowFlipBackGuid()) ShowGameGuidPanel(GuidType::FlipBack);
}

}  // namespace GameCode
